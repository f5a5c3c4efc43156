#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QString>

#include "platform/sheet/FormulaShift.h"

namespace qinv::sheet::detail {

// The formula of a cell as its <f> element writes it: its type ("shared", "array", "dataTable", or none for a
// formula of its own), the range it spans, the group it belongs to.
struct FormulaTag {
    std::string_view type;
    std::string_view ref;
    bool hasRef = false;
    std::string_view si;
    bool hasSi = false;
};

// What the save of a sheet does for the formulas of the cells it keeps when it replaces the value of a cell
// whose formula they depend on. A formula filled down a column is written once, in the first cell of its group
// (`<f t="shared" ref="B1:B5" si="0">A1*2</f>`), and the other cells name the group only (`<f t="shared"
// si="0"/>`): once the first cell is replaced, each of the others is written with a formula of its own, the
// group's moved to it as a spreadsheet moves it. Where that cannot be done exactly, and where replacing a cell
// would take the formula of others with it (an array formula or a data table that spans them), the save is refused
// in Spanish naming the cell, before anything is written.
class ReplacedFormulas {
public:
    ReplacedFormulas(QString workbookPath, QString sheetName);

    // Whether some group lost its first cell: until the part ends, every kept formula is to be looked at.
    bool pending() const { return !m_groups.empty(); }

    // Of a cell whose value is replaced, its formula as `tag` writes it: the group whose text is to be kept for the
    // group's other cells, when it is the group's first; refused where other cells would lose their formula.
    std::optional<quint32> replacing(quint32 row, quint32 column, const FormulaTag &tag) const;
    // The room left for the texts kept; a text read for a group is refused past it.
    qsizetype textRoom() const { return m_textRoom; }
    [[noreturn]] void textsTooLarge() const;
    // The group's text, read from the replaced cell.
    void replaced(quint32 si, quint32 row, quint32 column, std::string text);

    // A kept cell's formula: true, with the formula the cell is to be written with, when it names a group whose
    // first cell was replaced. Refused when the group's formula cannot be moved to the cell.
    bool formulaOf(quint32 row, quint32 column, const FormulaTag &tag, std::string &out);

private:
    struct Group {
        quint32 row = 0, column = 0;
        bool readable = false;
        QString why;
        MovableFormula formula;
    };

    [[noreturn]] void refuse(const QString &why) const;

    QString m_workbookPath;
    QString m_sheetName;
    std::unordered_map<quint32, Group> m_groups;
    qsizetype m_textRoom;
};

} // namespace qinv::sheet::detail
