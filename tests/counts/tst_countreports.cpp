// The report menu of a physical count: the sheets by item and factor range,
// the counted and not-counted lists, the difference reports in their seven
// orders and three layouts, the cost permission, the shared frame (band,
// footer, shading) and the "Excel" tool of the previews.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "counts/CountReports.h"
#include "counts/CountsTest.h"
#include "counts/frmMov_InventariosDiferencias.h"
#include "counts/frmMov_InventariosHojas.h"
#include "counts/frmMov_InventariosPrn.h"
#include "counts/frmMov_InventariosSel.h"
#include "platform/report/PrintSink.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names of the counted and not-counted answers, in the order countedRows fills them. The
// Excel test expects the clipboard's first line to be exactly these names joined by tabs.
const QStringList reportColumns = {"IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE",     "UBICACION",
                                   "CONTEO",     "SALDO",    "FECHA",        "IDUSUARIO"};

// Rows A1..An with CONTEO 10*i and SALDO 1000.5+i. Row 1 therefore gives 10 and 1001.5, printed as
// "10.00" and "1,001.50". Every row carries the same time, 2025-06-03 14:05:09.
std::vector<QVariantList> countedRows(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("A%1").arg(i), QStringLiteral("ARTICULO %1").arg(i), QStringLiteral("CAJA X 12"),
                        QStringLiteral("L-%1").arg(i), QStringLiteral("R1"), 10.0 * i, 1000.5 + i,
                        QDateTime(QDate(2025, 6, 3), QTime(14, 5, 9)), QStringLiteral("ana")});
    return rows;
}

// Columns read by all three difference layouts; Familia drives the grouping of the family layout.
const QStringList differenceColumns = {"IDARTICULO",          "ARTICULO", "PRESENTACION", "LOTE",  "Proveedor",
                                       "CANTIDAD_DISPONIBLE", "CONTEO",   "DIFERENCIA",   "COSTO", "Familia",
                                       "UBICACIONES"};

// Every row has available 5, counted 3 and difference -2; only the index, the family and the cost
// change. Two rows with costs 4 and 6.5 give the cost total "10.50" checked in the permission
// test.
QVariantList differenceRow(int i, const QString &familia, double costo)
{
    return {QStringLiteral("D%1").arg(i),
            QStringLiteral("ARTICULO %1").arg(i),
            QStringLiteral("UNIDAD"),
            QStringLiteral("LOTE-%1").arg(i),
            QStringLiteral("PROVEEDOR %1").arg(i),
            5.0,
            3.0,
            -2.0,
            costo,
            familia,
            QStringLiteral("R%1").arg(i)};
}

class CountReportsTest : public CountsTest {
protected:
    void SetUp() override
    {
        CountsTest::SetUp();
        // Set so that the company name field of the report frame can be compared with a known
        // text.
        gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA LA PRUEBA");
    }
    void TearDown() override
    {
        // Open previews are closed and the events they post are delivered before the base fixture
        // tears down.
        report::Registry::closeAll();
        processEvents();
        CountsTest::TearDown();
    }

