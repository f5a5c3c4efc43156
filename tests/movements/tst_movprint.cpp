// The printed movement document: which rows and stamp each way of printing
// takes, which printer a direct print uses, the pages a long document makes;
// and the monthly warehouse closing with its report.
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MovTest.h"
#include "movements/arMov_Cierres.h"
#include "movements/arMov_Imp.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_Cierres.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/FileAccessAs.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names for every scripted vekGetMovInv result in these print tests: sixteen names, and
// each row built by printRows gives its sixteen values in this same order, so adding or moving a
// column means changing both together.
const QStringList kPrintColumns = {
    "SERIE",        "INICIALES", "NUMERO",      "FECHA_DOCUMENTO", "TRANSACCION", "BODEGA",  "IDARTICULO",  "ARTICULO",
    "PRESENTACION", "PROVEEDOR", "NUMERO_LOTE", "CANTIDAD",        "REPORTDATE",  "USUARIO", "RESPONSABLE", "NOTAS"};

// `count` lines of document 120; line i carries the quantity i + 0.25.
std::vector<QVariantList> printRows(int count)
{
    std::vector<QVariantList> rows;
    // Counting from 1 makes the first item code "A-001" and the first quantity 1.25; arg(i, 3, 10,
    // '0') pads the number to three digits, so row 60 becomes "A-060", which the long-document
    // test looks for in the PDF text.
    for (int i = 1; i <= count; ++i)
        rows.push_back({"A", "AG", 120, QDate(2025, 6, 5), "ENTRADA POR COMPRA", "CENTRAL",
                        QStringLiteral("A-%1").arg(i, 3, 10, QLatin1Char('0')), "ACEITE DE OLIVA", "CAJA 12 X 1 LT",
                        "OLIVARES S.A.", "L-1", i + 0.25, QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)), "ana",
                        "GERENTE DE BODEGA", "RECIBIDO COMPLETO"});
    return rows;
}

