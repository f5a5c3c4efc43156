/*
 * Turns a laid-out document into paint calls, and supplies the paper geometry and lookup helpers
 * the layout and its callers use. Everything is in twips, so points are multiplied by 20. A
 * document keeps each font and image once, and its page items refer to them by index. paintPage
 * builds Qt fonts from that font list on every call, draws the watermark, then draws the page's
 * items in their stored order. Two process-wide statics sit behind this: the font substitution
 * cache and the barcode renderer, which setBarcodeRenderer replaces.
 */
#include "platform/report/PageModel.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

namespace qinv::report {

namespace {

// A function-local static, so it exists on first use; while it is empty, barcode items are drawn
// as plain text.
BarcodeRenderer &barcodeRenderer()
{
    static BarcodeRenderer renderer;
    return renderer;
}

// The design fonts of the layouts are Windows fonts. Each gets the first
// substitute the machine has, metric-compatible ones first; a narrow design
// font falls back to a condensed face.
struct Substitute {
    QString family;
    int stretch = QFont::Unstretched;
    int weight = -1;
};

Substitute substituteFor(const QString &family)
{
    // Results are keyed by the lowercased name and kept for the life of the process, so each
    // design family queries the font database only once.
    static QHash<QString, Substitute> cache;
    const QString key = family.toLower();
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    struct Candidate {
        const char *family;
        int stretch;
    };
    struct Rule {
        const char *design;
        std::initializer_list<Candidate> candidates;
        int weight;
    };
    // Candidates are tried in order; a stretch of 0 means the face's normal width. A rule's weight
    // applies whichever candidate wins, and -1 leaves the bold flag in charge.
    static const Rule rules[] = {
        {"arial", {{"Liberation Sans", 0}, {"Arimo", 0}, {"DejaVu Sans", 0}}, -1},
        {"arial narrow", {{"Liberation Sans Narrow", 0}, {"Arial Narrow", 0}, {"DejaVu Sans", QFont::Condensed}}, -1},
        {"arial black", {{"Liberation Sans", 0}, {"Arimo", 0}, {"DejaVu Sans", 0}}, QFont::Black},
        {"times new roman", {{"Liberation Serif", 0}, {"Tinos", 0}, {"DejaVu Serif", 0}}, -1},
        {"courier new", {{"Liberation Mono", 0}, {"Cousine", 0}, {"DejaVu Sans Mono", 0}}, -1},
        {"tahoma", {{"DejaVu Sans", 0}, {"Liberation Sans", 0}}, -1},
        {"verdana", {{"DejaVu Sans", 0}, {"Liberation Sans", 0}}, -1},
        {"agency fb", {{"DejaVu Sans", QFont::Condensed}, {"Liberation Sans Narrow", 0}}, -1},
        {"ms sans serif", {{"Liberation Sans", 0}, {"DejaVu Sans", 0}}, -1},
        // A receipt printer's resident fonts: fixed-pitch, their size is set by the text document.
        {"fonta11[255]", {{"Liberation Mono", 0}, {"DejaVu Sans Mono", 0}}, -1},
        {"fonta22[255]", {{"Liberation Mono", 0}, {"DejaVu Sans Mono", 0}}, -1},
        {"fontb11[255]", {{"Liberation Mono", QFont::SemiCondensed}, {"DejaVu Sans Mono", 0}}, -1},
    };

    // The requested family is kept unchanged when it is installed, when no rule names it, or when
    // none of its candidates is installed.
    Substitute result{family, QFont::Unstretched, -1};
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const Rule &rule : rules) {
            // Example: "Arial Narrow" missing, with only DejaVu Sans present, gives DejaVu Sans at
            // Condensed stretch.
            if (key != QLatin1String(rule.design))
                continue;
            for (const Candidate &c : rule.candidates) {
                const QString name = QLatin1String(c.family);
                if (installed.contains(name, Qt::CaseInsensitive)) {
                    result = {name, c.stretch ? c.stretch : int(QFont::Unstretched), rule.weight};
                    break;
                }
            }
            // Only one rule can match a name, so the search ends here even when none of its
            // candidates is installed.
            break;
        }
    } else if (key == QLatin1String("arial black")) {
        // An installed Arial Black gets the same Black weight that a substitute for it would get.
        result.weight = QFont::Black;
    }
    cache.insert(key, result);
    return result;
}