    // The count list with one count selected, or none listed.
    void openList(bool withCount = true)
    {
        // With a count, the list holds number 12 at CENTRAL, described CONTEO ANUAL and dated
        // 2025-06-02. These values feed the band checked on the sheet pages and the @NUMERO=12 of
        // every statement.
        std::vector<QVariantList> rows;
        if (withCount)
            rows.push_back({12, QDateTime(QDate(2025, 6, 2), QTime()), QStringLiteral("CENTRAL"), QStringLiteral("P"),
                            QStringLiteral("CONTEO ANUAL")});
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "B"}})
            .rows({"NUMERO", "FECHA", "NOMBRE", "ESTADO", "DESCRIPCION"}, rows);
        open<frmMov_InventariosSel>().GetDataIF();
        // Sets the point from which sentSinceMark counts, so the list's own statement never
        // appears in a test's expectations.
        markSent();
    }

    // Shows the differences window and sets its three kind boxes from ticked, the order combo to
    // index order-1 (orders 1 to 7) and the item range. The instance comes from ui::form, so
    // repeated calls in a loop reuse one window.
    frmMov_InventariosDiferencias &differencesWindow(const std::vector<int> &ticked, int order, const QString &ini = {},
                                                     const QString &fin = {})
    {
        auto &w = ui::form<frmMov_InventariosDiferencias>();
        w.showForm();
        // Each box is set explicitly, ticked or not, so no tick from an earlier case carries into
        // the next.
        for (int i = 0; i < 3; ++i)
            child<QCheckBox>(w, QByteArray("chkTipo_" + QByteArray::number(i)).constData())
                ->setChecked(std::find(ticked.begin(), ticked.end(), i) != ticked.end());
        child<QComboBox>(w, "cbOrder")->setCurrentIndex(order - 1);
        child<QLineEdit>(w, "ArtInicial")->setText(ini);
        child<QLineEdit>(w, "ArtFinal")->setText(fin);
        return w;
    }

    // The box is left with Tab for the next control of its window.
    static void leave(QWidget *box)
    {
        // The box takes focus first so that the Tab press really leaves it and its leave handling
        // runs. Events are processed after each step so the focus change is delivered before any
        // check.
        box->setFocus(Qt::MouseFocusReason);
        processEvents();
        QTest::keyClick(box, Qt::Key_Tab);
        processEvents();
    }

    void grantCost(bool granted)
    {
        // Answers the cost permission query with ERROR 1 when granted and 0 when not, matching
        // what the tests expect for each case.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "cos"}}).row({"ERROR"}, {granted ? 1 : 0});
    }
};

TEST_F(CountReportsTest, SheetsSendTheRangesQuotedAndTheFactorsAsNumbers)
{
    openList();
    // The item name lookup answers no rows here, so any lookup the boxes fire leaves the names
    // empty.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).rows({"DESCRIPCION"});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "A"}})
        .rows({"IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE"});
    auto &menu = open<frmMov_InventariosPrn>();
    // Link 0 opens the sheet window; the menu stays disabled while that window is open.
    menu.clickLink(0);
    auto &sheets = ui::form<frmMov_InventariosHojas>();
    ASSERT_TRUE(sheets.isVisible());
    EXPECT_FALSE(menu.isEnabled());
    auto *facInicial = child<QLineEdit>(sheets, "FacInicial");
    auto *facFinal = child<QLineEdit>(sheets, "FacFinal");
    // The factor boxes open with the full range from 0 to 9999999.
    EXPECT_EQ(facInicial->text(), QStringLiteral("0"));
    EXPECT_EQ(facFinal->text(), QStringLiteral("9999999"));

    // Ranges are sent quoted with apostrophes doubled, and factors as bare numbers. An empty
    // factor becomes 0, "1,000" becomes 1000 and "abc" becomes 0. The expected texts must match to
    // the character, blanks included.
    const struct {
        const char *ini, *fin, *f1, *f2, *expected;
    } cases[] = {
        {"", "", "0", "9999999",
         "Exec vekGetInventarioFisico @OPCION='A', @NUMERO=12, @ARTINICIAL='', @ARTFINAL='', @FACINICIAL=0 "
         ",@FACFINAL=9999999"},
        {"A'1", "Z9", "", "2.5",
         "Exec vekGetInventarioFisico @OPCION='A', @NUMERO=12, @ARTINICIAL='A''1', @ARTFINAL='Z9', @FACINICIAL=0 "
         ",@FACFINAL=2.5"},
        {"B", "C", "1,000", "abc",
         "Exec vekGetInventarioFisico @OPCION='A', @NUMERO=12, @ARTINICIAL='B', @ARTFINAL='C', @FACINICIAL=1000 "
         ",@FACFINAL=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        child<QLineEdit>(sheets, "ArtInicial")->setText(QString::fromUtf8(c.ini));
        child<QLineEdit>(sheets, "ArtFinal")->setText(QString::fromUtf8(c.fin));
        facInicial->setText(QString::fromUtf8(c.f1));
        facFinal->setText(QString::fromUtf8(c.f2));
        // The mark is reset on each case so only that case's statement is compared.
        markSent();
        sheets.imprimir();
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.expected)});
        // The last statement text is also kept in gDb.gSqlText.
        EXPECT_EQ(gDb.gSqlText, QString::fromUtf8(c.expected));
        ASSERT_NE(previewed(), nullptr);
        EXPECT_EQ(previewed()->name(), QStringLiteral("drMov_InventarioHojas"));
    }
    EXPECT_TRUE(sheets.isVisible()) << "the window stays open for another range";
    // The sheet preview carries no Excel tool, unlike the difference previews.
    EXPECT_EQ(previewed()->previewWindow()->button(QStringLiteral("Excel")), nullptr);

    // A second decimal point cannot be typed; letters are turned to capitals.
    facFinal->clear();
    // "1.2.5x" typed key by key ends as "1.25": the second point and the letter are refused.
    type(facFinal, QStringLiteral("1.2.5x"));
    EXPECT_EQ(facFinal->text(), QStringLiteral("1.25"));
    auto *ini = child<QLineEdit>(sheets, "ArtInicial");
    ini->clear();
    type(ini, QStringLiteral("ab"));
    EXPECT_EQ(ini->text(), QStringLiteral("AB"));
}

