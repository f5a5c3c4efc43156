#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QString>

#include "platform/sheet/FormulaShift.h"
#include "platform/sheet/SheetFormulas.h"

namespace qinv::sheet::detail {

struct SheetData;

// Refused in Spanish naming the cell when the edits of `sheet` write a value inside the range of an array formula
// or a data table other than the cell that holds it: the formula computes that cell again, and the value would be
// gone as soon as the spreadsheet computes the sheet.
void refuseValuesWithinSpans(const QString &workbookPath, const SheetData &sheet);

// What the save of a sheet does for the formulas of the cells it keeps when it replaces the value of a cell
// whose formula they depend on. A formula filled down a column is written once, in the first cell of its group
// (`<f t="shared" ref="B1:B5" si="0">A1*2</f>`), and the other cells name the group only (`<f t="shared"
// si="0"/>`): once the cell that defines the group is replaced, each cell that names it is written with a formula
// of its own, the group's moved to it as a spreadsheet moves it. Where that cannot be done exactly, and where
// replacing a cell would take the formula of others with it or be undone by one (an array formula or a data
// table that spans them), the save is refused in Spanish naming the cell, before anything is written.
class ReplacedFormulas {
public:
    ReplacedFormulas(QString workbookPath, const SheetData &sheet);

    // Whether some group lost the cell that defines it: until the part ends, every kept formula is to be looked at.
    bool pending() const { return !m_groups.empty(); }
    // Whether the kept formulas of `row` are to be told (kept()): it lies before a cell whose value is replaced, of a
    // group that a cell before that one names.
    bool watches(quint32 row) const { return row >= m_watchFrom && row <= m_watchTo; }
    // A kept cell's formula, before the cells whose value is replaced: a cell that goes on naming a group computes
    // from the group's defining cell, which then cannot be replaced.
    void kept(quint32 row, quint32 column, const FormulaTag &tag);

    // Of a cell whose value is replaced, its formula as `tag` writes it: the group whose text is to be kept for the
    // group's other cells, when the cell defines it; refused where other cells would lose their formula.
    std::optional<quint32> replacing(quint32 row, quint32 column, const FormulaTag &tag) const;
    // The room left for the texts kept; a text read for a group is refused past it.
    qsizetype textRoom() const { return m_textRoom; }
    [[noreturn]] void textsTooLarge() const;
    // The group's text, read from the replaced cell.
    void replaced(quint32 si, quint32 row, quint32 column, std::string text);

    // A kept cell's formula: true, with the formula the cell is to be written with, when it names a group whose
    // defining cell was replaced (a text of its own for the same group, which readers do not take, included).
    // Refused when the group's formula cannot be moved to the cell.
    bool formulaOf(quint32 row, quint32 column, const FormulaTag &tag, std::string &out) const;

private:
    struct Group {
        quint32 row = 0, column = 0;
        bool readable = false;
        QString why;
        MovableFormula formula;
    };

    // A group whose defining cell is replaced, and which a cell before it names: the first such cell kept.
    struct Watch {
        quint64 home = 0;
        quint64 kept = SheetFormulas::NoCell;
    };

    [[noreturn]] void refuse(const QString &why) const;

    QString m_workbookPath;
    const SheetData &m_sheet;
    std::unordered_map<quint32, Group> m_groups;
    std::unordered_map<quint32, Watch> m_watches;
    quint32 m_watchFrom = ~quint32(0), m_watchTo = 0;
    qsizetype m_textRoom;
};

} // namespace qinv::sheet::detail