// Picks the given picture out of zCommon's icon list and converts it to ARGB32, the same format
// printedStamp converts to, so the two sides of each stamp comparison share one pixel format.
QImage stamp(int picture)
{
    return ui::form<zCommon>().ListaDeIconos().picture(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The stamp the last run printed.
QImage printedStamp()
{
    // The layout is reached through report::instance, so this reads whatever the most recent
    // preview or print of arMov_Imp left in its document.
    const report::Document &doc = report::instance<arMov_Imp>().document();
    // The stamp is looked for only on page 0, the first page, under the item name WMark.
    const report::PageItem *mark = doc.find(0, QStringLiteral("WMark"));
    // With no such item, or no image attached to it (a negative index), an empty image is returned
    // rather than indexing doc.images with a negative value.
    if (!mark || mark->image < 0)
        return {};
    // PageItem::image is an index into the document's image list, not the picture itself.
    return doc.images[size_t(mark->image)].convertToFormat(QImage::Format_ARGB32);
}

// Fixture for printing one movement document; it adds the print rows on top of what
// MovPrintingTest scripts.
class MovPrintTest : public MovPrintingTest {
protected:
    // Base setup must run first, so the server, printer and dialog doubles exist before more
    // answers are scripted on them.
    void SetUp() override
    {
        MovPrintingTest::SetUp();
        // Both options get the same three rows, so whichever option a document's state and way of
        // printing pick, the layout has data and a stamp to show.
        for (const char *opcion : {"H", "I"})
            server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", opcion}}).rows(kPrintColumns, printRows(3));
    }

    // Scripts the header with the given state before the form opens, because the state decides
    // both the option sent to vekGetMovInv and the stamp printed.
    frmMov_Data &openDocument(const QString &estado)
    {
        scriptHeader(estado);
        return showDocument();
    }
};

// One row of the print table: the document state, whether PrintDocumento (true) or the F10 preview
// (false) is used, the OPCION expected in the single statement sent, and the icon-list picture
// expected as the stamp.
struct PrintCase {
    const char *estado;
    bool print;
    QChar opcion;
    int stamp;
};

TEST_F(MovPrintTest, EachStateAndWayOfPrintingTakesItsRowsAndStamp)
{
    setUserPrinter(QStringLiteral("Bodega Central"));
    const PrintCase cases[] = {
        {"P", false, 'H', 2}, {"O", false, 'I', 3}, {"A", false, 'I', 3}, {"P", true, 'I', 4}, {"O", true, 'I', 4},
    };
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.estado << (c.print ? " print" : " preview"));
        auto &w = openDocument(QLatin1String(c.estado));
        // Job and statement counts are taken per case so each case checks only what its own run
        // added.
        const size_t jobs = printer.jobs.size();
        const size_t before = server.statements().size();
        if (c.print)
            w.PrintDocumento();
        else
            QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F10);
        // Lets queued work from the key press or the print call finish before anything is
        // measured.
        processEvents();
        const QStringList sent = server.textsSince(before);
        // Exactly one statement per run: the fetch of the rows, with nothing else sent before or
        // after it.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0],
                  QStringLiteral("Exec vekGetMovInv @OPCION='%1', @IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120")
                      .arg(c.opcion));
        // The rows must be read through the logged-in connection, not through another connection
        // string.
        EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);
        EXPECT_EQ(printedStamp(), stamp(c.stamp));
        // gDirectPrint records which way the last run took: true after PrintDocumento, false after
        // the preview key.
        EXPECT_EQ(gOther.gDirectPrint, c.print);
        auto &layout = report::instance<arMov_Imp>();
        EXPECT_EQ(layout.document().textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("ana"));
        EXPECT_EQ(layout.document().textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
        // A direct print adds one job on the user's printer and opens no preview window; a preview
        // adds no job and leaves a visible preview.
        if (c.print) {
            ASSERT_EQ(printer.jobs.size(), jobs + 1);
            EXPECT_EQ(printer.jobs.back().request.printerName, QStringLiteral("Bodega Central"));
            EXPECT_EQ(gOther.gDirectPrinterName, QStringLiteral("Bodega Central"));
            EXPECT_EQ(layout.previewWindow(), nullptr);
        } else {
            EXPECT_EQ(printer.jobs.size(), jobs) << "a preview never prints";
            ASSERT_NE(layout.previewWindow(), nullptr);
            EXPECT_TRUE(layout.previewWindow()->isVisible());
        }
        EXPECT_TRUE(dialogs.shown().empty()) << "no print dialog";
        // Destroying every form, then processing events, lets the next case open a fresh document
        // window instead of reusing this one.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The printer is the user's choice in qOne.ini: a file that cannot be read is said, and the document is
// neither printed on the system's printer nor asked of the server (which would mark it printed). Its preview,
// which needs no printer, still shows.
TEST_F(MovPrintTest, APrintWhosePrinterCannotBeReadIsSaidAndNothingPrints)
{
    setUserPrinter(QStringLiteral("Bodega Central"));
    // Restricts the ini file to its owner so that, inside the FileAccessAs scope below, reading it
    // fails.
    ASSERT_TRUE(keepFromOtherUsers(QFileInfo(gConnections.gIniFile).absolutePath(), gConnections.gIniFile));
    auto &w = openDocument(QStringLiteral("O"));
    const size_t jobs = printer.jobs.size();
    const size_t before = server.statements().size();
    {
        // isSet must hold, or the checks inside this block would run with the file still readable
        // and prove nothing.
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        w.PrintDocumento();
        processEvents();
        // The message is the shared "cannot read kept file" text for the ini path with one period
        // added.
        EXPECT_EQ(dialogs.takeOne().text, cannotReadKeptFile(gConnections.gIniFile) + u'.');
        // No statement is sent and no job is made, so the document is never fetched by the print
        // path.
        EXPECT_EQ(server.statements().size(), before);
        EXPECT_EQ(printer.jobs.size(), jobs);

        // The preview is asked while the file is still unreadable, to show it does not depend on
        // the printer setting.
        QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F10);
        processEvents();
    }
    // Over the whole test exactly one statement is sent: the preview's fetch, and none from the
    // failed print.
    EXPECT_EQ(server.textsSince(before).size(), 1);
    ASSERT_NE(report::instance<arMov_Imp>().previewWindow(), nullptr);
    EXPECT_EQ(printer.jobs.size(), jobs);
}

