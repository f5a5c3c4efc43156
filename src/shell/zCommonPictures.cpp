// The program's own artwork, drawn in code so that it scales cleanly and
// needs no image files beside the program.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

#include "shell/zCommon.h"

namespace qinv {

namespace {

// The palette shared by the drawings below. kPaper fills page faces and the crate, and kWatermark
// draws only the copy stamps.
const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kBlue(0x2f, 0x6f, 0xb3);
const QColor kLightBlue(0xd6, 0xe6, 0xf5);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xe0, 0xa1, 0x2a);
const QColor kPaper(0xfb, 0xfb, 0xf8);
const QColor kWatermark(0x80, 0x80, 0x80);

// This draws one picture on a pixmap of the given size through the callback, which receives a
// painter already set up. Each picture below goes through it.
QPixmap draw(int width, int height, const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(width, height);
    // A new QPixmap's contents are undefined, so it is cleared to transparent and only what the
    // callback paints shows.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing keeps diagonal strokes, circles and text smooth at sizes as small as 32 pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
    return pixmap;
}

// Round caps and joins make the thick strokes used below, up to 5 pixels, end and turn without
// square corners.
QPen pen(const QColor &color, double width = 2)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont boldFont(double pixelSize)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    // A pixel size must be positive. qMax guards the truncation, so 0.5 becomes 0 and then 1.
    f.setPixelSize(qMax(1, int(pixelSize)));
    return f;
}

// A copy stamp: a large word in outlined letters, an optional line under it.
QPixmap watermark(const QString &word, const QString &line = {})
{
    constexpr int W = 410;
    constexpr int H = 82;
    return draw(W, H, [&](QPainter &p) {
        // A lone word gets 64 pixels. With a second line it gets 50, leaving room for that line in
        // the bottom band.
        const double wordHeight = line.isEmpty() ? 64 : 50;
        QFont big = boldFont(wordHeight);
        big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        // The font shrinks one pixel at a time until the word fits 398 pixels (W minus a 6-pixel
        // margin each side), stopping at 10. A word 430 pixels wide at 64 shrinks step by step
        // until it fits.
        while (QFontMetricsF(big).horizontalAdvance(word) > W - 12 && big.pixelSize() > 10)
            big.setPixelSize(big.pixelSize() - 1);
        const QFontMetricsF fm(big);
        QPainterPath path;
        // The word is centred: x is (410 minus its width) / 2. The baseline sits at the ascent
        // plus 2, so the letter tops start 2 pixels down.
        path.addText((W - fm.horizontalAdvance(word)) / 2, fm.ascent() + 2, big, word);
        p.setPen(pen(kWatermark, 2));
        // Letters are outlined with a partly transparent fill, alpha 90 of 255.
        p.setBrush(QColor(0xc8, 0xc8, 0xc8, 90));
        p.drawPath(path);
        if (!line.isEmpty()) {
            QFont small = boldFont(15);
            p.setFont(small);
            p.setPen(kWatermark);
            // The second line takes the band from y 58 (H minus 24) with a height of 22, below the
            // word.
            p.drawText(QRectF(0, H - 24, W, 22), Qt::AlignCenter, line);
        }
    });
}

// The product mark: a crate in a rounded square.
void paintMark(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The corner radius is 18% of the square's side on each axis.
    p.drawRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
    // The crate is inset 22% on each side, 30% at the top and 20% at the bottom. For the 64-pixel
    // square at (6, 8) that is x 20.08, y 27.2, 35.84 wide and 32 high.
    const QRectF box = r.adjusted(r.width() * 0.22, r.height() * 0.3, -r.width() * 0.22, -r.height() * 0.2);
    p.setBrush(kPaper);
    p.drawRect(box);
    QPolygonF lid;
    // The lid's peak rises to 14% of the square's height from its top.
    lid << QPointF(box.left(), box.top()) << QPointF(box.center().x(), r.top() + r.height() * 0.14)
        << QPointF(box.right(), box.top());
    p.drawPolygon(lid);
    // The strap width scales with the square, at least 1 pixel: 64 gives about 2.67 and 13 gives
    // 1.
    p.setPen(pen(kBlue, qMax(1.0, r.width() / 24)));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    // Straps cross at the crate's centre line and at 35% of its height.
    p.drawLine(QPointF(box.left(), box.top() + box.height() * 0.35),
               QPointF(box.right(), box.top() + box.height() * 0.35));
}

