// The inventory report: its filter, its four layouts and its export.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/sheet/Workbook.h"
#include "reports/arRep_Inventario.h"
#include "reports/frmRep_Inventario.h"
#include "shell/Session.h"
#include "shell/Windows.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Tests the inventory filter window end to end. InventarioTest answers the inventory statement
// with three rows and grants the cost right, then opens the window and keeps pointers to its
// boxes. Each test sets those boxes, clicks a button, and checks the statements sent, the dialogs
// shown, and the text, shading and page setup of the layout document. InventarioExportTest adds a
// temporary folder so the Excel output can be reopened and read cell by cell. kKeyInventario is
// the report key the expected statements carry, compared as text.
const QString kKeyInventario = QStringLiteral("IR1-12102026153005-U01");
// Column order matters to the export test, which reads the sheet with 1-based columns: IDARTICULO
// at index 2 is column 3, CANTIDAD_P at index 8 is column 9, COSTO_P at 9 is column 10 and TOTAL_P
// at 10 is column 11.
const QStringList kColumnsInventario = {"IDBODEGA", "BODEGA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE",
                              "FPROD",    "FVEN",   "CANTIDAD_P", "COSTO_P",  "TOTAL_P"};

// Two warehouses, the first with two rows.
std::vector<QVariantList> inventoryRows()
{
    // Every row shares these two dates, so the first FPROD printed stands for all of them; the
    // third row's FVEN is a null QVariant.
    const QDate made(2025, 6, 5);
    const QDate expires(2026, 1, 31);
    // The totals the layout tests expect follow from these rows: CENTRAL is 1050.0 + 184.5 =
    // 1234.5, NORTE is 100.0, and the grand total is 1334.5.
    return {
        {1, "CENTRAL", "A100", "ACEITE", "CAJA 12", "L-1", made, expires, 10.5, 100.0, 1050.0},
        {1, "CENTRAL", "A200", "ARROZ", "SACO", "L-2", made, expires, 2.0, 92.25, 184.5},
        {12, "NORTE", "A100", "ACEITE", "CAJA 12", "L-3", made, QVariant(), 1.0, 100.0, 100.0},
    };
}

// Every test starts from the same server answer and with the cost right granted; tests that check
// hidden amounts revoke the right themselves.
class InventarioTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        // No parameter filter is given, so prints of either kind and the Excel export all get
        // these three rows, whatever Opcion they send.
        server.on(QStringLiteral("vekRepInventario2025")).rows(kColumnsInventario, inventoryRows());
        grantCosts(true);
    }

    // The cached pointers belong to the window just opened. A test that unloads and reopens the
    // window must call openFilter again before touching the boxes.
    frmRep_Inventario &openFilter()
    {
        auto &w = open<frmRep_Inventario>();
        Tipo = child<QComboBox>(w, "Tipo");
        Fecha = child<QDateEdit>(w, "Fecha");
        cInicial = child<QLineEdit>(w, "cInicial");
        cFinal = child<QLineEdit>(w, "cFinal");
        Costo = child<QCheckBox>(w, "Costo");
        chkVerifica = child<QCheckBox>(w, "chkVerifica");
        return w;
    }
    // Clicks the push button with the given object name on the window, through its own click slot.
    void click(QWidget &w, const char *button) { child<QPushButton>(w, button)->click(); }
    // The layout the print tests read. Registry::find can report it absent when a print never
    // created it.
    arRep_Inventario00 &layout() { return report::instance<arRep_Inventario00>(); }
    // Returns the texts of every item printed for that control across the whole document, in the
    // order they were laid out, so one entry per row or per group.
    QStringList printed(const char *control) { return layout().document().textsOf(QLatin1String(control)); }
    // A control that the print hid leaves no items in the document, which is how the visibility
    // test tells shown columns from hidden ones.
    bool appears(const char *control) { return !layout().document().itemsOf(QLatin1String(control)).empty(); }

    QComboBox *Tipo = nullptr;
    QDateEdit *Fecha = nullptr;
    QLineEdit *cInicial = nullptr;
    QLineEdit *cFinal = nullptr;
    QCheckBox *Costo = nullptr;
    QCheckBox *chkVerifica = nullptr;
};

