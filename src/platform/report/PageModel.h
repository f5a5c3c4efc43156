#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

namespace qinv::report {

// All positions and sizes of the engine are in twips (1440 to the inch), as
// the layouts give them.
constexpr int twipsPerInch = 1440;

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// The paper a run is laid out on.
struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Paper size as designed (portrait sense for standard sizes); a custom size
    // is taken exactly as given, whatever the orientation.
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QSize customSize; // twips; used when valid
    int leftMargin = 1440;
    int topMargin = 1440;
    int rightMargin = 1440;
    int bottomMargin = 1440;
    int printWidth = 0; // twips; 0 = the width between the margins

    void setMargins(int left, int top, int right, int bottom);
    void setCustomSize(int widthTwips, int heightTwips) { customSize = QSize(widthTwips, heightTwips); }
    // The sheet as it lies in the printer, in twips.
    QSize paperSize() const;
    int bodyWidth() const;
    QPageLayout pageLayout() const;
};

// One font of a layout, by the name the design gives it; the machine's
// substitute is chosen when painting.
struct TextFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points, as a new control of the designer has
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextFont &) const = default;
};

enum class ItemKind : quint8 { Text, Line, Box, Image, Barcode };

// One positioned thing on a page: coordinates are twips from the sheet's top
// left corner. A line runs from (x, y) to (x + w, y + h).
struct PageItem {
    ItemKind kind = ItemKind::Text;
    bool wrap = false;
    bool rounded = false;
    bool hasNumber = false; // `number` holds the value behind a numeric text
    quint8 sizing = 0;      // pictures: 0 clip, 1 stretch, 2 zoom
    int align = 0;          // Qt::Alignment of texts and pictures
    int font = -1;          // index into Document::fonts
    int image = -1;         // index into Document::images
    int band = -1;          // index into Document::bands
    int x = 0, y = 0, w = 0, h = 0;
    int lineWidth = 0; // twips; 0 = no border (boxes) or hairline (lines)
    QRgb fore = 0xff000000;
    QRgb back = 0; // alpha 0 = transparent
    QString text;  // texts; the encoded text of barcodes
    QString name;  // the control that made it
    double number = 0;

    QRect rect() const { return QRect(x, y, w, h); }
};

// One printed instance of a section: the workbook export reads rows per band.
struct Band {
    SectionKind kind = SectionKind::Detail;
    QString section;
    int page = 0; // 0-based
    int top = 0;
    int height = 0;
    QRgb back = 0;
};

struct Page {
    std::vector<PageItem> items;
};

// The retained result of a run: what the preview, the printer and the PDF
// paint, and what tests read.
class Document {
public:
    PageSetup setup;
    std::vector<Page> pages;
    std::vector<Band> bands;
    std::vector<TextFont> fonts;
    std::vector<QImage> images;
    int watermark = -1; // image drawn behind every page

    int pageCount() const { return int(pages.size()); }
    int fontIndex(const TextFont &font);
    int imageIndex(const QImage &image);

    // Texts of a page in paint order (page 0-based).
    QStringList texts(int page) const;
    // Every text of the run, page after page.
    QStringList allTexts() const;
    // The items a control made, in page order.
    std::vector<const PageItem *> itemsOf(const QString &control) const;
    // The texts a control made, in page order.
    QStringList textsOf(const QString &control) const;
    const PageItem *find(int page, const QString &control) const;
    // The bands of one section, in print order.
    std::vector<const Band *> bandsOf(const QString &section) const;
};

// Paints page `page` of `doc` with twips as the painter's units: the caller
// scales the painter from twips to its device first.
void paintPage(QPainter &painter, const Document &doc, int page);

// Draws Code 39 barcodes: an image of the bars of `text` (start and stop
// characters included), or a null image when it cannot. The barcode library
// installs it; without one the engine prints the text itself.
using BarcodeRenderer = std::function<QImage(const QString &text)>;
void setBarcodeRenderer(BarcodeRenderer renderer);

} // namespace qinv::report
