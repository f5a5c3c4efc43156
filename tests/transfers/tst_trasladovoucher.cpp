// The exit and entry vouchers of a transfer as laid out on their pages, and
// the export of their rows to a workbook.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

#include "platform/report/PageModel.h"
#include "platform/report/PrintSink.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/tst_sheet_support.h"
#include "shell/Session.h"
#include "support/WindowTest.h"
#include "transfers/TransfersTest.h"
#include "transfers/TrasladoVoucher.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Checks the two transfer vouchers, exit and entry, by running them against the fake server's
// answer and reading the laid-out pages. It also checks the export of their detail rows to a
// workbook. Each Layout holds what differs between the two: how the voucher is created, its page
// orientation and margin, its five detail field names with their left edges and widths, and
// whether lines are shaded. voucherOf creates and prepares a voucher and registers the rows its
// statement returns. The export tests answer the save dialog in advance and click through the
// preview window. They expect the preview and the voucher to be gone afterwards.
struct Layout {
    const char *name;
    std::function<TrasladoVoucher &()> create;
    QPageLayout::Orientation orientation;
    int margin;
    QStringList detail; // its five fields, left to right
    // Left edges are measured from the margin: the test compares each item's x with margin plus
    // this value.
    QList<int> lefts;
    QList<int> widths;
    // Also tells the two layouts apart elsewhere in the test. Only the shaded one shows supplier
    // texts, and its signature field reads JEFE SALIDA instead of JEFE ENTRADA.
    bool shaded;
};

// For the exit voucher the last column starts at 13500 from the margin and is 630 wide, so it ends
// at 14130. The entry voucher's last column ends at 9540 + 1080 = 10620.
const Layout layouts[] = {
    {"exit",
     []() -> TrasladoVoucher & { return report::Registry::create<arMov_TrasladosSalida>(); },
     QPageLayout::Landscape,
     360,
     {"fIdArticulo", "fArticulo", "fProveedor", "fLote", "fCantidad"},
     {0, 1710, 8460, 11970, 13500},
     {1620, 6660, 3420, 1440, 630},
     true},
    {"entry",
     []() -> TrasladoVoucher & { return report::Registry::create<arMov_TrasladosEntrada>(); },
     QPageLayout::Portrait,
     720,
     {"Field22", "Field23", "Field24", "Field25", "Field26"},
     {0, 1170, 4320, 7470, 9540},
     {1080, 3060, 3060, 1980, 1080},
     false},
};

// What the shots folder gets to look at: every page of a run as a picture.
void savePages(const report::Document &doc, const QString &name)
{
    // Pictures are written only when QINV_SHOTS names a folder, so a normal run writes nothing.
    const QString folder = qEnvironmentVariable("QINV_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QSize paper = doc.setup.paperSize();
    for (int p = 0; p < doc.pageCount(); ++p) {
        // The image is a fifteenth of the paper in each direction, and the painter is scaled by
        // the same factor so page coordinates fall inside it. A paper 15000 units wide gives a
        // 1000-pixel image.
        QImage image(paper.width() / 15, paper.height() / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        report::paintPage(painter, doc, p);
        painter.end();
        // Page numbers in file names start at 1; a PDF of the whole document is written next to
        // the pictures.
        image.save(QDir(folder).filePath(QStringLiteral("TrasladoVoucher-%1-%2.png").arg(name).arg(p + 1)));
    }
    report::writePdf(doc, QDir(folder).filePath(QStringLiteral("TrasladoVoucher-%1.pdf").arg(name)));
}

class TrasladoVoucherTest : public TransfersTest {
protected:
    void SetUp() override
    {
        TransfersTest::SetUp();
        // The signed-in user name is what the pages must show in lUsuario.
        signIn(QStringLiteral("ana"));
    }

    TrasladoVoucher &voucherOf(const Layout &l, int lines)
    {
        TrasladoVoucher &v = l.create();
        v.prepare(15);
        v.setCopia(TrasladoVoucher::Original);
        // Only the option D statement is answered, with the given number of rows. 15 is the
        // transfer number passed to prepare, which shows up in Field32 and in the statement text
        // the export test expects.
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "D"}}).rows(voucherColumns, voucherRows(lines));
        return v;
    }

    // Export target folder; tests check its contents afterwards.
    QTemporaryDir dir;
};

