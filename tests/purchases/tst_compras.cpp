// Purchase receipts with costs: the type choice, the receipt list with its
// delete and posting, and the receipt printout.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "platform/ini/Ini.h"
#include "platform/report/PrintSink.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "purchases/ReceiptLine.h"
#include "purchases/arMov_CosImp.h"
#include "purchases/frmMov_CosCon.h"
#include "purchases/frmMov_CosSeleccion.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Drives the purchase-receipt windows against a scripted server and checks the exact statements
// they send, the boxes they show and the documents they print. SetUp signs a user in, points the
// ini file into a temporary directory, routes direct prints into a KeepingSink, and scripts the
// movement types, the receipt list (OPCION C) and the printout rows (OPCION E). Most tests go
// through openList: Enter on the type window opens frmMov_CosCon with a fixed period, and buttons
// are then pressed by object name. Statements are compared through server.last() or
// textsSince(before), where before is the count taken just before the action, so earlier traffic
// never enters the check.
const QStringList kListColumns{"NUMERO", "FECHA", "PROVEEDOR", "USUARIO", "ESTADO"};
// The printout's columns, in the same order as the values printRow returns, one value per column.
const QStringList kPrintColumns{"NUMERO",       "FECHA",  "TRANSACCION", "PROVEEDOR", "IDARTICULO", "ARTICULO",
                                "PRESENTACION", "LOTE",   "CANTIDAD",    "COSTO",     "TOTAL",      "ACOSTO",
                                "CCOSTO",       "NCOSTO", "REPORTDATE",  "USUARIO",   "NOTAS"};

// Only the article code and name vary with line, so many rows stay one receipt; CANTIDAD 10 times
// COSTO 12.5 gives TOTAL 125, and 60 rows sum to the 7,500.00 checked in the printout test.
QVariantList printRow(int line)
{
    return {7,
            QDate(2025, 6, 18),
            "COMPRA LOCAL",
            "LABORATORIOS ANDINOS",
            QStringLiteral("A-%1").arg(line),
            QStringLiteral("ARTICULO %1").arg(line),
            "SACO 50 KG",
            "L-1",
            10,
            12.5,
            125,
            1.1,
            1.25,
            1.2,
            QDateTime(QDate(2025, 6, 18), QTime(14, 7, 9)),
            "ana",
            "pagar a 30 dias"};
}

// Keeps the pages a direct print sends, images included.
class KeepingSink final : public report::PrintSink {
public:
    // One copy of each document printed directly, with its request at the same index in requests.
    std::vector<report::Document> documents;
    std::vector<report::PrintRequest> requests;
    void print(const report::Document &doc, const report::PrintRequest &request) override
    {
        documents.push_back(doc);
        requests.push_back(request);
    }
};

class ComprasTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The signed-in name is what the statements carry as @USUARIO and what names the ini
        // section the printer default is read from.
        signIn(QStringLiteral("ana"));
        ASSERT_TRUE(dir.isValid());
        // The ini file lives in the per-test directory, so a PRNDEFAULT written by one test is
        // gone in the next.
        gConnections.gIniFile = dir.filePath(QStringLiteral("qOne.ini"));
        // Direct prints land in sink; TearDown resets the sink to nullptr before the fixture, and
        // with it sink, is destroyed.
        report::setPrintSink(&sink);
        // Row 0 is type 12 and row 1 is type 14, so openList() sends @IDMOVIMIENTO=12 and
        // openList(1) sends 14 with the title IMPORTACION.
        server.on(QStringLiteral("vekGetMovInvTipos"))
            .rows({"IDMOVIMIENTO", "DESCRIPCION"}, {{12, "COMPRA LOCAL"}, {14, "IMPORTACION"}});
        // Receipt 7 is row 0 and receipt 8 is row 1: posting acts on the first row (NUMERO=7) and
        // the delete test selects the second (NUMERO=8).
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "C"}})
            .rows(kListColumns, {{7, QDate(2025, 6, 18), "LABORATORIOS ANDINOS", "ana", "P"},
                                 {8, QDate(2025, 6, 19), "DISTRIBUIDORA O'NEIL", "luis", "P"}});
        // By default the printout holds one line; the printout test replaces this with 60.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "E"}}).rows(kPrintColumns, {printRow(1)});
    }
    void TearDown() override
    {
        // Report windows opened by a test are closed here, before the sink is detached and the
        // base fixture tears down.
        report::Registry::closeAll();
        report::setPrintSink(nullptr);
        WindowTest::TearDown();
    }

    // The type window, then the type of the second row chosen.
    frmMov_CosCon &openList(int typeRow = 0)
    {
        // Enter on the type list is what opens the receipt list; the list is then looked up in the
        // form registry rather than returned by the type window.
        auto &types = open<frmMov_CosSeleccion>();
        types.lvData()->setSelectedRow(typeRow);
        QTest::keyClick(types.lvData(), Qt::Key_Return);
        auto *list = ui::FormRegistry::find<frmMov_CosCon>();
        EXPECT_NE(list, nullptr);
        // A fixed period keeps @FECHA_INICIAL and @FECHA_FINAL in the expected statements
        // independent of the day the tests run.
        list->FechaDel()->setDate(QDate(2025, 6, 1));
        list->FechaAl()->setDate(QDate(2025, 6, 18));
        return *list;
    }
    // The button is found by its object name, so these names must match the ones the form gives
    // its buttons.
    void press(frmMov_CosCon &w, const char *button) { child<QPushButton>(w, button)->click(); }
    void permission(bool allowed)
    {
        // The ERROR column carries 1 when the user holds menu X08 and 0 when not; posting reads it
        // before doing anything else.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X08"}}).row({"ERROR"}, {allowed ? 1 : 0});
    }

    QTemporaryDir dir;
    KeepingSink sink;
};

