#pragma once

#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QStyleOptionViewItem;

namespace qinv::ui {

// The width the view's delegate asks for the widest cell of `column`, over
// every row of the view's root that `rowHidden` does not hide; 0 without rows.
// The toolkit's own measure asks the delegate for each cell of a bounded
// number of rows only (a thousand), so that a wide text further down is cut;
// this one measures every row's display text with the font's metrics (each
// character's advance and each pair's kerning read once per look; a text
// beyond Latin-1 laid out once) and asks the delegate only for the widest.
// Each line is measured without the blanks that end it, which the delegate
// does not draw: a text padded to its column's length is as wide as its last
// character.
// `option` is the view's item option, as the view measures its cells with it.
// `cellText`, where given, tells a row's cell without the model's roles: a
// model that holds its cells' looks can spare the measure most of its time.
struct CellText {
    QString text; // as shown; left empty for a number cell
    bool bold = false;
    bool check = false; // a check box beside the text
    // A number cell: a finite number shown as its digits, a "-" before a
    // negative one and the characters `pattern` puts at fixed places (grouping
    // commas, a point and a fixed count of decimals, as "##,##0.00" or "0"), so
    // that its text grows with its digits alone. Where the font's digits are
    // all as wide, of the numbers of one look, pattern and sign the one of
    // greatest magnitude is as wide as the widest of them: only its text is
    // asked of `numberText`, the others are never formatted.
    std::optional<double> number;
    QString pattern; // tells apart the patterns of a column's number cells
};
// A row's cell, or nothing where the delegate is to measure that cell itself.
using CellTextOf = std::function<std::optional<CellText>(int row)>;
// The text shown by the number cell of `row`.
using NumberTextOf = std::function<QString(int row)>;
int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden, const CellTextOf &cellText = {},
                    const NumberTextOf &numberText = {});

} // namespace qinv::ui