TEST_F(TrasladoVoucherTest, SixtyLinesRepeatTheHeaderOnEveryPageAndEndWithTheTotalAndTheSignatures)
{
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        TrasladoVoucher &v = voucherOf(l, 60);
        v.run();
        const report::Document &doc = v.document();
        savePages(doc, QLatin1String(l.name));

        EXPECT_EQ(doc.setup.orientation, l.orientation);
        for (const int margin :
             {doc.setup.leftMargin, doc.setup.topMargin, doc.setup.rightMargin, doc.setup.bottomMargin})
            EXPECT_EQ(margin, l.margin);
        const int pages = doc.pageCount();
        // Sixty lines must not fit on one page, so two or more pages are needed for the
        // repeated-header checks to mean anything.
        ASSERT_GE(pages, 2);

        // The page header and the page numbers on every page.
        EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")), QStringList(pages, gSys.gNomCorp));
        EXPECT_EQ(doc.textsOf(QStringLiteral("Field32")), QStringList(pages, QStringLiteral("15")));
        QStringList numbers;
        for (int p = 1; p <= pages; ++p)
            numbers << QString::number(p);
        EXPECT_EQ(doc.textsOf(QStringLiteral("Field11")), numbers);
        // Field12 holds the page count, so it is the same on every page, while Field11 counts 1,
        // 2, and so on.
        EXPECT_EQ(doc.textsOf(QStringLiteral("Field12")), QStringList(pages, QString::number(pages)));
        EXPECT_EQ(doc.textsOf(QStringLiteral("Label15")), QStringList(pages, QStringLiteral("PAGINA:")));
        EXPECT_EQ(doc.textsOf(QStringLiteral("Label16")), QStringList(pages, QStringLiteral("DE:")));
        EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")), QStringList(pages, QStringLiteral("ana")));
        // The server's date and time of the answer, not the workstation's.
        EXPECT_EQ(doc.textsOf(QStringLiteral("Field13")), QStringList(pages, QStringLiteral("05-jun-2025   16:45:30")));

        // Every line once, in its columns.
        const std::vector<const report::PageItem *> codes = doc.itemsOf(l.detail[0]);
        // Each of the sixty lines appears exactly once, page breaks included.
        ASSERT_EQ(codes.size(), 60u);
        EXPECT_EQ(doc.textsOf(l.detail[0]).value(59), QStringLiteral("A-60"));
        EXPECT_EQ(doc.textsOf(l.detail[4]).value(59), QStringLiteral("60.00"));
        for (int c = 0; c < 5; ++c) {
            // Positions are checked on the first occurrence of each field only.
            const report::PageItem *item = doc.itemsOf(l.detail[c]).front();
            EXPECT_EQ(item->x, l.margin + l.lefts[c]) << l.detail[c].toStdString();
            EXPECT_EQ(item->w, l.widths[c]) << l.detail[c].toStdString();
        }
        EXPECT_EQ(doc.textsOf(QStringLiteral("fProveedor")).isEmpty(), !l.shaded);

        // Shading runs silver, white, ... across the pages; the entry voucher has none.
        for (size_t i = 0; i < codes.size(); ++i) {
            const QRgb expected = !l.shaded    ? 0u
                                  : i % 2 == 0 ? report::vbColor(report::vb::Silver).rgba()
                                               : report::vbColor(report::vb::White).rgba();
            ASSERT_EQ(codes[i]->back, expected) << "line " << i + 1;
        }

        // The total and the signatures after the last line only.
        const std::vector<const report::PageItem *> total = doc.itemsOf(QStringLiteral("Field29"));
        ASSERT_EQ(total.size(), 1u);
        // The line quantities here run from 1 to 60, so the total is 60 × 61 / 2 = 1830, shown
        // with a thousands separator and two decimals.
        EXPECT_EQ(total[0]->text, QStringLiteral("1,830.00"));
        // Found on the last page, and the size check above shows it appears nowhere else.
        EXPECT_NE(doc.find(pages - 1, QStringLiteral("Field29")), nullptr);
        EXPECT_EQ(doc.textsOf(QStringLiteral("Label25")), QStringList{QStringLiteral("TOTAL BULTOS")});
        for (const char *signature : {"Label30", "Label29", "Label26", "Label27"})
            EXPECT_NE(doc.find(pages - 1, QLatin1String(signature)), nullptr) << signature;
        EXPECT_EQ(doc.textsOf(QStringLiteral("Label27")).size(), 1);
        EXPECT_EQ(doc.textsOf(QStringLiteral("Field28")),
                  QStringList{l.shaded ? QStringLiteral("JEFE SALIDA") : QStringLiteral("JEFE ENTRADA")});
        v.close();
    }
}

TEST_F(TrasladoVoucherTest, AReprintOfTheSameObjectStartsSilverAgainWithItsNewMark)
{
    TrasladoVoucher &v = voucherOf(layouts[0], 3);
    v.run();
    // The second run on the same object must restart the shading at silver and carry the new mark,
    // not state left from the first run.
    v.setCopia(TrasladoVoucher::Piloto);
    v.run();
    const report::Document &doc = v.document();
    EXPECT_EQ(copyMark(doc), int(TrasladoVoucher::Piloto));
    EXPECT_EQ(doc.itemsOf(QStringLiteral("fIdArticulo")).front()->back, report::vbColor(report::vb::Silver).rgba());
    v.close();
}

