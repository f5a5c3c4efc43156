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

// Adds `controls` to the section, each under its own name or under the one at
// its place in `names`.
void build(report::Section &section, std::span<const ControlDesign> controls, std::span<const char *const> names = {});

} // namespace qinv::layoutdesign