// Fonts are sized in twips, the painter's unit, so that text lays out the
// same on the screen, the printer and the PDF.
QFont toQFont(const TextFont &text)
{
    const Substitute sub = substituteFor(text.family);
    QFont font(sub.family);
    // Points times 20 gives twips; a 9-point font becomes 180, and a tiny size is held at 1.
    font.setPixelSize(qMax(1, qRound(text.size * 20)));
    font.setBold(text.bold);
    // Set after setBold, so a rule's weight overrides the bold flag.
    if (sub.weight > 0)
        font.setWeight(QFont::Weight(sub.weight));
    font.setItalic(text.italic);
    font.setUnderline(text.underline);
    if (sub.stretch != QFont::Unstretched)
        font.setStretch(sub.stretch);
    // Without hinting, glyph advances do not snap to a device's pixel grid, so a line is equally
    // wide on every output.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A sizing of 1 stretches the image to the box, 2 scales it to fit with its aspect kept, and any
// other value keeps its natural size. Alignment then places it, top-left by default. Example: a
// 1000×500 image in a 2000×2000 box with sizing 2 becomes 2000×1000, and AlignVCenter moves it
// down by 500.
QRectF fitted(const QSizeF &image, const QRectF &box, quint8 sizing, int align)
{
    if (sizing == 1 || image.isEmpty())
        return box;
    QSizeF size = image;
    if (sizing == 2)
        size = image.scaled(box.size(), Qt::KeepAspectRatio);
    QPointF at = box.topLeft();
    if (align & Qt::AlignHCenter)
        at.rx() += (box.width() - size.width()) / 2;
    else if (align & Qt::AlignRight)
        at.rx() += box.width() - size.width();
    if (align & Qt::AlignVCenter)
        at.ry() += (box.height() - size.height()) / 2;
    else if (align & Qt::AlignBottom)
        at.ry() += box.height() - size.height();
    return QRectF(at, size);
}

// The natural size of a picture in twips, from its own resolution.
QSizeF twipsSize(const QImage &image)
{
    // An image that records no resolution is read at 3780 dots per metre, about 96 per inch; 960
    // pixels are then about ten inches wide.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    return QSizeF(image.width() * twipsPerInch / (dpmX * 0.0254), image.height() * twipsPerInch / (dpmY * 0.0254));
}

} // namespace

void setBarcodeRenderer(BarcodeRenderer renderer)
{
    barcodeRenderer() = std::move(renderer);
}

void PageSetup::setMargins(int left, int top, int right, int bottom)
{
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
}

// A valid, non-empty customSize is already in twips and ignores orientation. Otherwise, a
// 612×792-point paper gives 12240×15840, and landscape swaps that to 15840×12240.
QSize PageSetup::paperSize() const
{
    if (customSize.isValid() && !customSize.isEmpty())
        return customSize;
    const QSizeF points = QPageSize(paper).size(QPageSize::Point);
    QSize size(qRound(points.width() * 20), qRound(points.height() * 20));
    if (orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

int PageSetup::bodyWidth() const
{
    // A positive printWidth wins over the margins.
    if (printWidth > 0)
        return printWidth;
    return paperSize().width() - leftMargin - rightMargin;
}

QPageLayout PageSetup::pageLayout() const
{
    if (customSize.isValid() && !customSize.isEmpty()) {
        // Converted back from twips to points and always portrait, since customSize already has
        // the wanted shape. The margins are zero because the items carry them in their own
        // coordinates.
        const QPageSize size(QSizeF(customSize) / 20.0, QPageSize::Point, QStringLiteral("Custom"),
                             QPageSize::ExactMatch);
        return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    }
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(), QPageLayout::Point);
}

// Equal fonts share one index, and an index never changes once given, so the layout can cache it
// on a control.
int Document::fontIndex(const TextFont &font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return int(i);
    fonts.push_back(font);
    return int(fonts.size()) - 1;
}

// Matched by cacheKey, so only copies of the same image share an entry; two identical pictures
// loaded separately get two.
int Document::imageIndex(const QImage &image)
{
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == image.cacheKey())
            return int(i);
    images.push_back(image);
    return int(images.size()) - 1;
}