// Covers both common kinds: each print sends the inventory statement with Opcion '01' or '02' and
// a warehouse statement with option I, then Salida sends only the warehouse statement with option
// A.
TEST_F(InventarioTest, StatementsOfEachUse)
{
    auto &w = openFilter();
    cInicial->setText(QStringLiteral("A"));
    cFinal->setText(QStringLiteral("B"));
    Fecha->setDate(QDate(2025, 3, 31));
    // Only the third and fourth header texts of the date box's calendar are compared, to check the
    // Spanish weekday names.
    EXPECT_EQ(calendarTexts(*Fecha->calendarWidget()).mid(2, 2), (QStringList{"dom", "lun"}))
        << "its calendar in Spanish";

    struct Case {
        int kind;
        const char *statement;
    } prints[] = {
        {0,
         "Exec vekRepInventario2025 @IDREPORTE = 'IR1-12102026153005-U01', @CINICIAL='A', @CFINAL='B', @Opcion='01'"},
        {1,
         "Exec vekRepInventario2025 @IDREPORTE = 'IR1-12102026153005-U01', @CINICIAL='A', @CFINAL='B', @Opcion='02'"},
    };
    for (const Case &c : prints) {
        Tipo->setCurrentIndex(c.kind);
        // The statement count is taken before each click so that textsSince returns only what this
        // print sent.
        const size_t from = server.statements().size();
        click(w, "cImprimir");
        const QStringList sent = server.textsSince(from);
        // A print sends at least the report statement and the warehouse statement. Their order is
        // not fixed by this test, so each is found with contains.
        ASSERT_GE(sent.size(), 2);
        EXPECT_TRUE(sent.contains(QLatin1String(c.statement))) << sent.join('\n').toStdString();
        EXPECT_TRUE(sent.contains(QStringLiteral("Exec vekGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(kKeyInventario)));
    }

    // Empty boxes go as empty texts, and a quote typed in a code is doubled.
    cInicial->clear();
    // Tipo still holds index 1 from the last loop pass, which is why the built statement ends in
    // Opcion '02'. The apostrophe in O'B comes out as O''B.
    cFinal->setText(QStringLiteral("O'B"));
    // inventoryStatement builds the text without sending it, so the escaping can be checked
    // without another print.
    EXPECT_EQ(w.inventoryStatement(), QStringLiteral("Exec vekRepInventario2025 @IDREPORTE = '%1', @CINICIAL='', "
                                                     "@CFINAL='O''B', @Opcion='02'")
                                          .arg(kKeyInventario));

    const size_t from = server.statements().size();
    click(w, "cSalida");
    // Lets any work queued by the click run before the sent statements are read.
    processEvents();
    EXPECT_EQ(server.textsSince(from),
              QStringList{QStringLiteral("Exec vekSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(kKeyInventario)});
}

// The kinds offered depend on gFMode: empty gives detailed and consolidated, and "F" gives only
// the customs kind. In both cases the date box opens on today and can be edited.
TEST_F(InventarioTest, KindsFollowTheCustomsModeAndTheTitleCarriesTheDate)
{
    struct Case {
        const char *mode;
        QStringList kinds;
    } cases[] = {
        {"", {"01.- DETALLADO", "02.- CONSOLIDADO"}},
        {"F", {"03.- ZONA FRANCA / RECINTO FISCAL (NO CONSOLIDA)"}},
    };
    for (const Case &c : cases) {
        // The mode is set before the window opens, because the kinds are checked right after
        // opening.
        gSys.gFMode = QLatin1String(c.mode);
        auto &w = openFilter();
        QStringList shown;
        for (int i = 0; i < Tipo->count(); ++i)
            shown << Tipo->itemText(i);
        EXPECT_EQ(shown, c.kinds);
        EXPECT_EQ(Tipo->currentIndex(), 0);
        EXPECT_EQ(Fecha->date(), QDate::currentDate()) << "the stock of today, not of the month's start";
        EXPECT_TRUE(Fecha->isEnabled());
        // Unloading and processing events closes this window, so the next case's openFilter builds
        // a window under the new mode.
        w.unload();
        processEvents();
    }

    gSys.gFMode.clear();
    auto &w = openFilter();
    Fecha->setDate(QDate(2025, 3, 31));
    click(w, "cImprimir");
    // The title shows the chosen date as dd/MM/yyyy, so 31 March 2025 becomes 31/03/2025.
    EXPECT_EQ(printed("lReporte"), QStringList{"REPORTE DE INVENTARIOS AL: 31/03/2025"});
    // Only the last call of the statement is inspected. It carries four parameters and none of
    // them is a date.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepInventario2025")).back().paramNames(),
              QStringList({"IDREPORTE", "CINICIAL", "CFINAL", "Opcion"}))
        << "the date enters only the title";
    // Records images of the filter window and of the layout's preview window, the latter under the
    // layout's name.
    shot(w);
    shot(*layout().previewWindow(), QStringLiteral("arRep_Inventario00"));
}

// With client profile 1 the date box is disabled and stays on the day the window opened.
TEST_F(InventarioTest, ProfileOneKeepsTheDayOfOpening)
{
    gSys.gIdCliente = 1;
    openFilter();
    EXPECT_FALSE(Fecha->isEnabled());
    EXPECT_EQ(Fecha->date(), QDate::currentDate());
}

// Eight combinations of Costo, the cost right and chkVerifica. The amount columns and group
// footers show only when Costo is ticked, the right is granted and verifica is off; for example
// ticked, granted and counting shows lCuenta and no amounts.
TEST_F(InventarioTest, EveryPrintSetsWhichAmountsAndQuantitiesShow)
{
    struct Case {
        bool ticked, granted, counting;
    };
    // The three nested loops push all 2 × 2 × 2 = 8 cases.
    std::vector<Case> cases;
    for (bool ticked : {false, true})
        for (bool granted : {false, true})
            for (bool counting : {false, true})
                cases.push_back({ticked, granted, counting});
    auto &w = openFilter();
    // Forwards and backwards: whatever ran before, a print shows what its own boxes say.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < cases.size(); ++i) {
            // In pass 1, index i maps to cases.size() - 1 - i, so the cases run from the last one
            // back to the first.
            const Case &c = cases[pass == 0 ? i : cases.size() - 1 - i];
            SCOPED_TRACE(testing::Message()
                         << "costo " << c.ticked << ", COS " << c.granted << ", verifica " << c.counting);
            // The right changes between prints without reopening the window, so each print must
            // read it anew.
            grantCosts(c.granted);
            Costo->setChecked(c.ticked);
            chkVerifica->setChecked(c.counting);
            click(w, "cImprimir");
            const bool amounts = c.ticked && c.granted && !c.counting;
            for (const char *name : {"lCosto", "lTotal", "tCosto", "tTotal", "lsTotal", "ftBodega", "ftIdBodega",
                                     "fTotal", "lGTotal", "fGTotal"})
                EXPECT_EQ(appears(name), amounts) << name;
            // Quantity caption and column give way to the count column lCuenta exactly when
            // verifica is ticked.
            EXPECT_EQ(appears("lCantidad"), !c.counting);
            EXPECT_EQ(appears("tCantidad"), !c.counting);
            EXPECT_EQ(appears("lCuenta"), c.counting);
            EXPECT_TRUE(appears("fBodega")) << "the warehouse groups stay";
            EXPECT_TRUE(appears("Bodega")) << "and the chosen warehouses";
        }
    }
    EXPECT_TRUE(dialogs.shown().empty()) << "a refused right is silent";
}

// Costo is ticked, the right is granted by SetUp and verifica is off, so amounts, group sums and
// the grand total all print.
TEST_F(InventarioTest, GroupsPerWarehouseWithTheirSumsAndTheGrandTotal)
{
    auto &w = openFilter();
    Costo->setChecked(true);
    click(w, "cImprimir");
    const report::Document &doc = layout().document();
    // bandLines joins the items of each band with " | ". The warehouse id is padded to five
    // digits, so 1 becomes 00001 and 12 becomes 00012.
    EXPECT_EQ(bandLines(doc, QStringLiteral("ghBodegas")),
              QStringList({"BODEGA: | 00001 | CENTRAL | BODEGA | CODIGO | ARTICULO | PRESENTACION | LOTE | F. PROD. | "
                           "F. VENC. | CANTIDAD | COSTO | TOTAL",
                           "BODEGA: | 00012 | NORTE | BODEGA | CODIGO | ARTICULO | PRESENTACION | LOTE | F. PROD. | "
                           "F. VENC. | CANTIDAD | COSTO | TOTAL"}));
    // Production dates print as day, Spanish month abbreviation and year, so 2025-06-05 becomes
    // 05-jun-2025.
    EXPECT_EQ(printed("FPROD").first(), QStringLiteral("05-jun-2025"));
    // Quantities print with four decimals and costs with two, so 10.5 gives 10.5000 and 92.25
    // gives 92.25.
    EXPECT_EQ(printed("tCantidad"), QStringList({"10.5000", "2.0000", "1.0000"}));
    EXPECT_EQ(printed("tCosto"), QStringList({"100.00", "92.25", "100.00"}));
    // Group sums of TOTAL_P: 1050.0 + 184.5 = 1,234.50 for CENTRAL and 100.00 for NORTE. Their
    // sum, 1,334.50, is the grand total checked next.
    EXPECT_EQ(bandLines(doc, QStringLiteral("gfBodegas")),
              QStringList({"TOTAL | 00001 | CENTRAL | 1,234.50", "TOTAL | 00012 | NORTE | 100.00"}));
    EXPECT_EQ(printed("fGTotal"), QStringList{"1,334.50"});
    EXPECT_EQ(bandLines(doc, QStringLiteral("ReportFooter")),
              QStringList{"GRAN TOTAL: | 1,334.50 | Bodegas seleccionadas para este reporte:"});
    // The first three Bodega texts are skipped. The last two are the chosen-warehouse list printed
    // after the grand total, with two-digit ids.
    EXPECT_EQ(layout().document().textsOf(QStringLiteral("Bodega")).mid(3), QStringList({"01 - CENTRAL", "02 - NORTE"}))
        << "the chosen warehouses follow the rows";
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_GE(rows.size(), 2U);
    // Detail rows alternate their background starting from white.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::White);
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[1]->back)), report::vb::Silver);
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    // Page setup is landscape with a left margin of 720 and a right margin of 360, in the
    // document's own units.
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.rightMargin, 360);
}

