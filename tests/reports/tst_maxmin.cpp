// The maximum and minimum report: its filter on the report frame (key,
// warehouses, item boxes, closing) and its layout (texts, shading, export).
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "ReportFixture.h"
#include "lookups/frmCon_Art.h"
#include "lookups/frmSys_Bodegas.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ListView.h"
#include "reports/Register.h"
#include "reports/frmRep_MaxMin.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The key the filter is expected to build once at load. Each statement that names the report
// carries it as @IDREPORTE, and the warehouse check list receives it as its tag.
const QString kKeyMaxmin = QStringLiteral("IR7-12102026153005-U01");
const QStringList kColumnsMaxmin = {"IDARTICULO", "DESCRIPCION", "TIPO", "EXISTENCIA"};

// Builds count item rows numbered from 1. The code is zero-padded to at least three digits and the
// stock is 1000 + i. For i = 7 that gives "A007", "ARTICULO 7", "ABARROTES" and 1007.0, so three
// rows print as 1,001.00, 1,002.00 and 1,003.00.
std::vector<QVariantList> itemRows(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ARTICULO %1").arg(i),
                        QStringLiteral("ABARROTES"), 1000.0 + i});
    return rows;
}

// Every test starts with vekRepMovInv answering three item rows. A later server.on() for the same
// procedure overrides that answer, which is how the export fixture gets its 150 rows.
class MaxMinTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        server.on(QStringLiteral("vekRepMovInv")).rows(kColumnsMaxmin, itemRows(3));
    }

    // Opens the filter and caches its three boxes. The pointers stay null until this runs and are
    // only usable while that form lives.
    frmRep_MaxMin &openFilter()
    {
        auto &w = open<frmRep_MaxMin>();
        cInicial = child<QLineEdit>(w, "cInicial");
        cFinal = child<QLineEdit>(w, "cFinal");
        cMaxMin = child<QLineEdit>(w, "cMaxMin");
        return w;
    }
    void clickPrint(frmRep_MaxMin &w) { child<QPushButton>(w, "cImprimir")->click(); }
    arRep_MaxMin &layout() { return report::instance<arRep_MaxMin>(); }
    // Joins every text printed by the named control across all pages with '|'. Three detail rows
    // therefore read as "a|b|c", and a control printed once reads as its single text.
    QString printed(const char *control) { return layout().document().textsOf(QLatin1String(control)).join('|'); }

    QLineEdit *cInicial = nullptr;
    QLineEdit *cFinal = nullptr;
    QLineEdit *cMaxMin = nullptr;
};