// The chosen type sets the title and @IDMOVIMIENTO, while the type window stays open but hidden
// behind the list.
TEST_F(ComprasTest, TheChosenTypeAndTheFilterMakeTheListStatement)
{
    auto &w = openList(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IMPORTACION"));
    EXPECT_FALSE(ui::form<frmMov_CosSeleccion>().isVisible()) << "the type window waits hidden";
    struct Case {
        int estado;
        const char *letter;
    };
    // Estado index 0 sends the letter P and index 1 sends O; the type and the period stay the same
    // in both statements.
    for (const Case c : {Case{0, "P"}, Case{1, "O"}}) {
        w.Estado()->setCurrentIndex(c.estado);
        press(w, "cConsultar");
        EXPECT_EQ(
            server.last().text,
            QStringLiteral("EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL='2025-06-01',@FECHA_FINAL='2025-06-18',"
                           "@IDMOVIMIENTO=14,@ESTADO='") +
                QLatin1String(c.letter) + u'\'');
    }
    // The list shows the scripted rows in order, dates written as day, Spanish month abbreviation
    // and year, and a name with an apostrophe shown as it came.
    ASSERT_EQ(w.lvData()->count(), 2);
    EXPECT_EQ(w.lvData()->subItem(1, 1), QStringLiteral("19-jun-2025"));
    EXPECT_EQ(w.lvData()->subItem(1, 2), QStringLiteral("DISTRIBUIDORA O'NEIL"));
    shot(w);
    shot(ui::form<frmMov_CosSeleccion>(), QStringLiteral("tipos"));
}

// What a bare key sends is the number its text reads as: blanks, and what
// follows a NUL (where the driver would cut the statement), stay out.
TEST(WholeKeyTest, TheNumberReadIsSentNotTheText)
{
    // A single NUL character, used to put trailing text behind what the key is read as.
    const QString nul(QChar(0));
    const struct {
        QString text;
        const char *sent; // nullptr: refused
    } cases[] = {
        {QStringLiteral("7"), "7"},
        {QStringLiteral(" 7 "), "7"},
        {QStringLiteral("7") + nul + QStringLiteral(" OR 1=1 --"), "7"},
        {QStringLiteral("+0012"), "12"},
        {QStringLiteral("-3"), "-3"},
        {QStringLiteral("7 OR 1=1"), nullptr},
        {QString(), nullptr},
        {nul, nullptr},
    };
    // Blanks are trimmed, a leading plus and leading zeros dropped (+0012 sends 12), a minus kept;
    // any other text after the number, an empty text or a lone NUL throws std::runtime_error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.sent)
            EXPECT_EQ(compras::WholeKey(c.text), QLatin1String(c.sent));
        else
            EXPECT_THROW(compras::WholeKey(c.text), std::runtime_error);
    }
    // AddLineStatement reads every numeric key the same way: 12 with a NUL tail sends 12, " 7"
    // sends 7, "3 " sends 3 and "0" sends 0, while the article code goes quoted as text.
    compras::ReceiptLine line;
    line.idMovimiento = QStringLiteral("12") + nul + QStringLiteral(" --");
    line.numero = QStringLiteral(" 7");
    line.idArticulo = QStringLiteral("A1");
    line.idPresentacion = QStringLiteral("3 ");
    line.idLote = QStringLiteral("0");
    // Only the start is compared, since the rest of the statement depends on fields this line
    // leaves unset.
    EXPECT_TRUE(compras::AddLineStatement(line).startsWith(
        QStringLiteral("Exec vekSetCompras @OPCION='B', @IDMOVIMIENTO = 12, @NUMERO = 7, @IDARTICULO = 'A1', "
                       "@IDPRESENTACION = 3, @IDLOTE = 0, ")))
        << compras::AddLineStatement(line).toStdString();
}

