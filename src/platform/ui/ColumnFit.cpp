#include "platform/ui/ColumnFit.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHash>
#include <QStyleOptionViewItem>

namespace qinv::ui {

namespace {

// Cells whose width can differ only by their text: one font, with or without
// a check box. What the metrics make of a text, and a row that shows it.
struct Look {
    QFont font;
    bool check = false;
    QFontMetricsF metrics;
    struct Seen {
        qreal advance;
        int row;
    };
    QHash<QString, Seen> texts;
    qreal widest = -1;

    Look(const QFont &f, bool c) : font(f), check(c), metrics(f) {}

    void add(const QString &text, int row)
    {
        if (texts.contains(text))
            return;
        // The delegate lays lines out apart and takes the widest.
        qreal advance = 0;
        for (qsizetype start = 0;;) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            advance = std::max(advance, start == 0 && end == text.size()
                                            ? metrics.horizontalAdvance(text)
                                            : metrics.horizontalAdvance(text.mid(start, end - start)));
            if (end == text.size())
                break;
            start = end + 1;
        }
        texts.insert(text, {advance, row});
        widest = std::max(widest, advance);
    }
};

// The metrics and the delegate's layout may round a text's width apart by a
// pixel: every text this close to the widest is asked of the delegate.
constexpr qreal kCloseEnough = 2.0;

} // namespace

int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return 0;
    const QModelIndex root = view.rootIndex();
    const int rows = model->rowCount(root);
    if (column < 0 || column >= model->columnCount(root))
        return 0;
    const auto delegateWidth = [&](int row) {
        const QModelIndex index = model->index(row, column, root);
        return view.itemDelegateForIndex(index)->sizeHint(option, index).width();
    };

    int width = 0;
    std::vector<Look> looks;
    for (int r = 0; r < rows; ++r) {
        if (rowHidden && rowHidden(r))
            continue;
        const QModelIndex index = model->index(r, column, root);
        const QVariant display = index.data(Qt::DisplayRole);
        // A picture, a size of the model's own or a value the delegate words
        // itself: that cell is asked of the delegate.
        if ((display.isValid() && display.typeId() != QMetaType::QString) || index.data(Qt::DecorationRole).isValid() ||
            index.data(Qt::SizeHintRole).isValid()) {
            width = std::max(width, delegateWidth(r));
            continue;
        }
        const QVariant fontValue = index.data(Qt::FontRole);
        const QFont font = fontValue.isValid() ? qvariant_cast<QFont>(fontValue).resolve(option.font) : option.font;
        const bool check = index.data(Qt::CheckStateRole).isValid();
        auto look =
            std::find_if(looks.begin(), looks.end(), [&](const Look &l) { return l.check == check && l.font == font; });
        if (look == looks.end()) {
            looks.emplace_back(font, check);
            look = looks.end() - 1;
        }
        look->add(display.toString(), r);
    }
    for (const Look &look : looks) {
        // Texts of one advance lay out alike: one of them stands for all.
        QHash<qreal, int> close;
        for (auto it = look.texts.constBegin(); it != look.texts.constEnd(); ++it)
            if (it->advance >= look.widest - kCloseEnough && !close.contains(it->advance))
                close.insert(it->advance, it->row);
        for (const int row : std::as_const(close))
            width = std::max(width, delegateWidth(row));
    }
    return width;
}

} // namespace qinv::ui