// Only Text items count, so barcode texts are left out; a page out of range gives an empty list.
QStringList Document::texts(int page) const
{
    QStringList list;
    if (page < 0 || page >= pageCount())
        return list;
    for (const PageItem &item : pages[size_t(page)].items)
        if (item.kind == ItemKind::Text)
            list.append(item.text);
    return list;
}

QStringList Document::allTexts() const
{
    QStringList list;
    for (int p = 0; p < pageCount(); ++p)
        list += texts(p);
    return list;
}

// The pointers refer into the pages' item vectors and stay valid until the document changes.
std::vector<const PageItem *> Document::itemsOf(const QString &control) const
{
    std::vector<const PageItem *> found;
    for (const Page &page : pages)
        for (const PageItem &item : page.items)
            if (item.name == control)
                found.push_back(&item);
    return found;
}

QStringList Document::textsOf(const QString &control) const
{
    QStringList list;
    for (const PageItem *item : itemsOf(control))
        list.append(item->text);
    return list;
}

// Only the first item of that name on the page is returned.
const PageItem *Document::find(int page, const QString &control) const
{
    if (page < 0 || page >= pageCount())
        return nullptr;
    for (const PageItem &item : pages[size_t(page)].items)
        if (item.name == control)
            return &item;
    return nullptr;
}

std::vector<const Band *> Document::bandsOf(const QString &section) const
{
    std::vector<const Band *> found;
    for (const Band &band : bands)
        if (band.section == section)
            found.push_back(&band);
    return found;
}

