#include "platform/ui/ColumnFit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHash>
#include <QStyleOptionViewItem>
#include <QTextLayout>

namespace qinv::ui {

namespace {

// The metrics and the delegate's layout may round a text's width apart by a
// pixel: every text this close to the widest is asked of the delegate.
constexpr qreal kCloseEnough = 2.0;

// Cells whose width can differ only by their text: one font, with or without
// a check box. A line of Latin-1 text is as wide as its first character's
// advance and, for each character after it, its advance and its kerning with
// the one before, each read from the font once and kept; a text holding any
// other character is laid out whole, once for each distinct text. Only the
// cells near the widest are kept, to be asked of the delegate.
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

    // The number cells of greatest magnitude, by pattern and sign.
    struct Largest {
        QString pattern;
        bool negative;
        double magnitude;
        int row;
    };
    std::vector<Largest> largest;

    void add(const QString &text, int row)
    {
        const qreal width = textWidth(text);
        if (width >= widest - kCloseEnough)
            seen.push_back({width, row});
        widest = std::max(widest, width);
    }

    void addNumber(double number, const QString &pattern, int row)
    {
        const bool negative = number < 0;
        const double magnitude = std::fabs(number);
        for (Largest &l : largest) {
            if (l.negative == negative && l.pattern == pattern) {
                if (magnitude > l.magnitude) {
                    l.magnitude = magnitude;
                    l.row = row;
                }
                return;
            }
        }
        largest.push_back({pattern, negative, magnitude, row});
    }

    // Whether every digit is as wide as every other beside the characters a
    // number's text holds: then a number's text is as wide as any other of as
    // many characters at the same places. Asked of each font once.
    bool digitsAlike()
    {
        if (m_digitsAlike < 0) {
            static QHash<QFont, bool> known;
            const auto found = known.constFind(font);
            m_digitsAlike = found != known.constEnd() ? *found : *known.insert(font, measureDigitsAlike());
        }
        return m_digitsAlike != 0;
    }

private:
    static constexpr float kUnknown = -1e9f;
    // The delegate lays its text out on a line of this width: nothing wraps.
    static constexpr qreal kUnbounded = INT_MAX / 256;

    static bool simple(char16_t c) { return c >= 0x20 && c <= 0xFF && !(c >= 0x7F && c <= 0xA0) && c != 0xAD; }

    qreal advance(char16_t c)
    {
        float &a = m_advance[c];
        if (a == kUnknown)
            a = float(m_metrics.horizontalAdvance(QChar(c)));
        return a;
    }
    // What `right` adds after `left`: its advance and the pair's kerning.
    float step(char16_t left, char16_t right)
    {
        const std::array<float, 256> *after = m_step[left].get();
        const float known = after ? (*after)[right] : kUnknown;
        return known != kUnknown ? known : measureStep(left, right);
    }
    Q_DECL_COLD_FUNCTION float measureStep(char16_t left, char16_t right)
    {
        std::unique_ptr<std::array<float, 256>> &after = m_step[left];
        if (!after) {
            after = std::make_unique<std::array<float, 256>>();
            after->fill(kUnknown);
        }
        return (*after)[right] =
                   float(m_metrics.horizontalAdvance(QString(QChar(left)) + QChar(right)) - advance(left));
    }
    qreal kerning(char16_t left, char16_t right) { return step(left, right) - advance(right); }
    bool measureDigitsAlike()
    {
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (advance(d) != advance(u'0'))
                return false;
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            for (char16_t e = u'0'; e <= u'9'; ++e)
                if (kerning(d, e) != kerning(u'0', u'0'))
                    return false;
            for (const char16_t mark : {u',', u'.'})
                if (kerning(d, mark) != kerning(u'0', mark) || kerning(mark, d) != kerning(mark, u'0'))
                    return false;
            if (kerning(u'-', d) != kerning(u'-', u'0'))
                return false;
        }
        return true;
    }
    // The delegate lays lines out apart and takes the widest. The blanks that
    // end a line are not drawn and need no room: a text padded with blanks to
    // its column's length is drawn whole as wide as its last character (though
    // the delegate's size hint counts the blanks that end the text).
    qreal textWidth(const QString &text)
    {
        const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype size = text.size();
        qreal widestLine = 0;
        qreal width = 0;
        qreal kept = 0; // up to the line's last character that is not a blank
        char16_t before = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c == u'\n') {
                widestLine = std::max(widestLine, kept);
                width = kept = 0;
                before = 0;
                continue;
            }
            if (!simple(c))
                return laidOutWidth(text);
            width += before ? step(before, c) : advance(c);
            if (c != u' ')
                kept = width;
            before = c;
        }
        return std::max(widestLine, kept);
    }
    // As the delegate lays a text out, its lines apart. Broken after its last
    // line as well, every line leaves out the blanks that end it.
    qreal laidOutWidth(const QString &text)
    {
        const auto known = m_laidOut.constFind(text);
        if (known != m_laidOut.constEnd())
            return *known;
        QString shown = text;
        shown.replace(u'\n', QChar::LineSeparator);
        shown += QChar::LineSeparator;
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        qreal width = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kUnbounded);
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        return *m_laidOut.insert(text, width);
    }

    QFontMetricsF m_metrics;
    std::array<float, 256> m_advance;
    // By pair: a row of right neighbours for each left character met.
    std::array<std::unique_ptr<std::array<float, 256>>, 256> m_step;
    QHash<QString, qreal> m_laidOut;
    int m_digitsAlike = -1;
};

} // namespace

int widestCellWidth(const QAbstractItemView &view, const QStyleOptionViewItem &option, int column,
                    const std::function<bool(int)> &rowHidden, const CellTextOf &cellText,
                    const NumberTextOf &numberText)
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
            if (!cell->number || !numberText)
                look->add(cell->text, r);
            else if (look->digitsAlike())
                look->addNumber(*cell->number, cell->pattern, r);
            else
                look->add(numberText(r), r);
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
    for (Look &look : looks) {
        for (const Look::Largest &number : look.largest)
            look.add(numberText(number.row), number.row);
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
