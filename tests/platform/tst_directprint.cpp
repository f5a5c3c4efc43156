/*
 * Prints report layouts by printer name through a scheduler queue that turns them into PDF, then
 * reads the PDF back. The test checks the page count, the copies, the paper size and the barcodes
 * that can be read. Three Report subclasses each build a layout in their constructor, with sizes
 * in units of 1440 to the inch: a detail band of 1440 is one inch. The fixture routes printing to
 * the installed printers and turns the barcode font into real Code 39 bars for the duration of
 * each test.
 */
#include <functional>

#include <QPageSize>

#include "platform/codes/Codes.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "support/CupsQueue.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::report;
using namespace qinv::test;

namespace {

// A list of `rows` items, one inch each, on A4, its code in the page header.
class arListado final : public Report {
public:
    explicit arListado(int rows) : Report(QStringLiteral("arListado"))
    {
        page().paper = QPageSize::A4;
        pageHeader().setHeight(1400);
        pageHeader().addLabel("lTitulo", {0, 0, 6000, 300}, "LISTADO DE PRUEBA").bold();
        // The asterisks are Code 39's start and stop characters, so the code read back is "L-20".
        pageHeader().addLabel("Barra", {0, 400, 3600, 900}, "*L-20*").font("Free 3 of 9", 26.5);
        detail().setHeight(1440);
        detail().addField("fArticulo", {0, 0, 6000, 300}, "ARTICULO");
        pageFooter().setHeight(300);
        pageFooter().addPageNumber("fPagina", {8000, 0, 600, 300});
        std::vector<QVariantList> data;
        for (int i = 1; i <= rows; ++i)
            data.push_back({QStringLiteral("ARTICULO %1").arg(i)});
        this->data().setRows({"ARTICULO"}, std::move(data));
    }
};

// A one-page count sheet on Letter, lying as asked; its code at the top left.
class arHoja final : public Report {
public:
    explicit arHoja(QPageLayout::Orientation orientation) : Report(QStringLiteral("arHoja"))
    {
        page().paper = QPageSize::Letter;
        page().orientation = orientation;
        detail().setHeight(1600);
        detail().addLabel("lTexto", {0, 0, 9000, 400}, "HOJA DE CONTEO").size(18);
        detail().addLabel("Barra", {0, 600, 3600, 900}, "*C-7*").font("Free 3 of 9", 26.5);
    }
};

// A shelf label of 2.5 by 1.5 inches with the item's Code 39 and its QR code.
class arEtiquetaQR final : public Report {
public:
    arEtiquetaQR() : Report(QStringLiteral("arEtiquetaQR"))
    {
        // 3600 by 2160 units is 2.5 by 1.5 inches, which is 180 by 108 points, as the label case
        // expects.
        page().setCustomSize(3600, 2160);
        page().setMargins(0, 0, 0, 0);
        detail().setHeight(2100);
        detail().addLabel("Descripcion", {180, 90, 3300, 240}, "ACEITE DE OLIVA").size(8);
        detail().addLabel("Barra", {180, 420, 2100, 1080}, "*A-000042*").font("Free 3 of 9", 26.5);
        detail().addPicture("QR", {2460, 420, 1080, 1080});
        control("QR").setPicture(codes::QrCode(QStringLiteral("https://inv.example/A-000042"), 2, 8));
    }
};

class DirectPrintTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        useInstalledPrinters(dialogs);
        // The barcode font drawn as bars, as the program does.
        setBarcodeRenderer([](const QString &text) { return codes::Code39(text); });
    }
    void TearDown() override
    {
        // The renderer is cleared so that tests run after this one draw the barcode font as text
        // again.
        setBarcodeRenderer({});
        WindowTest::TearDown();
    }
};

// Every page arrives in the layout's paper, turned as its codes read upright:
// a landscape layout may come as a portrait sheet printed a quarter turn.
TEST_F(DirectPrintTest, LayoutsPrintedByPrinterNameArriveAsDesigned)
{
    struct Case {
        const char *what;
        std::function<std::unique_ptr<Report>()> make;
        int copies;
        int pages;    // of one copy
        QSizeF paper; // points, as the layout lies
        QStringList codes;
    };
    const Case cases[] = {
        {"three pages", [] { return std::make_unique<arListado>(20); }, 1, 3, {595.3, 841.9}, {"CODE-39:L-20"}},
        {"landscape",
         [] { return std::make_unique<arHoja>(QPageLayout::Landscape); },
         1,
         1,
         {792, 612},
         {"CODE-39:C-7"}},
        {"two copies",
         [] { return std::make_unique<arHoja>(QPageLayout::Portrait); },
         2,
         1,
         {612, 792},
         {"CODE-39:C-7"}},
        {"label paper",
         [] { return std::make_unique<arEtiquetaQR>(); },
         1,
         1,
         {180, 108},
         {"CODE-39:A-000042", "QR-Code:https://inv.example/A-000042"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto report = c.make();
        report->setCopies(c.copies);
        const auto job = printOnPdfQueue(*report);
        ASSERT_NE(job, nullptr);
        // pageCount() is for one copy; copies are multiplied only in the printed job.
        EXPECT_EQ(report->document().pageCount(), c.pages);

        // Codes are read from page 1 only. A code read LEFT or RIGHT means the sheet was printed a
        // quarter turn, so the page size is swapped before it is compared with the layout's paper.
        const std::vector<PdfCode> codes = pdfCodes(job->pdf, 1);
        QStringList read;
        bool quarterTurn = false;
        for (const PdfCode &code : codes) {
            read << code.text;
            quarterTurn = code.orientation == QLatin1String("LEFT") || code.orientation == QLatin1String("RIGHT");
        }
        read.sort();
        EXPECT_EQ(read, c.codes);

        const std::vector<PdfPage> pages = pdfPages(job->pdf);
        // Each copy arrives as separate pages: two copies of a one-page sheet give two PDF pages
        // and two impressions.
        EXPECT_EQ(int(pages.size()), c.pages * c.copies) << "copies arrive as pages";
        EXPECT_EQ(job->impressions, c.pages * c.copies) << "pages the scheduler counted";
        for (const PdfPage &page : pages) {
            const QSizeF upright = quarterTurn ? page.size.transposed() : page.size;
            // The tolerance is one point because A4 is not a whole number of points (595.3 by
            // 841.9).
            EXPECT_NEAR(upright.width(), c.paper.width(), 1.0);
            EXPECT_NEAR(upright.height(), c.paper.height(), 1.0);
        }
    }
}

} // namespace
