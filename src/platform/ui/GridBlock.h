#pragma once

#include <QString>

namespace qinv::ui {

class Grid;

// A block of a grid handed to the spreadsheet as if it had been pasted at cell
// A1 of a new workbook: the block's text goes to the clipboard (cells joined
// by tabs, rows by line breaks), and the same cells, read as a pasted text is
// read (sheet::pastedValue: "1,234.50" a number, "00123" a text), become a new
// workbook called `fileName`, opened in the desktop's spreadsheet application
// (ShowWorkbook). Rows and columns are the grid's own, fixed ones included.
// Raises sheet::SheetError when the workbook cannot be written or opened.
void ShowGridBlock(const Grid &grid, int row1, int col1, int row2, int col2, const QString &fileName);

} // namespace qinv::ui