// The customs mode prints through vekRepInventarioZ, a statement with its own columns and a date
// parameter. Its results go to the arRep_Inventario03 layout, and amounts there print with a Q
// prefix.
TEST_F(InventarioTest, CustomsKindPreviewsItsOwnLayoutWithTheDate)
{
    gSys.gFMode = QStringLiteral("F");
    server.on(QStringLiteral("vekRepInventarioZ"))
        .rows({"IDBODEGA", "BODEGA", "IDARTICULO", "ARTICULO", "DescripcionProveedor", "DUA", "LOTE", "FPROD", "FVEN",
               "CANTIDAD_P", "COSTO", "TOTAL"},
              {{3, "FISCAL", "A100", "ACEITE", "ACEITE DE OLIVA", "DUA-77", "L-1", QDate(2025, 1, 2), QDate(2026, 1, 2),
                12.345, 100.0, 1234.5}});
    auto &w = openFilter();
    // gIdUsuario is changed after opening, so the user is read at print time.
    gLogin.gIdUsuario = QStringLiteral("sys"); // a developer sees the statement first
    cInicial->setText(QStringLiteral("A"));
    cFinal->setText(QStringLiteral("B"));
    Fecha->setDate(QDate(2025, 3, 31));
    Costo->setChecked(true);
    // The Query box is answered with no value, and the statement is still sent afterwards.
    dialogs.answerInput(std::nullopt);
    const size_t from = server.statements().size();
    click(w, "cImprimir");

    // The customs statement sends Opcion '01' although its only kind is labelled 03. It sends the
    // date as yyyy-MM-dd.
    const QString statement =
        QStringLiteral("Exec vekRepInventarioZ @Opcion='01', @CINICIAL='A', @CFINAL='B', @fFinal = '2025-03-31'");
    const Box query = dialogs.takeOne();
    EXPECT_EQ(query.title, QStringLiteral("Query"));
    EXPECT_EQ(query.value, statement);
    // Of everything the click sent, only one statement names vekRepInventarioZ, and it matches the
    // text shown in the Query box.
    EXPECT_EQ(server.textsSince(from).filter(QStringLiteral("vekRepInventarioZ")), QStringList{statement});
    auto &customs = report::instance<arRep_Inventario03>();
    ASSERT_NE(customs.previewWindow(), nullptr);
    const report::Document &doc = customs.document();
    EXPECT_EQ(doc.textsOf(QStringLiteral("tCosto")), QStringList{"Q100.00"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("tTotal")), QStringList{"Q1,234.50"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("fTotal")), QStringList{"Q1,234.50"});
    // The quantity 12.345 prints with two decimals as 12.35, unlike the four decimals of the
    // common layout.
    EXPECT_EQ(doc.textsOf(QStringLiteral("tCantidad")), QStringList{"12.35"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("lReporte")),
              QStringList{"REPORTE DE INVENTARIOS ZONA FRANCA / RECINTO FISCAL"});
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::White);
    // Printing the customs kind leaves no instance of the detailed layout registered.
    EXPECT_EQ(report::Registry::find<arRep_Inventario00>(), nullptr);
}

