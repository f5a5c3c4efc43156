/*
 * Edits one document record of the owner open in the documents window. The constructor builds the
 * form. onLoad fills the type, item-type and supplier combos for the current category, and
 * onActivate reads an existing record once. Grabar runs save, which calls prepare to check the
 * fields; for a new document prepare also calls UploadDocumento to take a number and send the file
 * by FTP. tail appends the parameters common to both statements, and m_write runs the result. Each
 * combo's chosen key lives in its control tag: showChoice and the activated handler set it, and
 * prepare and tail read it.
 */
#include "lots/frmCat_LotesDocumentosData.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/net/Ftp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Larger files are refused before any number is taken.
constexpr qint64 kMaxFileBytes = 2048000;
// Every upload connects to gSys.gXFtp on this port, with the user and password of the current
// category.
constexpr int kFtpPort = 21;

const QString kNoType = QStringLiteral("Debe seleccionar un tipo de documento");
const QString kNoDescription = QStringLiteral("Debe Ingresar una descripcion al nombre");
const QString kNoFile = QStringLiteral("Debe seleccionar un archivo");
const QString kTooLarge = QStringLiteral("No puede cargar archivos de mas de 2MB, Restructure su archivo");
const QString kBadExpiry =
    QStringLiteral("Ingrese una fecha válida de vencimiento o no ingrese valor alguno si no vence");
const QString kCentralOnly =
    QStringLiteral("\n\nEL DOCUMENTO YA ESTA GRABADO EN EL SERVIDOR CENTRAL; AL GRABAR DE NUEVO SE GRABA EN ESTA "
                   "AGENCIA TAL COMO QUEDO EN EL SERVIDOR CENTRAL.");

// Given to m_write as the way to read a refusal out of a server answer. When DocumentRefusal finds
// none, the text is empty.
QString refusalText(const db::Recordset &rs)
{
    return DocumentRefusal(rs).value_or(QString());
}

QString number(double value)
{
    return db::sqlNum(value);
}

// Chooses the row of `key` in a combo, adding it when the list lacks it, so a
// record whose type is no longer offered still shows it.
void showChoice(ui::KeyCombo *combo, const QString &key, const QString &text)
{
    // The tag is set before the row is chosen, so it holds the key even when the combo has no row
    // for it; later reads go through the tag, not the current row.
    SetControlTag(combo, key);
    // setCurrentKey fails when no row carries the key. In that case a row is added from the
    // record's own text and then selected, so a type missing from the list still shows under its
    // stored name.
    if (!combo->setCurrentKey(key)) {
        combo->addRow(text, key);
        combo->setCurrentKey(key);
    }
}

} // namespace

