#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/codes/Codes.h"
#include "support/Printers.h"

using namespace qinv;

namespace {

// What a scanner reads from the image: zbarimg's raw output.
QString decode(const QImage &image, const QString &file)
{
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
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
    for (const QString &text : {QStringLiteral("000123004567"), QStringLiteral("LOTE-45 A"), QStringLiteral("abc")}) {
        const QImage image = codes::Code39(text);
        ASSERT_FALSE(image.isNull()) << text.toStdString();
        EXPECT_EQ(decode(image, dir.filePath(QStringLiteral("c39.png"))), text.toUpper());
    }
}

TEST_F(CodesTest, QrReadsBackWithTheGivenMarginAndModuleSize)
{
    const QString text = QStringLiteral("https://fel.example/verificar?id=ABCD-1234&nit=123456-7&monto=1,234.50 Ñ");
    const QImage image = codes::QrCode(text, 3, 5, 0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(image.width() % 5, 0) << "whole modules of 5 pixels";
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(3 * 5, 3 * 5), QColor(Qt::black)) << "the finder pattern starts after the margin";
    EXPECT_EQ(decode(image, dir.filePath(QStringLiteral("qr.png"))), text);

    const QString bmp = dir.filePath(QStringLiteral("qr.bmp"));
    ASSERT_TRUE(codes::QrCodeToFile(bmp, text));
    EXPECT_EQ(decode(QImage(bmp), dir.filePath(QStringLiteral("qr2.png"))), text);
}

TEST(CodesNoScanner, TextsThatCannotBeCodedGiveNoImage)
{
    EXPECT_TRUE(codes::Code39(QString()).isNull());
    EXPECT_TRUE(codes::Code39(QStringLiteral("ÑANDÚ")).isNull());
    EXPECT_TRUE(codes::QrCode(QString()).isNull());
}

} // namespace