// A type id that comes back from the server with a NUL and text after it still goes into the list
// statement as the number 14.
TEST_F(ComprasTest, TheChosenTypeGoesAsTheNumberItReadsAs)
{
    // Re-scripting the type list with a single row lets openList() with its default row pick this
    // id.
    server.on(QStringLiteral("vekGetMovInvTipos"))
        .rows(
            {"IDMOVIMIENTO", "DESCRIPCION"},
            {{QString(QStringLiteral("14") + QChar(0) + QStringLiteral(" OR 1=1 --")), QStringLiteral("IMPORTACION")}});
    auto &w = openList();
    press(w, "cConsultar");
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL='2025-06-01',@FECHA_FINAL='2025-06-18',"
                             "@IDMOVIMIENTO=14,@ESTADO='P'"));
}

// The calendar of "DE", opened by its button or by F4, closed by a click on
// "A" that goes no further, as on an X desk: the keys are in "A", so that the
// date typed next is the end of the period, and "DE" keeps its date. A click
// into "A" leaves its cursor where it fell, as after any click into it, and
// the date is selected first; a click on its button, which opens no calendar
// of its own, leaves its whole date selected, for the keys to type over it.
TEST_F(ComprasTest, AClickOnTheOtherDateClosesTheCalendarAndTheKeysTypeThere)
{
    // Row 0 is chosen, so the list runs with type 12 under the title COMPRA LOCAL.
    auto &w = openList();
    ASSERT_EQ(w.windowTitle(), QStringLiteral("COMPRA LOCAL"));
    const struct {
        const char *name;
        std::function<void()> open;
    } openings[] = {
        {"its button", [&w] { mouseClickOn(child<QToolButton>(*w.FechaDel(), "btCalendario")); }},
        {"F4", [] { pressKey(Qt::Key_F4); }},
    };
    const struct {
        const char *name;
        std::function<void()> click;
        bool selectFirst;
    } clicks[] = {
        {"into \"A\"", [&w] { clickClosingPopup(w.FechaAl()->editor()); }, true},
        {"on the button of \"A\"", [&w] { clickClosingPopup(child<QToolButton>(*w.FechaAl(), "btCalendario")); },
         false},
    };
    // Each opening is tried with each closing click, four rounds, and both dates are reset at the
    // start of every round so one round's typing does not carry into the next.
    for (const auto &opening : openings) {
        for (const auto &click : clicks) {
            SCOPED_TRACE(std::string(opening.name) + ", then " + click.name);
            w.FechaDel()->setDate(QDate(2025, 6, 1));
            w.FechaAl()->setDate(QDate(2025, 6, 18));
            // The editor of DE takes the focus first, so that F4 reaches it and the calendar
            // belongs to DE.
            ui::activate(w.FechaDel()->editor());
            processEvents();
            opening.open();
            // ASSERT ends the round when no popup opened, since the click that follows would then
            // test nothing.
            ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar opens";
            click.click();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no calendar is left open";
            EXPECT_EQ(keyboard(), w.FechaAl()->editor());
            if (click.selectFirst)
                pressKey(Qt::Key_A, Qt::ControlModifier);
            // The text is typed as day, month and year, and Tab commits it; the query then carries
            // it as year-month-day in @FECHA_FINAL while @FECHA_INICIAL keeps its value.
            typeOnKeyboard(QStringLiteral("10-12-2026"));
            pressKey(Qt::Key_Tab);
            press(w, "cConsultar");
            EXPECT_EQ(server.last().text,
                      QStringLiteral("EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL='2025-06-01',"
                                     "@FECHA_FINAL='2026-12-10',@IDMOVIMIENTO=12,@ESTADO='P'"));
            EXPECT_EQ(w.FechaDel()->text(), QStringLiteral("01-jun-2025"));
            EXPECT_EQ(w.FechaAl()->text(), QStringLiteral("10-dic-2026"));
        }
    }
}

