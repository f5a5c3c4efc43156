/*
 * Lists the documents of one owner (lot, item, supplier or formula version) and lets the user add,
 * change, delete and mark them. OpenDocuments sets gIdOpcionDoc and gCallerForm, disables the
 * caller and shows the window with the owner key as its Tag. Each activation reads the list again
 * through DocumentListSql and builds each row's link and expiry colour. The toolbar actions check
 * permission X05, then open the upload or types window or send vekSetDocumentos writes through
 * runDocumentWrite. Closing re-enables the form kept in gCallerForm.
 */
#include "lots/frmCat_LotesDocumentos.h"

#include <optional>
#include <vector>

#include <QLabel>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/Toolbar.h"
#include "lots/frmCat_LotesDocumentosTipos.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kUploadWindow = QStringLiteral("frmCat_LotesDocumentosData");
const QString kDocumentsPermission = QStringLiteral("X05");
const QColor kNearExpiry(255, 255, 0);
const QColor kExpired(255, 0, 0);

// Reads any value through the recordset's text rule, so a null value reads as an empty string.
QString textOf(const QVariant &value)
{
    return db::Field(QString(), value).textOr(QString());
}

// The colour of a row by its expiry text. "Now" is the server's clock, read
// for each comparison as the window always has: a document expiring within
// 90 days turns yellow; then one already expired turns red, so a document
// that expires today is red once the day has begun.
QColor expiryColour(const QString &venceText)
{
    if (venceText.isEmpty())
        return {};
    // Text that does not parse gives an invalid date, and the row gets no colour.
    const QDate date = format::ParseVbDateTime(venceText).date();
    if (!date.isValid())
        return {};
    // The expiry counts from midnight at the start of its day.
    const QDateTime vence(date, QTime(0, 0));
    constexpr double msPerDay = 86400000.0;
    QColor colour;
    // Example: with the server at noon and the expiry at midnight 30 days on, later is true and
    // 29.5 days is within 90, so the row is yellow. With the expiry at today's midnight, the
    // server time is already past it, so the row is red.
    const bool later = vence > GetServerDateTime();
    // msecsTo is negative for a past date, so within is also true then; later is what keeps past
    // dates out of yellow.
    const bool within = double(GetServerDateTime().msecsTo(vence)) / msPerDay <= 90.0;
    if (later && within)
        colour = kNearExpiry;
    if (vence < GetServerDateTime())
        colour = kExpired;
    return colour;
}

} // namespace

frmCat_LotesDocumentos::frmCat_LotesDocumentos()
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentos"));
    setCaption(QStringLiteral("Documentos"));

    QVBoxLayout *body = ToolbarLayout(
        this, m_toolbar,
        {
            {"N", "Nuevo", "Agregar Rango", QStyle::SP_FileIcon, [this] { nuevo(); }},
            {"M", "Modificar", "Modificar Rango", QStyle::SP_FileDialogDetailedView, [this] { modificar(); }},
            {"E", "Eliminar", "Eliminar Rango", QStyle::SP_TrashIcon, [this] { eliminar(); }},
            {"T", "TIpos", "Tipos de Documento", QStyle::SP_FileDialogListView, [this] { tipos(); }},
            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton, [this] { unload(); }},
        });
    m_vsData = ui::addNamed<ui::Grid>(body, "vsData");
    // Row 0 holds the headings and column 0 is a blank fixed column, which hasDataRow and the
    // column loops rely on.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColumnCount);
    const char *headings[] = {"",          "IdDocumento",   "Nombre",      "PDT",     "Tipo Documento",
                              "Proveedor", "Tipo Articulo", "Descripcion", "Usuario", "Fecha",
                              "oLink",     "Vence",         "Notas"};
    for (int c = 0; c < ColumnCount; ++c)
        m_vsData->setText(0, c, QString::fromLatin1(headings[c]));
    // The hidden columns still carry what the actions need: the key for writes and the link for
    // opening.
    for (int c : {ColIdDocumento, ColNombre, ColOLink})
        m_vsData->setColHidden(c, true);
    m_vsData->setColCheckBox(ColPdt, true);
    // Only the default flag is ever edited, and only as beforeEdit allows.
    m_vsData->setEditable(true);
    for (int c = ColIdDocumento; c < ColumnCount; ++c)
        m_vsData->setColEditable(c, c == ColPdt);
    m_vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    m_vsData->setColAlignment(ColVence, Qt::AlignCenter);
    auto *hint = ui::addNamed<QLabel>(body, "Label1",
                                      QStringLiteral("** Presione doble click en el documento para visualizarlo."));
    hint->setStyleSheet(QStringLiteral("color: #000080;"));

    // The clicked row is passed, but openDocument goes by the grid's current row.
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, [this](int row, int) { openDocument(row); });
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmCat_LotesDocumentos::beforeEdit);
    connect(m_vsData, &ui::Grid::afterEdit, this,
            [this](int row, int col, const QString &, const QString &) { afterEdit(row, col); });

    resize(ui::twips(14400), ui::twips(6600));
}

