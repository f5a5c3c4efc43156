/*
 * Checks the barcode images made by codes::Code39 and codes::QrCode by saving each one as a
 * temporary PNG and reading it back with the external zbarimg scanner, so a case passes only when
 * a real decoder recovers the text. The fixture skips every scanner test when zbarimg is not on
 * the PATH. The test of texts that give no image stands outside the fixture, needs no scanner and
 * always runs.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include "platform/codes/Codes.h"
#include "support/Printers.h"

using namespace qinv;

namespace {

// What a scanner reads from the image: zbarimg's raw output.
QString decode(const QImage &image, const QString &file)
{
    // Failures come back as marker strings rather than aborting, so the caller's EXPECT_EQ reports
    // them against the expected text.
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // waitForFinished counts milliseconds, so a decode gets 20 seconds before it is reported as a
    // timeout.
    if (!zbar.waitForFinished(20000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

class CodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            GTEST_SKIP() << "zbarimg is not installed";
    }
    QTemporaryDir dir;
};

TEST_F(CodesTest, Code39ReadsBackAsItsText)
{
    struct Case {
        const char *text;
        const char *read;
    };
    // Labels and slips give the text as typed for a barcode font, with its
    // start and stop asterisks.
    const Case cases[] = {
        {"000123004567", "000123004567"}, {"LOTE-45 A", "LOTE-45 A"}, {"abc", "ABC"},
        {"*-00123*", "-00123"},           {"*000042*", "000042"},
    };
    // Lowercase text reads back uppercase and the surrounding asterisks are dropped, so "*000042*"
    // must read "000042".
    for (const Case &c : cases) {
        const QImage image = codes::Code39(QString::fromLatin1(c.text));
        ASSERT_FALSE(image.isNull()) << c.text;
        EXPECT_EQ(decode(image, dir.filePath(QStringLiteral("c39.png"))), QString::fromLatin1(c.read)) << c.text;
    }
}

TEST_F(CodesTest, QrReadsBackWithTheGivenMarginAndModuleSize)
{
    const QString text = QStringLiteral("https://fel.example/verificar?id=ABCD-1234&nit=123456-7&monto=1,234.50 Ñ");
    const QImage image = codes::QrCode(text, 3, 5, 0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    // With a margin of 3 modules of 5 pixels, the margin is 15 pixels wide: (0,0) lies in the
    // white margin and (15,15) is the first dark module of the top-left finder pattern.
    EXPECT_EQ(image.width() % 5, 0) << "whole modules of 5 pixels";
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(3 * 5, 3 * 5), QColor(Qt::black)) << "the finder pattern starts after the margin";
    EXPECT_EQ(decode(image, dir.filePath(QStringLiteral("qr.png"))), text);

    const QString bmp = dir.filePath(QStringLiteral("qr.bmp"));
    // QrCodeToFile gets only the path and the text; the BMP it writes is reloaded and saved again
    // as PNG before scanning.
    ASSERT_TRUE(codes::QrCodeToFile(bmp, text));
    EXPECT_EQ(decode(QImage(bmp), dir.filePath(QStringLiteral("qr2.png"))), text);
}

TEST_F(CodesTest, QrTakesTheErrorCorrectionLevelAsked)
{
    // A stronger level needs more modules for the same text; every level reads back.
    const QString text = QStringLiteral("DTE|NIT 123456-7|SERIE A|NUMERO 000123|TOTAL 1,234.50");
    std::vector<int> widths;
    // Levels 0 to 3 run from L to H; the width may not shrink from one level to the next, and H
    // must end strictly wider than L.
    for (int level = 0; level <= 3; ++level) {
        const QImage image = codes::QrCode(text, 4, 3, level);
        ASSERT_FALSE(image.isNull()) << level;
        if (!widths.empty()) {
            EXPECT_GE(image.width(), widths.back()) << "level " << level;
        }
        widths.push_back(image.width());
        EXPECT_EQ(decode(image, dir.filePath(QStringLiteral("qr%1.png").arg(level))), text) << "level " << level;
    }
    EXPECT_GT(widths.back(), widths.front()) << "H needs a larger symbol than L";
}

// Not part of CodesTest, so it runs without the scanner.
TEST(CodesNoScanner, TextsThatCannotBeCodedGiveNoImage)
{
    EXPECT_TRUE(codes::Code39(QString()).isNull());
    EXPECT_TRUE(codes::Code39(QStringLiteral("ÑANDÚ")).isNull());
    EXPECT_TRUE(codes::Code39(QStringLiteral("**")).isNull());
    EXPECT_TRUE(codes::QrCode(QString()).isNull());
}

} // namespace
