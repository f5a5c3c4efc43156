#pragma once

#include "shell/RefusedRows.h"

namespace qinv {

namespace sheet {
class Sheet;
}

struct MovementKey;

// The template of movement lines, as the document window downloads and loads
// it: presentation, lot, customs declaration and its line (whole numbers) and
// the quantity in columns A to E, a heading in row 1, one line per row from
// row 2; a refused row gets its five cells yellow and the server's reason in
// column F.
inline constexpr int kTemplateLastRow = 100000;

struct TemplateLoad {
    int row = 0;             // the row being handled; 0 before the first
    RefusedRows refused;     // the rows refused and marked, in order
    int added = 0;           // the rows the server took, in the document now
    bool reachedEnd = false; // the last row was sent without meeting an empty column A
};

// Adds one line per row to the document, from row 2 until a row whose column
// A is 0 or empty (all five cells of that row are read first; a row after it
// is never read) or until `lastRow`. A cell that is not a number
// (sheet::SheetError) and a failing statement stop the load at `load.row`;
// the rows sent before it stay in the document.
void LoadTemplate(sheet::Sheet &sheet, const MovementKey &key, TemplateLoad &load, int lastRow = kTemplateLastRow);

} // namespace qinv
