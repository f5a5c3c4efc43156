#pragma once

#include <QImage>
#include <QString>

// Barcode and QR images, drawn by zint, for labels, transfer slips and invoices.
namespace qinv::codes {

// A Code 39 barcode of `text` (letters upper-cased, as the barcode font shows
// them; asterisks around it, as typed for a barcode font, are the start and
// stop characters), `moduleWidth` pixels per narrow bar, `height` pixels
// tall, with the quiet zones the symbology needs. No check character. A null
// image when the text cannot be coded.
QImage Code39(const QString &text, int moduleWidth = 2, int height = 60);

// A QR code of `text` (UTF-8) with `margin` modules of white around it, each
// module `moduleSize` pixels, error correction `level` 0 to 3 (L, M, Q, H).
// A null image when the text cannot be coded.
QImage QrCode(const QString &text, int margin = 3, int moduleSize = 5, int level = 0);

// Writes the QR code to a bitmap file, as the invoice and transfer layouts
// expect to find it; false when it cannot be written.
bool QrCodeToFile(const QString &path, const QString &text, int margin = 3, int moduleSize = 5, int level = 0);

} // namespace qinv::codes
