#pragma once

#include <memory>

#include <QString>

#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

struct SheetData;

// The worksheet part `part` holds, written again in the order the save patches a sheet in (SheetData::inOrder)
// from what the reading took of it: the rows one after another, the row elements of one number made one (the
// attributes of the last that has any), each cell element as it was, formulas, formats and all, its reference as
// the reading took it, after the cells before it in its row. What stands around the rows is left as it was.
// Ordered in memory: refused in Spanish (as the save refuses) when the part is larger than a part the reading
// holds whole, or when the same cell is written twice, which the reading reads as the last of them but other
// readers may not.
std::unique_ptr<ByteSource> orderedSheet(ByteSource &part, const QString &workbookPath, const SheetData &sheet,
                                         qint64 &size);

} // namespace qinv::sheet::detail
