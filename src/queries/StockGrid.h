#pragma once

#include <QString>

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}

// Where the lots answers of the item queries keep what the stock grid
// shows: the queries read different procedures, with different names for the
// same figures.
struct StockSources {
    const char *reserved;     // the reserved quantity
    const char *customsDate;  // customs columns: emission date
    const char *customsDue;   // and expiry date
    const char *customsEmpty; // what an empty customs date shows
};

// Fills the stock grid (StockGridColumns) with the lots of an answer, read
// whole before the grid changes: warehouse, lot, dates ("N/A" when empty),
// reserved and available quantities, and in customs mode the customs
// columns. Then the totals: a grand total of reserved and available, then
// one per warehouse (a run of rows of the same warehouse, in the server's
// order).
void FillStockGrid(ui::Grid *grid, db::Recordset answer, const StockSources &sources);

// Makes the stock grid show its lots, their dates and, in customs mode, the
// customs columns, with the quantities as numbers that can be totalled.
void ShowLotColumns(ui::Grid *grid);

// The lot id of a row of the stock grid; empty for a total row or no row.
QString LotOfRow(const ui::Grid *grid, int row);

} // namespace qinv
