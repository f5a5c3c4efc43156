#pragma once

#include <span>

namespace qinv::report {
class Section;
}

// The printed sales documents (invoice, credit notes) are designed as tables
// of controls; this is the one reader of such tables.
namespace qinv::layoutdesign {

// Style flags of the designs' controls.
constexpr unsigned Bold = 1;
constexpr unsigned Right = 2;
constexpr unsigned Center = 4;
constexpr unsigned Blue = 8;
constexpr unsigned Silver = 16;  // silver fill
constexpr unsigned Inverse = 32; // white on dark grey
constexpr unsigned Wrap = 64;
constexpr unsigned Hidden = 128;
constexpr unsigned Times = 256; // Times New Roman
constexpr unsigned Black = 512; // Arial Black
constexpr unsigned Rounded = 1024;

enum class Kind { Label, Field, Box, Line, Picture, PageNumber, PageCount };

// One control of a design: left, top, width and height in twips (for a line
// x1, y1, x2, y2); a label's caption or a field's data field.
struct ControlDesign {
    Kind kind;
    const char *name;
    int x, y, w, h;
    const char *content = nullptr;
    double size = 0;
    unsigned style = 0;
    const char *format = nullptr;
};

// One line of a sales document (invoice, Guatemalan credit note): quantity,
// item code and name, unit price and line total, bound to the lines answer.
inline constexpr ControlDesign SalesLine[] = {
    {Kind::Field, "Field10", 0, 0, 1080, 180, "CANTIDAD", 7, Center, "#,##0.00"},
    {Kind::Field, "Field11", 1260, 0, 810, 180, "IdArticulo", 7, Right},
    {Kind::Field, "Field12", 2160, 0, 5850, 180, "Articulo", 7},
    {Kind::Field, "fPrecio", 8100, 0, 1260, 180, "Precio", 7, Right},
    {Kind::Field, "fTlinea", 9450, 0, 1260, 180, "TLinea", 7, Right},
};

// The headings above those lines, a silver band whose top is `top` twips.
void buildLineHeadings(report::Section &section, int top);

// Adds `controls` to the section, each under its own name or under the one at
// its place in `names`.
void build(report::Section &section, std::span<const ControlDesign> controls, std::span<const char *const> names = {});

} // namespace qinv::layoutdesign