QPixmap logo()
{
    // The mark fills a 64-pixel square on the left, and the text takes the 180 pixels from x 80.
    return draw(260, 80, [](QPainter &p) {
        paintMark(p, QRectF(6, 8, 64, 64));
        const QString name = QStringLiteral("Quorvantela");
        QFont big = boldFont(26);
        // The program name shrinks until it fits 176 pixels, inside its 180-pixel rectangle,
        // stopping at 10 pixels.
        while (QFontMetricsF(big).horizontalAdvance(name) > 176 && big.pixelSize() > 10)
            big.setPixelSize(big.pixelSize() - 1);
        p.setPen(kInk);
        p.setFont(big);
        p.drawText(QRectF(80, 10, 180, 34), Qt::AlignLeft | Qt::AlignVCenter, name);
        QFont small = boldFont(16);
        // boldFont always sets bold, so the subtitle turns it off afterwards.
        small.setBold(false);
        p.setFont(small);
        p.setPen(kBlue);
        p.drawText(QRectF(80, 44, 180, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Inventario"));
    });
}

QPixmap icon(const std::function<void(QPainter &)> &paint)
{
    // The icons below are all 32 by 32 pixels.
    return draw(32, 32, paint);
}

QPixmap pointer()
{
    return icon([](QPainter &p) {
        QPolygonF arrow;
        arrow << QPointF(2, 2) << QPointF(2, 24) << QPointF(8, 18) << QPointF(12, 28) << QPointF(16, 26)
              << QPointF(12, 17) << QPointF(20, 17);
        // The arrow gets a white outline around its ink fill.
        p.setPen(pen(Qt::white, 2));
        p.setBrush(kInk);
        p.drawPolygon(arrow);
        // A 13-pixel copy of the mark sits in the lower right corner.
        paintMark(p, QRectF(18, 18, 13, 13));
    });
}

QPixmap newDocument()
{
    return icon([](QPainter &p) {
        QPolygonF page;
        // Cutting the corner from (19, 3) to (25, 9) leaves room for the folded flap drawn next.
        page << QPointF(7, 3) << QPointF(19, 3) << QPointF(25, 9) << QPointF(25, 29) << QPointF(7, 29);
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawPolygon(page);
        p.drawPolyline(QPolygonF() << QPointF(19, 3) << QPointF(19, 9) << QPointF(25, 9));
        p.setPen(pen(kGreen, 3));
        // The plus is centred at (16, 20) with arms 10 pixels long.
        p.drawLine(QPointF(16, 15), QPointF(16, 25));
        p.drawLine(QPointF(11, 20), QPointF(21, 20));
    });
}

QPixmap openFolder()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kAmber.lighter(130));
        // The back of the folder is drawn first and lighter, so the front flap drawn next covers
        // its lower part.
        p.drawPolygon(QPolygonF() << QPointF(3, 8) << QPointF(12, 8) << QPointF(14, 11) << QPointF(27, 11)
                                  << QPointF(27, 26) << QPointF(3, 26));
        p.setBrush(kAmber);
        p.drawPolygon(QPolygonF() << QPointF(3, 26) << QPointF(8, 15) << QPointF(30, 15) << QPointF(27, 26));
    });
}

QPixmap save()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        p.setBrush(kInk);
        // A small inked rectangle is drawn inside the upper panel.
        p.drawRect(QRectF(18, 6, 3, 5));
    });
}

QPixmap deleteMark()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kRed, 5));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

QPixmap search()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 3));
        p.setBrush(kLightBlue);
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setPen(pen(kInk, 5));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
    });
}

QPixmap printer()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 3, 14, 9));
        p.setBrush(QColor(0x9a, 0xa5, 0xb1));
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setPen(pen(kInk, 1));
        p.drawLine(QPointF(12, 23), QPointF(20, 23));
        p.drawLine(QPointF(12, 26), QPointF(20, 26));
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
    });
}

QPixmap refresh()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kGreen, 3.5));
        // Angles are in sixteenths of a degree: the arc starts at 60 degrees and spans 280,
        // leaving an 80-degree gap.
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The arrowhead is placed at that gap.
        p.drawPolygon(QPolygonF() << QPointF(17, 2) << QPointF(25, 8) << QPointF(16, 12));
    });
}

QPixmap spreadsheet()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kGreen.darker(130), 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(kGreen);
        // A header band 6 pixels high is drawn over the sheet's top edge.
        p.drawRect(QRectF(4, 4, 24, 6));
        p.setPen(pen(kGreen.darker(130), 1));
        // Two row lines and two column lines divide the sheet below the header into a 3 by 3 grid.
        for (double y : {16.0, 22.0})
            p.drawLine(QPointF(4, y), QPointF(28, y));
        for (double x : {12.0, 20.0})
            p.drawLine(QPointF(x, 10), QPointF(x, 28));
    });
}

QPixmap accept()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kGreen, 5));
        p.drawPolyline(QPolygonF() << QPointF(6, 17) << QPointF(13, 24) << QPointF(26, 8));
    });
}