// The preview has no key of its own to close it: once the window manager has
// closed it (on the keyboard too) and activated the lines again, the keys are
// in the lines, where Down and Enter reach the next line.
TEST_F(MovPrintTest, TheLinesGetTheKeysBackWhenThePreviewCloses)
{
    // Two lines; the second has a Null lot and item B-200, which later identifies which line Enter
    // opened.
    scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12, 0, 0, 7001, 88},
                 {32, "B-200", "VINAGRE", "BOTELLA 750 ML", QVariant(), 3, 0, 0, 7002, 89}});
    auto &w = openDocument(QStringLiteral("P"));
    auto *lines = child<ui::ListView>(w, "lvData");
    // Before the preview opens, the keyboard focus is in the list of lines.
    ASSERT_EQ(keyboard(), lines);
    pressKey(Qt::Key_F10);
    ui::Form *preview = report::instance<arMov_Imp>().previewWindow();
    ASSERT_NE(preview, nullptr);
    // While it is open, the preview is the last active form.
    EXPECT_EQ(ui::lastActiveForm(), preview);

    // The window manager closes the preview and hands the activation back.
    clickCloseBox(*preview);
    processEvents();
    // desktopActivates stands in for the window manager giving the activation back to the document
    // window.
    desktopActivates(w);
    EXPECT_EQ(ui::lastActiveForm(), &w);
    ASSERT_EQ(keyboard(), lines);
    // Down moves from the first line to the second and Return opens the quantity form for it, so
    // "B-200" proves both keys reached the lines.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(child<QLabel>(*quantity, "IdArticulo")->text(), QStringLiteral("B-200"));
}

TEST_F(MovPrintTest, AfterPostingTheOriginalGoesToTheUsersPrinter)
{
    setUserPrinter(QStringLiteral("Bodega Central"));
    // Scripted answers for the posting path: the permission check, an empty ValidaCosto parameter,
    // no existing rows for option 01, and a detail update that reports no error.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='ValidaCosto'")).row({"Valor"}, {""});
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "01"}}).rows({"IdArticulo"}, {});
    server.on(QStringLiteral("vekSetMovInvDet")).row({"Error", "MSG"}, {0, "ACTUALIZADO"});
    scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 12.5, 0, 0, 7001, 88}});
    // Answers are consumed in order by the three dialogs posting shows (Yes, Ok, Yes), which the
    // three-dialog assertion below checks.
    dialogs.answer(ui::Answer::Yes).answer(ui::Answer::Ok).answer(ui::Answer::Yes);
    auto &w = openDocument(QStringLiteral("P"));
    QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F12);
    ASSERT_EQ(dialogs.shown().size(), 3U);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=5, @IDBODEGA='01', @NUMERO=120"));
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs[0].request.printerName, QStringLiteral("Bodega Central"));
    // Picture 4 is the stamp of a direct print, as in the per-state table.
    EXPECT_EQ(printedStamp(), stamp(4));

    // The flag stays set, but a preview afterwards only shows the document.
    EXPECT_TRUE(gOther.gDirectPrint);
    QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F10);
    EXPECT_EQ(printer.jobs.size(), 1U);
    // The F10 preview clears gDirectPrint, though the previous print left it set.
    EXPECT_FALSE(gOther.gDirectPrint);
    EXPECT_EQ(printedStamp(), stamp(3)) << "the document is posted now";
}

TEST_F(MovPrintTest, APrinterNameThatNamesNoPrinterPrintsOnTheCurrentOne)
{
    // The empty name and an unknown name both fall back to the current printer "Oficina"; the
    // padded name still chooses "Bodega Central" because the test expects the match after
    // trimming.
    for (const char *name : {"", "Impresora Vieja", " Bodega Central "}) {
        SCOPED_TRACE(name);
        setUserPrinter(QLatin1String(name));
        auto &w = openDocument(QStringLiteral("O"));
        w.PrintDocumento();
        ASSERT_FALSE(printer.jobs.empty());
        const QString expected = QLatin1String(name).trimmed() == QLatin1String("Bodega Central")
                                     ? QStringLiteral("Bodega Central")
                                     : QStringLiteral("Oficina");
        EXPECT_EQ(printer.jobs.back().request.printerName, expected);
        EXPECT_TRUE(dialogs.shown().empty());
        ui::FormRegistry::destroyAll();
        // Closing all reports as well as the forms keeps one case's document from carrying into
        // the next.
        report::Registry::closeAll();
        processEvents();
    }
}