TEST_F(ComprasTest, TheListStartsOnTheFirstOfTheMonth)
{
    // FirstOfMonth keeps the year and month and sets the day to 1, December included.
    EXPECT_EQ(FirstOfMonth(QDate(2025, 6, 18)), QDate(2025, 6, 1));
    EXPECT_EQ(FirstOfMonth(QDate(2025, 12, 31)), QDate(2025, 12, 1));
    auto &types = open<frmMov_CosSeleccion>();
    // Without openList, the list keeps the period it starts with: from the first of the current
    // month to today, with Estado on pending.
    QTest::keyClick(types.lvData(), Qt::Key_Return);
    auto &w = ui::form<frmMov_CosCon>();
    EXPECT_EQ(w.FechaDel()->date(), FirstOfMonth(QDate::currentDate()));
    EXPECT_EQ(w.FechaAl()->date(), QDate::currentDate());
    EXPECT_EQ(w.Estado()->currentText(), QStringLiteral("P - PENDIENTE"));
}

TEST_F(ComprasTest, PostingAsksX08FirstThenBothWritesOnOneConnectionThenPrintsTheOriginal)
{
    // The default printer is read from the section INV- followed by the user name, so QINV_PDF is
    // picked though another printer is listed first.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("INV-ana"), QStringLiteral("PRNDEFAULT"),
                  QStringLiteral("QINV_PDF"));
    dialogs.printers = {QStringLiteral("QINV_OTRA"), QStringLiteral("QINV_PDF")};
    auto &w = openList();
    // An Error column with no rows is the scripted answer for each vekSetCompras write, which
    // posting reads as success.
    server.on(QStringLiteral("vekSetCompras")).rows({"Error"});

    // A refused right stops the posting after the permission query alone, with a box that names
    // menu X08.
    permission(false);
    size_t before = server.statements().size();
    press(w, "cActualizar");
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X08], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekPermisos @USUARIO='ana', @IDMENU='X08', @Especial='S'"});

    // With the right, posting sends OPCION D and then E for receipt 7, reads its printout, prints
    // it and refreshes the list.
    permission(true);
    // Four connections for five statements, because the two writes share one.
    const int opened = server.opened();
    before = server.statements().size();
    press(w, "cActualizar");
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec vekPermisos @USUARIO='ana', @IDMENU='X08', @Especial='S'",
                           "EXEC vekSetCompras @OPCION='D', @IDMOVIMIENTO=12,@NUMERO=7,@USUARIO='ana'",
                           "EXEC vekSetCompras @OPCION='E', @IDMOVIMIENTO=12,@NUMERO=7,@USUARIO='ana'",
                           "Exec vekGetCompras @OPCION='E', @IDMOVIMIENTO=12, @NUMERO=7",
                           "EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL='2025-06-01',@FECHA_FINAL='2025-06-18',"
                           "@IDMOVIMIENTO=12,@ESTADO='P'"}));
    EXPECT_EQ(server.opened() - opened, 4) << "permission, the two writes on one, the printout, the list";
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("COMPRA ACTUALIZADA EXITOSAMENTE"));
    EXPECT_EQ(box.icon, ui::Icon::None);
    ASSERT_EQ(sink.documents.size(), 1U);
    EXPECT_EQ(sink.requests.front().printerName, QStringLiteral("QINV_PDF"));
    // The WMark item on the first page carries picture 4 of the icon list in a direct print,
    // against picture 3 in a preview.
    const report::PageItem *banner = sink.documents.front().find(0, QStringLiteral("WMark"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(sink.documents.front().images.at(size_t(banner->image)),
              ui::form<zCommon>().ListaDeIconos().picture(4).toImage())
        << "the original banner";
}

TEST_F(ComprasTest, ARefusedPostingIsShownAndNothingElseHappens)
{
    auto &w = openList();
    permission(true);
    // A refusal comes as an ERRNUM and ERRDESC row; its text is what the box shows.
    server.on(QStringLiteral("vekSetCompras"), {{"OPCION", "D"}})
        .row({"ERRNUM", "ERRDESC"}, {3, "LA COMPRA YA FUE OPERADA"});
    const size_t before = server.statements().size();
    press(w, "cActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA COMPRA YA FUE OPERADA"));
    const QStringList sent = server.textsSince(before);
    // Only the permission query and the OPCION D write go out: no E write, no printout read and no
    // list refresh follow a refusal.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.last().contains(QStringLiteral("@OPCION='D'")));
    EXPECT_TRUE(sink.documents.empty());

    // An empty list: the right is still asked, and nothing else.
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "C"}}).rows(kListColumns);
    press(w, "cConsultar");
    // The count is taken after the refresh, so only what posting sends is compared.
    const size_t emptyBefore = server.statements().size();
    press(w, "cActualizar");
    EXPECT_EQ(server.textsSince(emptyBefore),
              QStringList{"Exec vekPermisos @USUARIO='ana', @IDMENU='X08', @Especial='S'"});
}