QPixmap cancel()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kRed, 3.5));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        // The bar runs corner to corner inside the circle of radius 11.
        p.drawLine(QPointF(8.5, 23.5), QPointF(23.5, 8.5));
    });
}

QPixmap exitDoor()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(QColor(0xb9, 0x8a, 0x5a));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(kInk);
        // The knob sits on the door's right side, where the arrow leaves.
        p.drawEllipse(QPointF(16, 17), 1.2, 1.2);
        p.setPen(pen(kRed, 3));
        p.drawLine(QPointF(19, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF() << QPointF(25, 11) << QPointF(29, 16) << QPointF(25, 21));
    });
}

QPixmap user()
{
    return icon([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 10), 6, 6);
        QPainterPath body;
        body.moveTo(4, 29);
        // One cubic curve forms the shoulders, and closing the path joins its ends along the
        // bottom.
        body.cubicTo(4, 17, 28, 17, 28, 29);
        body.closeSubpath();
        p.drawPath(body);
    });
}

QPixmap key()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kAmber.darker(140), 3));
        p.setBrush(kAmber);
        p.drawEllipse(QPointF(10, 12), 6, 6);
        p.drawLine(QPointF(14, 16), QPointF(27, 29));
        // Two short strokes across the shaft form the teeth.
        p.drawLine(QPointF(22, 24), QPointF(25, 21));
        p.drawLine(QPointF(25, 27), QPointF(28, 24));
    });
}

QPixmap warehouse()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kLightBlue);
        p.drawPolygon(QPolygonF() << QPointF(2, 13) << QPointF(16, 4) << QPointF(30, 13) << QPointF(30, 29)
                                  << QPointF(2, 29));
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 16, 14, 13));
        p.setPen(pen(kInk, 1));
        for (double y : {20.0, 24.0})
            p.drawLine(QPointF(9, y), QPointF(23, y));
    });
}

QPixmap package()
{
    // The same mark as the logo's, filling 28 of the 32 pixels.
    return icon([](QPainter &p) { paintMark(p, QRectF(2, 2, 28, 28)); });
}

QPixmap calendar()
{
    return icon([](QPainter &p) {
        p.setPen(pen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 6, 24, 22));
        p.setBrush(kRed);
        p.drawRect(QRectF(4, 6, 24, 6));
        p.setPen(pen(kInk, 2.5));
        p.drawLine(QPointF(10, 3), QPointF(10, 8));
        p.drawLine(QPointF(22, 3), QPointF(22, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // This is a 3 by 4 grid of day cells at 5-pixel columns and 4-pixel rows. Column 3 of row
        // 2 starts at (22, 23).
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(7 + col * 5, 15 + row * 4, 3, 2.5));
    });
}

QPixmap smallMark()
{
    // A larger 64-pixel version of the mark.
    return draw(64, 64, [](QPainter &p) { paintMark(p, QRectF(2, 2, 60, 60)); });
}

} // namespace

std::vector<QPixmap> DesignPictures()
{
    // Shared by the stamps at positions 6 and 7.
    const QString notForWarehouse = QStringLiteral("Copia >>NO<< Válid para gestiones!");
    // Vector order fixes each picture's position from 1, and zCommon adds them keyless in this
    // order. Inserting or moving an entry shifts the position of every entry after it.
    return {
        pointer(),                                                                                           // 1
        watermark(QStringLiteral("PRE IMPRESION"), QStringLiteral(">>NO<< Válid para gestiones en bodega")), // 2
        watermark(QStringLiteral("RE IMPRESION"), QStringLiteral("Válida unicamente con firma autorizada")), // 3
        watermark(QStringLiteral("ORIGINAL")),                                                               // 4
        logo(),                                                                                              // 5
        watermark(QStringLiteral("PILOTO"), notForWarehouse),                                                // 6
        watermark(QStringLiteral("ARCHIVO"), notForWarehouse),                                               // 7
        smallMark(),                                                                                         // 8
        watermark(QStringLiteral("NOT VALID!")),                                                             // 9
        newDocument(),                                                                                       // 10
        openFolder(),                                                                                        // 11
        save(),                                                                                              // 12
        deleteMark(),                                                                                        // 13
        search(),                                                                                            // 14
        printer(),                                                                                           // 15
        refresh(),                                                                                           // 16
        spreadsheet(),                                                                                       // 17
        accept(),                                                                                            // 18
        cancel(),                                                                                            // 19
        watermark(QStringLiteral("ANULADA")),                                                                // 20
        exitDoor(),                                                                                          // 21
        user(),                                                                                              // 22
        key(),                                                                                               // 23
        warehouse(),                                                                                         // 24
        package(),                                                                                           // 25
        calendar(),                                                                                          // 26
    };
}

} // namespace qinv
