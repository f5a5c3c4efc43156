#pragma once

#include <QString>

// A worksheet part saved with its edits, every byte that does not change copied as it was.
namespace qinv::sheet::detail {

struct BookData;
struct SheetData;
class ByteSource;
class PartSpill;

// Writes the part of `sheet` read from `in`, with the sheet's edits, to `out`. `savedAs` is the path the save was
// asked for, which its refusals name; a part that cannot be read names the workbook it is read from. `formulaLost` is
// set where a formula gave way to a value, which the workbook's calculation order would still name.
void patchSheet(BookData &book, SheetData &sheet, const QString &savedAs, ByteSource &in, PartSpill &out,
                bool &formulaLost);

} // namespace qinv::sheet::detail
