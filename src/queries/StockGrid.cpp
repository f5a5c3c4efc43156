/*
 * Shapes and fills the stock grid of the item queries. ShowLotColumns makes the lot and date
 * columns visible, shows the customs columns only in customs mode, and sets the two quantity
 * columns as formatted numbers. FillStockGrid reads every lot of an answer into rows, replaces the
 * grid's data, and then adds a grand total and one total per warehouse. LotOfRow reads a row's lot
 * id back and ignores heading rows and total rows. Both ShowLotColumns and FillStockGrid test
 * customs mode, so the visible columns and the cells written stay in step only while that mode
 * does not change between the two calls.
 */
#include "queries/StockGrid.h"

#include <vector>

#include <QColor>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Grid.h"
#include "queries/ItemDetailWindow.h"
#include "shell/Formato.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The grand total is green and each warehouse total is yellow, so the two kinds of total can be
// told apart.
const QColor kGrandTotalColor(192, 255, 192);
const QColor kWarehouseTotalColor(255, 255, 192);

bool customsMode()
{
    return gSys.gFMode == QLatin1String("F");
}

QString dateOr(const db::Field &field, const QString &whenEmpty)
{
    return FormatOr(field.value(), format::patterns::ShownDate, whenEmpty);
}

} // namespace

void ShowLotColumns(ui::Grid *grid)
{
    for (const int c : {int(ColLote), int(ColFechaProduccion), int(ColFechaVencimiento)})
        grid->setColHidden(c, false);
    for (const int c : {int(ColDua), int(ColFechaEmision), int(ColFechaVence)})
        grid->setColHidden(c, !customsMode());
    // Without the number type, the subtotals in FillStockGrid would have no figures to sum.
    for (const int c : {int(ColReservado), int(ColDisponible)}) {
        grid->setColDataType(c, ui::Grid::DataType::Number);
        grid->setColFormat(c, QString::fromLatin1(kStockQuantityPattern));
    }
}

void FillStockGrid(ui::Grid *grid, db::Recordset answer, const StockSources &sources)
{
    const bool customs = customsMode();
    const QString na = QStringLiteral("N/A");
    std::vector<QVariantList> rows;
    for (; !answer.eof(); answer.moveNext()) {
        // Cell 0 is left empty for the fixed column; cells 1 to 8 follow the StockGridCol order,
        // from ColIdBodega through ColDisponible.
        QVariantList cells{QVariant(),
                           answer[QStringLiteral("IdBodega")].value(),
                           answer[QStringLiteral("Nombre")].value(),
                           answer[QStringLiteral("IdLote")].value(),
                           answer[QStringLiteral("Numero_Lote")].value(),
                           dateOr(answer[QStringLiteral("FECHA_PRODUCCION")], na),
                           dateOr(answer[QStringLiteral("FECHA_VENCIMIENTO")], na),
                           answer[QLatin1String(sources.reserved)].value(),
                           answer[QStringLiteral("Disponible")].value()};
        // Outside customs mode each row has 9 cells, and columns 9 to 11 (hidden there) get no
        // values.
        if (customs) {
            const QString empty = QLatin1String(sources.customsEmpty);
            cells << ReplaceNull(answer[QStringLiteral("DUA")], QString())
                  << dateOr(answer[QLatin1String(sources.customsDate)], empty)
                  << dateOr(answer[QLatin1String(sources.customsDue)], empty);
        }
        rows.push_back(std::move(cells));
    }
    // Every row is collected before this call, so a failure while reading the answer leaves the
    // grid unchanged.
    grid->setDataRows(rows);
    const QString pattern = QString::fromLatin1(kStockQuantityPattern);
    // The old totals are removed first, so a refill does not stack a second set of total rows.
    grid->removeSubtotals();
    for (const int col : {int(ColReservado), int(ColDisponible)})
        grid->subtotal(-1, col, kGrandTotalColor, Qt::black, false, pattern);
    for (const int col : {int(ColReservado), int(ColDisponible)})
        grid->subtotal(ColBodega, col, kWarehouseTotalColor, Qt::black, false, pattern);
    grid->autoSizeCols(1);
}

QString LotOfRow(const ui::Grid *grid, int row)
{
    // Heading rows, rows past the end, and total rows all give the empty text, so callers treat
    // any of them as "no lot".
    if (row < grid->fixedRows() || row >= grid->rows() || grid->isSubtotal(row))
        return {};
    return grid->text(row, ColIdLote);
}

} // namespace qinv