// m_write is given refusalText, so its outcome carries the server's refusal text, which save
// shows.
frmCat_LotesDocumentosData::frmCat_LotesDocumentosData() : m_write(refusalText)
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentosData"));
    setCaption(QStringLiteral("Detalle del Documento"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_idTipoDocumento = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Tipo de Documento:"), "IdTipoDocumento");
    m_idTipoArticulo = ui::named<ui::KeyCombo>("IdTipoArticulo");
    m_lblTipoArticulo = new QLabel(QStringLiteral("Tipo Articulo:"));
    fields->addRow(m_lblTipoArticulo, m_idTipoArticulo);
    m_idProveedor = ui::named<ui::KeyCombo>("IdProveedor");
    m_lblProveedor = new QLabel(QStringLiteral("Proveedor:"));
    fields->addRow(m_lblProveedor, m_idProveedor);
    m_descripcion = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Descripcion:"), "Descripcion");
    m_descripcion->setMaxLength(200);
    auto *path = new QHBoxLayout;
    m_tOrigen = ui::addNamed<QLineEdit>(path, "tOrigen");
    m_tOrigen->setMaxLength(200);
    m_btExaminar = ui::addNamed<QPushButton>(path, "btExaminar", QStringLiteral("Examinar"));
    fields->addRow(QStringLiteral("Ruta:"), path);
    m_vence = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Vence:"), "Vence");
    ui::SetupDateBox(m_vence);
    m_vence->setMaximumWidth(ui::twips(1500));
    m_notas = ui::addNamedRow<QPlainTextEdit>(fields, QStringLiteral("Notas"), "Notas");
    m_notas->setFixedHeight(ui::twips(900));
    m_pbCarga = ui::addNamedRow<QProgressBar>(fields, QStringLiteral("Carga de Datos"), "pbCarga");
    m_pbCarga->setRange(0, 100);
    m_pbCarga->setValue(0);
    layout->addLayout(fields);

    auto *audit = new QGroupBox(QStringLiteral("Informacion de Auditoria"));
    auto *auditRows = new QFormLayout(audit);
    auto auditRow = [&](const QString &label, const char *user, const char *moment) {
        auto *row = new QHBoxLayout;
        QLabel *who = ui::addNamed<QLabel>(row, user);
        QLabel *when = ui::addNamed<QLabel>(row, moment);
        who->setMinimumWidth(ui::twips(1500));
        when->setMinimumWidth(ui::twips(3000));
        row->addStretch();
        auditRows->addRow(label, row);
        return std::pair{who, when};
    };
    std::tie(m_idUsuarioCrea, m_fechaCrea) = auditRow(QStringLiteral("Generado Por:"), "IdUsuarioCrea", "FechaCrea");
    std::tie(m_idUsuarioModifica, m_fechaModifica) =
        auditRow(QStringLiteral("Ultima Modificación:"), "IdUsuarioModifica", "FechaModifica");
    layout->addWidget(audit);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // activated fires only on a user's pick, so the tag follows what the user chooses. Rows chosen
    // by code set the tag themselves in showChoice.
    for (ui::KeyCombo *combo : {m_idTipoDocumento, m_idTipoArticulo, m_idProveedor})
        connect(combo, &QComboBox::activated, this, [combo] { SetControlTag(combo, combo->key()); });
    connect(m_notas, &QPlainTextEdit::textChanged, this, [this] {
        // The record keeps 255 characters of notes.
        if (m_notas->toPlainText().size() > 255) {
            m_notas->setPlainText(m_notas->toPlainText().left(255));
            m_notas->moveCursor(QTextCursor::End);
        }
    });
    connect(m_btExaminar, &QPushButton::clicked, this, &frmCat_LotesDocumentosData::examinar);
    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_LotesDocumentosData::save);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    resize(ui::twips(8400), sizeHint().height());
}

// Read at each use from the documents window's Tag; with that window not registered the key is
// empty, and tail and the FTP folder name then get empty text.
QString frmCat_LotesDocumentosData::ownerKey() const
{
    const auto *documents = ui::FormRegistry::find<frmCat_LotesDocumentos>();
    return documents ? documents->tag() : QString();
}

void frmCat_LotesDocumentosData::onLoad()
{
    // The category and the new-or-change flag are fixed at load; only a new record can browse for
    // a file.
    m_category = &CurrentDocumentCategory();
    m_newRecord = gHand.gNewRecord;
    m_btExaminar->setEnabled(m_newRecord);
    const QString category = QString::number(m_category->id);
    const QString key = ownerKey();
    FillDbCombo(m_idTipoDocumento, QStringLiteral("TipoDocumento"), QStringLiteral("IdTipoDocumento"),
                QStringLiteral("Exec vekGetDocumentos @Opcion='02', @IdOpcionDoc=") + category);
    // A formula version's document has no item type or supplier, so their rows are hidden and
    // their combos are never filled.
    if (m_category->id == DocVersionFormula) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{m_idTipoArticulo, m_idProveedor, m_lblTipoArticulo, m_lblProveedor})
            w->hide();
        return;
    }
    // The combos of an owner: its lot (bare, a number) and its item (quoted).
    const QString owner = QStringLiteral(", @IdLote=") + LotKeyLiteral(key) + QStringLiteral(", @IdOpcionDoc=") +
                          category + QStringLiteral(",@IdArticulo=") + db::sqlText(key);
    FillDbCombo(m_idTipoArticulo, QStringLiteral("TipoArticulo"), QStringLiteral("IdTipoArticulo"),
                QStringLiteral("Exec vekGetDocumentos @Opcion='03'") + owner);
    FillDbCombo(m_idProveedor, QStringLiteral("Proveedor"), QStringLiteral("IdProveedor"),
                QStringLiteral("Exec vekGetDocumentos @Opcion='04'") + owner);
    // A supplier's document comes from its owner and carries no item type.
    if (m_category->id == DocProveedor) {
        // For a supplier, tail sends the owner key as supplier and 0 as item type, so these combos
        // only display.
        m_idTipoArticulo->setEnabled(false);
        m_idProveedor->setEnabled(false);
    }
}