void frmCat_LotesDocumentos::onLoad()
{
    const DocumentCategory *category = FindDocumentCategory(gHand.gIdOpcionDoc);
    // With an unknown category the supplier columns show; GetDataDocs does not change them later.
    const bool supplierColumns = !category || category->supplierColumns;
    m_vsData->setColHidden(ColProveedor, !supplierColumns);
    m_vsData->setColHidden(ColTipoArticulo, !supplierColumns);
}

void frmCat_LotesDocumentos::onActivate()
{
    if (m_closing)
        return;
    // Both settings must be filled; gXHttp is the server part of every row's link.
    if (gSys.gXFtp.isEmpty() || gSys.gXHttp.isEmpty()) {
        // Closing hands the focus back to the opener; the flag keeps a late
        // activation from showing the message a second time.
        m_closing = true;
        ShowError(QStringLiteral("Su equipo no esta configurado para manejo de documentos"));
        unload();
        return;
    }
    // The list is read at every activation, so coming back from the upload or types window shows
    // their changes.
    Guarded([this] { GetDataDocs(); });
}

void frmCat_LotesDocumentos::onUnload()
{
    QWidget *caller = gHand.gCallerForm.data();
    // A null caller, as when OpenDocuments had no opener, is skipped.
    if (caller && caller != this) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

void frmCat_LotesDocumentos::GetDataDocs()
{
    // Raises when gIdOpcionDoc names no category; onActivate runs this inside Guarded.
    const DocumentCategory &category = CurrentDocumentCategory();
    m_vsData->setColHidden(ColPdt, !category.defaultFlag);
    // Tag holds the owner key that OpenDocuments set.
    const QString owner = tag();
    gDb.gSqlText = DocumentListSql(category, owner);
    const db::Recordset rs = RunSql(gDb.gSqlText);

    const int iId = rs.requiredColumn(QStringLiteral("IdDocumento"));
    const int iArchivo = rs.requiredColumn(QStringLiteral("NombreArchivo"));
    const int iOLink = rs.requiredColumn(QStringLiteral("oLink"));
    // Optional columns are looked up only when the category shows them, and the index is -1
    // otherwise, so that category's list need not return them.
    const int iPdt = category.defaultFlag ? rs.requiredColumn(QStringLiteral("Predeterminado")) : -1;
    const int iProveedor = category.supplierColumns ? rs.requiredColumn(QStringLiteral("Proveedor")) : -1;
    const int iTipoArticulo = category.supplierColumns ? rs.requiredColumn(QStringLiteral("TipoArticulo")) : -1;
    const int iTipoDocumento = rs.requiredColumn(QStringLiteral("TipoDocumento"));
    const int iDescripcion = rs.requiredColumn(QStringLiteral("Descripcion"));
    const int iUsuario = rs.requiredColumn(QStringLiteral("IdUSuario"));
    const int iFecha = rs.requiredColumn(QStringLiteral("Fecha"));
    const int iVence = rs.requiredColumn(QStringLiteral("Vence"));
    const int iNotas = rs.requiredColumn(QStringLiteral("Notas"));

    // Every row and its colour is made first, so that a failure on the way
    // leaves the grid as it was.
    struct Row {
        QVariantList cells;
        QColor back;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &record : rs.rows()) {
        QVariantList cells;
        cells.reserve(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c)
            cells << QVariant();
        const QString oLink = textOf(record.value(iOLink));
        cells[ColIdDocumento] = textOf(record.value(iId));
        // The hidden Nombre column holds the full web address, which openDocument opens.
        cells[ColNombre] = DocumentLink(category, gSys.gXHttp, owner, oLink, textOf(record.value(iArchivo)));
        if (iPdt >= 0)
            cells[ColPdt] = db::Field(QString(), record.value(iPdt)).intOr(0) == 1;
        if (iProveedor >= 0) {
            cells[ColProveedor] = textOf(record.value(iProveedor));
            cells[ColTipoArticulo] = textOf(record.value(iTipoArticulo));
        }
        cells[ColTipoDocumento] = textOf(record.value(iTipoDocumento));
        cells[ColDescripcion] = textOf(record.value(iDescripcion));
        cells[ColUsuario] = textOf(record.value(iUsuario));
        cells[ColFecha] = format::VbFormat(record.value(iFecha), format::patterns::Stamp);
        cells[ColOLink] = oLink;
        // The formatted expiry text is shown and is also the text expiryColour parses.
        const QString vence = format::VbFormat(record.value(iVence), format::patterns::ShownDate);
        cells[ColVence] = vence;
        cells[ColNotas] = textOf(record.value(iNotas));
        rows.push_back({std::move(cells), expiryColour(vence)});
    }

    m_vsData->clearRows();
    for (const Row &row : rows) {
        const int r = m_vsData->addRow(row.cells);
        // An invalid colour (no date, or more than 90 days away) keeps the default background.
        if (row.back.isValid())
            m_vsData->setRowBackColor(r, row.back, ColIdDocumento);
    }
    m_vsData->autoSizeCols(ColIdDocumento);
}

bool frmCat_LotesDocumentos::hasDataRow() const
{
    const int row = m_vsData->row();
    // Row 0 is the headings, so a data row needs a current row of at least 1 and at least one row
    // below the headings.
    return row >= 1 && row < m_vsData->rows() && m_vsData->rows() > 1;
}

void frmCat_LotesDocumentos::openUploadWindow(bool newRecord, const QString &documentKey)
{
    Guarded([&] {
        // The upload window reads gNewRecord as it loads.
        gHand.gNewRecord = newRecord;
        ui::Form &upload = Window(kUploadWindow);
        // A change passes the document key as the upload window's Tag; a new document leaves the
        // Tag as it was.
        if (!newRecord)
            upload.setTag(documentKey);
        // This window stays disabled while the upload window is open. On return it is re-enabled
        // and focused, and that activation reads the list again.
        upload.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

void frmCat_LotesDocumentos::nuevo()
{
    bool allowed = false;
    // A failing permission check and a refusal both stop the action.
    if (Guarded([&] { allowed = CheckMenuPermission(kDocumentsPermission, gLogin.gIdUsuario, false); }) && allowed)
        openUploadWindow(true, {});
}

void frmCat_LotesDocumentos::modificar()
{
    bool allowed = false;
    if (!Guarded([&] { allowed = CheckMenuPermission(kDocumentsPermission, gLogin.gIdUsuario, false); }) || !allowed ||
        !hasDataRow())
        return;
    // The key comes from the hidden IdDocumento column of the current row.
    openUploadWindow(false, m_vsData->text(m_vsData->row(), ColIdDocumento));
}

void frmCat_LotesDocumentos::eliminar()
{
    bool allowed = false;
    if (!Guarded([&] { allowed = CheckMenuPermission(kDocumentsPermission, gLogin.gIdUsuario, false); }) || !allowed ||
        !hasDataRow())
        return;
    // The key is read before the question, from the row that was current when Eliminar was
    // pressed.
    const QString key = m_vsData->text(m_vsData->row(), ColIdDocumento);
    if (!ui::AskYesNo(QStringLiteral("Desea Eliminar el Documento Seleccionado?"), QStringLiteral("Eliminar?")))
        return;
    Guarded([&] {
        // Option "06" deletes by user and key. KeyNumber raises on a key that is not a whole
        // number, so nothing is sent in that case.
        const QString sql = db::Exec(QStringLiteral("Exec vekSetDocumentos"))
                                .text(QStringLiteral("Opcion"), QStringLiteral("06"))
                                .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                                .num(QStringLiteral("IdDocumento"), KeyNumber(key));
        // The list is read again only when the server did not refuse.
        if (runDocumentWrite(sql))
            GetDataDocs();
    });
}

void frmCat_LotesDocumentos::tipos()
{
    bool allowed = false;
    if (!Guarded([&] { allowed = CheckMenuPermission(kDocumentsPermission, gLogin.gIdUsuario, false); }) || !allowed)
        return;
    ui::form<frmCat_LotesDocumentosTipos>().showFrom(this, ui::CallerOnOpen::Disable,
                                                     ui::CallerOnClose::EnableAndFocus);
}

void frmCat_LotesDocumentos::openDocument(int)
{
    if (!hasDataRow())
        return;
    // The link was built by DocumentLink when the list was read.
    ui::dialogs().openUrl(QUrl(m_vsData->text(m_vsData->row(), ColNombre)));
}

void frmCat_LotesDocumentos::beforeEdit(int, int col, bool *cancel)
{
    bool allowed = false;
    // Any column other than PDT is cancelled. PDT needs permission X05, and allowed stays false if
    // the check fails.
    if (col == ColPdt)
        Guarded([&] { allowed = CheckMenuPermission(kDocumentsPermission, gLogin.gIdUsuario, true); });
    *cancel = !allowed;
}

void frmCat_LotesDocumentos::afterEdit(int row, int col)
{
    const DocumentCategory *category = FindDocumentCategory(gHand.gIdOpcionDoc);
    if (col != ColPdt || !category || !category->defaultFlag)
        return;
    // This is the box's state after the edit.
    const bool on = m_vsData->checked(row, ColPdt);
    bool done = false;
    Guarded([&] {
        // The grid is not read again: what the flag does to the other
        // documents of the lot shows at the next reading.
        done =
            runDocumentWrite(db::Exec(QStringLiteral("Exec vekSetDocumentos"))
                                 .text(QStringLiteral("Opcion"), on ? QStringLiteral("07") : QStringLiteral("08"))
                                 .num(QStringLiteral("IdDocumento"), KeyNumber(m_vsData->text(row, ColIdDocumento))));
    });
    // On a refusal or a failure the box is turned back, so the grid still shows what the server
    // holds.
    if (!done)
        m_vsData->setChecked(row, ColPdt, !on);
}

bool frmCat_LotesDocumentos::runDocumentWrite(const QString &sql)
{
    gDb.gSqlText = sql;
    const db::Recordset rs = RunSql(sql);
    // DocumentRefusal finds either a text Error or an ERRNUM in the answer; either one stops the
    // action with this message.
    if (const std::optional<QString> refusal = DocumentRefusal(rs)) {
        ui::MsgBox(*refusal, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
        return false;
    }
    return true;
}

void OpenDocuments(QWidget *opener, int category, const QString &ownerKey, const QString &ownerText)
{
    // The category is stored as text, the form FindDocumentCategory(QString) and
    // CurrentDocumentCategory read.
    gHand.gIdOpcionDoc = QString::number(category);
    // The opener's top-level window is disabled here and re-enabled by onUnload.
    QWidget *caller = opener ? opener->window() : nullptr;
    gHand.gCallerForm = caller;
    if (caller)
        caller->setEnabled(false);
    auto &documents = ui::form<frmCat_LotesDocumentos>();
    // An unknown category keeps the caption the window already has.
    if (const DocumentCategory *found = FindDocumentCategory(category))
        documents.setCaption(DocumentsCaption(*found, ownerText));
    // The Tag is set before showForm, so the first activation's GetDataDocs lists this owner.
    documents.setTag(ownerKey);
    documents.showForm();
}

} // namespace qinv