// Leaving the box sends the C2 lookup with the code's apostrophe doubled and fills the name from
// DESCRIPCION. Leaving it again with an empty answer clears the name and keeps the code.
TEST_F(CountReportsTest, LeavingAnItemBoxNamesTheItemOrEmptiesTheName)
{
    openList();
    auto &sheets = open<frmMov_InventariosHojas>();
    auto *ini = child<QLineEdit>(sheets, "ArtInicial");
    auto *desc = child<QLineEdit>(sheets, "ArtInicialD");
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).row({"DESCRIPCION"}, {QStringLiteral("AZUCAR")});
    ini->setText(QStringLiteral("O'NEIL"));
    leave(ini);
    ASSERT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), 1u);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).front().text,
              QStringLiteral("Exec vekGetArticulos @OPCION='C2', @IDARTICULO='O''NEIL'"));
    EXPECT_EQ(desc->text(), QStringLiteral("AZUCAR"));
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).rows({"DESCRIPCION"});
    leave(ini);
    EXPECT_EQ(desc->text(), QString());
    EXPECT_EQ(ini->text(), QStringLiteral("O'NEIL")) << "the code stays as typed";
}

// The item list opened from an item box, while a code is half typed, is no
// leaving of the box: the item is named when the user goes on with Tab.
TEST_F(CountReportsTest, AListOpenedFromAnItemBoxNamesNothingUntilTheBoxIsLeft)
{
    openList();
    auto &sheets = open<frmMov_InventariosHojas>();
    auto *ini = child<QLineEdit>(sheets, "ArtInicial");
    auto *desc = child<QLineEdit>(sheets, "ArtInicialD");
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).row({"DESCRIPCION"}, {QStringLiteral("AZUCAR")});
    // The helper types "A1", opens and closes the frmCon_Art list, and returns whether that
    // worked. No lookup may be sent during this.
    ASSERT_TRUE(typeAndCloseList(sheets, ini, QStringLiteral("A1"), QStringLiteral("frmCon_Art")));
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetArticulos")).empty());
    EXPECT_EQ(desc->text(), QString());

    // Typing goes on into the same box, so the code becomes "A100" and Tab sends one lookup for
    // it.
    typeOnKeyboard(QStringLiteral("00"));
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), 1u);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).front().text,
              QStringLiteral("Exec vekGetArticulos @OPCION='C2', @IDARTICULO='A100'"));
    EXPECT_EQ(desc->text(), QStringLiteral("AZUCAR"));
}

