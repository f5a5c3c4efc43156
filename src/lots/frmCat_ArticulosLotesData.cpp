/*
 * Edits one lot of an item. At the first activation onActivate reads the mode and the new-record
 * flag, then either blanks the boxes or loads the lot by its key. saveLote checks the entries and,
 * for a new lot, gets a key from the numbering server before it sends the write through m_write,
 * which can leave a write pending. onUnload returns control to the window that waits in the
 * current Tag mode.
 */
#include "lots/frmCat_ArticulosLotesData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/LotWindows.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCon_LotesCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The windows that wait on this one in mode "2" and in the default mode; GiveBack looks them up by
// these names.
const QString kTransferLotsWindow = QStringLiteral("frmMov_TrasladosLotData");
const QString kItemLotsWindow = QStringLiteral("frmCat_ArticulosLotesCon");

// An absent or null Error column reads as an empty string, and callers treat empty as success.
QString errorOf(const db::Recordset &rs)
{
    return rs[QStringLiteral("Error")].textOr(QString());
}

// The window's own checks use the title "ERROR"; the server's answers "Error".
void refuse(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

} // namespace

// m_write is given errorOf as its way to read a refusal from an answer row, the same rule the
// numbering check uses.
frmCat_ArticulosLotesData::frmCat_ArticulosLotesData() : m_write(errorOf)
{
    setObjectName(QStringLiteral("frmCat_ArticulosLotesData"));
    setCaption(QStringLiteral("Lotes - Informacion General"));
    // Key preview lets Enter and Esc move the focus before the boxes get those keys.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    const lots::LotFields fields = lots::AddLotFields(layout, "Fecha_Produccion", "Fecha_Vencimiento");
    m_idArticulo = fields.idArticulo;
    m_descripcion = fields.descripcion;
    m_idLote = fields.idLote;
    m_numero = fields.numero;
    m_lol = fields.lol;
    m_cantidad = fields.cantidad;
    m_produccion = fields.produccion;
    m_vencimiento = fields.vencimiento;

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_btDocumentos = ui::addNamed<QPushButton>(buttons, "btDocumentos", QStringLiteral("Documentos"));
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    setTabOrder(m_vencimiento, m_btActualizar);

    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_ArticulosLotesData::save);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_btDocumentos, &QPushButton::clicked, this, &frmCat_ArticulosLotesData::documentos);

    resize(ui::twips(7800), ui::twips(4200));
}

bool frmCat_ArticulosLotesData::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

void frmCat_ArticulosLotesData::onActivate()
{
    // Mode "2" (the lot choice of a transfer line) hides the quantity and its label. This check
    // runs at every activation; the rest runs only at the first.
    if (tag() == QLatin1String("2")) {
        m_lol->hide();
        m_cantidad->hide();
    }
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    // Reading the caller's settings only once keeps a later activation, such as the return from
    // the documents window, from clearing or reloading the entries being edited.
    m_newRecord = gHand.gNewRecord;
    if (m_newRecord)
        clearLote();
    else
        Guarded([this] { loadLote(); });
}

void frmCat_ArticulosLotesData::clearLote()
{
    // "Auto." stays until saveLote replaces it with the server's key. tail() runs only after that,
    // because KeyNumber raises on this text.
    m_idLote->setText(QStringLiteral("Auto."));
    for (QLineEdit *box : {m_numero, m_produccion, m_vencimiento, m_cantidad})
        box->clear();
}

void frmCat_ArticulosLotesData::loadLote()
{
    // KeyNumber raises on a key that is not a whole number; loadLote runs inside Guarded from
    // onActivate.
    gDb.gSqlText = QStringLiteral("EXEC vekGetLotes @OPCION='G', @IDLOTE=") + db::sqlNum(KeyNumber(m_idLote->text()));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // When the lot no longer exists, the window closes after the message instead of showing empty
    // boxes.
    if (rs.recordCount() == 0) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        unload();
        return;
    }
    m_idLote->setText(rs[QStringLiteral("IDLOTE")].toText());
    m_numero->setText(rs[QStringLiteral("NUMERO_LOTE")].textOr(QString()));
    for (auto [box, column] : {std::pair{m_produccion, "FECHA_PRODUCCION"}, {m_vencimiento, "FECHA_VENCIMIENTO"}}) {
        const db::Field date = rs[QLatin1String(column)];
        // A null date column clears the box instead of putting a default date in it.
        ui::SetBoxDate(box, date.isNull() ? QDate() : date.toDateTime().date());
    }
    m_cantidad->setText(rs[QStringLiteral("CANTIDAD")].textOr(QString()));
}