void frmCat_LotesDocumentosData::onActivate()
{
    // The record is read once: coming back to the window keeps what was typed.
    if (m_newRecord || m_loaded)
        return;
    m_loaded = true;
    // Runs once per window, after m_loaded is set, so a failing read is not tried again on the
    // next activation.
    Guarded([this] { LoadDocumento(); });
}

void frmCat_LotesDocumentosData::LoadDocumento()
{
    // The record's key is the number in this window's Tag, put there by the documents window for a
    // change.
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetDocumentos @Opcion='06', @IdDocumento=") + QString::number(KeyNumber(tag())));
    // With no row for that key the window shows the error and closes, without filling any field.
    if (rs.eof()) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        unload();
        return;
    }
    auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    showChoice(m_idTipoDocumento, text("IdTipoDocumento"), text("TipoDocumento"));
    showChoice(m_idTipoArticulo, text("IdTipoArticulo"), text("TipoArticulo"));
    showChoice(m_idProveedor, text("IdProveedor"), text("Proveedor"));
    m_descripcion->setText(text("Descripcion"));
    m_notas->setPlainText(text("Notas"));
    m_idUsuarioCrea->setText(text("IdUsuarioCrea"));
    m_fechaCrea->setText(FormatStamp(rs[QStringLiteral("FechaCrea")]));
    m_idUsuarioModifica->setText(text("IdUsuarioModifica"));
    m_fechaModifica->setText(FormatStamp(rs[QStringLiteral("FechaModifica")]));
    // A null expiry leaves the date box empty, which expiryAccepted treats as "does not expire".
    const db::Field vence = rs[QStringLiteral("Vence")];
    if (vence.isNull())
        m_vence->clear();
    else
        ui::SetBoxDate(m_vence, vence.value().toDate());
}

void frmCat_LotesDocumentosData::examinar()
{
    ui::FileRequest request;
    request.filter = QStringLiteral("Documentos Permitidos (*.pdf)");
    const QString chosen = ui::dialogs().openFile(request);
    if (!chosen.isEmpty())
        m_tOrigen->setText(chosen);
}

// Builds the parameters shared by the new-record and change statements. The owner key goes into
// the parameter matching the category, and the others get empty text or 0. Example: for a lot with
// owner key "15", @IdLote carries the number 15, @IdArticulo empty text, @IdVersionFormula 0, and
// @IdProveedor the supplier combo's tag.
QString frmCat_LotesDocumentosData::tail() const
{
    const int category = m_category->id;
    const QString key = ownerKey();
    QString t = QStringLiteral(",@Descripcion=") + db::sqlText(m_descripcion->text()) + QStringLiteral(",@IdUsuario=") +
                db::sqlText(gLogin.gIdUsuario);
    // The item code goes as the text the documents list reads it by.
    t += QStringLiteral(",@IdArticulo=") + db::sqlText(category == DocArticulo ? key : QString());
    t += QStringLiteral(",@IdLote=") + (category == DocLote ? number(ParseAmount(key)) : QStringLiteral("0"));
    t += QStringLiteral(",@IdOpcionDoc=") + db::sqlText(QString::number(category));
    // @Vence is added only when the box holds a valid date; an empty box sends no expiry.
    if (const auto vence = ui::EnteredDate(m_vence))
        t += QStringLiteral(",@Vence=") + db::sqlText(vence->toString(QStringLiteral("yyyy-MM-dd")));
    t += QStringLiteral(",@IdTipoDocumento=") + number(ParseAmount(ControlTag(m_idTipoDocumento)));
    t += QStringLiteral(",@IdTipoArticulo=") +
         (category == DocProveedor ? QStringLiteral("0") : number(ParseAmount(ControlTag(m_idTipoArticulo))));
    t += QStringLiteral(",@IdProveedor=") + db::sqlText(category == DocProveedor ? key : ControlTag(m_idProveedor));
    t += QStringLiteral(",@IdVersionFormula=") +
         (category == DocVersionFormula ? number(ParseAmount(key)) : QStringLiteral("0"));
    t += QStringLiteral(",@Notas=") + db::sqlText(m_notas->toPlainText());
    return t;
}

// Returns true when nothing is typed in the date box or it holds a valid date. It returns false,
// shows the message and focuses the box only when something was typed that is not a date.
bool frmCat_LotesDocumentosData::expiryAccepted()
{
    if (!ui::DateTyped(m_vence) || ui::EnteredDate(m_vence))
        return true;
    ShowError(kBadExpiry);
    m_vence->setFocus();
    return false;
}

