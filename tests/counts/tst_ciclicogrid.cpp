// The work of one counting day: the count grid (load, the state asked at
// every store, the typed text stored as typed, a refused or non-numeric
// count, deletion) and the report window with its three layouts.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "counts/CiclicoDay.h"
#include "counts/CiclicoReports.h"
#include "counts/CountsTest.h"
#include "counts/frmMov_InventarioCiclicoGrid.h"
#include "counts/frmMov_InventarioCiclicoRep.h"
#include "platform/report/PrintSink.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/HeldKey.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The day as the windows receive it in their Fecha control. The statements compared below carry
// this same text inside @Fecha.
const QString dayKey = QStringLiteral("2025/06/05");
// Statements are compared as whole strings. The spacing after the commas differs between this
// option 5 read and the option 3 state query, so it is part of what each test checks.
const QString linesSql = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=5, @IdInventario=7,@Fecha='2025/06/05'");
// The state query the grid sends before each store of a count. With Estado "A" the store is not
// sent; with "P" it goes ahead.
const QString stateSql = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=3, @IdInventario=7, @Fecha='2025/06/05'");

// Each test opens the window through openGrid. edit drives one Conteo cell and state sets the
// server's answer about the day.
class CiclicoGridTest : public CountsTest {
protected:
    void TearDown() override
    {
        // Report previews opened by a test are closed before the base teardown, and the queued
        // events are run so that their closing work is processed first.
        report::Registry::closeAll();
        processEvents();
        CountsTest::TearDown();
    }

    // Opens the grid on day 7 of 2025/06/05 with two lines: presentation 345 with a Null count and
    // 346 with 1234.5. The hidden controls are filled before showForm because the load's option 5
    // text, linesSql, carries IdInventario and Fecha.
    frmMov_InventarioCiclicoGrid &openGrid()
    {
        // The answer is registered before the window exists, so the read done while it is shown
        // finds it.
        server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "5"}})
            .rows({"IdPresentacion", "Codigo", "Articulo", "Conteo"},
                  {{345, QStringLiteral("A-1"), QStringLiteral("AZUCAR 1 LB"), QVariant()},
                   {346, QStringLiteral("A-2"), QStringLiteral("ARROZ 1 LB"), 1234.5}});
        auto &w = ui::form<frmMov_InventarioCiclicoGrid>();
        WindowControl(w, QStringLiteral("IdInventario")).setText(QStringLiteral("7"));
        WindowControl(w, QStringLiteral("Fecha")).setText(dayKey);
        WindowControl(w, QStringLiteral("lFecha")).setText(QStringLiteral("Jueves, 5 de Junio de 2025"));
        WindowControl(w, QStringLiteral("lBodega")).setText(QStringLiteral("CENTRAL"));
        w.showForm();
        ui::activate(&w);
        // Kept for edit and for the checks. The grid has a header row, so the two lines are rows 1
        // and 2.
        grid = child<ui::Grid>(w, "vsData");
        return w;
    }

    // Opens the editor of "Conteo" in `row` and ends it with `text`, typed
    // key by key or pasted whole.
    void edit(int row, const QString &text, bool paste = false)
    {
        // Each edit starts on the Conteo column of the given row, so F2 opens the editor there and
        // not on whatever cell was current.
        grid->setCurrentCell(row, frmMov_InventarioCiclicoGrid::ColConteo);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        // The old text is selected and erased first, so only the typed or pasted text ends up in
        // the editor.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Pasting inserts the whole text in one step and skips what the editor does key by key.
        // For example, typed "1a2" reaches the store as 12, while pasted "abc" stores nothing.
        if (paste)
            editor->insert(text);
        else
            QTest::keyClicks(editor, text);
        // Return ends the edit, which is what starts the state query and the store. processEvents
        // lets the work queued by ending the edit run before the caller checks.
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
    }

    // Sets the Estado that the option 3 query answers with, for example "P" to let a store through
    // or "A" for an adjusted day.
    void state(const char *estado)
    {
        server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "3"}})
            .row({"Estado"}, {QLatin1String(estado)});
    }

    ui::Grid *grid = nullptr;
};