TEST_F(ComprasTest, DeleteAsksAndShowsTheServersRefusal)
{
    auto &w = openList();
    // Row 1 is receipt 8, the one the delete statement names.
    w.lvData()->setSelectedRow(1);
    // A delete goes through vekGetCompras with OPCION G, not through vekSetCompras.
    const QString del = QStringLiteral("Exec vekGetCompras @OPCION='G', @IDMOVIMIENTO=12, @NUMERO=8");
    struct Case {
        ui::Answer answer;
        const char *error;
        QStringList sent;
    };
    // No sends nothing; Yes with an error text shows it after the question and does not refresh;
    // Yes with an empty text deletes and reads the list again.
    const Case cases[] = {
        {ui::Answer::No, nullptr, {}},
        {ui::Answer::Yes, "LA COMPRA ESTA OPERADA", {del}},
        {ui::Answer::Yes,
         "",
         {del, "EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL='2025-06-01',"
               "@FECHA_FINAL='2025-06-18',@IDMOVIMIENTO=12,@ESTADO='P'"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error ? c.error : "No");
        if (c.error)
            server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "G"}}).row({"Error"}, {QString::fromUtf8(c.error)});
        dialogs.answer(c.answer);
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        press(w, "btEliminar");
        const std::vector<Box> &shown = dialogs.shown();
        ASSERT_GT(shown.size(), boxes);
        EXPECT_EQ(shown[boxes].text, QStringLiteral("Desea Eliminar el movimiento seleccionado"));
        EXPECT_EQ(shown[boxes].title, QStringLiteral("Eliminar?"));
        EXPECT_EQ(server.textsSince(before), c.sent);
        // An empty error text counts as success, so only a non-empty one adds a second box.
        const bool refused = c.error && *c.error;
        ASSERT_EQ(shown.size(), boxes + (refused ? 2 : 1));
        if (refused) {
            EXPECT_EQ(shown.back().text, QString::fromUtf8(c.error));
        }
        // The selection is set again for the next case, since a refresh reloads the rows.
        w.lvData()->setSelectedRow(1);
    }

    // The delete answers its Error row: without it the list is not read as if the purchase were gone.
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "G"}}).rows({"Error"});
    dialogs.answer(ui::Answer::Yes);
    const size_t before = server.statements().size();
    press(w, "btEliminar");
    EXPECT_EQ(server.textsSince(before), QStringList{del});
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));

    // Another purchase selected while the question is open: the one it was
    // asked on is deleted.
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "G"}}).row({"Error"}, {QString()});
    w.lvData()->setSelectedRow(1);
    // The selection moves to row 0 while the question is open, yet the statement still names
    // receipt 8, the one selected when the button was pressed.
    dialogs.whileNextBoxOpen([&] { w.lvData()->setSelectedRow(0); }).answer(ui::Answer::Yes);
    const size_t moved = server.statements().size();
    press(w, "btEliminar");
    EXPECT_EQ(server.textsSince(moved).value(0), del);
    dialogs.shown();
}

TEST_F(ComprasTest, AnEmptyListOpensNothingAndTheListComesBackWithTheMenu)
{
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "C"}}).rows(kListColumns);
    const WindowStandIn document = WindowStandIn::of<ui::Form>(QStringLiteral("frmMov_CosData"));
    auto &w = openList();
    const size_t before = server.statements().size();
    // On an empty list, change, delete and print each do nothing: no statement is sent and no
    // window opens.
    for (const char *button : {"cModificar", "btEliminar", "cImprimir"})
        press(w, button);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_CosData")), nullptr);

    // Exit closes the list, and the hidden type window is closed along with it.
    press(w, "cSalida");
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosCon>(), nullptr);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosSeleccion>(), nullptr) << "the hidden type window goes too";
}

