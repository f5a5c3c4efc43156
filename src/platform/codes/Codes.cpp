#include "platform/codes/Codes.h"

#include <algorithm>
#include <memory>

#include <zint.h>

namespace qinv::codes {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

QImage render(Symbol symbol, const QByteArray &data)
{
    if (!symbol || data.isEmpty())
        return {};
    const int result = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    if (result >= ZINT_ERROR || !symbol->bitmap)
        return {};
    const int w = symbol->bitmap_width;
    const int h = symbol->bitmap_height;
    QImage image(w, h, QImage::Format_RGB32);
    const unsigned char *rgb = symbol->bitmap;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x, rgb += 3)
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return image;
}

} // namespace

QImage Code39(const QString &text, int moduleWidth, int height)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    symbol->scale = float(std::max(1, moduleWidth)) / 2.0f; // zint's raster X-dimension is 2 pixels at scale 1
    symbol->height = float(std::max(1, height)) / float(std::max(1, moduleWidth));
    symbol->whitespace_width = 10;
    // Text meant for a barcode font carries the start and stop asterisks
    // itself; zint draws them on its own and refuses them inside the data.
    QString data = text.toUpper();
    if (data.size() >= 2 && data.startsWith(QLatin1Char('*')) && data.endsWith(QLatin1Char('*')))
        data = data.mid(1, data.size() - 2);
    return render(std::move(symbol), data.toLatin1());
}

QImage QrCode(const QString &text, int margin, int moduleSize, int level)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = std::clamp(level, 0, 3) + 1; // zint counts L, M, Q, H from 1
    // The bytes of the text in UTF-8, as phones and scanners read them.
    symbol->input_mode = DATA_MODE;
    symbol->scale = float(std::max(1, moduleSize)) / 2.0f;
    symbol->whitespace_width = std::max(0, margin);
    symbol->whitespace_height = std::max(0, margin);
    return render(std::move(symbol), text.toUtf8());
}

bool QrCodeToFile(const QString &path, const QString &text, int margin, int moduleSize, int level)
{
    const QImage image = QrCode(text, margin, moduleSize, level);
    return !image.isNull() && image.save(path, "BMP");
}

} // namespace qinv::codes
