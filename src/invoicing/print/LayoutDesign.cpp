/*
 * Turns design tables into report controls. build walks a table and adds one control per entry to
 * the section according to its kind. It then applies font, alignment, colours, wrapping and
 * visibility from the entry's style bits. buildLineHeadings gives build a fixed table of
 * line-column headings placed at a chosen top.
 */
#include "invoicing/print/LayoutDesign.h"

#include <QColor>
#include <QRect>
#include <QString>

#include "platform/report/Report.h"

namespace qinv::layoutdesign {

namespace {

const QColor SilverFill(192, 192, 192);
const QColor DarkGrey(64, 64, 64);

QString family(unsigned style)
{
    // Times is tested first, so an entry with both Times and Black gets Times New Roman. With
    // neither bit set, the entry gets Arial Narrow.
    if (style & Times)
        return QStringLiteral("Times New Roman");
    if (style & Black)
        return QStringLiteral("Arial Black");
    return QStringLiteral("Arial Narrow");
}

} // namespace

void build(report::Section &section, std::span<const ControlDesign> controls, std::span<const char *const> names)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlDesign &s = controls[i];
        // When names are given, entry i takes names[i] instead of its own name. This lets one
        // table be built twice in a section under different names.
        const QString name = QLatin1String(names.empty() ? s.name : names[i]);
        const QRect rect(s.x, s.y, s.w, s.h);
        const QString content = s.content ? QString::fromUtf8(s.content) : QString();
        report::Control *c = nullptr;
        switch (s.kind) {
        case Kind::Label:
            c = &section.addLabel(name, rect, content);
            break;
        case Kind::Field:
            c = &section.addField(name, rect, content, s.format ? QLatin1String(s.format) : QString());
            break;
        case Kind::Box:
            c = &section.addBox(name, rect).rounded(s.style & Rounded);
            break;
        case Kind::Line:
            // A line's four numbers are its two end points, not a rectangle.
            c = &section.addLine(name, s.x, s.y, s.w, s.h);
            break;
        case Kind::Picture:
            c = &section.addPicture(name, rect);
            break;
        case Kind::PageNumber:
            c = &section.addPageNumber(name, rect);
            break;
        case Kind::PageCount:
            c = &section.addPageCount(name, rect);
            break;
        }
        // A size of 0, the default and the value the tables' boxes and lines use, skips the font
        // call. Otherwise the family comes from the style bits and boldness from Bold.
        if (s.size > 0)
            c->font(family(s.style), s.size, s.style & Bold);
        if (s.style & Right)
            c->align(Qt::AlignRight);
        if (s.style & Center)
            c->align(Qt::AlignHCenter);
        if (s.style & Blue)
            c->fore(Qt::blue);
        if (s.style & Silver)
            c->back(SilverFill);
        // Inverse runs after Silver, so when both bits are set its dark grey background is the one
        // set last.
        if (s.style & Inverse)
            c->fore(Qt::white).back(DarkGrey);
        if (s.style & Wrap)
            c->wrap();
        if (s.style & Hidden)
            c->hidden();
    }
}

void buildLineHeadings(report::Section &section, int top)
{
    // Each label sits 25 twips below the band's top. With top 4770, the band spans 4770 to 5040
    // and the labels start at 4795.
    const ControlDesign headings[] = {
        {Kind::Box, "Shape4", 0, top, 10800, 270, nullptr, 0, Silver},
        {Kind::Label, "Label15", 90, top + 25, 990, 180, "CANTIDAD", 8.5, Bold | Center},
        {Kind::Label, "Label16", 1440, top + 25, 5670, 180, "DESCRIPCION", 8.5, Bold},
        {Kind::Label, "Label17", 8010, top + 25, 1350, 180, "PRECIO UNITARIO", 8.5, Bold | Right},
        {Kind::Label, "Label18", 9360, top + 25, 1350, 180, "TOTAL", 8.5, Bold | Right},
    };
    build(section, headings);
}

} // namespace qinv::layoutdesign
