#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace qinv::sheet::detail {

// A cell's formula as the file writes it (UTF-8, no leading "="), taken apart into what stays as written and the
// relative parts of its references, which move when the formula is copied to another cell as a spreadsheet moves
// them when it fills: "A1" copied one row down is "A2", "$A$1" stays. Texts in quotes, sheet and workbook names,
// functions, defined names, structured references, booleans, numbers and error values are left as written.
class MovableFormula {
public:
    // False, with a Spanish phrase saying what could not be read, when the text cannot be taken apart safely: a
    // quote or bracket left open, a character no formula has there. Nothing is guessed.
    bool parse(std::string_view formula, QString *why = nullptr);

    // The formula copied `rows` down and `columns` right (up and left when negative); false when a relative part
    // would leave the sheet.
    bool moved(qint64 rows, qint64 columns, std::string &out) const;

    // A relative column or row of a reference: its place in the text and its number.
    struct Part {
        quint32 begin = 0, end = 0;
        bool row = false;
        quint32 value = 0;
    };

private:
    std::string m_text;
    std::vector<Part> m_parts;
};

enum class ShiftResult { Moved, LeavesSheet, Unreadable };

// `formula` copied by `rows` and `columns` into `out`, as MovableFormula does it.
ShiftResult shiftFormula(std::string_view formula, qint64 rows, qint64 columns, std::string &out);

} // namespace qinv::sheet::detail
