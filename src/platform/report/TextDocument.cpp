/*
 * Lays out the recorded text lines as one tall page of left-aligned text items and sends it to a
 * printer chosen by trimmed name, falling back to the default printer. Each line's height is its
 * point size times 20 twips per point times 1.2, so a 10-point line takes 240 twips.
 */
#include "platform/report/TextDocument.h"

#include <QtDebug>

#include "platform/report/PrintSink.h"
#include "platform/ui/Dialogs.h"

namespace qinv::report {

namespace {

constexpr int twipsPerPoint = 20;
constexpr int margin = 120;

// A resident font's own size: the "22" fonts print at double width and height.
double residentSize(const QString &font)
{
    // A font name starting with "FontA22" gets 20 points, one starting with "FontB" gets 8, and
    // every other name gets 10.
    if (font.startsWith(QLatin1String("FontA22"), Qt::CaseInsensitive))
        return 20;
    if (font.startsWith(QLatin1String("FontB"), Qt::CaseInsensitive))
        return 8;
    return 10;
}

} // namespace

QString findPrinter(const QString &deviceName)
{
    // Both sides are trimmed before comparing, but the installed name is returned as the system
    // lists it.
    const QString wanted = deviceName.trimmed();
    const QStringList names = ui::dialogs().printerNames();
    for (const QString &name : names)
        if (name.trimmed() == wanted)
            return name;
    return {};
}

void TextDocument::addLine(const QString &text)
{
    // The font, size and weight are captured now, so setters called later affect only the lines
    // added after them.
    m_lines.push_back({text, m_font, m_size, m_bold});
}

Document TextDocument::layout(int widthTwips) const
{
    Document doc;
    doc.pages.emplace_back();
    int y = margin;
    for (const TextLine &line : m_lines) {
        TextFont font;
        font.family = line.font;
        font.size = line.size.value_or(residentSize(line.font));
        font.bold = line.bold;
        const int height = qRound(font.size * twipsPerPoint * 1.2);
        PageItem item;
        item.kind = ItemKind::Text;
        item.font = doc.fontIndex(font);
        item.x = margin;
        item.y = y;
        // With the default width of 4535, each item is 4535 - 240 = 4295 twips wide.
        item.w = widthTwips - 2 * margin;
        item.h = height;
        item.text = line.text;
        item.align = Qt::AlignLeft | Qt::AlignTop;
        doc.pages.front().items.push_back(std::move(item));
        y += height;
    }
    doc.setup.setMargins(margin, margin, margin, margin);
    // The page is as tall as its lines plus both margins: two 10-point lines give 120 + 480 + 120
    // = 720 twips.
    doc.setup.setCustomSize(widthTwips, y + margin);
    return doc;
}

void TextDocument::print(const QString &deviceName, const QString &documentName) const
{
    PrintRequest request;
    request.printerName = findPrinter(deviceName);
    // With no match, the default printer is used, and the substitution is logged.
    if (request.printerName.isEmpty()) {
        request.printerName = ui::dialogs().defaultPrinterName();
        qInfo("No installed printer is named \"%s\": %s goes to %s", qUtf8Printable(deviceName),
              qUtf8Printable(documentName), qUtf8Printable(request.printerName));
    }
    request.documentName = documentName;
    printSink().print(layout(), request);
}

} // namespace qinv::report