TEST_F(CountReportsTest, SheetPagesCarryTheCountBandShadingAndTheRunDate)
{
    openList();
    // 120 rows so that the sheet report runs over at least two pages.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "A"}})
        .rows({"IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE"}, [] {
            std::vector<QVariantList> rows;
            for (int i = 1; i <= 120; ++i)
                rows.push_back({QStringLiteral("A%1").arg(i), QStringLiteral("ARTICULO %1").arg(i),
                                QStringLiteral("UNIDAD"), QStringLiteral("L%1").arg(i)});
            return rows;
        }());
    auto &sheets = open<frmMov_InventariosHojas>();
    sheets.imprimir();
    report::Report *r = previewed();
    ASSERT_NE(r, nullptr);
    const report::Document &doc = r->document();
    ASSERT_GE(doc.pageCount(), 2);
    savePdf(*r, QStringLiteral("drMov_InventarioHojas"));
    // Margins of the sheet layout, which differ from the 250/150 of the family layout.
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.rightMargin, 720);
    EXPECT_EQ(doc.setup.topMargin, 720);
    // The band of the count on every page.
    EXPECT_EQ(doc.textsOf(QStringLiteral("lNumero")), QStringList(doc.pageCount(), QStringLiteral("12")));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lBodega")).front(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lDescripcion")).front(), QStringLiteral("CONTEO ANUAL"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lFecha")).front(), QStringLiteral("02-jun-2025"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")).front(), QStringLiteral("DISTRIBUIDORA LA PRUEBA"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")).front(), QStringLiteral("ana"));
    EXPECT_TRUE(doc.textsOf(QStringLiteral("LogCorp")).isEmpty()) << "no logo on count reports";
    // "dd-MMM-yyyy   HH:MM:SS": three blanks, minutes after the hour.
    const QString stamp = doc.textsOf(QStringLiteral("REPORTDATE")).front();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d-[a-z]{3}-\\d{4}   \\d\\d:\\d\\d:\\d\\d$")).match(stamp).hasMatch())
        << stamp.toStdString();
    // The date takes characters 0-10, the three blanks 11-13, the hour 14-15 and a colon 16, so
    // mid(17, 2) is the minutes. These must equal the minutes at which the run started.
    EXPECT_EQ(stamp.mid(17, 2), r->runStarted().toString(QStringLiteral("mm")));
    // Silver first, then white, and on across the page break.
    const auto bands = doc.bandsOf(QStringLiteral("Detail"));
    // One Detail band per row. Even indexes, meaning rows 1, 3, 5 and so on, are silver and the
    // rest white, with no restart after a page break.
    ASSERT_EQ(bands.size(), 120u);
    for (size_t i = 0; i < bands.size(); ++i)
        ASSERT_EQ(QColor(bands[i]->back), i % 2 == 0 ? report::vbColor(report::vb::Silver) : QColor(Qt::white))
            << "row " << i + 1;
    EXPECT_EQ(doc.textsOf(QStringLiteral("fPaginas")).front(), QString::number(doc.pageCount()));
}