TEST_F(CiclicoGridTest, TheDaysLinesLoadWithEmptyCountsForNull)
{
    auto &w = openGrid();
    // The sent texts are filtered to option 5 and compared with a one-element list. This checks
    // that showing the window read the lines exactly once.
    EXPECT_EQ(server.texts().filter(QStringLiteral("@Opcion=5")), QStringList{linesSql});
    // A header row plus the two lines.
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->text(1, 2), QStringLiteral("A-1"));
    // The Null count of the first line shows as an empty cell, not as 0.
    EXPECT_EQ(grid->text(1, 4), QString());
    // 1234.5 is shown with a thousands separator and its one decimal.
    EXPECT_EQ(grid->text(2, 4), QStringLiteral("1,234.5"));
    EXPECT_EQ(w.caption(), QStringLiteral("Ingreso de Conteo Inventario Ciclico"));
    shot(w);
}

TEST_F(CiclicoGridTest, EachEditAsksTheStateAndStoresTheTextAsTyped)
{
    const QString store = QStringLiteral("Exec vekSetInventarioCiclico @Opcion=3,@IdInventario=7,@Fecha='2025/06/05',"
                                         "@IdPresentacion=345,@Conteo=%1,@IdUsuario='ana'");
    // One case for each way an edit can end. sent lists the statements after the mark, in order;
    // boxes lists the texts shown; cellAfter is what the Conteo cell reads afterwards; closes says
    // whether the window unloads itself.
    const struct {
        const char *name;
        const char *estado;
        const char *typed;
        bool paste;
        const char *answer; // the store's Error; null: no row
        QStringList sent;
        QStringList boxes;
        const char *cellAfter;
        bool closes;
    } cases[] = {
        {"a count", "P", "12.5", false, nullptr, {stateSql, store.arg(QStringLiteral("12.5"))}, {}, "12.5", false},
        {"letters typed", "P", "1a2", false, nullptr, {stateSql, store.arg(QStringLiteral("12"))}, {}, "12.", false},
        {"pasted letters", "P", "abc", true, nullptr, {stateSql}, {}, "7.", false},
        {"two points", "P", "1.2.3", false, nullptr, {stateSql}, {}, "7.", false},
        {"an empty cell", "P", "", false, nullptr, {stateSql}, {}, "7.", false},
        {"a refused store",
         "P",
         "9",
         false,
         "CONTEO CERRADO",
         {stateSql, store.arg(QStringLiteral("9"))},
         {QStringLiteral("CONTEO CERRADO")},
         "9.",
         false},
        {"an adjusted day",
         "A",
         "12.5",
         false,
         nullptr,
         {stateSql},
         {QStringLiteral("Solo se pueden modificar conteos no actualizados")},
         "7.",
         true},
    };
    // In short: "1a2" is stored as 12. Pasted "abc", "1.2.3" or an empty cell store nothing, and
    // the cell goes back to "7.". A store answered with an Error text shows that text and the cell
    // keeps "9.". Day state "A" stores nothing and closes the grid.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh window, so the preset count and the replies of one case do not
        // carry into the next.
        auto &w = openGrid();
        // The previous count 7, which the cell reads back as "7." and returns to when an edit
        // stores nothing.
        grid->setValue(1, frmMov_InventarioCiclicoGrid::ColConteo, QStringLiteral("7"));
        state(c.estado);
        // With no answer text, the store's reply is an empty result and no box is shown. Otherwise
        // its Error row carries the text the grid shows.
        auto &reply = server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "3"}});
        if (c.answer)
            reply.row({"Error"}, {QLatin1String(c.answer)});
        else
            reply.rows({});
        // Boxes and statements from opening the window are dropped here, so only those of the edit
        // are compared.
        takeBoxes();
        markSent();
        edit(1, QLatin1String(c.typed), c.paste);
        EXPECT_EQ(sentSinceMark(), c.sent);
        EXPECT_EQ(takeBoxes(), c.boxes);
        // A case that closes leaves the grid unloaded; every other case must still have it loaded.
        EXPECT_EQ(ui::FormRegistry::isLoaded<frmMov_InventarioCiclicoGrid>(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(grid->text(1, frmMov_InventarioCiclicoGrid::ColConteo), QLatin1String(c.cellAfter));
            // Unloaded so that the next case's openGrid builds the window anew. The processEvents
            // after it lets the unload finish.
            w.unload();
        }
        processEvents();
    }
}

