#pragma once

#include <string_view>

#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

// Where a row element or a cell element of a worksheet stands, from its `r` or from the element before it: one
// decision for the reading, the ordering of a sheet out of order and the save's patching, so that the three
// find every cell at the same place, and there where other readers (openpyxl, the spreadsheet) find it. Inline:
// it is asked once a cell, millions of times a sheet.
namespace qinv::sheet::detail {

// A row element: at the number its `r` names, else after the row element before it (`previous`, 0 before the
// first). False when `r` is not a row number within the sheet's limits, or no row is left after `previous`.
inline bool placeRow(bool present, std::string_view r, quint32 previous, quint32 &row)
{
    quint32 number = previous + 1;
    if (present && !parseIndex(r, number))
        return false;
    if (number < 1 || number > quint32(MaxRows))
        return false;
    row = number;
    return true;
}

// A cell element of the row element at `elementRow`: at the cell its `r` names, which may be in another row;
// without one, in the row element's own row, in the column after that of the cell before it in the element
// (`previousColumn`, 0 before the first), whatever row that one named. False when `r` is not a cell name within
// the sheet's limits, or no column is left after `previousColumn`.
inline bool placeCell(bool present, std::string_view r, quint32 elementRow, quint32 previousColumn, quint32 &row,
                      quint32 &column)
{
    if (present)
        return parseCellName(r, row, column);
    if (previousColumn >= quint32(MaxColumns))
        return false;
    row = elementRow;
    column = previousColumn + 1;
    return true;
}

} // namespace qinv::sheet::detail
