/*
 * Tests the text document used for printed tickets. The fixture installs fake dialogs listing
 * three printers, with Oficina as the default, and a print sink that records each job; TearDown
 * clears both before verifying the fake. The tests check three things: that a printer setting
 * matches a listed name only when both are trimmed and the case agrees; that each added line keeps
 * the font, bold and size in force when it was added and is laid out directly below the previous
 * one on a single page; and that printing goes to the matched printer, or else to the default.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/PrintSink.h"
#include "platform/report/TextDocument.h"
#include "support/FakeDialogs.h"

namespace qinv::report {
namespace {

class TextDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The padded " EPSON TM-T20 " and the bare "EPSON" show that the setting and the listed
        // names are both compared after trimming.
        dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral(" EPSON TM-T20 "), QStringLiteral("EPSON")};
        dialogs.defaultPrinter = QStringLiteral("Oficina");
        ui::setDialogs(&dialogs);
        setPrintSink(&sink);
    }
    void TearDown() override
    {
        setPrintSink(nullptr);
        ui::setDialogs(nullptr);
        dialogs.verify();
    }
    test::FakeDialogs dialogs;
    RecordingPrintSink sink;
};

TEST_F(TextDocumentTest, PrinterIsChosenByItsTrimmedNameExactly)
{
    // Each pair is a setting and the listed name it should find; "epson" finds nothing because
    // case must match, and an empty setting finds nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"EPSON TM-T20", " EPSON TM-T20 "}, {"  EPSON  ", "EPSON"}, {"epson", ""}, {"", ""}, {"Oficina", "Oficina"},
    };
    for (const auto &[setting, found] : cases)
        EXPECT_EQ(findPrinter(QLatin1String(setting)), QLatin1String(found)) << setting;
}

TEST_F(TextDocumentTest, LinesKeepTheirFontAndAreLaidOutTopToBottom)
{
    TextDocument doc;
    doc.setFont(QStringLiteral("FontA22[255]"));
    doc.addLine(QStringLiteral("Pedido: A-9"));
    doc.setFont(QStringLiteral("FontA11[255]"));
    doc.addLine(QStringLiteral(" "));
    doc.setBold(true);
    doc.addLine(QStringLiteral("    CAJA"));
    doc.setBold(false);
    doc.setFont(QStringLiteral("Arial Narrow"));
    doc.setSize(7.5);
    doc.addLine(QString());

    ASSERT_EQ(doc.lines().size(), 4U);
    EXPECT_EQ(doc.lines()[2].font, QStringLiteral("FontA11[255]"));
    EXPECT_TRUE(doc.lines()[2].bold);
    EXPECT_FALSE(doc.lines()[1].size.has_value()) << "resident fonts keep the printer's own size";
    EXPECT_EQ(doc.lines()[3].size, 7.5);

    const Document page = doc.layout();
    ASSERT_EQ(page.pageCount(), 1);
    const auto &items = page.pages[0].items;
    ASSERT_EQ(items.size(), 4U);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].y, items[i - 1].y + items[i - 1].h) << "line " << i;
    const TextFont &big = page.fonts[size_t(items[0].font)];
    const TextFont &small = page.fonts[size_t(items[1].font)];
    EXPECT_EQ(big.family, QStringLiteral("FontA22[255]"));
    EXPECT_EQ(big.size, 2 * small.size) << "the 22 font is double size";
    EXPECT_TRUE(page.fonts[size_t(items[2].font)].bold);
    EXPECT_GE(page.setup.paperSize().height(), items.back().y + items.back().h) << "the strip holds every line";

    // Painting takes a substitute for the resident fonts.
    QImage image(page.setup.paperSize() / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The image is a tenth of the paper size, so the painter is scaled by 0.1 to fit the page into
    // it.
    painter.scale(0.1, 0.1);
    paintPage(painter, page, 0);
}

TEST_F(TextDocumentTest, PrintsOnTheNamedPrinterOrElseOnTheCurrentOne)
{
    TextDocument doc;
    doc.addLine(QStringLiteral("uno"));
    doc.addLine(QStringLiteral("dos"));
    doc.print(QStringLiteral("EPSON TM-T20"), QStringLiteral("Ticket"));
    // "NO EXISTE" matches no printer, so this second job goes to Oficina, the default.
    doc.print(QStringLiteral("NO EXISTE"), QStringLiteral("Ticket"));
    ASSERT_EQ(sink.jobs.size(), 2U);
    EXPECT_EQ(sink.jobs[0].request.printerName, QStringLiteral(" EPSON TM-T20 "));
    EXPECT_EQ(sink.jobs[0].request.copies, 1);
    EXPECT_EQ(sink.jobs[0].texts, (QStringList{"uno", "dos"}));
    EXPECT_EQ(sink.jobs[1].request.printerName, QStringLiteral("Oficina"));
}

} // namespace
} // namespace qinv::report
