#pragma once

#include "shell/RefusedRows.h"

namespace qinv::sheet {
class Sheet;
}

namespace qinv::traslados {

// The rows of the transfer template, as the editor downloads and loads it:
// presentation, lot, customs declaration and its line (whole numbers) and the
// quantity in columns A to E, one line per row from row 2.
inline constexpr int kTemplateLastRow = 100000;

struct TemplateLoad {
    int row = 0;             // the row being handled; 0 before the first
    RefusedRows refused;     // the rows refused and marked, in order
    int added = 0;           // the rows the server took, in the document now
    bool reachedEnd = false; // the last row was sent without meeting an empty column A
};

// Sends one statement per row, from row 2 until a row whose column A is 0 or
// empty (a row after it is never read) or until `lastRow`. A refused row gets
// its five cells yellow and the server's reason in column F. A cell that is
// not a number (sheet::SheetError) and a failing statement (db::DbError) stop
// the load at `load.row`; the rows sent before stay sent, and `load` holds
// those refused.
void LoadTemplate(sheet::Sheet &sheet, int numero, TemplateLoad &load, int lastRow = kTemplateLastRow);

} // namespace qinv::traslados