bool frmCat_LotesDocumentosData::prepare(QString *sql)
{
    // A tag that parses to 0, an empty one included, means no document type was chosen.
    if (ParseAmount(ControlTag(m_idTipoDocumento)) == 0) {
        ShowError(kNoType);
        return false;
    }
    if (TrimBlanks(m_descripcion->text()).isEmpty()) {
        ShowError(kNoDescription);
        return false;
    }
    // A change rewrites the record only: no file checks and no upload, just the expiry check and
    // the change statement.
    if (!m_newRecord) {
        if (!expiryAccepted())
            return false;
        *sql = QStringLiteral("Exec vekSetDocumentos @Opcion='05',@IdDocumento=") + QString::number(KeyNumber(tag())) +
               tail();
        return true;
    }
    const QString path = m_tOrigen->text();
    const QFileInfo file(path);
    // The path must name an existing regular file; a folder or a missing file is refused as no
    // file chosen.
    if (path.isEmpty() || !file.isFile()) {
        ShowError(kNoFile);
        return false;
    }
    // The test is strictly greater: a file of exactly 2048000 bytes is accepted, and one of
    // 2048001 bytes is refused.
    if (file.size() > kMaxFileBytes) {
        ShowError(kTooLarge);
        return false;
    }
    // Nothing is taken or sent for a document whose expiry cannot be kept.
    if (!expiryAccepted() || !UploadDocumento())
        return false;
    *sql = QStringLiteral("Exec vekSetDocumentos @Opcion='01',@NombreArchivo=") +
           db::sqlText(QString::number(m_number) + path.right(4)) + QStringLiteral(",@IdDocumento=") +
           QString::number(m_number) + tail();
    return true;
}

bool frmCat_LotesDocumentosData::UploadDocumento()
{
    // The number is the document's from here on, whatever happens to the file.
    m_number = RunNumberingSql(QStringLiteral("Exec vekGetCorrelativo @Tipo = 'DocLo'"))[QStringLiteral("Correlativo")]
                   .toInt();
    const QString folder = ownerKey();
    const QString remoteName = QString::number(m_number) + m_tOrigen->text().right(4);
    // Each category has its own FTP user and password; the host is gSys.gXFtp.
    net::FtpSession session(
        {gSys.gXFtp, kFtpPort, QLatin1String(m_category->ftpUser), QLatin1String(m_category->ftpPassword)});
    // A failed login ends the save with the server's message; the number taken above stays used.
    if (const net::FtpResult login = session.login(); !login.ok()) {
        ShowError(QStringLiteral("Error al conectarse a:") + gSys.gXFtp + QStringLiteral("'. Description: ") +
                  login.error);
        return false;
    }
    m_pbCarga->setValue(0);
    // The progress bar was reset first so a retry starts from 0. FolderNotFound leads to creating
    // the folder; any other failure skips the upload and is reported below.
    net::FtpResult step = session.folderExists(folder);
    // The owner's folder is made with its first document.
    if (step.status == net::FtpStatus::FolderNotFound)
        step = session.makeFolder(folder);
    if (step.ok())
        step = session.upload(m_tOrigen->text(), folder, remoteName,
                              [this](int percent) { m_pbCarga->setValue(percent); });
    // The session is closed before the result is checked, so it is closed on failure as well.
    session.close();
    if (!step.ok()) {
        ShowError(step.error);
        return false;
    }
    return true;
}

void frmCat_LotesDocumentosData::save()
{
    Guarded([this] {
        QString sql;
        // A record the central server took but this agency's database did not
        // is written here as the central server has it; nothing is sent again.
        if (!m_write.isPending() && !prepare(&sql))
            return;
        const AgencyWrite::Outcome outcome = m_write.run(sql);
        // The window stays open, so pressing Grabar again takes the pending branch above.
        if (outcome.centralOnly) {
            ShowError(outcome.refusal + kCentralOnly);
            return;
        }
        if (!outcome.refusal.isEmpty()) {
            ShowError(outcome.refusal);
            return;
        }
        // Closing hands the documents window back, which lists its documents again.
        unload();
    });
}

bool frmCat_LotesDocumentosData::onKeyPreview(QKeyEvent *event)
{
    // Enter and Esc move between fields, the notes included: their lines
    // break where the box wraps them.
    return moveFocusOnEnterEsc(event);
}

} // namespace qinv
