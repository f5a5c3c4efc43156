#include "platform/ui/ColumnFit.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHash>
#include <QStyleOptionViewItem>

namespace qinv::ui {

namespace {

// The metrics and the delegate's layout may round a text's width apart by a
// pixel: every text this close to the widest is asked of the delegate.
constexpr qreal kCloseEnough = 2.0;

// Cells whose width can differ only by their text: one font, with or without
// a check box. A line of Latin-1 text is as wide as its characters' advances
// and the kerning of each pair of neighbours, both read from the font once and
// kept; any other text is laid out whole, once. Only the cells near the widest
// are kept, to be asked of the delegate.
class Look {
public:
    Look(const QFont &f, bool c) : font(f), check(c), m_metrics(f) { m_advance.fill(kUnknown); }

    const QFont font;
    const bool check;

    struct Seen {
        qreal width;
        int row;
    };
    std::vector<Seen> seen;
    qreal widest = -1;

    void add(const QString &text, int row)
    {
        // The delegate lays lines out apart and takes the widest.
        qreal width = 0;
        for (qsizetype start = 0;;) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            width = std::max(width, lineWidth(text, start, end));
            if (end == text.size())
                break;
            start = end + 1;
        }
        if (width >= widest - kCloseEnough)
            seen.push_back({width, row});
        widest = std::max(widest, width);
    }

private:
    static constexpr float kUnknown = -1e9f;

    static bool simple(char16_t c) { return c >= 0x20 && c <= 0xFF && !(c >= 0x7F && c <= 0xA0) && c != 0xAD; }

    qreal advance(char16_t c)
    {
        float &a = m_advance[c];
        if (a == kUnknown)
            a = float(m_metrics.horizontalAdvance(QChar(c)));
        return a;
    }
    qreal kerning(char16_t left, char16_t right)
    {
        std::unique_ptr<std::array<float, 256>> &after = m_kerning[left];
        if (!after) {
            after = std::make_unique<std::array<float, 256>>();
            after->fill(kUnknown);
        }
        float &k = (*after)[right];
        if (k == kUnknown)
            k = float(m_metrics.horizontalAdvance(QString(QChar(left)) + QChar(right)) - advance(left) -
                      advance(right));
        return k;
    }
    qreal lineWidth(const QString &text, qsizetype start, qsizetype end)
    {
        const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
        qreal width = 0;
        for (qsizetype i = start; i < end; ++i) {
            const char16_t c = chars[i];
            if (!simple(c)) {
                const QString line = text.mid(start, end - start);
                const auto known = m_laidOut.constFind(line);
                if (known != m_laidOut.constEnd())
                    return *known;
                return *m_laidOut.insert(line, m_metrics.horizontalAdvance(line));
            }
            width += advance(c);
            if (i > start)
                width += kerning(chars[i - 1], c);
        }
        return width;
    }

    QFontMetricsF m_metrics;
    std::array<float, 256> m_advance;
    // By pair: a row of right neighbours for each left character met.
    std::array<std::unique_ptr<std::array<float, 256>>, 256> m_kerning;
    QHash<QString, qreal> m_laidOut;
};

} // namespace

int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden, const CellTextOf &cellText)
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
    std::deque<Look> looks; // each stays where it is as others are added
    const auto lookOf = [&](const QFont &font, bool check) -> Look & {
        for (Look &l : looks)
            if (l.check == check && l.font == font)
                return l;
        return looks.emplace_back(font, check);
    };
    // The looks a model that tells its cells gives, by bold and check box.
    Look *told[2][2] = {};
    for (int r = 0; r < rows; ++r) {
        if (rowHidden && rowHidden(r))
            continue;
        if (cellText) {
            std::optional<CellText> cell = cellText(r);
            if (!cell) {
                width = std::max(width, delegateWidth(r));
                continue;
            }
            Look *&look = told[cell->bold][cell->check];
            if (!look) {
                QFont font = option.font;
                if (cell->bold)
                    font.setBold(true);
                look = &lookOf(font, cell->check);
            }
            look->add(cell->text, r);
            continue;
        }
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
        lookOf(font, index.data(Qt::CheckStateRole).isValid()).add(display.toString(), r);
    }
    for (const Look &look : looks) {
        // Texts of one width (to a 64th of a pixel, as the font engine counts)
        // lay out alike: one of them stands for all, so that few cells are
        // asked of the delegate however many share the widest width.
        QHash<qint64, int> close;
        for (const Look::Seen &cell : look.seen) {
            const qint64 width64 = qRound64(cell.width * 64);
            if (cell.width >= look.widest - kCloseEnough && !close.contains(width64))
                close.insert(width64, cell.row);
        }
        for (const int row : std::as_const(close))
            width = std::max(width, delegateWidth(row));
    }
    return width;
}

} // namespace qinv::ui