// ---------------------------------------------------------------- the export

class InventarioExportTest : public InventarioTest {
protected:
    // Runs the parent SetUp first so the server rows and cost right are in place, then stops the
    // test if no temporary folder could be made.
    void SetUp() override
    {
        InventarioTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // Looks for name plus .xlsx whatever extension the save dialog was answered with, since the
    // tests answer with .xls or with none.
    sheet::Workbook exported(const char *name)
    {
        const QString path = folder.filePath(QLatin1String(name) + QStringLiteral(".xlsx"));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        return sheet::Workbook::open(path);
    }
    // Removed with its contents when the fixture is destroyed, so each test writes into an empty
    // folder.
    QTemporaryDir folder;
};

// The export keeps every row and the quantities, but blanks the cost and total columns (10 and 11)
// in rows 2 to 4 unless the cost right is granted. This holds even with Costo ticked.
TEST_F(InventarioExportTest, CostsLeaveTheWorkbookUnlessAllowed)
{
    auto &w = openFilter();
    Costo->setChecked(true);
    chkVerifica->setChecked(true); // the export takes no notice of it
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        grantCosts(granted);
        const char *name = granted ? "con" : "sin";
        // The answer ends in .xls, yet exported() finds the file as .xlsx.
        dialogs.answerFile(folder.filePath(QLatin1String(name) + QStringLiteral(".xls")));
        const size_t from = server.statements().size();
        click(w, "cExcel");
        const Box asked = dialogs.takeOne();
        EXPECT_EQ(asked.kind, Box::Kind::SaveFile);
        // The save dialog offers Inventario as the file name.
        EXPECT_EQ(asked.value, QStringLiteral("Inventario"));
        // The export's first statement uses Opcion '01' and the empty code boxes.
        EXPECT_EQ(server.textsSince(from).first(),
                  QStringLiteral("Exec vekRepInventario2025 @IDREPORTE = '%1', @CINICIAL='', @CFINAL='', @Opcion='01'")
                      .arg(kKeyInventario));

        sheet::Workbook book = exported(name);
        sheet::Sheet &s = book.sheet();
        EXPECT_EQ(s.text(1, 10), QStringLiteral("COSTO_P"));
        // Row 1 holds the column names and rows 2 to 4 the three data rows, so the last row is 4.
        EXPECT_EQ(s.lastRow(), 4);
        EXPECT_EQ(s.text(2, 3), QStringLiteral("A100"));
        EXPECT_EQ(s.value(2, 9), QVariant(10.5)) << "quantities always";
        for (int row = 2; row <= 4; ++row) {
            EXPECT_EQ(s.text(row, 10).isEmpty(), !granted) << row;
            EXPECT_EQ(s.text(row, 11).isEmpty(), !granted) << row;
        }
    }
}