TEST_F(CountReportsTest, CountedAndNotCountedListsEachStartFromTheDesign)
{
    openList();
    // Option 14 answers three rows and option E two, each case reading its first row.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "14"}}).rows(reportColumns, countedRows(3));
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "E"}}).rows(reportColumns, countedRows(2));
    auto &menu = open<frmMov_InventariosPrn>();
    const struct {
        int link;
        const char *sql, *title, *caption, *firstValue;
    } cases[] = {
        {2, "Exec vekGetInventarioFisico @OPCION='E', @NUMERO=12", "Inventario Fisico, Productos no Contados", "SALDO",
         "1,001.50"},
        {1, "Exec vekGetInventarioFisico @OPCION='14', @NUMERO=12", "Inventario Fisico - Conteo Operado", "CONTEO",
         "10.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        markSent();
        menu.clickLink(c.link);
        // These links open a preview directly, not a window, so the menu stays enabled.
        EXPECT_TRUE(menu.isEnabled());
        EXPECT_EQ(sentSinceMark(), QStringList{QLatin1String(c.sql)});
        report::Report *r = previewed();
        ASSERT_NE(r, nullptr);
        const report::Document &doc = r->document();
        EXPECT_EQ(doc.textsOf(QStringLiteral("lTitulo")).front(), QLatin1String(c.title));
        EXPECT_EQ(doc.textsOf(QStringLiteral("lSaldo")).front(), QLatin1String(c.caption));
        EXPECT_EQ(doc.textsOf(QStringLiteral("fSaldo")).front(), QLatin1String(c.firstValue));
        // The time 14:05:09 prints as "02:05:09 PM" with a two-digit year.
        EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA")).front(), QStringLiteral("03-jun-25 02:05:09 PM"));
        // These lists are not shaded: every detail band stays white.
        for (const report::Band *b : doc.bandsOf(QStringLiteral("Detail")))
            EXPECT_EQ(QColor(b->back), QColor(Qt::white));
        savePdf(*r, QStringLiteral("drMov_InventarioContados-%1").arg(c.link));
        // Each preview is closed before the next link is clicked.
        r->close();
    }
}

TEST_F(CountReportsTest, ExcelExportsEveryColumnOfThePreviewedStatement)
{
    openList();
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "E"}}).rows(reportColumns, countedRows(2));
    open<frmMov_InventariosPrn>().clickLink(2);
    report::Report *r = previewed();
    ASSERT_NE(r, nullptr);
    markSent();
    // The Excel tool sends the previewed statement again, opens one file and places the whole
    // answer on the clipboard, headed by its column names.
    r->previewWindow()->click(QStringLiteral("Excel"));
    processEvents();
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec vekGetInventarioFisico @OPCION='E', @NUMERO=12")});
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0),
              reportColumns.join(QLatin1Char('\t')))
        << "every column of the answer, also those not printed";

    // A failing export is shown and the program goes on.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "E"}}).fails(QStringLiteral("Timeout expired"));
    r->previewWindow()->click(QStringLiteral("Excel"));
    processEvents();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Timeout expired"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
}

TEST_F(CountReportsTest, WithoutASelectedCountNoReportIsSent)
{
    // The list has no count, so none of the four report paths below may send a statement or open a
    // preview.
    openList(false);
    auto &menu = open<frmMov_InventariosPrn>();
    menu.clickLink(1);
    menu.clickLink(2);
    ui::form<frmMov_InventariosHojas>().imprimir();
    differencesWindow({0}, 1).imprimir();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(previewed(), nullptr);
}