TEST_F(CiclicoGridTest, DelRemovesTheCountAfterThePermissionAndReadsTheLinesAgain)
{
    // The permission check for menu M1303, sent before any deletion.
    const QString m1303 = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='M1303', @Especial=''");
    const QString del = QStringLiteral("Exec vekSetInventarioCiclico @Opcion=7,@IdInventario=7,@Fecha='2025/06/05',"
                                       "@IdPresentacion=346,@IdUsuario='ana'");
    openGrid();
    grid->setRow(2);
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "7"}}).rows({});
    // Refused first, then granted. A refusal sends only the permission check and shows the
    // no-access box. A grant sends the deletion and then reads the day's lines again.
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        // An ERROR of 1 grants the menu; 0 refuses it.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "M1303"}}).row({"ERROR"}, {granted ? 1 : 0});
        markSent();
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(sentSinceMark(), granted ? (QStringList{m1303, del, linesSql}) : QStringList{m1303});
        if (!granted) {
            EXPECT_TRUE(dialogs.takeOne().text.startsWith(QStringLiteral("NO POSEE ACCESO A ESTA OPCION [M1303]")));
        }
    }

    // A refusal in the answer is shown and the lines stay.
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "7"}})
        .row({"ERRNUM", "ERRDESC"}, {50001, QStringLiteral("LINEA AJUSTADA")});
    markSent();
    grid->setRow(2);
    QTest::keyClick(grid, Qt::Key_Delete);
    // When the deletion's answer carries ERRNUM and ERRDESC, the lines are not read again, and
    // only the ERRDESC text is shown.
    EXPECT_EQ(sentSinceMark(), (QStringList{m1303, del}));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LINEA AJUSTADA"));
}

// Del held down removes the count it went down on, the first or another: the
// lines read again make the first current, and the repeats leave it.
TEST_F(CiclicoGridTest, AHeldDelRemovesOneCount)
{
    // Both answers stay registered for every repeat, so anything the repeated presses sent would
    // appear in the list of statements.
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "M1303"}}).row({"ERROR"}, {1});
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "7"}}).rows({});
    struct Case {
        int row;
        const char *id;
    };
    // Row 1 is presentation 345 and row 2 is 346, so the deleted id shows which line the first
    // press took.
    for (const Case c : {Case{1, "345"}, Case{2, "346"}}) {
        auto &w = openGrid();
        grid->setRow(c.row);
        markSent();
        // Holds Del down with repeats. Only the first press may act.
        holdKey(grid, Qt::Key_Delete);
        // One permission check, one deletion and one reading again, whichever row was current. The
        // extra presses add nothing.
        EXPECT_EQ(sentSinceMark(),
                  (QStringList{QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='M1303', @Especial=''"),
                               QStringLiteral("Exec vekSetInventarioCiclico @Opcion=7,@IdInventario=7,"
                                              "@Fecha='2025/06/05',@IdPresentacion=") +
                                   QLatin1String(c.id) + QStringLiteral(",@IdUsuario='ana'"),
                               linesSql}))
            << c.row;
        // After the lines are read again, the current row is a data row, so the repeats did have a
        // line they could have deleted.
        EXPECT_GE(grid->row(), grid->fixedRows()) << "the repeats had a count to take";
        // Unloaded so that the next row starts from a freshly loaded grid.
        w.unload();
        processEvents();
    }
}

TEST_F(CiclicoGridTest, DelOnAnEmptyGridSendsNothingButThePermission)
{
    // Columns without rows, so the grid opens with its header only.
    server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "5"}})
        .rows({"IdPresentacion", "Codigo", "Articulo", "Conteo"});
    // Opened without the day controls set; only the empty load matters here.
    auto &w = ui::form<frmMov_InventarioCiclicoGrid>();
    w.showForm();
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "M1303"}}).row({"ERROR"}, {1});
    markSent();
    // Called directly rather than through the keys. The permission is still asked first.
    w.DeleteConteo();
    // Only the permission check is sent: with no line there is no presentation to delete and no
    // reason to read the lines again.
    EXPECT_EQ(sentSinceMark().size(), 1);
    // With no line at all, the day state is ciclico::NoDay.
    EXPECT_EQ(w.GetDayState(), ciclico::NoDay);
}

// Sets a corporation name and logo for the report headers. openReports sets the day and which
// links stay enabled.
class CiclicoRepTest : public CiclicoGridTest {
protected:
    void SetUp() override
    {
        CiclicoGridTest::SetUp();
        gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA LA PRUEBA");
        // A single-colour 96 by 64 logo is added to zCommon's picture list. gLogoIndex is set to
        // the list's count after the add, which the LogCorp image on every page relies on.
        QPixmap logo(96, 64);
        logo.fill(QColor(0x20, 0x60, 0xA0));
        PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
        pictures.add(logo, QStringLiteral("OX"));
        gSys.gLogoIndex = qint16(pictures.count());
    }