// With 17 columns whose names say nothing of cost and no cost right, the export still blanks
// indexes 14 and 15, which are sheet columns 15 and 16. In customs mode it sends the common
// statement with Opcion '03' rather than the Z statement.
TEST_F(InventarioExportTest, AnswerWithoutCostNamesLosesColumnsFourteenAndFifteen)
{
    QStringList columns;
    QVariantList row;
    for (int c = 0; c < 17; ++c) {
        columns << QStringLiteral("C%1").arg(c);
        row << QStringLiteral("v%1").arg(c);
    }
    server.on(QStringLiteral("vekRepInventario2025")).rows(columns, {row});
    gSys.gFMode = QStringLiteral("F");
    grantCosts(false);
    auto &w = openFilter();
    dialogs.answerFile(folder.filePath(QStringLiteral("Inventario")));
    click(w, "cExcel");
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    EXPECT_EQ(server.calls(QStringLiteral("vekRepInventario2025")).back().param(QStringLiteral("Opcion")),
              QStringLiteral("03"))
        << "the customs kind exports the common statement";

    sheet::Workbook book = exported("Inventario");
    sheet::Sheet &s = book.sheet();
    // Sheet columns are 1-based, so data index c lands in column c + 1.
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(s.text(2, c + 1), c == 14 || c == 15 ? QString() : QStringLiteral("v%1").arg(c)) << c;
}

