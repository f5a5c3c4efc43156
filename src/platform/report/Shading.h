#pragma once

#include <QColor>

// Colours as the layouts give them and the alternating row shading.
namespace qinv::report {

// Basic colour values are &HBBGGRR: blue in the high byte, red in the low one.
QColor vbColor(quint32 bbggrr);
quint32 vbColorValue(const QColor &color);

namespace vb {
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Silver = 0xC0C0C0;
constexpr quint32 LightGrey = 0xE0E0E0;
} // namespace vb

// Shading kept in the layout (first form): `kept` starts at 0; each row turns
// it silver when it is white and white otherwise, so the first row is white.
// Reset `kept` to 0 when the report starts, so that a second run of the same
// instance starts white again.
QColor nextKeptShade(quint32 &kept);

// Shading that flips the colour already on the band or the shape behind the
// row (second form): white becomes `shade`, anything else white. A band
// designed white therefore starts with `shade`, one designed grey with white.
QColor flippedShade(const QColor &current, const QColor &shade = vbColor(vb::Silver));

} // namespace qinv::report