    // For an adjusted day, links 0 and 2 are disabled and link 1 stays enabled, as the list window
    // leaves them for state "A".
    frmMov_InventarioCiclicoRep &openReports(bool adjusted)
    {
        auto &w = ui::form<frmMov_InventarioCiclicoRep>();
        WindowControl(w, QStringLiteral("IdInventario")).setText(QStringLiteral("7"));
        WindowControl(w, QStringLiteral("Fecha")).setText(dayKey);
        WindowControl(w, QStringLiteral("Bodega")).setText(QStringLiteral("CENTRAL"));
        w.link(0)->setEnabled(!adjusted);
        w.link(2)->setEnabled(!adjusted);
        w.showForm();
        // The mark is set after the window is shown, so each link click is checked against only
        // what it sent.
        markSent();
        return w;
    }
};

// The server's clock when it answered, on every row of the reports.
const QDateTime serverStamp(QDate(2025, 6, 5), QTime(16, 45, 30));
// How the reports print serverStamp: day, abbreviated month and year, three spaces, then the time.
const QString serverStampText = QStringLiteral("05-jun-2025   16:45:30");

// Builds n lines for the sheet layout, with ids from 301 and codes from A-1 up, each stamped with
// serverStamp.
std::vector<QVariantList> sheetRows(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({300 + i, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO %1").arg(i),
                        QStringLiteral("CAJA X 12"), QStringLiteral("PROVEEDOR %1").arg(i), serverStamp});
    return rows;
}

TEST_F(CiclicoRepTest, EachLinkRunsItsOptionWithItsTitle)
{
    // No option filter is set, so options 4 and 7 both get these sheet rows.
    server.on(QStringLiteral("vekGetInventarioCiclico"))
        .rows({"IdPresentacion", "Codigo", "Articulo", "Presentacion", "Proveedor", "REPORTDATE"}, sheetRows(3));
    auto &w = openReports(false);
    shot(w);
    // Link 0 runs option 4 and link 2 runs option 7, both on layout 01 with their own titles. Link
    // 1 runs option 6 on layout 02.
    const struct {
        int link;
        int opcion;
        const char *layout;
        const char *title;
    } cases[] = {{0, 4, "arMov_InventarioCiclico01", "HOJAS PARA CONTEO INVENTARIO CICLICO"},
                 {2, 7, "arMov_InventarioCiclico01", "PRODUCTOS NO CONTADOS"},
                 {1, 6, "arMov_InventarioCiclico02", "DIFERENCIAS DE INVENTARIO"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Option 6 gets the fifteen columns of the differences layout, registered just before its
        // own click.
        if (c.opcion == 6)
            server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "6"}})
                .rows({"IdPresentacion", "Codigo", "Articulo", "Presentacion", "Proveedor", "Existencia", "Conteo",
                       "Diferencia", "Valor", "Faltante", "Sobrante", "IdFactura", "IdMovInv", "nBodega", "REPORTDATE"},
                      {{301, QStringLiteral("A-1"), QStringLiteral("AZUCAR"), QStringLiteral("LB"),
                        QStringLiteral("ACME"), 10, 8, -2, 25.5, 25.5, 0, QStringLiteral("FAC-9"), 44,
                        QStringLiteral("JUAN PEREZ"), serverStamp}});
        markSent();
        w.clickLink(c.link);
        // Each click sends exactly one statement: the chosen option for day 7.
        EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec vekGetInventarioCiclico @Opcion=%1, "
                                                              "@IdInventario=7,@Fecha='2025/06/05'")
                                                   .arg(c.opcion)});
        report::Report *r = previewed();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name(), QLatin1String(c.layout));
        const report::Document &doc = r->document();
        EXPECT_EQ(doc.textsOf(QStringLiteral("lReporte")).front(), QLatin1String(c.title));
        // The date label prints the day's long name in capitals.
        EXPECT_EQ(doc.textsOf(QStringLiteral("lblFecha")).front(), QStringLiteral("JUEVES, 5 DE JUNIO DE 2025"));
        EXPECT_EQ(doc.textsOf(QStringLiteral("lblInventario")).front(), QStringLiteral("CENTRAL"));
        // The number of LogCorp items equals the page count, which means one logo per page.
        EXPECT_EQ(doc.itemsOf(QStringLiteral("LogCorp")).size(), size_t(doc.pageCount())) << "the logo on every page";
        EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")), QStringList(doc.pageCount(), serverStampText))
            << "the server's date and time on every page";
        // The preview of these reports offers no Excel button.
        EXPECT_EQ(r->previewWindow()->button(QStringLiteral("Excel")), nullptr);
        savePdf(*r, QStringLiteral("%1-%2").arg(QLatin1String(c.layout)).arg(c.opcion));
        // Closing the preview leaves the report window open for the next link.
        r->close();
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(CiclicoRepTest, AnAdjustedDayOffersOnlyTheDifferences)
{
    // Links 0 and 2 are disabled here. Neither clickLink nor a real mouse click on link 0 sends a
    // statement or opens a preview.
    auto &w = openReports(true);
    w.clickLink(0);
    w.clickLink(2);
    QTest::mouseClick(w.link(0), Qt::LeftButton);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(previewed(), nullptr);
    EXPECT_TRUE(w.link(1)->isEnabled());
}

