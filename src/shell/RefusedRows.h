#pragma once

#include <QString>

#include <exception>
#include <vector>

namespace qinv {

namespace ui {
class Form;
}

// A row of a workbook template that the server refused: its number as the sheet numbers it, and the server's text.
struct RefusedRow {
    int row = 0;
    QString reason;
};
using RefusedRows = std::vector<RefusedRow>;

// Tells the rows a template load of `loader` refused, once every row was sent. With the marks saved, the template
// shows each refused row and its text: the error box sends the user there. With the save failed, the template holds
// no mark and would send the user to a file that says nothing: the box says so and the rows with their texts are
// listed in the shared list of the loads (zText), titled for them, as the count lists its codes not found. The list
// is shown as a box of `loader`: it changes nothing, so `loader`, which reads its lines as the load ends, does not
// read them again when the user comes back from it. Nothing refused, nothing is said.
void TellRefusedRows(ui::Form &loader, const RefusedRows &refused, bool marksSaved);

// Tells that `error` stopped a template load of `loader` at `row` (0: before a row was reached), the rows before it
// having been sent, each its own statement: `added` of them taken into the document, `refused` refused. The critical
// box gives the error's text (unless it was reported when it happened), where the load stopped and whether the
// document holds rows of it; the rows refused are then listed as TellRefusedRows lists them, since a stopped load's
// workbook is not saved and holds no mark of them.
void TellLoadStopped(ui::Form &loader, const std::exception &error, int row, int added, const RefusedRows &refused);

} // namespace qinv
