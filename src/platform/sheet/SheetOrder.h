#pragma once

#include <memory>

#include <QString>

#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

struct SheetData;

// The worksheet part `part` holds, written again in the order the save patches a sheet in (SheetData::inOrder)
// from what the reading took of it: the rows one after another, the row elements of one number made one (with the
// attributes of them all, the later element's where two give the same one), each cell element as it was, formulas,
// formats and all, where the reading placed it (CellPlace.h), after the cells before it in its row. What stands
// around the rows is left as it was. `size` is the size the package states for the part (-1 where it states none),
// and becomes that of the ordered part. The part is held in memory, and the ordered part made from it a piece at a
// time as it is read: refused in Spanish (as the save refuses) when the part is larger than a part the reading
// holds whole, by the size stated before any of it is read, or when the same cell is written twice, which the
// reading reads as the last of them but other readers may not.
std::unique_ptr<ByteSource> orderedSheet(ByteSource &part, const QString &workbookPath, const SheetData &sheet,
                                         qint64 &size);

} // namespace qinv::sheet::detail