TEST_F(ComprasTest, AnEmptyTypeListChoosesNothing)
{
    // With no types listed, Enter opens no list and the type window stays shown.
    server.on(QStringLiteral("vekGetMovInvTipos")).rows({"IDMOVIMIENTO", "DESCRIPCION"});
    auto &types = open<frmMov_CosSeleccion>();
    QTest::keyClick(types.lvData(), Qt::Key_Return);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosCon>(), nullptr);
    EXPECT_TRUE(types.isVisible());
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMovInvTipos @OPCION = 'A'"));
}

TEST_F(ComprasTest, ThePrintoutShowsTheReceiptAndItsCostsPerKilo)
{
    std::vector<QVariantList> rows;
    // Sixty lines are more than one page holds, so headers, footers and page numbers repeat.
    for (int line = 1; line <= 60; ++line)
        rows.push_back(printRow(line));
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "E"}}).rows(kPrintColumns, rows);
    auto &w = openList();
    press(w, "cImprimir");
    const report::Report *shown = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<report::ReportPreview *>(top); preview && preview->isVisible()) {
            shown = preview->report();
            shot(*preview, QStringLiteral("preview"));
        }
    ASSERT_NE(shown, nullptr);
    const report::Document &doc = shown->document();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.topMargin, 720);
    // The column header is printed once on each page.
    EXPECT_EQ(doc.textsOf(QStringLiteral("hCODIGO")).size(), doc.pageCount()) << "the header on every page";
    EXPECT_EQ(doc.textsOf(QStringLiteral("hCosteo")).front(), QStringLiteral("COSTEO POR Kg/Un"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("NUMERO")).front(), QStringLiteral("7"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA")).front(), QStringLiteral("18-jun-2025"));
    // ACOSTO 1.1 prints with two decimals.
    EXPECT_EQ(doc.textsOf(QStringLiteral("ACOSTO")).front(), QStringLiteral("1.10"));
    // NCOSTO prints once per line, 60 in all.
    EXPECT_EQ(doc.textsOf(QStringLiteral("NCOSTO")).size(), 60);
    // The total is printed once at the end: 60 times 125, with a thousands separator.
    EXPECT_EQ(doc.textsOf(QStringLiteral("SumTotal")), QStringList{"7,500.00"}) << "once, at the end";
    EXPECT_EQ(doc.textsOf(QStringLiteral("NOTAS")), QStringList{"pagar a 30 dias"});
    const QStringList pages = doc.textsOf(QStringLiteral("PageNumber"));
    const QStringList counts = doc.textsOf(QStringLiteral("PageCount"));
    EXPECT_EQ(pages.front(), QStringLiteral("1"));
    EXPECT_EQ(pages.last(), QString::number(doc.pageCount()));
    EXPECT_EQ(counts.front(), QString::number(doc.pageCount()));
    // The server's date and time of the answer, three blanks between them, on every page.
    EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")),
              QStringList(doc.pageCount(), QStringLiteral("18-jun-2025   14:07:09")));
    // When QINV_SHOTS names a directory, the document is also written there as a PDF.
    if (const QString shots = qEnvironmentVariable("QINV_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        report::writePdf(doc, QDir(shots).filePath(QStringLiteral("ComprasTest-receipt.pdf")));
    }
    // The small fixed picture at the left of every page footer.
    const std::vector<const report::PageItem *> marks = doc.itemsOf(QStringLiteral("imgPie"));
    // One footer picture per page.
    ASSERT_EQ(marks.size(), size_t(doc.pageCount()));
    const report::PageItem *footerTop = doc.find(0, QStringLiteral("lUsuario"));
    ASSERT_NE(footerTop, nullptr);
    for (const report::PageItem *mark : marks) {
        // The picture starts at the left margin (720), at the height of lUsuario on the first
        // page, and is 1080 by 360.
        EXPECT_EQ(QRect(mark->x, mark->y, mark->w, mark->h), QRect(720, footerTop->y, 1080, 360));
        ASSERT_GE(mark->image, 0);
        EXPECT_FALSE(doc.images.at(size_t(mark->image)).isNull());
    }
    const report::PageItem *banner = doc.find(0, QStringLiteral("WMark"));
    ASSERT_NE(banner, nullptr);
    // A preview carries picture 3, the one for a reprint, and sends nothing to the sink.
    EXPECT_EQ(doc.images.at(size_t(banner->image)), ui::form<zCommon>().ListaDeIconos().picture(3).toImage())
        << "a preview is a reprint";
    EXPECT_TRUE(sink.documents.empty()) << "a preview prints nothing";
}

} // namespace