// Each case fills the boxes and the direction, prints, and checks the rows statement and both
// titles. A radio choice carries over between cases, so each case sets its own.
TEST_F(MaxMinTest, PrintSendsTheRangeQuantityAndDirectionAndTitlesThem)
{
    // mayor picks opMayor, which sends '>' and titles "MAYOR O IGUAL A". Otherwise opMenor sends
    // '<'. An empty quantity goes as @MAXMIN = 0 but prints blank, and 1500 prints as "1,500.00".
    // The quote in O'BRIEN is doubled only in the statement, never in the title.
    struct Case {
        const char *first, *last, *quantity;
        bool mayor;
        const char *statement, *rango, *fechas;
    } cases[] = {
        {"A1", "B9", "1500", true,
         "Exec vekRepMovInv @OPCION='C', @CINICIAL= 'A1', @CFINAL = 'B9', @IDREPORTE='IR7-12102026153005-U01', "
         "@MAXMIN = 1500, @MAYORMENOR = '>'",
         "CODIGOS DEL: A1  AL: B9", "MAYOR O IGUAL A:  1,500.00 KILOGRAMOS / UNIDADES"},
        {"", "", "", false,
         "Exec vekRepMovInv @OPCION='C', @CINICIAL= '', @CFINAL = '', @IDREPORTE='IR7-12102026153005-U01', "
         "@MAXMIN = 0, @MAYORMENOR = '<'",
         "CODIGOS DEL:   AL: ", "MENOR O IGUAL A:   KILOGRAMOS / UNIDADES"},
        {"O'BRIEN", "", "12.5", false,
         "Exec vekRepMovInv @OPCION='C', @CINICIAL= 'O''BRIEN', @CFINAL = '', @IDREPORTE='IR7-12102026153005-U01', "
         "@MAXMIN = 12.5, @MAYORMENOR = '<'",
         "CODIGOS DEL: O'BRIEN  AL: ", "MENOR O IGUAL A:  12.50 KILOGRAMOS / UNIDADES"},
    };
    auto &w = openFilter();
    // Checked before the loop because the first case switches the radio to opMayor.
    EXPECT_TRUE(child<QRadioButton>(w, "opMenor")->isChecked()) << "the smaller side is chosen at load";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        cInicial->setText(QLatin1String(c.first));
        cFinal->setText(QLatin1String(c.last));
        cMaxMin->setText(QLatin1String(c.quantity));
        child<QRadioButton>(w, c.mayor ? "opMayor" : "opMenor")->setChecked(true);
        // Remembers how many statements came before this print, so that only this print's
        // statements are compared.
        const size_t from = server.statements().size();
        clickPrint(w);

        const QStringList sent = server.textsSince(from);
        // Exactly two statements per print: the layout's own rows query, then the warehouses
        // listed under the key with option I.
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0], QLatin1String(c.statement)) << "the layout reads its own rows";
        EXPECT_EQ(sent[1], QStringLiteral("Exec vekGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(kKeyMaxmin));
        EXPECT_EQ(printed("lRango"), QLatin1String(c.rango));
        EXPECT_EQ(printed("lFechas"), QLatin1String(c.fechas));
        EXPECT_EQ(printed("lReporte"), QStringLiteral("REPORTE DE MAXIMOS Y MINIMOS"));
        EXPECT_TRUE(w.isEnabled()) << "the filter stays usable while its preview is open";
        // Every statement of the whole run, not just this print, must use the test connection
        // string.
        for (const Statement &s : server.statements())
            EXPECT_EQ(s.connectionString, testConnectionString());
    }
    // One clock query across three prints shows that printing reuses the key built at load instead
    // of building another.
    EXPECT_EQ(server.texts().count(QStringLiteral("SELECT GETDATE() AS FECHA")), 1) << "the key is built once, at load";
    EXPECT_EQ(w.reportKey(), kKeyMaxmin);
    // The preview of the last print is still open and shown, and nothing went to a printer.
    ASSERT_NE(layout().previewWindow(), nullptr);
    EXPECT_TRUE(layout().previewWindow()->isVisible());
    EXPECT_TRUE(printedJobs.jobs.empty()) << "a print button previews";
}

TEST_F(MaxMinTest, PreviewShowsTheCompanyTheRowsAndTheFrameFooter)
{
    auto &w = openFilter();
    cInicial->setText(QStringLiteral("A001"));
    cFinal->setText(QStringLiteral("A003"));
    cMaxMin->setText(QStringLiteral("1500"));
    clickPrint(w);
    const report::Document &doc = layout().document();

    // Three served rows fit on a single page.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(printed("NomCorp"), gSys.gNomCorp);
    const report::PageItem *printedLogo = doc.find(0, QStringLiteral("LogCorp"));
    ASSERT_NE(printedLogo, nullptr);
    EXPECT_EQ(printedLogo->kind, report::ItemKind::Image);
    // The image the logo control printed must have the size of the shared picture the message
    // names.
    EXPECT_EQ(doc.images.at(size_t(printedLogo->image)).size(), QSize(96, 64))
        << "picture gLogoIndex of the shared list";
    EXPECT_EQ(bandLines(doc, QStringLiteral("PageHeader")), QStringList{"CODIGO | DESCRIPCION | TIPO | EXISTENCIA"});
    EXPECT_EQ(printed("EXISTENCIA"), QStringLiteral("1,001.00|1,002.00|1,003.00"));
    EXPECT_EQ(printed("ARTICULO"), QStringLiteral("A001|A002|A003"));
    EXPECT_EQ(printed("lUsuario"), QStringLiteral("U01"));
    // The footer pieces concatenated: "PAGINA:" + "1" + "DE:" + "1".
    EXPECT_EQ(printed("lPagina") + printed("fPagina") + printed("lDe") + printed("fPaginas"),
              QStringLiteral("PAGINA:1DE:1"));
    // Two-digit day, a three-letter lowercase month and a four-digit year, then three spaces and
    // hh:mm:ss. The failure message shows what was printed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-[a-z]{3}-\\d{4}   \\d\\d:\\d\\d:\\d\\d$"))
                    .match(printed("REPORTDATE"))
                    .hasMatch())
        << printed("REPORTDATE").toStdString();
    EXPECT_EQ(printed("lBodegasSel"), QStringLiteral("Bodegas seleccionadas para este reporte:"));
    // Each warehouse of the key is printed as its id, " - ", then its name, one line per
    // warehouse.
    EXPECT_EQ(printed("Bodega"), QStringLiteral("01 - CENTRAL|02 - NORTE"));
    EXPECT_EQ(doc.setup.leftMargin, 360);
    EXPECT_EQ(doc.setup.rightMargin, 360);
    EXPECT_EQ(doc.setup.topMargin, 720);
    EXPECT_EQ(doc.setup.bottomMargin, 720);
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Portrait);
    // Screenshots of the filter and of the preview.
    shot(w);
    shot(*layout().previewWindow(), QStringLiteral("arRep_MaxMin"));
}