TEST_F(CountReportsTest, DifferenceStatementsFollowTheKindsAndTheOrder)
{
    openList();
    grantCost(true);
    // The rule has no option filter, so every difference statement gets the same single row.
    server.on(QStringLiteral("vekGetInventarioFisico")).rows(differenceColumns, {differenceRow(1, "ABARROTES", 4)});
    const QString range = QStringLiteral(",@ARTINICIAL='A''1', @ARTFINAL='Z'");
    const struct {
        std::vector<int> ticked;
        int order;
        const char *head;
        bool range;
        const char *layout;
    } cases[] = {
        {{0}, 1, "@OPCION='F', @ORDER=1, @TIPO=1", true, "drMov_InventarioDiferencias"},
        {{1}, 2, "@OPCION='F', @ORDER=2, @TIPO=3", true, "drMov_InventarioDiferencias"},
        {{0, 1}, 3, "@OPCION='F', @ORDER=3, @TIPO=4", true, "drMov_InventarioDiferencias"},
        {{2}, 4, "@OPCION='F', @ORDER=4, @TIPO=5", true, "drMov_InventarioDiferencias"},
        {{0, 2}, 5, "@OPCION='F', @ORDER=5, @TIPO=6", true, "drMov_InventarioDiferenciasFam"},
        {{1, 2}, 6, "@OPCION='K', @TIPO=8", false, "drMov_InventarioDiferenciasUbi"},
        {{0, 1, 2}, 7, "@OPCION='L', @TIPO=9", true, "drMov_InventarioDiferenciasUbi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.head);
        auto &w = differencesWindow(c.ticked, c.order, QStringLiteral("A'1"), QStringLiteral("Z"));
        markSent();
        w.imprimir();
        QStringList sent = sentSinceMark();
        // Only orders 1 to 5 ask for the cost permission before the statement, as user ana with
        // menu cos.
        if (c.order <= 5) {
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.takeFirst(), QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='cos', @Especial=''"));
        }
        EXPECT_EQ(sent, QStringList{QStringLiteral("Exec vekGetInventarioFisico ") + QLatin1String(c.head) +
                                    QStringLiteral(", @NUMERO=12") + (c.range ? range : QString())});
        report::Report *r = previewed();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name(), QLatin1String(c.layout));
        EXPECT_EQ(r->previewCaption(), QStringLiteral("Diferencias de Inventario"));
        EXPECT_NE(r->previewWindow()->button(QStringLiteral("Excel")), nullptr);
        // The differences window stays open after printing for another run.
        EXPECT_TRUE(w.isVisible());
        savePdf(*r, QStringLiteral("%1-order%2").arg(QLatin1String(c.layout)).arg(c.order));
        r->close();
    }
}

TEST_F(CountReportsTest, OrderFourShowsTheSupplierAndOrderOneTheLotAgain)
{
    openList();
    grantCost(true);
    server.on(QStringLiteral("vekGetInventarioFisico")).rows(differenceColumns, {differenceRow(1, "ABARROTES", 4)});
    // Order 4 relabels the lot column as Proveedor and fills it with the supplier. Order 1,
    // printed next from the same window, must show LOTE again, so the relabelling does not stick.
    for (const auto &[order, caption, value] :
         {std::tuple{4, "Proveedor", "PROVEEDOR 1"}, std::tuple{1, "LOTE", "LOTE-1"}}) {
        differencesWindow({0}, order).imprimir();
        const report::Document &doc = previewed()->document();
        EXPECT_EQ(doc.textsOf(QStringLiteral("txLote")).front(), QLatin1String(caption));
        EXPECT_EQ(doc.textsOf(QStringLiteral("fLote")).front(), QLatin1String(value));
        previewed()->close();
    }
}

