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
// `option` is the view's item option, as the view measures its cells with it.
// `cellText`, where given, tells a row's cell without the model's roles: a
// model that holds its cells' looks can spare the measure most of its time.
struct CellText {
    QString text; // as shown
    bool bold = false;
    bool check = false; // a check box beside the text
};
// A row's cell, or nothing where the delegate is to measure that cell itself.
using CellTextOf = std::function<std::optional<CellText>(int row)>;
int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden, const CellTextOf &cellText = {});

} // namespace qinv::ui