// Two runs prove the shading restarts on each print. With three rows the first run ends on white,
// so carrying on would start the second run on silver.
TEST_F(MaxMinTest, RowsAlternateWhiteThenSilverOnEveryRun)
{
    auto &w = openFilter();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        clickPrint(w);
        const auto details = layout().document().bandsOf(QStringLiteral("Detail"));
        ASSERT_GE(details.size(), 3U);
        EXPECT_EQ(report::vbColorValue(QColor::fromRgba(details[0]->back)), report::vb::White);
        EXPECT_EQ(report::vbColorValue(QColor::fromRgba(details[1]->back)), report::vb::Silver);
        EXPECT_EQ(report::vbColorValue(QColor::fromRgba(details[2]->back)), report::vb::White);
    }
}

TEST_F(MaxMinTest, QuantityTakesDigitsAndOneDecimalPoint)
{
    auto &w = openFilter();
    // Letters are refused and so is a second point. "1a2.5.x0" keeps 1, 2, '.', 5 and 0, giving
    // "12.50".
    type(cMaxMin, QStringLiteral("1a2.5.x0"));
    EXPECT_EQ(cMaxMin->text(), QStringLiteral("12.50"));
    shot(w);
}

// The start box opens the item list on F1's release and the end box on F1's press. Each ignores
// the other stroke.
TEST_F(MaxMinTest, ItemBoxesOpenThePickListOnTheirOwnStrokeOfF1)
{
    auto &w = openFilter();
    QTest::keyPress(cInicial, Qt::Key_F1);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr) << "the start of the range waits for the release";
    QTest::keyRelease(cInicial, Qt::Key_F1);
    ASSERT_NE(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr);
    // While the list is open the filter is disabled, and it is enabled again once a choice is
    // made.
    EXPECT_FALSE(w.isEnabled()) << "the filter waits for the pick list";

    // The choice lands in the box that asked and its description in t1.
    chooseItem(QStringLiteral("A-10"), QStringLiteral("ARROZ"));
    EXPECT_EQ(cInicial->text(), QStringLiteral("A-10"));
    EXPECT_EQ(child<QLineEdit>(w, "t1")->text(), QStringLiteral("ARROZ"));
    EXPECT_TRUE(w.isEnabled());

    // A release alone on the end box must not open the list.
    QTest::keyRelease(cFinal, Qt::Key_F1);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr) << "the end of the range reacts when F1 goes down";
    QTest::keyPress(cFinal, Qt::Key_F1);
    EXPECT_NE(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr);
    // The list is unloaded and events are flushed so the double-click below has to open a new one.
    ui::form<frmCon_Art>().unload();
    processEvents();

    QTest::mouseDClick(cFinal, Qt::LeftButton);
    EXPECT_NE(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr) << "a double-click opens it too";
}