TEST_F(MovPrintTest, ALongDocumentRunsOverTwoLandscapePages)
{
    // Sixty rows replace the three from setup for option H, enough to fill more than one landscape
    // page.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "H"}}).rows(kPrintColumns, printRows(60));
    auto &w = openDocument(QStringLiteral("P"));
    w.PreviewDocumento();
    auto &layout = report::instance<arMov_Imp>();
    const report::Document &doc = layout.document();
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    // 720 twips is half an inch on each side.
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.topMargin, 720);
    EXPECT_EQ(doc.setup.rightMargin, 720);
    EXPECT_EQ(doc.setup.bottomMargin, 720);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.textsOf(QStringLiteral("fPagina")), QStringList({"1", "2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fPaginas")), QStringList({"2", "2"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lPagina")), QStringList({"PAGINA:", "PAGINA:"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lblCantidad")), QStringList({"CANTIDAD", "CANTIDAD"}));
    // The TRANSACCION header field is printed once per page, so two pages give two texts.
    EXPECT_EQ(doc.textsOf(QStringLiteral("TRANSACCION")).size(), 2);
    // The total caption and its value appear only once, after the last row.
    EXPECT_EQ(doc.textsOf(QStringLiteral("lblTotalCantidad")), QStringList{"TOTAL BULTOS"});
    // 1 + 2 + ... + 60 plus 60 quarters.
    EXPECT_EQ(doc.textsOf(QStringLiteral("TotalCantidad")), QStringList{"1,845.00"});
    // The first row's quantity 1 + 0.25 shows with two decimals as "1.25".
    EXPECT_EQ(doc.textsOf(QStringLiteral("CANTIDAD")).value(0), QStringLiteral("1.25"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")).value(0), QStringLiteral("05-jun-2025   14:07:09"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA_DOCUMENTO")).value(0), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("NOTAS")), QStringList{"RECIBIDO COMPLETO"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("RESPONSABLE")), QStringList{"GERENTE DE BODEGA"});
    // Page index 1 is the second page, since page indices start at 0 as in printedStamp.
    const report::PageItem *total = doc.find(1, QStringLiteral("lblTotalCantidad"));
    ASSERT_NE(total, nullptr) << "the total follows the last row, on the last page";

    // Collects the background of each Detail band in print order, one per row.
    const auto shading = [&] {
        std::vector<QRgb> backs;
        for (const report::Band *band : layout.document().bandsOf(QStringLiteral("Detail")))
            backs.push_back(band->back);
        return backs;
    };
    const std::vector<QRgb> first = shading();
    ASSERT_EQ(first.size(), 60U);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], i % 2 == 0 ? qRgb(255, 255, 255) : qRgb(224, 224, 224)) << i;

    // Every run starts white again, also after an odd number of rows.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "H"}}).rows(kPrintColumns, printRows(3));
    // Three rows end on white, gray, white; the sixty-row run that follows must still start with
    // white.
    w.PreviewDocumento();
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "H"}}).rows(kPrintColumns, printRows(60));
    w.PreviewDocumento();
    EXPECT_EQ(shading(), first);

    const QString text = PdfText(layout, QStringLiteral("arMov_Imp"));
    for (const char *expected : {"PAGINA:", "DE:", "TOTAL BULTOS", "1,845.00",
                                 "REVISADO POR:", "AUTORIZADO POR:", "ENTRADA POR COMPRA", "A-060"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // "TOTAL BULTOS" appears once in the PDF, confirming the total is not repeated per page.
    EXPECT_EQ(text.count(QStringLiteral("TOTAL BULTOS")), 1);
}

TEST_F(MovPrintTest, EachSignatureCaptionStandsUnderItsLineAboveItsSigner)
{
    auto &w = openDocument(QStringLiteral("P"));
    w.PreviewDocumento();
    auto &layout = report::instance<arMov_Imp>();
    const std::vector<PdfWord> words = PdfWords(layout);
    // Returns the first word with this text whose left edge lies in [left, right), or nullptr.
    const auto at = [&](const QString &text, double left, double right) -> const PdfWord * {
        for (const PdfWord &word : words)
            if (word.text == text && word.xMin >= left && word.xMin < right)
                return &word;
        return nullptr;
    };
    struct Signature {
        const char *caption; // its first word
        const char *signer;  // the first word of the field under it
        int left, right;     // twips of the line, from the left margin
        const char *line;
    };
    const Signature signatures[] = {
        {"REVISADO", "ana", 1440, 5760, "lnRevisado"},
        {"AUTORIZADO", "GERENTE", 8640, 12960, "lnAutorizado"},
    };
    const report::Document &doc = layout.document();
    for (const Signature &s : signatures) {
        SCOPED_TRACE(s.caption);
        // Points from the page's edge: the margin is 720 twips.
        const double left = (720 + s.left) / 20.0;
        const double right = (720 + s.right) / 20.0;
        // The caption must start within one point of the line's left end; the signer may start
        // anywhere along the line.
        const PdfWord *caption = at(QLatin1String(s.caption), left - 1, left + 1);
        const PdfWord *signer = at(QLatin1String(s.signer), left, right);
        ASSERT_NE(caption, nullptr) << "the caption starts where its line starts";
        ASSERT_NE(signer, nullptr);
        // Caption at 2340 and field at 2610: 270 twips, 13.5 points apart.
        EXPECT_NEAR(signer->yMin - caption->yMin, 13.5, 1.5);
        const report::PageItem *line = doc.find(0, QLatin1String(s.line));
        // The caption's item name is the line's name with "ln" replaced by "l", e.g. lnRevisado
        // gives lRevisado.
        const report::PageItem *label =
            doc.find(0, QString::fromLatin1(s.line).replace(QLatin1String("ln"), QLatin1String("l")));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->y, line->y) << "the caption hangs from its line, the signer signs above it";
    }
}