TEST_F(CiclicoRepTest, DifferencesOverPagesSumOnlyAtTheEnd)
{
    // Sixty lines. Odd i carry a shortage of i*10.25 and even i a surplus of i*1.5. The odd i sum
    // to 900 and the even i to 930, so the totals are 9225.00 and 1395.00.
    std::vector<QVariantList> rows;
    double faltante = 0, sobrante = 0;
    for (int i = 1; i <= 60; ++i) {
        const double f = i % 2 ? i * 10.25 : 0, s = i % 2 ? 0 : i * 1.5;
        faltante += f;
        sobrante += s;
        rows.push_back({300 + i, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO %1").arg(i),
                        QStringLiteral("UNIDAD"), QStringLiteral("ACME"), 1234 + i, 1200, 34 + i, 1234.5 + i, f, s,
                        QStringLiteral("FAC-9"), 44, QStringLiteral("JUAN PEREZ"), serverStamp});
    }
    server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "6"}})
        .rows({"IdPresentacion", "Codigo", "Articulo", "Presentacion", "Proveedor", "Existencia", "Conteo",
               "Diferencia", "Valor", "Faltante", "Sobrante", "IdFactura", "IdMovInv", "nBodega", "REPORTDATE"},
              rows);
    openReports(false).clickLink(1);
    report::Report *r = previewed();
    ASSERT_NE(r, nullptr);
    const report::Document &doc = r->document();
    // There are at least two pages, so a total printed once shows that it comes only after the
    // last line and not on each page.
    ASSERT_GE(doc.pageCount(), 2);
    savePdf(*r, QStringLiteral("arMov_InventarioCiclico02-pages"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("hSku")).size(), doc.pageCount()) << "the page header on every page";
    // fPaginas holds the total number of pages.
    EXPECT_EQ(doc.textsOf(QStringLiteral("fPaginas")).front(), QString::number(doc.pageCount()));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lPagina")).front(), QStringLiteral("PAGINA:"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")), QStringList(doc.pageCount(), serverStampText));
    const QLocale en(QLocale::English);
    // tFaltante and tSobrante appear once each, with two decimals and the English thousands
    // separator, for example "9,225.00".
    EXPECT_EQ(doc.textsOf(QStringLiteral("tFaltante")), QStringList{en.toString(faltante, 'f', 2)});
    EXPECT_EQ(doc.textsOf(QStringLiteral("tSobrante")), QStringList{en.toString(sobrante, 'f', 2)});
    // Every line carries FAC-9, yet the invoice is printed only once.
    EXPECT_EQ(doc.textsOf(QStringLiteral("IdFactura")), QStringList{QStringLiteral("FAC-9")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("lResumen")), QStringList{QStringLiteral("RESUMEN DE TOMA DE INVENTARIO")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("Existencia")).front(), QStringLiteral("1,235"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("Valor")).front(), QStringLiteral("1,235.50"));
    // One Detail band per line. Even indexes, starting with the first line, are silver; odd
    // indexes are white.
    const auto bands = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_EQ(bands.size(), 60u);
    for (size_t i = 0; i < bands.size(); ++i)
        ASSERT_EQ(QColor(bands[i]->back), i % 2 == 0 ? report::vbColor(report::vb::Silver) : QColor(Qt::white))
            << "row " << i + 1;
}

} // namespace