TEST_F(CountReportsTest, NoKindTickedIsRefusedWithoutAStatement)
{
    openList();
    // No kind is ticked, so the window refuses with an Information box titled Error and sends
    // nothing.
    differencesWindow({}, 1).imprimir();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Debe seleccionar al menos una opcion para el reporte"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(CountReportsTest, CostItemsShowOnlyWithThePermission)
{
    openList();
    server.on(QStringLiteral("vekGetInventarioFisico"))
        .rows(differenceColumns, {differenceRow(1, "ABARROTES", 4), differenceRow(2, "ABARROTES", 6.5)});
    const struct {
        bool granted;
        int order;
        bool costShown;
        bool asked;
    } cases[] = {{true, 1, true, true},   {false, 1, false, true}, {true, 5, true, true},
                 {false, 5, false, true}, {true, 6, false, false}, {false, 7, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "granted " << c.granted << " order " << c.order);
        grantCost(c.granted);
        markSent();
        differencesWindow({0}, c.order).imprimir();
        // A statement is always sent in these cases, so first() is checked for the permission
        // query.
        EXPECT_EQ(sentSinceMark().first().startsWith(QStringLiteral("Exec vekPermisos")), c.asked);
        const report::Document &doc = previewed()->document();
        EXPECT_EQ(!doc.textsOf(QStringLiteral("lCosto")).isEmpty(), c.costShown);
        EXPECT_EQ(!doc.textsOf(QStringLiteral("fCosto")).isEmpty(), c.costShown);
        EXPECT_EQ(doc.textsOf(QStringLiteral("tCosto")),
                  c.costShown ? QStringList{QStringLiteral("10.50")} : QStringList{});
        // The total caption stays on orders 1 to 5 whether or not cost is shown.
        EXPECT_EQ(!doc.textsOf(QStringLiteral("lTotal")).isEmpty(), c.order <= 5) << "the caption stays";
        previewed()->close();
    }
}

TEST_F(CountReportsTest, FamilyLayoutGroupsOverPagesAndTotalsTheWholeReport)
{
    openList();
    grantCost(true);
    std::vector<QVariantList> rows;
    double total = 0;
    // Families cover rows 1-70, 71-140 and 141-150, with cost i*1.25. The total is 1.25 * 11325 =
    // 14156.25, expected as "14,156.25".
    for (int i = 1; i <= 150; ++i) {
        const double costo = i * 1.25;
        total += costo;
        rows.push_back(differenceRow(i,
                                     i <= 70    ? QStringLiteral("ABARROTES")
                                     : i <= 140 ? QStringLiteral("BEBIDAS")
                                                : QStringLiteral("LIMPIEZA"),
                                     costo));
    }
    server.on(QStringLiteral("vekGetInventarioFisico")).rows(differenceColumns, rows);
    differencesWindow({0, 1, 2}, 5).imprimir();
    report::Report *r = previewed();
    ASSERT_NE(r, nullptr);
    const report::Document &doc = r->document();
    ASSERT_GE(doc.pageCount(), 2);
    savePdf(*r, QStringLiteral("drMov_InventarioDiferenciasFam"));
    EXPECT_EQ(doc.setup.leftMargin, 250);
    EXPECT_EQ(doc.setup.rightMargin, 150);
    EXPECT_EQ(doc.textsOf(QStringLiteral("Familia")),
              (QStringList{QStringLiteral("ABARROTES"), QStringLiteral("BEBIDAS"), QStringLiteral("LIMPIEZA")}));
    // The column captions open each of the three families, while the count band appears on the
    // first page only.
    EXPECT_EQ(doc.textsOf(QStringLiteral("hCodigo")).size(), 3) << "the captions open every family";
    EXPECT_EQ(doc.textsOf(QStringLiteral("lNumero")).size(), 1) << "the count band on the first page only";
    EXPECT_EQ(doc.textsOf(QStringLiteral("tCosto")), QStringList{QLocale(QLocale::English).toString(total, 'f', 2)});
    // Shading runs on across families and pages.
    const auto bands = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_EQ(bands.size(), 150u);
    // Index 70 is row 71, the first BEBIDAS row. It is silver because shading follows the row
    // position across families and does not restart per family.
    EXPECT_EQ(QColor(bands[70]->back), report::vbColor(report::vb::Silver)) << "row 71 opens BEBIDAS, still in turn";
    EXPECT_EQ(QColor(bands[71]->back), QColor(Qt::white));
}

TEST_F(CountReportsTest, MenuLinksSetTheCustomPointer)
{
    openList();
    auto &menu = open<frmMov_InventariosPrn>();
    // Each link's text ends with two blanks and then its title.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(menu.link(i)->text().endsWith(
            QStringLiteral("  ") + QStringList{"Hojas para Conteo", "Productos Contados", "Productos No Contados",
                                               "Diferencias de Inventario"}[i]));
    QEvent enter(QEvent::Enter);
    // Entering a link sets an override cursor, and leaving it removes the cursor again.
    QApplication::sendEvent(menu.link(2), &enter);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(menu.link(2), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A real click on link 3 opens the differences window and disables the menu; unloading that
    // window enables the menu again.
    QTest::mouseClick(menu.link(3), Qt::LeftButton);
    EXPECT_FALSE(menu.isEnabled());
    ui::form<frmMov_InventariosDiferencias>().unload();
    EXPECT_TRUE(menu.isEnabled());
}

} // namespace