// dialogs.shown() lists every box since the test began, including those already taken. The indexes
// below therefore count on from the first error box.
TEST_F(InventarioExportTest, FailingStatementCancelAndUnwritableFileAreShown)
{
    auto &w = openFilter();
    // A failing statement stops the export before any save dialog. The later count of three boxes
    // leaves room for only this Error.
    server.on(QStringLiteral("vekRepInventario2025")).fails(QStringLiteral("Bodega bloqueada por conteo"));
    click(w, "cExcel");
    const Box failed = dialogs.takeOne();
    EXPECT_EQ(failed.title, QStringLiteral("Error"));
    EXPECT_TRUE(failed.text.contains(QLatin1String("Bodega bloqueada por conteo")));

    server.on(QStringLiteral("vekRepInventario2025")).rows(kColumnsInventario, inventoryRows());
    // An empty file name stands for a cancelled choice. The export answers it with an Error box
    // and writes nothing.
    dialogs.answerFile(QString());
    click(w, "cExcel");
    const std::vector<Box> boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[1].kind, Box::Kind::SaveFile);
    EXPECT_EQ(boxes[2].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[2].text, QStringLiteral("Se canceló la elección del archivo."));

    // The path runs through folders that do not exist. Writing fails with an Error box, and the
    // folder stays empty.
    dialogs.answerFile(folder.filePath(QStringLiteral("no/existe/Inventario")));
    click(w, "cExcel");
    const std::vector<Box> more = dialogs.shown();
    ASSERT_EQ(more.size(), 5U);
    EXPECT_EQ(more[4].title, QStringLiteral("Error"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The preview's Excel button exports the layout itself, with the default name "Inventario por
// Bodegas". Group headers, totals and the report footer are kept, while page header and footer
// text is left out. Numbers are written raw, so 1234.5 appears with no thousands separator and the
// id 1 is not padded.
TEST_F(InventarioExportTest, LayoutExportKeepsGroupsRowsAndTotalsWithoutTheFrame)
{
    auto &w = openFilter();
    Costo->setChecked(true);
    click(w, "cImprimir");
    dialogs.answerFile(folder.filePath(QStringLiteral("Bodegas")));
    layout().previewWindow()->click(QStringLiteral("Excel"));
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.value, QStringLiteral("Inventario por Bodegas"));
    processEvents();

    sheet::Workbook book = exported("Bodegas");
    sheet::Sheet &s = book.sheet();
    const QStringList lines = sheetLines(s);
    EXPECT_EQ(lines.first(), QStringLiteral("BODEGA: 1 CENTRAL")) << "no logo, company or title above";
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL 1 CENTRAL 1234.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GRAN TOTAL: 1334.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("01 - CENTRAL"))) << "the report footer stays";
    EXPECT_FALSE(lines.join(QLatin1Char('|')).contains(QLatin1String("PAGINA"))) << lines.join('\n').toStdString();
}

// ---------------------------------------------------------------- the layouts no option opens

