#pragma once

#include <functional>

class QAbstractItemView;
class QStyleOptionViewItem;

namespace qinv::ui {

// The width the view's delegate asks for the widest cell of `column`, over
// every row of the view's root that `rowHidden` does not hide; 0 without rows.
// The toolkit's own measure asks the delegate for each cell of a bounded
// number of rows only (a thousand), so that a wide text further down is cut;
// this one measures every row's display text with the font metrics, once per
// distinct text and look, and asks the delegate only for the widest of them.
// `option` is the view's item option, as the view measures its cells with it.
int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden);

} // namespace qinv::ui