TEST_F(TrasladoVoucherTest, ExcelWritesTheDetailRowsOfTheRunToAWorkbook)
{
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        TrasladoVoucher &v = voucherOf(l, 4);
        // QPointer turns null when the voucher is deleted, which is how the test sees that the
        // export took it away.
        QPointer<TrasladoVoucher> alive(&v);
        v.preview();
        ASSERT_NE(v.previewWindow(), nullptr);
        EXPECT_EQ(v.exported(), QStringLiteral("0"));
        // A name typed with the old extension gets the new one, never a second one.
        const QString typed = dir.filePath(QStringLiteral("Datos-%1.xls").arg(QLatin1String(l.name)));
        dialogs.answerFile(typed);
        // Counting statements before the click lets textsSince return only the ones the export
        // issues.
        const size_t before = server.statements().size();

        v.previewWindow()->click(QStringLiteral("Excel"));
        processEvents();

        // The export is one more run of the same statement.
        EXPECT_EQ(server.textsSince(before),
                  QStringList{QStringLiteral("Exec vekGetTraslados @OPCION='D', @NUMERO=15")});
        const Box asked = dialogs.takeOne();
        EXPECT_EQ(asked.kind, Box::Kind::SaveFile);
        EXPECT_EQ(asked.value, QStringLiteral("Traslado"));
        EXPECT_EQ(asked.filter, QStringLiteral("Archivo de Excel (*.xlsx)"));
        // The typed name ends in .xls, so appending x gives the .xlsx that must exist. Neither the
        // typed name nor one with .xlsx added may exist.
        const QString written = typed + QLatin1Char('x');
        ASSERT_TRUE(QFileInfo::exists(written));
        EXPECT_FALSE(QFileInfo::exists(typed));
        EXPECT_FALSE(QFileInfo::exists(typed + QStringLiteral(".xlsx")));
        // Reads the cells of the first sheet in the openpyxl view of the written file.
        const QJsonObject cells =
            sheettest::openpyxlView(written)[QStringLiteral("cells")].toObject().begin().value().toObject();
        // The four lines and nothing of the headers, footers or totals.
        EXPECT_EQ(cells[QStringLiteral("A1")].toString(), QStringLiteral("A-1"));
        EXPECT_EQ(cells[QStringLiteral("A4")].toString(), QStringLiteral("A-4"));
        EXPECT_EQ(cells[QStringLiteral("B4")].toString(), QStringLiteral("ARTICULO 4"));
        EXPECT_EQ(cells[QStringLiteral("E4")].toDouble(), 4.0);
        // Four lines fill rows 1 to 4 exactly, with no heading row above them.
        EXPECT_FALSE(cells.contains(QStringLiteral("A5")));
        for (auto it = cells.begin(); it != cells.end(); ++it)
            EXPECT_NE(it.value().toString(), QStringLiteral("TOTAL BULTOS")) << it.key().toStdString();
        // The preview closes with the export, and takes the voucher with it.
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(TrasladoVoucherTest, ACancelledOrFailedExportClosesThePreviewWithoutAFile)
{
    struct Case {
        const char *name;
        QString answer;
        bool failed; // shown after the file dialog
    };
    // The subfolder does not exist, so the write fails after a name has been chosen.
    const QString unwritable = dir.filePath(QStringLiteral("no-existe/Datos"));
    const Case cases[] = {
        {"cancelled", QString(), false},
        {"folder missing", unwritable, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrasladoVoucher &v = voucherOf(layouts[0], 2);
        QPointer<TrasladoVoucher> alive(&v);
        v.preview();
        dialogs.answerFile(c.answer);
        v.previewWindow()->click(QStringLiteral("Excel"));
        processEvents();
        const std::vector<Box> boxes = newBoxes();
        // A cancel shows only the file dialog; a failure adds an error box after it that names the
        // path.
        ASSERT_EQ(boxes.size(), c.failed ? 2u : 1u);
        EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
        if (c.failed) {
            EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
            EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("no-existe"))) << boxes[1].text.toStdString();
        }
        EXPECT_TRUE(alive.isNull());
        // No file is left in the folder in either case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }
}

TEST_F(TrasladoVoucherTest, AFailingExportRunIsShownAndClosesThePreview)
{
    TrasladoVoucher &v = voucherOf(layouts[1], 2);
    QPointer<TrasladoVoucher> alive(&v);
    v.preview();
    // The rule is replaced after preview, so only the run started by the export fails.
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "D"}}).fails(QStringLiteral("Tiempo de espera agotado"));
    v.previewWindow()->click(QStringLiteral("Excel"));
    processEvents();
    const Box error = dialogs.takeOne();
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_TRUE(error.text.contains(QStringLiteral("Tiempo de espera agotado"))) << error.text.toStdString();
    // The failure closes the preview and the voucher just as a successful export does.
    EXPECT_TRUE(alive.isNull());
}

} // namespace