TEST_F(InventarioTest, FiscalInventoryGroupsOnTheWarehouseNameAndShowsTheMainWindowAtItsEnd)
{
    // Group sums for FISCAL 1 are 10.0 + 5.5 = 15.50 and 78.5 + 43.0 = 121.50. The grand totals
    // are 15.5 + 15.0 = 30.50 and 121.5 + 117.75 = 239.25.
    server.on(QStringLiteral("vekRepInventarioFiscal"))
        .rows({"BODEGA", "IDARTICULO", "ARTICULO", "PRESENTACION", "CANTIDAD", "COSTO_US", "COSTO_LOCAL"},
              {{"FISCAL 1", "A100", "ACEITE", "CAJA", 2.0, 10.0, 78.5},
               {"FISCAL 1", "A200", "ARROZ", "SACO", 1.0, 5.5, 43.0},
               {"FISCAL 2", "A100", "ACEITE", "CAJA", 3.0, 15.0, 117.75}});
    auto &menu = ui::form<MenuStandIn>();
    // The main window is hidden first so the test can see the layout show it again when its
    // preview closes.
    menu.hide();
    PreviewInventarioFiscal();

    // The fiscal statement is sent with no parameters.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekRepInventarioFiscal"));
    auto &fiscal = report::instance<arRep_InventarioFiscal>();
    ASSERT_NE(fiscal.previewWindow(), nullptr);
    // The fiscal preview offers no Excel button.
    EXPECT_FALSE(fiscal.toolbarButtons().contains(QStringLiteral("Excel")));
    const report::Document &doc = fiscal.document();
    EXPECT_EQ(doc.textsOf(QStringLiteral("lReporte")), QStringList{"REPORTE DE INVENTARIOS DE BODEGAS FISCALES"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("fBodega")), QStringList({"FISCAL 1", "FISCAL 2"}));
    EXPECT_EQ(bandLines(doc, QStringLiteral("gfBodegas")),
              QStringList({"TOTAL | FISCAL 1 | 15.50 | 121.50", "TOTAL | FISCAL 2 | 15.00 | 117.75"}));
    EXPECT_EQ(bandLines(doc, QStringLiteral("ReportFooter")), QStringList{"GRAN TOTAL: | 30.50 | 239.25"});
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_EQ(rows.size(), 3U);
    // Here the first row is silver and the second white, the opposite of the inventory layout.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::Silver)
        << "the band is designed white";
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[1]->back)), report::vb::White);

    // A second run shades from the design again.
    PreviewInventarioFiscal();
    // Running the preview again still shades the first row silver, so the shading state is not
    // carried over from the earlier run.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(fiscal.document().bandsOf(QStringLiteral("Detail"))[0]->back)),
              report::vb::Silver);

    fiscal.previewWindow()->unload();
    processEvents();
    EXPECT_TRUE(menu.isVisible()) << "the main window shows again when the layout ends";
    // Closing the preview removes the fiscal layout from the registry as well as showing the main
    // window.
    EXPECT_EQ(report::Registry::find<arRep_InventarioFiscal>(), nullptr);
}

// The summary layout is fed rows directly through prepare, data().setRows and run, with no
// statement sent. VALORIZADO prints with four decimals, and the total 1234.56789 + 0.5 + 10.0 =
// 1245.06789 prints rounded to 1,245.07.
TEST_F(InventarioTest, ValuedSummaryShadesFromWhiteAndRoundsItsTotal)
{
    auto &summary = report::instance<arRep_Inventario04>();
    summary.prepare(QString());
    summary.data().setRows({"IDBODEGA", "NOMBRE", "VALORIZADO"},
                           {{"01", "CENTRAL", 1234.56789}, {"02", "NORTE", 0.5}, {"03", "SUR", 10.0}});
    summary.run();
    const report::Document &doc = summary.document();
    EXPECT_EQ(doc.textsOf(QStringLiteral("VALORIZADO")), QStringList({"1,234.5679", "0.5000", "10.0000"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fTotal")), QStringList{"1,245.07"});
    // Shading lives on one shBack box per row rather than on the band, starting from white.
    const auto boxes = doc.itemsOf(QStringLiteral("shBack"));
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(boxes[0]->back)), report::vb::White);
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(boxes[1]->back)), report::vb::Silver);
    EXPECT_EQ(doc.setup.leftMargin, 450);
    EXPECT_EQ(doc.setup.rightMargin, 270);
}

} // namespace
