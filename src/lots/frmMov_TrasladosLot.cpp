/*
 * Lists the lines of the transfer whose number is in the window's tag and lets the user change a
 * line's lot. Each activation rereads the lines. Enter on a line disables this window and opens
 * frmMov_TrasladosLotData with the line's quantity and text. That window later reads the chosen
 * line back through selectedLine, lineItemCode, lineItemName and lineQuantity. Esc anywhere closes
 * this window and gives back frmMov_TrasladosSel.
 */
#include "lots/frmMov_TrasladosLot.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "lots/LotWindows.h"
#include "lots/frmMov_TrasladosLotData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// Column indices into lvData: CODIGO, ARTICULO and CANTIDAD among the six columns.
constexpr int kCodigo = 1;
constexpr int kArticulo = 2;
constexpr int kCantidad = 5;

} // namespace

frmMov_TrasladosLot::frmMov_TrasladosLot()
{
    setObjectName(QStringLiteral("frmMov_TrasladosLot"));
    setCaption(QStringLiteral("Cambio de Lotes"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("IDTABLA"), 900);
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1300);
    m_lvData->addColumn(QStringLiteral("ARTICULO"), 3600);
    m_lvData->addColumn(QStringLiteral("PRESENTACION"), 2400);
    m_lvData->addColumn(QStringLiteral("LOTE"), 1500);
    m_lvData->addColumn(QStringLiteral("CANTIDAD"), 1200, Qt::AlignRight);
    auto *hint = ui::addNamed<QLabel>(
        layout, "Label1",
        QStringLiteral("** Presione Enter para cambiar el lote de la linea seleccionada, Esc para regresar a la "
                       "ventana anterior."));
    hint->setStyleSheet(QStringLiteral("color: #000080;"));
    resize(ui::twips(11400), ui::twips(5400));

    connect(m_lvData, &ui::ListView::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            changeLine();
        }
    });
}

bool frmMov_TrasladosLot::onKeyPreview(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return false;
}

void frmMov_TrasladosLot::onActivate()
{
    // Rereading on every activation shows a line's new lot when the lot window gives this one
    // back.
    Guarded([this] { GetLineas(); });
}

void frmMov_TrasladosLot::GetLineas()
{
    m_lvData->clear();
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=") + consultas::bareInteger(tag()));
    std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IDTABLA"), QStringLiteral("IDARTICULO"), QStringLiteral("ARTICULO"),
                         QStringLiteral("PRESENTACION"), QStringLiteral("LOTE"), QStringLiteral("CANTIDAD")});
    const int cantidad = rs.requiredColumn(QStringLiteral("CANTIDAD"));
    QStringList quantities;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QVariant value = rs.rows()[r].value(cantidad);
        // For example, a stored 12.345 shows as 12.35, while the tag keeps the unrounded number.
        rows[r][kCantidad] = format::VbFormat(value, QStringLiteral("##,##0.00"));
        // The list shows two decimals; the line holds what the server holds.
        quantities.append(db::sqlNum(ParseAmount(value)));
    }
    m_lvData->addItems(rows);
    // Tags go on after the rows exist, matched by the same row index.
    for (int r = 0; r < quantities.size(); ++r)
        m_lvData->setItemTag(r, quantities[r]);
    // The first line is selected so Enter acts at once.
    if (m_lvData->count() > 0)
        m_lvData->setSelectedRow(0);
}

int frmMov_TrasladosLot::selectedLine() const
{
    // An empty list gives -1; otherwise the list's own selection, which may also be -1.
    return m_lvData->count() > 0 ? m_lvData->selectedRow() : -1;
}

QString frmMov_TrasladosLot::lineItemCode(int row) const
{
    return m_lvData->subItem(row, kCodigo);
}

QString frmMov_TrasladosLot::lineItemName(int row) const
{
    return m_lvData->subItem(row, kArticulo);
}

double frmMov_TrasladosLot::lineQuantity(int row) const
{
    return ParseAmount(m_lvData->itemTag(row));
}

void frmMov_TrasladosLot::changeLine()
{
    const int row = selectedLine();
    if (row < 0)
        return;
    // This window stays disabled while the data window is open; that window's onUnload names
    // frmMov_TrasladosLot to GiveBack.
    setEnabled(false);
    auto &data = ui::form<frmMov_TrasladosLotData>();
    // The quantity box starts at the line's full quantity, and the line's text becomes the data
    // window's tag, which it sends as @IDTABLA.
    data.Cantidad()->setText(m_lvData->itemTag(row));
    data.setTag(m_lvData->text(row));
    data.showForm();
}

void frmMov_TrasladosLot::onUnload()
{
    lots::GiveBack(QStringLiteral("frmMov_TrasladosSel"));
}

} // namespace qinv