// The list is opened from the end box and the filter is then unloaded. Choosing afterwards must
// close the list without touching the gone filter.
TEST_F(MaxMinTest, PickListOutlivingItsFilterWritesNowhere)
{
    auto &w = openFilter();
    QTest::keyPress(cFinal, Qt::Key_F1);
    auto &art = ui::form<frmCon_Art>();
    w.unload();
    processEvents();

    // Served so that the search inside the list has a row to select.
    server.on(QStringLiteral("vekGetArticulos")).rows({"IDARTICULO", "DESCRIPCION"}, {{"A-10", "ARROZ"}});
    QTest::keyClick(art.searchBox(), Qt::Key_Return);
    art.list()->setSelectedRow(0);
    QTest::keyClick(art.list(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr)
        << "the choice closes the list, and nothing breaks";
}

// Closing with or without the warehouse check list having been opened sends exactly one statement,
// which drops the warehouses of the key. No connection stays open and the menu shows again.
TEST_F(MaxMinTest, ClosingDropsTheWarehousesOfTheKeyAndShowsTheMainWindow)
{
    // The answer the check list loads with option H.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "H"}})
        .rows({"IDBODEGA", "NOMBRE", "ESTADO", "CHK"}, {{"01", "CENTRAL", "A", 0}});
    const QString drop = QStringLiteral("Exec vekSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(kKeyMaxmin);
    for (bool openedWarehouses : {false, true}) {
        SCOPED_TRACE(openedWarehouses);
        // The menu is hidden first, so seeing it visible afterwards proves that closing the filter
        // showed it.
        auto &menu = ui::form<MenuStandIn>();
        menu.hide();
        auto &w = openFilter();
        if (openedWarehouses) {
            child<QPushButton>(w, "cBodegas")->click();
            auto *list = qobject_cast<frmSys_Bodegas *>(FindOpenWindow(QStringLiteral("frmSys_Bodegas")));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->tag(), kKeyMaxmin);
            EXPECT_FALSE(w.isEnabled()) << "the filter waits for the check list";
            // The check list loads with option H and the filter's key.
            EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(kKeyMaxmin));
            list->unload();
            processEvents();
            EXPECT_TRUE(w.isEnabled());
        }
        const size_t from = server.statements().size();
        child<QPushButton>(w, "cSalida")->click();
        processEvents();
        // Exactly one statement on closing: the drop with option A for the key.
        EXPECT_EQ(server.textsSince(from), QStringList{drop});
        EXPECT_EQ(server.openNow(), 0);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmRep_MaxMin")), nullptr);
    }
}

// The load's clock query fails, so the filter gets no key. One error box is shown, and closing
// then sends nothing and shows no further box.
TEST_F(MaxMinTest, ServerClockOutOfReachIsToldOnceAndClosingSendsNothing)
{
    server.unreachable(QStringLiteral("SRVTEST"), QStringLiteral("[DBNETLIB] El servidor no existe."));
    auto &menu = ui::form<MenuStandIn>();
    menu.hide();
    auto &w = openFilter();
    const Box told = dialogs.takeOne();
    EXPECT_EQ(told.title, QStringLiteral("Error"));
    EXPECT_TRUE(told.text.contains(QLatin1String("El servidor no existe"))) << told.text.toStdString();
    EXPECT_TRUE(w.reportKey().isEmpty());

    const size_t from = server.statements().size();
    w.unload();
    processEvents();
    EXPECT_TRUE(server.textsSince(from).isEmpty());
    EXPECT_TRUE(dialogs.shown().size() == 1U);
    EXPECT_TRUE(menu.isVisible());
}

// The report windows are registered and the filter is created by its name. Its own registration is
// removed afterwards.
TEST_F(MaxMinTest, OptionIR7OpensTheFilterByItsName)
{
    RegisterReportWindows();
    ui::Form &w = Window(QStringLiteral("frmRep_MaxMin"));
    EXPECT_NE(qobject_cast<frmRep_MaxMin *>(&w), nullptr);
    EXPECT_EQ(w.caption(), QStringLiteral("Reporte de Maximos y Minimos"));
    UnregisterWindow(QStringLiteral("frmRep_MaxMin"));
}

// ---------------------------------------------------------------- the layout's own export

class MaxMinExportTest : public MaxMinTest {
protected:
    // 150 rows span three pages. Each test starts from a printed preview and an empty temporary
    // folder.
    void SetUp() override
    {
        MaxMinTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        server.on(QStringLiteral("vekRepMovInv")).rows(kColumnsMaxmin, itemRows(150));
        filter = &openFilter();
        clickPrint(*filter);
        ASSERT_EQ(layout().document().pageCount(), 3) << "the fixture spans three pages";
    }
    // Presses the preview's Excel toolbar button.
    void clickExcel() { layout().previewWindow()->click(QStringLiteral("Excel")); }

    QTemporaryDir folder;
    frmRep_MaxMin *filter = nullptr;
};

