#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <QString>

#include "platform/sheet/FormulaShift.h"
#include "platform/sheet/SheetFormulas.h"

namespace qinv::sheet::detail {

struct SheetData;

// What putting a sheet in order does to its formulas filled down or across. Readers compute every cell that names
// a group from one cell, wherever the cell stands: openpyxl from the first that gives the group's formula a text in
// the order of the file (a cell that names the group before it gets no formula), spreadsheets from the first whose
// range takes in its own cell. Ordered, a cell that came after the group's defining cell in the file but stands
// before it in the sheet comes first: a text it gives the group again would become the group's formula, and a cell
// that only names the group would lose its formula to openpyxl. Such a cell is written with the group's formula
// moved to it, a formula of its own, which every reader computes as it computed the cell. Where that is not what
// every reader computed, or the ordering would change the cell spreadsheets take the formula from, the save is
// refused in Spanish naming the cell, before anything is written.
class OrderedFormulas {
public:
    OrderedFormulas(const QString &workbookPath, const SheetData &sheet);

    // Whether a cell of the sheet names a group at all: otherwise no formula need be looked at.
    bool any() const;

    // A formula of the cell at `row`, `column`, as `tag` and `text` write it, met in the order of the file. True,
    // with the formula the cell is to be written with as its own, where it is to leave the group.
    bool met(quint32 row, quint32 column, const FormulaTag &tag, std::string_view text, std::string &own);

    // After the sheet's last cell: refused where the ordering would put another definition that spreadsheets take
    // before the one they took.
    void finish() const;

private:
    struct Group {
        quint64 home = SheetFormulas::NoCell; // the first cell that gives the formula a text, in the file
        std::string text;
        bool parsed = false, readable = false;
        QString why;
        MovableFormula formula;
        // Of the cells whose range takes in their own cell, the definitions spreadsheets know: the first in the
        // file, the first in the sheet of those that stay in the group.
        quint64 firstWhole = SheetFormulas::NoCell;
        quint64 leastWhole = SheetFormulas::NoCell;
        bool movedOut = false; // a cell was given the formula as its own
    };

    [[noreturn]] void refuse(const QString &why) const;

    const QString &m_workbookPath;
    const SheetData &m_sheet;
    std::unordered_map<quint32, Group> m_groups;
};

} // namespace qinv::sheet::detail