QString frmCat_ArticulosLotesData::tail() const
{
    // This tail is shared by write options "02" and "03". For example, key 57 starts it with
    // ",@IdLote=57", followed by item, number, quantity and user.
    QString out = QStringLiteral(",@IdLote=") + db::sqlNum(KeyNumber(m_idLote->text())) +
                  QStringLiteral(",@IDARTICULO=") + db::sqlText(m_idArticulo->text()) +
                  QStringLiteral(",@NUMERO_LOTE=") + db::sqlText(m_numero->text()) + QStringLiteral(",@CANTIDAD=") +
                  db::sqlNum(ParseAmount(m_cantidad->text())) + QStringLiteral(",@IDUSUARIO=") +
                  db::sqlText(gLogin.gIdUsuario);
    // Each date that is present is appended last with a leading comma; an empty date box is left
    // out of the call.
    return out + lots::LotDateParameters(m_produccion, m_vencimiento, QStringLiteral(","));
}

void frmCat_ArticulosLotesData::save()
{
    Guarded([this] { saveLote(); });
}

void frmCat_ArticulosLotesData::saveLote()
{
    QString sql;
    // A lot the central server took but this agency's database did not is
    // written here as the central server has it; nothing else runs again.
    if (!m_write.isPending()) {
        // The trimmed number is written back, so the saved text matches what the box shows.
        m_numero->setText(TrimBlanks(m_numero->text()));
        if (m_numero->text().isEmpty()) {
            refuse(QStringLiteral("DEBE INGRESAR UN NUMERO DE LOTE VALIDO"));
            return;
        }
        const auto produccion = ui::EnteredDate(m_produccion);
        const auto vencimiento = ui::EnteredDate(m_vencimiento);
        // The dates are compared only when both boxes hold real dates; if either is blank, the
        // check passes.
        if (produccion && vencimiento && *produccion > *vencimiento) {
            refuse(QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR A LA DE PRODUCCION"));
            return;
        }
        // Option "03" changes an existing lot; a new lot switches to "02" once the server has
        // given its key.
        QString option = QStringLiteral("03");
        if (m_newRecord) {
            // For a new lot, option "01" sends the number and the item to the numbering server. A
            // text Error in the answer stops the save before anything is written; otherwise the
            // answer's IdLote becomes the key.
            const db::Recordset check = RunNumberingSql(
                QStringLiteral("Exec vekSetLotes @Opcion='01', @Numero_Lote = ") + db::sqlText(m_numero->text()) +
                QStringLiteral(", @IdArticulo=") + db::sqlText(m_idArticulo->text()));
            if (const QString error = errorOf(check); !error.isEmpty()) {
                ShowError(error);
                return;
            }
            // The key is shown before the write so that tail() sends it.
            m_idLote->setText(QString::number(check[QStringLiteral("IdLote")].toInt()));
            option = QStringLiteral("02");
        }
        sql = QStringLiteral("EXEC vekSetLotes @Opcion='") + option + QLatin1Char('\'') + tail();
    }
    // When a write is pending, sql is still empty here and the entries are neither checked nor
    // rebuilt.
    const AgencyWrite::Outcome outcome = m_write.run(sql);
    // The window stays open, so a second Grabar completes the agency side from the pending write.
    if (outcome.centralOnly) {
        ShowError(outcome.refusal +
                  QStringLiteral("\n\nEL LOTE YA ESTA GRABADO EN EL SERVIDOR CENTRAL; AL GRABAR DE NUEVO SE GRABA "
                                 "EN ESTA AGENCIA TAL COMO QUEDO EN EL SERVIDOR CENTRAL."));
        return;
    }
    if (!outcome.refusal.isEmpty()) {
        ShowError(outcome.refusal);
        return;
    }
    // The window closes only when both sides have taken the write.
    unload();
}

void frmCat_ArticulosLotesData::documentos()
{
    // OpenDocuments disables this window until the documents window closes, with the lot key as
    // the owner of the lot category.
    OpenDocuments(this, DocLote, m_idLote->text());
}

void frmCat_ArticulosLotesData::onUnload()
{
    // Tag selects the waiting window: "2" the transfer line's lot choice, "3" the lots query,
    // anything else the item's lots.
    const QString mode = tag();
    if (mode == QLatin1String("2")) {
        lots::GiveBack(kTransferLotsWindow);
    } else if (mode == QLatin1String("3")) {
        // The lots query reads its lots again before it is activated, so the saved change shows
        // there.
        if (auto *query = ui::FormRegistry::find<frmCon_LotesCon>()) {
            query->setEnabled(true);
            Guarded([query] { query->GLotesExt(); });
            ui::activate(query);
        }
    } else {
        lots::GiveBack(kItemLotsWindow);
    }
}

} // namespace qinv
