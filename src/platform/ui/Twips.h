#pragma once

namespace qinv::ui {

// Sizes of the window designs are given in twips: 15 twips are one pixel at 96 dpi.
constexpr int twipsPerPixel = 15;
constexpr int twips(int value) { return value / twipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * twipsPerPixel; }

} // namespace qinv::ui