void paintPage(QPainter &painter, const Document &doc, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    // These three lists run parallel to doc.fonts, so one item.font index selects from all of
    // them. The metrics are taken on the painter's device.
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    std::vector<QRawFont> rawFonts;
    fonts.reserve(doc.fonts.size());
    metrics.reserve(doc.fonts.size());
    for (const TextFont &text : doc.fonts) {
        fonts.push_back(toQFont(text));
        metrics.emplace_back(fonts.back(), painter.device());
        rawFonts.push_back(QRawFont::fromFont(fonts.back()));
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // Drawn before the items, so it sits beneath them. It is scaled with its aspect kept into the
    // area inside the margins and centred there.
    if (doc.watermark >= 0) {
        const QImage &mark = doc.images[size_t(doc.watermark)];
        const QSize paper = doc.setup.paperSize();
        const QRectF body(doc.setup.leftMargin, doc.setup.topMargin,
                          paper.width() - doc.setup.leftMargin - doc.setup.rightMargin,
                          paper.height() - doc.setup.topMargin - doc.setup.bottomMargin);
        painter.drawImage(fitted(twipsSize(mark), body, 2, Qt::AlignCenter), mark);
    }

    // -2 never matches an item's font, so the first text item always sets the painter's font.
    int currentFont = -2;
    for (const PageItem &item : doc.pages[size_t(pageIndex)].items) {
        const QRectF box(item.x, item.y, item.w, item.h);
        switch (item.kind) {
        case ItemKind::Text: {
            // The fill is drawn even for empty text, because the layout keeps empty items that
            // have an opaque background.
            if (qAlpha(item.back))
                painter.fillRect(box, QColor::fromRgba(item.back));
            if (item.text.isEmpty())
                break;
            if (item.font != currentFont && item.font >= 0) {
                painter.setFont(fonts[size_t(item.font)]);
                currentFont = item.font;
            }
            painter.setPen(QColor::fromRgba(item.fore));
            // An item with no font is drawn in whatever font the painter currently holds.
            if (item.wrap || item.font < 0) {
                int flags = item.align;
                if (!(flags & Qt::AlignVertical_Mask))
                    flags |= Qt::AlignTop;
                painter.drawText(box, flags | Qt::TextWordWrap, item.text);
                break;
            }
            // One line: its glyphs are placed by hand from the font's own
            // advances, which costs a fraction of laying the text out in its
            // box; it is clipped only when it does not fit, as the design's box
            // cuts it. A character the font lacks takes the general way, which
            // finds it in another font.
            const QFontMetricsF &fm = metrics[size_t(item.font)];
            const QRawFont &raw = rawFonts[size_t(item.font)];
            QList<quint32> glyphs;
            QList<QPointF> positions;
            double width = 0;
            if (raw.isValid()) {
                glyphs = raw.glyphIndexesForString(item.text);
                // Glyph index 0 means the font lacks a character; clearing the glyphs sends the
                // whole text to drawText.
                if (glyphs.contains(0u)) {
                    glyphs.clear();
                } else {
                    positions = raw.advancesForGlyphIndexes(glyphs);
                    // Advances become running x positions: advances 50, 60 and 40 give positions
                    // 0, 50 and 110, and a width of 150.
                    for (QPointF &p : positions) {
                        const double advance = p.x();
                        p = QPointF(width, 0);
                        width += advance;
                    }
                }
            }
            if (glyphs.isEmpty())
                width = fm.horizontalAdvance(item.text);
            double x = box.left();
            if (item.align & Qt::AlignRight)
                x = box.right() - width;
            else if (item.align & Qt::AlignHCenter)
                x = box.left() + (box.width() - width) / 2;
            // Top alignment puts the ascent under the box top; VCenter centres the line height;
            // Bottom keeps the descent above the box bottom.
            double baseline = box.top() + fm.ascent();
            if (item.align & Qt::AlignVCenter)
                baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
            else if (item.align & Qt::AlignBottom)
                baseline = box.bottom() - fm.descent();
            // One twip of overflow in width is allowed, and the line may overhang the box height
            // by its descent. Example: a box 200 high and a font 230 high with descent 50 gives
            // 230 ≤ 250, so the text is not clipped.
            const bool clip = width > box.width() + 1 || fm.height() > box.height() + fm.descent();
            if (clip) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
            }
            if (glyphs.isEmpty()) {
                painter.drawText(QPointF(x, baseline), item.text);
            } else {
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                run.setUnderline(fonts[size_t(item.font)].underline());
                painter.drawGlyphRun(QPointF(x, baseline), run);
            }
            if (clip)
                painter.restore();
            break;
        }
        case ItemKind::Line: {
            QPen pen(QColor::fromRgba(item.fore));
            // A line width of zero or less draws 10 twips wide, half a point.
            pen.setWidthF(item.lineWidth > 0 ? item.lineWidth : 10);
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        }
        case ItemKind::Box: {
            painter.setBrush(qAlpha(item.back) ? QBrush(QColor::fromRgba(item.back)) : QBrush(Qt::NoBrush));
            if (item.lineWidth > 0) {
                QPen pen(QColor::fromRgba(item.fore));
                pen.setWidthF(item.lineWidth);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            // A radius of 120 twips in both directions.
            if (item.rounded)
                painter.drawRoundedRect(box, 120, 120);
            else
                painter.drawRect(box);
            // The brush is reset so that later lines do not fill.
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::Image: {
            if (item.image < 0)
                break;
            const QImage &image = doc.images[size_t(item.image)];
            painter.save();
            // The picture is cut to its box, so a natural-size image larger than the box does not
            // spill out; restore brings back the earlier clip.
            painter.setClipRect(box);
            painter.drawImage(fitted(twipsSize(image), box, item.sizing, item.align), image);
            painter.restore();
            break;
        }
        case ItemKind::Barcode: {
            // The renderer runs each time the page is painted, and its image is stretched to the
            // box. Without an image, the text is drawn centred in a mono font half the box height.
            const QImage bars = barcodeRenderer() ? barcodeRenderer()(item.text) : QImage();
            if (!bars.isNull()) {
                painter.drawImage(box, bars);
                break;
            }
            QFont mono(QStringLiteral("DejaVu Sans Mono"));
            mono.setPixelSize(qMax(1, item.h / 2));
            painter.setFont(mono);
            // The fallback changed the painter's font, so the next text item must set its own
            // again.
            currentFont = -2;
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, item.text);
            break;
        }
        }
    }
    // Undoes the render hints, the pen, the brush and the font changes made since the save above.
    painter.restore();
}

} // namespace qinv::report