TEST_F(MovPrintTest, TheListCallsTheQuantitiesOfAmountTypesMontoAndOnlyThose)
{
    // Two documents are listed, 2099 and 5, in states O and P.
    scriptDocuments({{2099, "01", 300, QDate(2025, 6, 5), "CENTRAL", "O", "ana", QVariant()},
                     {5, "01", 120, QDate(2025, 6, 5), "CENTRAL", "P", "ana", QVariant()}});
    auto &list = openList();
    auto *grid = child<ui::Grid>(list, "vsData");
    auto &layout = report::instance<arMov_Imp>();
    struct Case {
        int row;
        QString option;
        QStringList captions;
    };
    const Case cases[] = {
        {1, "I", {"Monto", "Monto Total"}},
        {2, "H", {"CANTIDAD", "TOTAL BULTOS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        grid->setCurrentCell(c.row, 3);
        // Each click prints from the list, and the captions are read from that run's document.
        child<QPushButton>(list, "cImprimir")->click();
        EXPECT_EQ(server.last().param(QStringLiteral("OPCION")), c.option);
        EXPECT_EQ(layout.document().textsOf(QStringLiteral("lblCantidad")).value(0), c.captions[0]);
        EXPECT_EQ(layout.document().textsOf(QStringLiteral("lblTotalCantidad")).value(0), c.captions[1]);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// ---- monthly closing

void doubleClickRow(ui::ListView *list, int row)
{
    // Clicks first so the row is selected and focused, then double-clicks at the centre of its
    // first cell.
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Columns of the closing report rows (option R), in the order each scripted row gives its values.
const QStringList kClosingColumns = {"MesCon",   "Cierra",       "IDBODEGA", "BODEGA",   "IDARTICULO",
                                     "ARTICULO", "PRESENTACION", "LOTE",     "CANTIDAD", "REPORTDATE"};

// Fixture for the monthly closing window; the closing answers are scripted once per test in SetUp.
class MovCierresTest : public MovTest {
protected:
    void SetUp() override
    {
        MovTest::SetUp();
        scriptClosing();
    }
    void scriptClosing()
    {
        // Option N finds no row for any code but 01, which is what makes "O'9" an invalid
        // warehouse in the checks below.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "N"}}).rows({"Nombre", "MES", "ANO"});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "N"}, {"IdBodega", "01"}})
            .row({"Nombre", "MES", "ANO"}, {"CENTRAL", 6, 2025});
        // The history holds one earlier closing, number 16, for May 2025.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "Q"}})
            .rows({"IdCierre", "Mes", "Ano", "FechaCierre", "IdUsuario"},
                  {{16, 5, 2025, QDateTime(QDate(2025, 6, 1), QTime(7, 30)), "luis"}});
        // An empty Error from option O means the pre-check passes; tests that need a refusal
        // rescript it.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "O"}}).row({"Error"}, {""});
        // Two rows for warehouse 01 and one for 02, so the report has two warehouse groups and
        // three detail rows.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "R"}})
            .rows(
                kClosingColumns,
                {{"Junio 2025", "Cerrado por ana", "01", "CENTRAL", "A-100", "ACEITE", "CAJA", "L-1", 10, QDateTime()},
                 {"Junio 2025", "Cerrado por ana", "01", "CENTRAL", "A-200", "VINAGRE", "BOTELLA", "", 2.5,
                  QDateTime()},
                 {"Junio 2025", "Cerrado por ana", "02", "NORTE", "A-100", "ACEITE", "CAJA", "L-1", 1, QDateTime()}});
    }
    void TearDown() override
    {
        MovTest::TearDown();
        // Open report previews are closed after the base teardown so none outlives the test.
        report::Registry::closeAll();
    }

    frmMov_Cierres &openClosing()
    {
        // The form is made active so focus moves and dialogs behave as in a foreground window.
        auto &w = open<frmMov_Cierres>();
        makeActive(w);
        return w;
    }
    QLineEdit *box(frmMov_Cierres &w) { return child<QLineEdit>(w, "IdBodega"); }

    // Types the code and leaves the box for the list, as a click there would.
    void enterWarehouse(frmMov_Cierres &w, const QString &code)
    {
        // Focus goes into the box before typing, so moving focus to the list counts as leaving the
        // box and triggers the check.
        box(w)->setFocus();
        box(w)->setText(code);
        child<ui::ListView>(w, "lvData")->setFocus(Qt::MouseFocusReason);
        processEvents();
    }

    // The month's name comes followed by blanks, then one blank and the year.
    QString mesCon() const { return QStringLiteral("Junio      2025"); }
};

TEST_F(MovCierresTest, TheWarehouseIsCheckedOnLeavingItsBox)
{
    auto &w = openClosing();
    EXPECT_EQ(w.caption(), QStringLiteral("Cierre Mensual de Operacion de Bodega"));
    EXPECT_TRUE(child<QLabel>(w, "Label3")->text().contains(QStringLiteral("precione el boton de cerrar")));
    EXPECT_TRUE(server.statements().empty()) << "nothing is read on opening";

    enterWarehouse(w, QStringLiteral("01"));
    // Leaving the box sends the check (option N) and then the history query (option Q); the two
    // statements space "@Opcion" differently, and both texts are matched exactly.
    EXPECT_EQ(server.texts(), QStringList({"Exec vekGetBodegas @Opcion='N', @IdUsuario='ana', @IdBodega='01'",
                                           "Exec vekGetBodegas @Opcion = 'Q', @IdBodega='01'"}));
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(child<QLabel>(w, "MesCon")->text(), mesCon());
    auto *history = child<ui::ListView>(w, "lvData");
    ASSERT_EQ(history->count(), 1);
    // "Mayo" is padded to ten characters like the month above, and the closing date 2025-06-01
    // 07:30 shows as "01-jun-2025".
    const QStringList row = {"16", "Mayo      ", "2025", "01-jun-2025", "luis"};
    for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(history->subItem(0, c), row[c]) << c;
    shot(w, QStringLiteral("frmMov_Cierres"));

    const size_t typed = server.statements().size();
    // The quote in "O'9" is doubled in the statement, so it stays inside the string literal.
    enterWarehouse(w, QStringLiteral("O'9"));
    EXPECT_EQ(server.textsSince(typed),
              QStringList{"Exec vekGetBodegas @Opcion='N', @IdUsuario='ana', @IdBodega='O''9'"});
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("BODEGA INVALIDA"));
    EXPECT_EQ(refused.title, QStringLiteral("ERROR"));
    EXPECT_EQ(refused.icon, ui::Icon::Critical);
    // After the refusal, focus returns to the box and the box, the warehouse name and the month
    // label are all cleared.
    EXPECT_EQ(QApplication::focusWidget(), box(w)) << "the focus stays in the box";
    EXPECT_EQ(box(w)->text(), QString());
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QString());
    EXPECT_EQ(child<QLabel>(w, "MesCon")->text(), QString());

    // An empty box passes without asking.
    const size_t before = server.statements().size();
    // Leaving an empty box sends nothing, and focus stays where it went.
    child<ui::ListView>(w, "lvData")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(QApplication::focusWidget(), history);
}

TEST_F(MovCierresTest, SalirAndTheCloseBoxLeaveWithoutCheckingTheBox)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        auto &w = openClosing();
        box(w)->setFocus();
        // "ZZ" is no warehouse, so checking it would send a statement; none is sent, which shows
        // neither way out checks the box.
        box(w)->setText(QStringLiteral("ZZ"));
        if (closeBox) {
            clickCloseBox(w);
        } else {
            QTest::mouseClick(child<QPushButton>(w, "btRegresar"), Qt::LeftButton);
        }
        processEvents();
        EXPECT_EQ(ui::FormRegistry::find<frmMov_Cierres>(), nullptr);
        EXPECT_TRUE(server.statements().empty());
    }
}

// One closing attempt: the pre-check's Error text, the answer queued for the warning (none when
// the warning never shows), the closing number vekSetBodegas returns, the statements expected
// after the warehouse was chosen, and whether a report preview results.
struct ClosingCase {
    const char *name;
    QString precheck;                 // Error of option 'O'
    std::optional<ui::Answer> answer; // to the warning
    QVariant idCierre;
    QStringList sent; // after the warehouse was chosen
    bool previewed;
};

TEST_F(MovCierresTest, CerrarChecksWarnsClosesAndShowsTheClosing)
{
    const QString check = QStringLiteral("Exec vekGetBodegas @Opcion = 'O', @IdBodega='01', @IdUsuario='ana'");
    const QString close = QStringLiteral("Exec vekSetBodegas @Opcion='B', @IdBodega='01', @Usuario='ana'");
    const QString report = QStringLiteral("Exec vekGetBodegas @Opcion='R', @IdCierre=17");
    const QString warning =
        QStringLiteral("El proceso de cierre toma el saldo del producto en bodega a fin de mes,\r"
                       "El sistema regenera el saldo basado en mes anterior mas/menos movimientos\r"
                       "del mes actual, si su bodega es de alta rotacion o no posee un saldo anterior\r"
                       "le tomara al sistema una considerable cantidad de tiempo el efectuar el cierre,\r"
                       "no cancele el proceso luego de iniciado y si llegara a fallar indicar de inmediato\r"
                       "al administrador del sistema.\r\rDesea efectuar el cierre?");
    // Only a real number (17) leads to the report query with @IdCierre=17; 0 and Null stop after
    // the close.
    const ClosingCase cases[] = {
        {"refused by the check", "EL MES YA ESTA CERRADO", std::nullopt, QVariant(), {check}, false},
        {"not confirmed", "", ui::Answer::No, QVariant(), {check}, false},
        {"closed", "", ui::Answer::Yes, 17, {check, close, report}, true},
        {"no closing number", "", ui::Answer::Yes, 0, {check, close}, false},
        {"a Null closing number", "", ui::Answer::Yes, QVariant(), {check, close}, false},
    };
    for (const ClosingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both answers are rescripted per case, since the pre-check result and the closing number
        // differ between cases.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "O"}}).row({"Error"}, {c.precheck});
        server.on(QStringLiteral("vekSetBodegas"))
            .row({"Error", "IdCierre"}, {QStringLiteral("CIERRE TERMINADO"), c.idCierre});
        if (c.answer)
            dialogs.answer(*c.answer);
        // Confirming also needs an Ok for the "CIERRE TERMINADO" message that follows the close.
        if (c.answer == ui::Answer::Yes)
            dialogs.answer(ui::Answer::Ok);
        auto &w = openClosing();
        enterWarehouse(w, QStringLiteral("01"));
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
        EXPECT_EQ(server.textsSince(before), c.sent);
        const std::vector<Box> &shown = dialogs.shown();
        if (!c.precheck.isEmpty()) {
            ASSERT_EQ(shown.size(), boxes + 1);
            EXPECT_EQ(shown.back().text, c.precheck);
            EXPECT_EQ(shown.back().title, QStringLiteral("Error"));
            EXPECT_EQ(shown.back().icon, ui::Icon::Critical);
        } else {
            // At least the warning was shown; exactly one more box follows only when the answer
            // was Yes.
            ASSERT_GE(shown.size(), boxes + 1);
            const Box &asked = shown[boxes];
            EXPECT_EQ(asked.text, warning);
            EXPECT_EQ(asked.title, QStringLiteral("Cerrar?"));
            EXPECT_EQ(asked.icon, ui::Icon::Question);
            EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
            if (c.answer == ui::Answer::Yes) {
                ASSERT_EQ(shown.size(), boxes + 2);
                EXPECT_EQ(shown.back().text, QStringLiteral("CIERRE TERMINADO"));
                EXPECT_EQ(shown.back().shownTitle(), ui::applicationTitle());
                EXPECT_EQ(shown.back().icon, ui::Icon::Information);
            }
        }
        // The override cursor set for the closing must be gone in every case, including refusals.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
        // Only a finished closing with a number empties the box, clears the month and removes the
        // history row; otherwise all three stay as entered.
        EXPECT_EQ(box(w)->text().isEmpty(), c.previewed) << "a finished closing empties the window";
        EXPECT_EQ(child<QLabel>(w, "MesCon")->text().isEmpty(), c.previewed);
        EXPECT_EQ(child<ui::ListView>(w, "lvData")->count(), c.previewed ? 0 : 1);
        auto *layout = report::Registry::find<arMov_Cierres>();
        EXPECT_EQ(layout && layout->previewWindow() && layout->previewWindow()->isVisible(), c.previewed);
        ui::FormRegistry::destroyAll();
        report::Registry::closeAll();
        processEvents();
    }
}

TEST_F(MovCierresTest, TheClosingReportGroupsByWarehouseAndShadesAcrossGroups)
{
    // The history now holds closing 17, so a double-click on its row asks the report for number
    // 17.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "Q"}})
        .rows({"IdCierre", "Mes", "Ano", "FechaCierre", "IdUsuario"},
              {{17, 6, 2025, QDateTime(QDate(2025, 7, 1), QTime(7, 30)), "ana"}});
    auto &w = openClosing();
    enterWarehouse(w, QStringLiteral("01"));
    auto *history = child<ui::ListView>(w, "lvData");
    // The row is selected first, then double-clicked.
    history->setSelectedRow(0);
    const size_t before = server.statements().size();
    doubleClickRow(history, 0);
    processEvents();
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekGetBodegas @Opcion='R', @IdCierre=17"});
    EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);

    auto *layout = report::Registry::find<arMov_Cierres>();
    ASSERT_NE(layout, nullptr);
    const report::Document &doc = layout->document();
    // This report uses 700-twip side margins and 720-twip top and bottom margins.
    EXPECT_EQ(doc.setup.leftMargin, 700);
    EXPECT_EQ(doc.setup.rightMargin, 700);
    EXPECT_EQ(doc.setup.topMargin, 720);
    EXPECT_EQ(doc.setup.bottomMargin, 720);
    EXPECT_EQ(doc.textsOf(QStringLiteral("lReporte")), QStringList{"CIERRE MENSUAL DE OPERACIONES DE BODEGA"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")), QStringList{gSys.gNomCorp});
    // One IDBODEGA text per group: 01 and then 02.
    EXPECT_EQ(doc.textsOf(QStringLiteral("IDBODEGA")), QStringList({"01", "02"}));
    EXPECT_EQ(doc.bandsOf(QStringLiteral("ghBodegas")).size(), 2U);
    // Quantities 10, 2.5 and 1 print with two decimals.
    EXPECT_EQ(doc.textsOf(QStringLiteral("CANTIDAD")), QStringList({"10.00", "2.50", "1.00"}));
    const auto shades = [&] {
        std::vector<QRgb> backs;
        for (const report::PageItem *item : layout->document().itemsOf(QStringLiteral("shBack")))
            backs.push_back(item->back);
        return backs;
    };
    // Shading runs across the groups: white, silver (192), white, so the third row, the first of
    // group 02, is white because the alternation does not restart at the group.
    const std::vector<QRgb> expected = {qRgb(255, 255, 255), qRgb(192, 192, 192), qRgb(255, 255, 255)};
    EXPECT_EQ(shades(), expected) << "across the groups, starting white";

    // A second run starts white again.
    history->setSelectedRow(0);
    doubleClickRow(history, 0);
    processEvents();
    EXPECT_EQ(shades(), expected);
}

} // namespace