TEST_F(MaxMinExportTest, WorkbookHoldsTheCaptionsOnceThenEveryRow)
{
    // The answer names .xls, but the file is looked for as .xlsx below.
    dialogs.answerFile(folder.filePath(QStringLiteral("MaxMin.xls")));
    clickExcel();
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.kind, Box::Kind::SaveFile);
    // The save dialog proposes the report's caption as the name.
    EXPECT_EQ(asked.value, QStringLiteral("Reporte de Maximos y Minimos"));
    processEvents();
    EXPECT_EQ(report::Registry::find<arRep_MaxMin>(), nullptr) << "the export closes the layout";

    const QString path = folder.filePath(QStringLiteral("MaxMin.xlsx"));
    ASSERT_TRUE(QFile::exists(path));
    sheet::Workbook book = sheet::Workbook::open(path);
    sheet::Sheet &s = book.sheet();
    // Captions on row 1, then the 150 items on rows 2 to 151.
    EXPECT_EQ(s.lastRow(), 1 + 150);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("CODIGO"));
    EXPECT_EQ(s.text(1, 4), QStringLiteral("EXISTENCIA"));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("A001"));
    EXPECT_EQ(s.value(2, 4), QVariant(1001.0));
    EXPECT_EQ(s.text(151, 2), QStringLiteral("ARTICULO 150"));
    // Every cell is scanned. No page, title, warehouse or user text may appear, and CODIGO may
    // appear only on row 1, so the captions are not repeated once per page.
    for (int row = 1; row <= s.lastRow(); ++row)
        for (int column = 1; column <= s.lastColumn(); ++column) {
            const QString cell = s.text(row, column);
            EXPECT_FALSE(cell.contains(QLatin1String("PAGINA")) || cell.contains(QLatin1String("DISTRIBUIDORA")) ||
                         cell.contains(QLatin1String("MAXIMOS")) || cell.contains(QLatin1String("Bodegas")) ||
                         cell.contains(QLatin1String("CENTRAL")) || cell == QLatin1String("U01") ||
                         (row > 1 && cell == QLatin1String("CODIGO")))
                << row << "," << column << " " << cell.toStdString();
        }

    // The next print starts from the design again.
    clickPrint(*filter);
    EXPECT_EQ(printed("lReporte"), QStringLiteral("REPORTE DE MAXIMOS Y MINIMOS"));
    // The next print has its titles back and tCodigo once on each of its three pages.
    EXPECT_EQ(layout().document().itemsOf(QStringLiteral("tCodigo")).size(), 3U);
}

TEST_F(MaxMinExportTest, CancelWritesNothingAndSaysNothing)
{
    // An empty answer stands for a cancelled dialog.
    dialogs.answerFile(QString());
    clickExcel();
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    processEvents();
    EXPECT_EQ(report::Registry::find<arRep_MaxMin>(), nullptr);
    // Only the save dialog appears, nothing is written, and the layout still closes.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(MaxMinExportTest, UnwritablePathIsShownAndLeavesNoFile)
{
    // The folders in this path do not exist.
    dialogs.answerFile(folder.filePath(QStringLiteral("no/existe/MaxMin")));
    clickExcel();
    const std::vector<Box> boxes = dialogs.shown();
    // The save dialog, then one error box with the information icon.
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
    const Box &error = boxes[1];
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_EQ(error.icon, ui::Icon::Information);
    processEvents();
    EXPECT_EQ(report::Registry::find<arRep_MaxMin>(), nullptr);
    // No workbook is left behind under the requested name.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("no/existe/MaxMin.xlsx"))));
}

TEST_F(MaxMinExportTest, ExportRunThatFailsLeavesNothingForTheNextPrint)
{
    // The server fails the export's run: the layout keeps its preview, and
    // the next print from the filter shows the whole design again.
    server.on(QStringLiteral("vekRepMovInv")).fails(QStringLiteral("Tiempo de espera agotado"));
    clickExcel();
    EXPECT_TRUE(dialogs.takeOne().text.contains(QLatin1String("Tiempo de espera agotado")));
    // After a failed run the layout is still registered.
    ASSERT_NE(report::Registry::find<arRep_MaxMin>(), nullptr);

    server.on(QStringLiteral("vekRepMovInv")).rows(kColumnsMaxmin, itemRows(3));
    clickPrint(*filter);
    EXPECT_EQ(printed("lReporte"), QStringLiteral("REPORTE DE MAXIMOS Y MINIMOS"));
    // Three rows fit one page, so the page number restarts at 1 and carries nothing from the
    // three-page print.
    EXPECT_EQ(printed("fPagina"), QStringLiteral("1"));
    EXPECT_EQ(printed("lBodegasSel"), QStringLiteral("Bodegas seleccionadas para este reporte:"));
    // The Exported control reads "0" again on the new print.
    EXPECT_EQ(layout().control(QStringLiteral("Exported")).text(), QStringLiteral("0"));
}

} // namespace
