#pragma once

#include <QString>

#include <vector>

namespace qinv {

// A row of a workbook template that the server refused: its number as the sheet numbers it, and the server's text.
struct RefusedRow {
    int row = 0;
    QString reason;
};
using RefusedRows = std::vector<RefusedRow>;

// Tells the rows a template load refused, once every row was sent. With the marks saved, the template shows each
// refused row and its text: the error box sends the user there. With the save failed, the template holds no mark and
// would send the user to a file that says nothing: the box says so and the rows with their texts are listed in the
// shared list of the loads (zText), titled for them, as the count lists its codes not found. Nothing refused, nothing
// is said.
void TellRefusedRows(const RefusedRows &refused, bool marksSaved);

// Lists the rows a template load refused before something stopped it, after the box that told the stop: a stopped
// load's workbook is not saved, so it holds no mark of them. The list is the one TellRefusedRows shows; nothing
// refused, nothing is shown.
void ListRefusedRows(const RefusedRows &refused);

} // namespace qinv
