#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include <QtGlobal>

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

// A formula's range as its `ref` writes it: "B1:B5", or one cell.
struct CellRange {
    quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;

    bool parse(std::string_view ref);
    bool contains(quint32 row, quint32 column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool oneCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
};

// The formulas of a sheet that reach beyond their own cell, as the reading found them, for the save to keep
// every cell it does not replace computing what it computed.
struct SheetFormulas {
    static constexpr quint64 NoCell = ~quint64(0);

    // A group of formulas filled down or across, by its number: the cell whose formula every cell naming the
    // number computes from (the first whose formula has a text, in the order of the file, as spreadsheets and
    // openpyxl take it; a later text given for the same number is not read by them), and the first cell that
    // names the group in the order of the sheet, which the save goes by.
    struct Group {
        quint64 home = NoCell;
        quint64 firstNaming = NoCell;
    };
    // An array formula or a data table over more than one cell: the cell that holds it, and its range, whose
    // other cells the spreadsheet fills with its results.
    struct Span {
        quint64 home = 0;
        CellRange range;
        bool dataTable = false;
    };

    std::unordered_map<quint32, Group> groups;
    std::vector<Span> spans;

    // The <f> of the cell at `row`, `column` as the reading comes to it; `hasText` when the element holds text.
    void note(quint32 row, quint32 column, const FormulaTag &tag, bool hasText);
};

} // namespace qinv::sheet::detail
