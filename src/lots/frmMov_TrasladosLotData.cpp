/*
 * Chooses a new lot and a quantity for one transfer line. Nothing about the line is kept here:
 * each step asks the open frmMov_TrasladosLot for its selected line. A step does nothing when that
 * window or a selection is missing. Activation lists the lots of the line's item, and Agregar Lote
 * opens the lot window for a new lot of that item. Grabar checks the quantity against the line's
 * quantity, then sends the line key from the tag, the chosen lot and the quantity with
 * vekSetTraslados. Closing gives back the transfer lines window.
 */
#include "lots/frmMov_TrasladosLotData.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "lots/LotWindows.h"
#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmMov_TrasladosLot.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

void refuseTrasladosLotData(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Critical);
}

// The line being changed, in the open transfer lines; -1 when there is none.
int currentLine(frmMov_TrasladosLot *&lines)
{
    // The caller's pointer is set even when no lines window is open, so callers check the returned
    // line before using it.
    lines = ui::FormRegistry::find<frmMov_TrasladosLot>();
    return lines ? lines->selectedLine() : -1;
}

} // namespace

frmMov_TrasladosLotData::frmMov_TrasladosLotData()
{
    setObjectName(QStringLiteral("frmMov_TrasladosLotData"));
    setCaption(QStringLiteral("Seleccione nuevo Lote"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(ui::named<QLabel>("Label1", QStringLiteral("Cantidad:")));
    m_cantidad = ui::addNamed<QLineEdit>(top, "Cantidad");
    m_cantidad->setMaximumWidth(ui::twips(1800));
    m_cantidad->setAlignment(Qt::AlignRight);
    top->addStretch(1);
    layout->addLayout(top);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("IdLote"), 900);
    m_lvData->addColumn(QStringLiteral("Numero"), 2200);
    m_lvData->addColumn(QStringLiteral("Fecha Prod."), 1300);
    m_lvData->addColumn(QStringLiteral("Fecha Venc."), 1300);
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cAgregar = ui::addNamed<QPushButton>(buttons, "cAgregar", QStringLiteral("Agregar Lote"));
    m_cGrabar = ui::addNamed<QPushButton>(buttons, "cGrabar", QStringLiteral("Grabar"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    // No button takes Enter as its click when it has focus; Enter is left to the key preview.
    for (QPushButton *b : {m_cAgregar, m_cGrabar, m_cSalida})
        b->setAutoDefault(false);
    resize(ui::twips(6600), ui::twips(4800));

    InstallSelectOnFocus(m_cantidad);
    InstallAmountFilter(m_cantidad);
    connect(m_cAgregar, &QPushButton::clicked, this, &frmMov_TrasladosLotData::agregarLote);
    connect(m_cGrabar, &QPushButton::clicked, this, [this] { Guarded([this] { grabar(); }); });
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
}

bool frmMov_TrasladosLotData::onKeyPreview(QKeyEvent *event)
{
    // Esc walks back one field; from the first, with none behind it, it goes
    // back to the transfer lines, as their legend tells the user.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape &&
        !(event->modifiers() & ~Qt::KeypadModifier) && focusWidget() == m_cantidad) {
        unload();
        return true;
    }
    // Every other key, Esc from the later fields included, goes to moveFocusOnEnterEsc.
    return moveFocusOnEnterEsc(event);
}

void frmMov_TrasladosLotData::onActivate()
{
    // Rereading on activation shows a lot just added in the lot window.
    Guarded([this] { GetLotes(); });
}

void frmMov_TrasladosLotData::GetLotes()
{
    frmMov_TrasladosLot *lines = nullptr;
    const int line = currentLine(lines);
    // The list is emptied before the line check, so without a line it stays empty.
    m_lvData->clear();
    if (line < 0)
        return;
    // The blanks around the signs are the statement as the server knows it.
    const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetLotes @OPCION = 'K', @IDARTICULO = ") +
                                    db::sqlText(lines->lineItemCode(line)));
    std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IDLOTE"), QStringLiteral("NUMERO_LOTE"), QStringLiteral("FECHA_PRODUCCION"),
                         QStringLiteral("FECHA_VENCIMIENTO")});
    // Both date columns are rewritten as day, month name and year, each list row paired with the
    // record of the same index.
    const int produccion = rs.requiredColumn(QStringLiteral("FECHA_PRODUCCION"));
    const int vencimiento = rs.requiredColumn(QStringLiteral("FECHA_VENCIMIENTO"));
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r][2] = format::VbFormat(rs.rows()[r].value(produccion), QStringLiteral("dd-MMM-yyyy"));
        rows[r][3] = format::VbFormat(rs.rows()[r].value(vencimiento), QStringLiteral("dd-MMM-yyyy"));
    }
    m_lvData->addItems(rows);
}

void frmMov_TrasladosLotData::agregarLote()
{
    frmMov_TrasladosLot *lines = nullptr;
    const int line = currentLine(lines);
    if (line < 0)
        return;
    // The global is set before the lot window is created and shown; its item labels get the line's
    // code and name, and its documents button is hidden.
    gHand.gNewRecord = true;
    auto &lot = ui::form<frmCat_ArticulosLotesData>();
    lot.IDARTICULOSRC()->setText(lines->lineItemCode(line));
    lot.DescripcionSrc()->setText(lines->lineItemName(line));
    lot.setTag(QStringLiteral("2"));
    lot.btDocumentos()->hide();
    // This window is disabled while the lot window is open.
    setEnabled(false);
    lot.showForm();
}

void frmMov_TrasladosLotData::grabar()
{
    frmMov_TrasladosLot *lines = nullptr;
    const int line = currentLine(lines);
    const int lot = m_lvData->selectedRow();
    // Nothing happens without a line, without lots or without a chosen lot.
    if (line < 0 || m_lvData->count() == 0 || lot < 0)
        return;
    // The statement below sends the tag as @IDTABLA and the chosen lot's id as @NLOTE;
    // frmMov_TrasladosLot set that tag to the line's text.
    const double cantidad = ParseAmount(m_cantidad->text());
    if (cantidad == 0) {
        refuseTrasladosLotData(QStringLiteral("LA CANTIDAD NO PUEDE SER CERO"));
        return;
    }
    // The limit is the server's quantity held in the line's tag: with a line of 10, 10 passes and
    // 10.5 is refused.
    if (cantidad > lines->lineQuantity(line)) {
        refuseTrasladosLotData(
            QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR A LA QUE POSEE ACTUALMENTE EL ITEM SELECCIONADO"));
        return;
    }
    // The blanks and commas are the statement as the server knows it.
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetTraslados @OPCION='H', @IDTABLA = ") + consultas::bareInteger(tag()) +
               QStringLiteral(",@NLOTE = ") + consultas::bareInteger(m_lvData->text(lot)) +
               QStringLiteral(",@CANTIDAD=") + db::sqlNum(cantidad));
    // A server refusal is shown and the window stays open for another try.
    if (const std::optional<QString> refusal = ServerRefusal(answer)) {
        refuseTrasladosLotData(*refusal);
        return;
    }
    unload();
}

void frmMov_TrasladosLotData::onUnload()
{
    lots::GiveBack(QStringLiteral("frmMov_TrasladosLot"));
}

} // namespace qinv
