/*
 * Tests the two printing stations and their setup form by driving real forms against a scripted
 * server, a fake printer sink, a temporary settings file and a temporary lock folder. StationTest
 * wires these into every test; AutomaticoTest adds pending slips and a per-user default printer,
 * PedidosTest switches the same station to orders, and ImpresionPOSTest and ConfigTest cover the
 * dispatch station and its printer-to-warehouse form. Each test opens a form, runs one or more
 * passes by calling the station's tick directly rather than waiting on the timer, then compares
 * the statement texts sent, the print jobs recorded and what the status line says.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <sys/stat.h>

#include "platform/ini/Ini.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/ui/ListView.h"
#include "printing/PrintStation.h"
#include "printing/frmAdm_Automatico.h"
#include "printing/frmAdm_ImpresionPOS.h"
#include "printing/frmAdm_ImpresionPOSConfig.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/FileAccessAs.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

namespace qinv::test {
namespace {

// The slip layout as the station relies on it: its start handler takes the
// direct-print printer whatever the flag says, margins 720.
class SlipStandIn final : public report::Report {
public:
    // The layout name must match the key that AutomaticoTest::slip registers, so the station
    // builds this layout when it asks for that report.
    SlipStandIn() : report::Report(QStringLiteral("arMov_EntregasPendientes"))
    {
        // Header items are placed by name; the tests read back LogCorp, NomCorp, lUsuario and
        // WMark from each printed document, and WMark is where the station puts its stamp picture.
        pageHeader().setHeight(1500);
        pageHeader().addPicture(QStringLiteral("LogCorp"), {0, 0, 1000, 1000});
        pageHeader().addLabel(QStringLiteral("NomCorp"), {1200, 0, 6000, 300});
        pageHeader().addLabel(QStringLiteral("lUsuario"), {1200, 400, 3000, 300});
        pageHeader().addPicture(QStringLiteral("WMark"), {0, 1000, 3000, 400});
        detail().setHeight(300);
        detail().addField(QStringLiteral("fArticulo"), {0, 0, 4000, 300}, QStringLiteral("ARTICULO"));
    }

protected:
    // Called when the report starts, so the printer is whatever gDirectPrinterName holds at that
    // moment; the slip test checks that the station has set it to the chosen printer by then.
    void onReportStart() override
    {
        selectPrinter(gOther.gDirectPrinterName);
        page().setMargins(720, 720, 720, 720);
    }
};

// A printer that fails some jobs, or does something while it prints.
class TestSink final : public report::PrintSink {
public:
    // Counts the call and runs the hook before deciding to fail, so a hook sees every job,
    // including the one that then fails.
    void print(const report::Document &doc, const report::PrintRequest &request) override
    {
        ++calls;
        if (during)
            during();
        // A failed job throws before it reaches the recorder, so jobs() only ever holds printed
        // documents; failCall 0 never matches, because calls is already 1 on the first job.
        if (calls == failCall)
            throw report::ReportError(QStringLiteral("La impresora no responde"));
        recorder.print(doc, request);
    }
    // Keeps each successful job with its document and request for the assertions.
    report::RecordingPrintSink recorder;
    int calls = 0;
    // One-based index of the call that throws, counted over the sink's whole life unless a test
    // resets calls.
    int failCall = 0;
    // Runs inside print, while the station is still in its pass, which is how the re-entrancy test
    // ticks mid-pass.
    std::function<void()> during;
};

// Converts to ARGB32 so a pixel comparison with a printed image does not depend on the format
// either side was stored in.
QImage picture(int index)
{
    return ui::form<zCommon>().ListaDeIconos().picture(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

class StationTest : public WindowTest {
protected:
    // Every station test runs signed in as ESTACION, with three known printers, Oficina as the
    // current one, and a settings file and lock folder inside the temporary folder.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ESTACION"));
        // Routes all report printing to the test sink; TearDown clears it so later tests do not
        // print into a destroyed object.
        report::setPrintSink(&sink);
        dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral("Bodega Central"), QStringLiteral("EPSON")};
        dialogs.defaultPrinter = QStringLiteral("Oficina");
        gConnections.gIniFile = folder.filePath(QStringLiteral("qOne.ini"));
        sys::setLockFolder(folder.filePath(QStringLiteral("locks")));
        // Fixes the server time, so the timestamp line at the foot of each ticket can be matched
        // exactly.
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9))});
    }
    // The base teardown runs first, before the lock folder, the sink and the open reports are
    // reset.
    void TearDown() override
    {
        WindowTest::TearDown();
        sys::setLockFolder({});
        report::setPrintSink(nullptr);
        report::Registry::closeAll();
    }
    // Writes straight to the settings file the station reads, section INV unless told otherwise;
    // values persist across loop iterations within a test.
    void ini(const char *key, const QString &value, const QString &section = QStringLiteral("INV"))
    {
        WriteIniValue(gConnections.gIniFile, section, QLatin1String(key), value);
    }
    const std::vector<report::RecordingPrintSink::Job> &jobs() const { return sink.recorder.jobs; }
    // The station's status line, where passes report failures instead of showing a box.
    QString status(QWidget &w) { return child<QLabel>(w, "lStatus")->text(); }

    TestSink sink;
    // Holds the settings file and lock folder; removed with the fixture.
    QTemporaryDir folder;
};

// --- automatic station, slips ---

const QStringList kPendientes = {"IDMOVIMIENTO", "NUMERO", "IDBODEGA", "USUARIO"};

// Default data: three pending slips, two of them in warehouse 01 and one in 02, and two article
// lines answered for every slip unless a test adds a narrower rule.
class AutomaticoTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // The default printer is kept under the INV-ESTACION section, which carries the signed-in
        // user's name, not under INV.
        ini("PRNDEFAULT", QStringLiteral("Bodega Central"), QStringLiteral("INV-ESTACION"));
        // The third user name holds a quote, to check that the station doubles it in the statement
        // text.
        server.on("vekGetMovInv", {{"OPCION", "M"}})
            .rows(kPendientes, {{3, 45, "01", "ana"}, {3, 46, "01", "luis"}, {7, 12, "02", "o'neil"}});
        server.on("vekGetMovInv", {{"OPCION", "L"}}).rows({"ARTICULO"}, {{"ACEITE"}, {"ARROZ"}});
    }
    frmAdm_Automatico &openStation()
    {
        auto &w = open<frmAdm_Automatico>();
        return w;
    }
    // Runs one pass at once instead of waiting for the timer.
    void pass(frmAdm_Automatico &w) { w.station().tick(); }
    // Keeps the slip layout replaced by SlipStandIn for the fixture's lifetime.
    LayoutStandIn slip = LayoutStandIn::of<SlipStandIn>(QStringLiteral("arMov_EntregasPendientes"));
};

struct ModeCase {
    std::optional<const char *> tipo; // nullopt: the key is missing
    bool slips;
};

TEST_F(AutomaticoTest, ModeIsFacExactlyOrMissing)
{
    const ModeCase cases[] = {{"FAC", true}, {std::nullopt, true}, {"fac", false}, {"", false}, {"POS", false}};
    // Order settings are complete here, so a non-slip mode really reaches the order query instead
    // of skipping the pass for bad settings.
    ini("BODEGASPOS", QStringLiteral("01"));
    ini("UNIT", QStringLiteral("1"));
    ini("SERIEPOS", QStringLiteral("\"'A'\""));
    server.on("vekGetPedidosPOS", {{"Opcion", "01"}}).rows({"SERIE", "NUMERO"});
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.tipo.value_or("(missing)"));
        if (c.tipo)
            ini("TIPOIMPRESION", QLatin1String(*c.tipo));
        auto &w = openStation();
        auto *timer = child<QTimer>(w, "tImp");
        EXPECT_TRUE(timer->isActive()) << "the first pass comes 3 s after opening";
        EXPECT_EQ(timer->interval(), 3000);
        // Drops the statements sent while opening, so the count that follows covers only the
        // single pass; the rules are set again because clear removes them too.
        server.clear();
        server.on("vekGetMovInv", {{"OPCION", "M"}}).rows(kPendientes);
        server.on("vekGetPedidosPOS", {{"Opcion", "01"}}).rows({"SERIE", "NUMERO"});
        pass(w);
        // Exactly one statement: the queue query of whichever mode was chosen, answered with no
        // rows so nothing else follows.
        ASSERT_EQ(server.statements().size(), 1U);
        EXPECT_EQ(server.last().procedure,
                  c.slips ? QStringLiteral("vekGetMovInv") : QStringLiteral("vekGetPedidosPOS"));
        // Unloads and lets events run so the next case opens a fresh form.
        w.unload();
        processEvents();
    }
}

// Each slip costs one queue row and one lines statement with ACTUALIZA='S', and gives one printed
// job.
TEST_F(AutomaticoTest, SlipPassPrintsEachPendingSlipOnTheUsersPrinter)
{
    // The setting carries inner quotes, yet the queue statement receives the warehouses as the
    // single text '01,02'.
    ini("BodegasImp", QStringLiteral("01','02"));
    auto &w = openStation();
    pass(w);

    EXPECT_EQ(server.texts(),
              (QStringList{"Exec vekGetMovInv @OPCION='M', @Bodegas='01,02'",
                           "Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO='ana', @IDMOVIMIENTO=3, "
                           "@IDBODEGA='01', @NUMERO=45",
                           "Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO='luis', @IDMOVIMIENTO=3, "
                           "@IDBODEGA='01', @NUMERO=46",
                           "Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO='o''neil', @IDMOVIMIENTO=7, "
                           "@IDBODEGA='02', @NUMERO=12"}));
    // Slip statements use the signed-in user's connection string.
    EXPECT_EQ(server.statements()[1].connectionString, gLogin.gConnectionString);
    ASSERT_EQ(jobs().size(), 3U);
    for (const auto &job : jobs()) {
        EXPECT_EQ(job.request.printerName, QStringLiteral("Bodega Central"));
        const report::PageItem *mark = job.document.find(0, QStringLiteral("WMark"));
        ASSERT_NE(mark, nullptr);
        // Every slip gets the same stamp picture, index 4 of the shared icon list.
        EXPECT_EQ(job.document.images[size_t(mark->image)].convertToFormat(QImage::Format_ARGB32), picture(4))
            << "the ORIGINAL stamp";
        EXPECT_EQ(job.document.textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("ESTACION"));
        EXPECT_EQ(job.document.textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
        EXPECT_EQ(job.document.textsOf(QStringLiteral("fArticulo")), (QStringList{"ACEITE", "ARROZ"}));
    }
    // The station sets direct printing and the printer name before the report starts, which is
    // what lets SlipStandIn pick up Bodega Central.
    EXPECT_TRUE(gOther.gDirectPrint) << "left set";
    EXPECT_EQ(gOther.gDirectPrinterName, QStringLiteral("Bodega Central"));
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive());
    EXPECT_EQ(status(w), QString());
}

TEST_F(AutomaticoTest, NoInvSectionSendsAnEmptyWarehouseText)
{
    // A file that exists but has no INV section is read as empty settings: the pass still runs and
    // sends an empty warehouse text.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("OTRA"), QStringLiteral("X"), QStringLiteral("1"));
    server.on("vekGetMovInv", {{"OPCION", "M"}}).rows(kPendientes);
    auto &w = openStation();
    pass(w);
    EXPECT_EQ(server.texts(), QStringList{"Exec vekGetMovInv @OPCION='M', @Bodegas=''"});
}

// qOne.ini that is there but cannot be read (another user's file, as a share may refuse it for a moment) is
// never taken for one without settings: read as defaults, they would send the slips to the system's printer
// and the server would mark them printed. The pass prints nothing and says why; the next one prints, and its
// status line no longer says the file could not be read, while it says what that pass could not print.
TEST_F(AutomaticoTest, APassThatCannotReadTheSettingsPrintsNothing)
{
    ini("BodegasImp", QStringLiteral("01"));
    // Makes the settings file unreadable to another user, and takes the exact error text the
    // station should show for it.
    ASSERT_TRUE(keepFromOtherUsers(folder.path(), gConnections.gIniFile));
    const QString unreadable = cannotReadKeptFile(gConnections.gIniFile);
    {
        // Switches file access to another user id within this block only; the station opens under
        // it and cannot read the file.
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        openStation();
        processEvents();
    }
    // At opening the failure shows as a box, and the file is left untouched.
    EXPECT_EQ(dialogs.takeOne().text, unreadable + QStringLiteral(". El archivo se deja como está."));
    // With no readable mode the form does not stay loaded.
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Automatico>()) << "a station of no known kind does not start";

    // Opened again with normal access, so settings load; only the pass below runs as the other
    // user.
    auto &w = openStation();
    const size_t sent = server.statements().size();
    const size_t boxes = dialogs.shown().size();
    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        pass(w);
    }
    // No statement at all: the unread file is not taken as defaults, which would print to the
    // system printer and mark slips done.
    EXPECT_EQ(server.statements().size(), sent);
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(status(w), unreadable + u'.');
    EXPECT_EQ(dialogs.shown().size(), boxes) << "a pass shows no box";
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive()) << "the station keeps polling";

    // Back with normal access, the same station reads the file and prints all three slips, and the
    // status line clears.
    pass(w);
    ASSERT_EQ(jobs().size(), 3U);
    EXPECT_EQ(jobs()[0].request.printerName, QStringLiteral("Bodega Central"));
    EXPECT_EQ(status(w), QString());

    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        pass(w);
    }
    EXPECT_EQ(status(w), unreadable + u'.');
    // Fails the second job of the next pass, the slip numbered 46; the first and third still
    // print, bringing the total from 3 to 5.
    sink.failCall = sink.calls + 2;
    pass(w);
    EXPECT_EQ(jobs().size(), 5U);
    EXPECT_EQ(status(w), QStringLiteral("NO SE IMPRIMIO: TIPO 3 NUMERO 46 BODEGA 01 - La impresora no responde"));
    sink.failCall = 0;
    // A clean pass prints three more, 8 in all, but does not clear the earlier failure from the
    // status line.
    pass(w);
    EXPECT_EQ(jobs().size(), 8U);
    EXPECT_EQ(status(w), QStringLiteral("NO SE IMPRIMIO: TIPO 3 NUMERO 46 BODEGA 01 - La impresora no responde"))
        << "what a pass could not print stays said until another fails, as it always did";
}

TEST_F(AutomaticoTest, AFailingSlipIsSkippedAndNamedOnTheStatusLine)
{
    // Two ways to lose the middle slip: its lines statement fails, or its print fails; both leave
    // two printed jobs.
    struct FailCase {
        const char *how;
        bool statementFails;
        size_t printed;
    };
    for (const FailCase c : {FailCase{"statement", true, 2}, FailCase{"printer", false, 2}}) {
        SCOPED_TRACE(c.how);
        // Resets the sink so the failing call index counts from this case's first job.
        sink.recorder.jobs.clear();
        sink.calls = 0;
        if (c.statementFails) {
            // Matches only the lines request for slip 46, so the other two slips still get the
            // default ACEITE and ARROZ lines.
            server.on("vekGetMovInv", {{"OPCION", "L"}, {"NUMERO", "46"}}).fails(QStringLiteral("Documento bloqueado"));
            sink.failCall = 0;
        } else {
            server.on("vekGetMovInv", {{"OPCION", "L"}, {"NUMERO", "46"}}).rows({"ARTICULO"}, {{"SAL"}});
            // The second job is slip 46, so it is the one that fails.
            sink.failCall = 2;
        }
        auto &w = openStation();
        pass(w);
        EXPECT_TRUE(dialogs.shown().empty()) << "a station shows no box";
        ASSERT_EQ(jobs().size(), c.printed);
        // Index 1 is the third slip, showing the pass went on after the failure.
        EXPECT_EQ(jobs()[1].document.textsOf(QStringLiteral("fArticulo")), (QStringList{"ACEITE", "ARROZ"}))
            << "the third slip printed";
        EXPECT_EQ(status(w), QStringLiteral("NO SE IMPRIMIO: TIPO 3 NUMERO 46 BODEGA 01 - ") +
                                 (c.statementFails ? QStringLiteral("Documento bloqueado")
                                                   : QStringLiteral("La impresora no responde")));
        EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive()) << "the station keeps polling";
        w.unload();
        processEvents();
    }
}

// A failing queue query goes to the status line as the server's own text.
TEST_F(AutomaticoTest, AFailingQueueGoesToTheStatusLineAndPollingGoesOn)
{
    server.on("vekGetMovInv", {{"OPCION", "M"}}).fails(QStringLiteral("Tiempo de espera agotado"));
    auto &w = openStation();
    pass(w);
    EXPECT_EQ(status(w), QStringLiteral("Tiempo de espera agotado"));
    EXPECT_TRUE(jobs().empty());
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive());

    // A server that cannot be reached also ends up on the status line, and no box is shown.
    server.unreachable(QStringLiteral("SRVTEST"), QStringLiteral("No se encontro el servidor"));
    pass(w);
    EXPECT_TRUE(status(w).contains(QStringLiteral("No se encontro el servidor"))) << status(w).toStdString();
    EXPECT_TRUE(dialogs.shown().empty()) << "not even a connection that cannot be opened shows a box";
}

// Each of the three prints ticks again from inside the sink; the nested tick must return without
// work while the timer is stopped.
TEST_F(AutomaticoTest, ATickDuringAPassStartsNoSecondPass)
{
    auto &w = openStation();
    int nested = 0;
    sink.during = [&] {
        ++nested;
        pass(w);
        EXPECT_TRUE(w.station().isPassRunning());
        EXPECT_FALSE(child<QTimer>(w, "tImp")->isActive()) << "slips stop the timer during a pass";
    };
    pass(w);
    // The hook ran once per slip, and the four vekGetMovInv calls are those of the outer pass
    // alone.
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMovInv")).size(), 4U) << "one queue, three slips";
    EXPECT_FALSE(w.station().isPassRunning());
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive());
}

// Another holder of a lock file in the same lock folder makes the station refuse to run.
TEST_F(AutomaticoTest, AnotherRunningCopyClosesTheStation)
{
    // Held for the whole test; the station, finding the folder taken, shows the box and closes.
    sys::RunningCopy other(folder.filePath(QStringLiteral("locks")), QStringLiteral("copy-otra.lock"));
    ASSERT_TRUE(other.hold());
    ui::form<frmAdm_Automatico>();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA APLICACON YA SE ESTA EJECUTANDO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    processEvents();
    // The form is gone after events run, and nothing was sent to the server.
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_Automatico>(), nullptr);
    EXPECT_TRUE(server.statements().empty());
}

// --- automatic station, orders ---

const QStringList kLineasStations = {"TODOS",    "ESTE",         "tNombre", "Cantidad", "IDArticulo",
                                     "Articulo", "Presentacion", "Lote",    "IdBodega", "Bodega"};

// Same station in order mode, with a unit of 2.6, a printer name padded with spaces, two queued
// orders and three lines per order.
class PedidosTest : public AutomaticoTest {
protected:
    void SetUp() override
    {
        AutomaticoTest::SetUp();
        ini("TIPOIMPRESION", QStringLiteral("POS"));
        ini("BODEGASPOS", QStringLiteral("01"));
        // Sent rounded, as @Unit=3.
        ini("UNIT", QStringLiteral("2.6"));
        // The file carries the quotes the server needs: the station adds none.
        ini("SERIEPOS", QStringLiteral("\"'A'\""));
        // The spaces are trimmed: jobs go to EPSON.
        ini("PRNPEDIDOS", QStringLiteral(" EPSON "));
        server.on("vekGetPedidosPOS", {{"Opcion", "01"}}).rows({"SERIE", "NUMERO"}, {{"A", 9}, {"A", 10}});
        // Codes, warehouse ids and names are padded here to show the ticket trims them.
        server.on("vekGetPedidosPOS", {{"OPCION", "02"}})
            .rows(kLineasStations,
                  {{"350.00", "120.5", "JUAN PEREZ", 12, " A100 ", "ACEITE", "CAJA 12", "L-1", " 01 ", " CENTRAL "},
                   {"350.00", "120.5", "JUAN PEREZ", 3.5, "B2", "ARROZ", "BOLSA", "L-2", "01", "CENTRAL"},
                   {"350.00", "120.5", "JUAN PEREZ", 12345, "C3", "SAL", "KILO", "L-3", "02", "NORTE"}});
    }
    // "font|bold|text" per line of a printed ticket.
    static QStringList lines(const report::Document &doc)
    {
        // Reads only the first page, one entry per item in page order.
        QStringList out;
        for (const report::PageItem &item : doc.pages.at(0).items) {
            const report::TextFont &f = doc.fonts[size_t(item.font)];
            out << f.family + (f.bold ? QStringLiteral("|B|") : QStringLiteral("|-|")) + item.text;
        }
        return out;
    }
};

// Per order the station fetches lines, then the server time, then prints; five statements cover
// the queue and two orders.
TEST_F(PedidosTest, OrderPassSendsItsStatementsAndPrintsATicketPerOrder)
{
    auto &w = openStation();
    pass(w);
    const QStringList sent = server.texts();
    ASSERT_EQ(sent.size(), 5U);
    // The serie is sent as the file gives it, quotes included, so 'A' appears exactly once.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekGetPedidosPOS @Opcion = '01', @Unit=3,@Bodegas='01', @Serie='A'"));
    EXPECT_EQ(sent[1],
              QStringLiteral("Exec vekGetPedidosPOS @OPCION = '02', @SERIE='A', @NUMERO=9,@Unit=3,@Bodegas='01'"));
    // The lines query uses a server cursor while the queue query uses a client one.
    EXPECT_EQ(server.statements()[1].cursor, db::CursorLocation::Server);
    EXPECT_EQ(server.statements()[0].cursor, db::CursorLocation::Client);
    EXPECT_EQ(sent[2], QStringLiteral("SELECT GETDATE() AS FECHA"));
    ASSERT_EQ(jobs().size(), 2U);
    EXPECT_EQ(jobs()[0].request.printerName, QStringLiteral("EPSON"));
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive()) << "order mode keeps the timer on";

    // Fonts are named with family, size and a bracketed value; bold shows as B.
    const QString sep = QStringLiteral("FontB11[255]|-|-------------");
    const QString blank = QStringLiteral("FontB11[255]|-| ");
    QStringList golden = {"FontA22[255]|-|Pedido: A-9",
                          "FontA11[255]|-| ",
                          "FontA11[255]|-|PRODUCTOS A DESPACHAR ",
                          "FontA11[255]|-|TOTAL PEDIDO: 350.00",
                          "FontA11[255]|-|ESTA AREA: 120.5",
                          "FontA11[255]|-| ",
                          "FontA11[255]|-| ",
                          "FontA11[255]|-|CLIENTE:",
                          "FontA11[255]|-|JUAN PEREZ",
                          "FontA11[255]|-| ",
                          "FontA11[255]|-|Cantidad",
                          blank};
    // The quantity is padded to four characters before the code: 12 gets two spaces, 3.5 one, and
    // 12345 none, so it runs into C3; trimmed warehouse id and name are joined with a dash.
    const char *blocks[][5] = {{"12  A100", "    ACEITE", "    CAJA 12", "    LOTE: L-1", "    01 - CENTRAL"},
                               {"3.5 B2", "    ARROZ", "    BOLSA", "    LOTE: L-2", "    01 - CENTRAL"},
                               {"12345C3", "    SAL", "    KILO", "    LOTE: L-3", "    02 - NORTE"}};
    for (const auto &b : blocks) {
        golden << sep << blank << QStringLiteral("FontB11[255]|-|") + QLatin1String(b[0]) << blank
               << QStringLiteral("FontB11[255]|-|") + QLatin1String(b[1]) << blank
               << QStringLiteral("FontB11[255]|B|") + QLatin1String(b[2]) << blank
               << QStringLiteral("FontB11[255]|-|") + QLatin1String(b[3]) << blank
               << QStringLiteral("FontB11[255]|-|") + QLatin1String(b[4]) << blank;
    }
    // The footer carries the fixed server time between empty lines.
    golden << sep << blank << blank << QStringLiteral("FontB11[255]|-|")
           << QStringLiteral("FontB11[255]|-|05-jun-2025 14:07:09") << QStringLiteral("FontB11[255]|-|")
           << QStringLiteral("FontB11[255]|-|");
    EXPECT_EQ(lines(jobs()[0].document), golden);
}

TEST_F(PedidosTest, IncompleteSettingsSkipThePass)
{
    // A unit that is not a number, or a value such as 0.4 or 40000, and an empty serie or
    // warehouse list each make the pass send nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"UNIT", "abc"}, {"UNIT", "0.4"}, {"UNIT", "40000"}, {"SERIEPOS", ""}, {"BODEGASPOS", ""}};
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE(key);
        // All three keys are written again each time, so only one is bad per case.
        ini("UNIT", QStringLiteral("2.6"));
        ini("SERIEPOS", QStringLiteral("\"'A'\""));
        ini("BODEGASPOS", QStringLiteral("01"));
        ini(key, QLatin1String(value));
        auto &w = openStation();
        pass(w);
        EXPECT_TRUE(server.statements().empty());
        EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive());
        w.unload();
        processEvents();
    }
}

TEST_F(PedidosTest, AnOrderWithoutLinesIsReportedAndTheNextOnePrints)
{
    // Order 9 has no lines; order 10 still prints and the status line names order 9.
    server.on("vekGetPedidosPOS", {{"OPCION", "02"}, {"NUMERO", "9"}}).rows(kLineasStations);
    auto &w = openStation();
    pass(w);
    ASSERT_EQ(jobs().size(), 1U);
    EXPECT_EQ(jobs()[0].texts.value(0), QStringLiteral("Pedido: A-10"));
    EXPECT_EQ(status(w), QStringLiteral("NO SE IMPRIMIO: SERIE A NUMERO 9 - EL PEDIDO NO TIENE LINEAS"));
}

// --- dispatch station ---

const QStringList kDespacho = {"SerieF",   "NumeroF",        "TODOS",    "ESTE",        "Cantidad",
                               "ItemCode", "IdPresentacion", "Articulo", "Presentacion"};

// Dispatch station: asks the server for tickets meant for this computer and prints each on the
// printer the server names.
class ImpresionPOSTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        computer = GetLocalComputerName();
    }
    // Packs the state label's text, its background colour, which of the start, stop and config
    // buttons are enabled (I, D, C) and whether the timer runs (T) into one string.
    QString state(frmAdm_ImpresionPOS &w)
    {
        auto *label = child<QLabel>(w, "lEstado");
        return label->text() + QLatin1Char('|') + label->palette().color(QPalette::Window).name() + QLatin1Char('|') +
               (child<QPushButton>(w, "cIniciar")->isEnabled() ? QLatin1Char('I') : QLatin1Char('-')) +
               (child<QPushButton>(w, "cDetener")->isEnabled() ? QLatin1Char('D') : QLatin1Char('-')) +
               (child<QPushButton>(w, "cConfig")->isEnabled() ? QLatin1Char('C') : QLatin1Char('-')) +
               (child<QTimer>(w, "tImp")->isActive() ? QLatin1Char('T') : QLatin1Char('-'));
    }
    QString computer;
};

TEST_F(ImpresionPOSTest, StartAndStopSwitchTheStateAndTheTimer)
{
    auto &w = open<frmAdm_ImpresionPOS>();
    // Stopped: red background, start and config enabled, no timer.
    const QString stopped = QStringLiteral("** SERVICIO DETENIDO **|#ffc0c0|I-C-");
    EXPECT_EQ(state(w), stopped);
    shot(w, QStringLiteral("detenido"));
    child<QPushButton>(w, "cIniciar")->click();
    EXPECT_EQ(state(w), QStringLiteral("** MONITOREANDO **|#c0ffc0|-D-T"));
    shot(w, QStringLiteral("monitoreando"));
    child<QPushButton>(w, "cDetener")->click();
    EXPECT_EQ(state(w), stopped);
    // A tick arriving after stop is ignored.
    w.station().tick();
    EXPECT_TRUE(server.statements().empty()) << "a tick after stopping runs no pass";
}

// With another copy holding the lock, starting shows a box and the state stays stopped.
TEST_F(ImpresionPOSTest, AnotherRunningCopyKeepsTheStationStopped)
{
    sys::RunningCopy other(folder.filePath(QStringLiteral("locks")), QStringLiteral("copy-otra.lock"));
    ASSERT_TRUE(other.hold());
    auto &w = open<frmAdm_ImpresionPOS>();
    child<QPushButton>(w, "cIniciar")->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA APLICACON YA SE ESTA EJECUTANDO, SOLO PUEDE EXISTIR UNA INSTANCIA"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(state(w), QStringLiteral("** SERVICIO DETENIDO **|#ffc0c0|I-C-"));
}

TEST_F(ImpresionPOSTest, PassPrintsEachTicketOnTheServersPrinter)
{
    // The second ticket names a printer that is not installed.
    server.on("vekGetPedidosPOS", {{"Opcion", "03"}})
        .rows({"SERIE", "NUMERO", "IdImpresora"}, {{"A", 9, "EPSON"}, {"B", 4, "NO EXISTE"}});
    // 115 characters plus the presentation exceed two ticket lines, to check the wrapping.
    const QString longText(115, QLatin1Char('x'));
    server.on("vekGetPedidosPOS", {{"OPCION", "04"}})
        .rows(kDespacho, {{"F", 100, "3", "2", 1234.5, "X1", 55, QString(24, QLatin1Char('a')), "CAJA"},
                          {"F", 100, "3", "2", 2, "X2", 56, QString(44, QLatin1Char('b')), "BOLSA"},
                          {"F", 100, "3", "2", 0.5, "X3", 57, longText, "UNIDAD"}});
    auto &w = open<frmAdm_ImpresionPOS>();
    child<QPushButton>(w, "cIniciar")->click();
    w.station().tick();

    const QStringList sent = server.texts();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[0],
              QStringLiteral("Exec vekGetPedidosPOS @Opcion = '03', @IdComputadora='") + computer + QLatin1Char('\''));
    EXPECT_EQ(sent[1], QStringLiteral("Exec vekGetPedidosPOS @OPCION = '04', @SERIE='A', @NUMERO=9,@IdComputadora='") +
                           computer + QStringLiteral("', @IdImpresora='EPSON'"));
    EXPECT_EQ(server.statements()[1].cursor, db::CursorLocation::Server);
    ASSERT_EQ(jobs().size(), 2U);
    EXPECT_EQ(jobs()[0].request.printerName, QStringLiteral("EPSON"));
    // An unknown printer falls back to the current default, Oficina.
    EXPECT_EQ(jobs()[1].request.printerName, QStringLiteral("Oficina")) << "an unknown printer: the current one";
    EXPECT_TRUE(child<QTimer>(w, "tImp")->isActive());

    QStringList printed;
    const report::Document &doc = jobs()[0].document;
    for (const report::PageItem &item : doc.pages.at(0).items) {
        const report::TextFont &f = doc.fonts[size_t(item.font)];
        EXPECT_EQ(f.family, QStringLiteral("Arial Narrow"));
        EXPECT_FALSE(f.bold);
        printed << QString::number(f.size) + QLatin1Char('|') + item.text;
    }
    // Separator of 47 hyphens in the small size.
    const QString hyphens = QStringLiteral("7.5|") + QString(47, QLatin1Char('-'));
    const QString cut = longText + QStringLiteral(" UNIDAD");
    // Quantities print with a thousands separator and two decimals, so 1234.5 becomes 1,234.50 and
    // 0.5 becomes 0.50.
    EXPECT_EQ(printed, (QStringList{"24|A-9",
                                    "10|",
                                    "10|Factura: F-100",
                                    "10| ",
                                    "10|PRODUCTOS A DESPACHAR ",
                                    "10|TOTAL PEDIDO: 3",
                                    "10|ESTA AREA: 2",
                                    "7.5| ",
                                    hyphens,
                                    "10|Cantidad: 1,234.50  SAP: X1  SKU: 55",
                                    "7.5|    " + QString(24, QLatin1Char('a')) + " CAJA",
                                    hyphens,
                                    "10|Cantidad: 2.00  SAP: X2  SKU: 56",
                                    "7.5|    " + QString(44, QLatin1Char('b')) + " BOLSA",
                                    hyphens,
                                    "10|Cantidad: 0.50  SAP: X3  SKU: 57",
                                    "7.5|    " + cut.mid(0, 50),
                                    "7.5|    " + cut.mid(50, 50),
                                    hyphens,
                                    "7.5| ",
                                    "7.5|",
                                    "7.5|05-jun-2025 14:07:09",
                                    "7.5|",
                                    "7.5|"}));
}

TEST_F(ImpresionPOSTest, ConfigurarNeedsItsPermission)
{
    // ERROR 0 from the permission check means no access to VX06, so the config form never opens
    // and the station stays enabled.
    server.on("vekPermisos", {{"IDMENU", "VX06"}}).row({"ERROR"}, {0});
    auto &w = open<frmAdm_ImpresionPOS>();
    child<QPushButton>(w, "cConfig")->click();
    EXPECT_TRUE(dialogs.takeOne().text.startsWith(QStringLiteral("NO POSEE ACCESO A ESTA OPCION [VX06]")));
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_ImpresionPOSConfig>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

// Grants VX06 and answers the warehouse list with three sellable warehouses, which become the list
// rows in order 01, 02, 03.
class ConfigTest : public ImpresionPOSTest {
protected:
    void SetUp() override
    {
        ImpresionPOSTest::SetUp();
        server.on("vekPermisos", {{"IDMENU", "VX06"}}).row({"ERROR"}, {1});
        server.onText(kBodegas).rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}, {"02", "NORTE"}, {"03", "SUR"}});
    }
    frmAdm_ImpresionPOSConfig &openConfig()
    {
        // Keeps the station so tests can check that it is disabled while the config form is open.
        station = &open<frmAdm_ImpresionPOS>();
        child<QPushButton>(*station, "cConfig")->click();
        auto *config = ui::FormRegistry::find<frmAdm_ImpresionPOSConfig>();
        EXPECT_NE(config, nullptr);
        list = child<ui::ListView>(*config, "lvData");
        return *config;
    }
    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand, as a
    // user choice would.
    void choose(frmAdm_ImpresionPOSConfig &w, int index)
    {
        auto *combo = child<QComboBox>(w, "IdImpresora");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Changes the check state through the model, the same path a click on the box takes, so the
    // form's handler runs.
    void userTick(int row, bool on)
    {
        list->listModel()->setData(list->listModel()->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                                   Qt::CheckStateRole);
    }
    // One character per row, X ticked, so 01 and 03 ticked reads "X.X".
    QString ticks() const
    {
        QString out;
        for (int r = 0; r < list->count(); ++r)
            out += list->checked(r) ? QLatin1Char('X') : QLatin1Char('.');
        return out;
    }
    // The exact text the form sends for its warehouse list.
    static inline const QString kBodegas =
        QStringLiteral("SELECT IDBODEGA, NOMBRE FROM BODEGAS WHERE ISNULL(ESTADO,'')='A' AND "
                       "ISNULL(VENDIBLE,'')='S' ORDER BY IDBODEGA");
    frmAdm_ImpresionPOS *station = nullptr;
    ui::ListView *list = nullptr;
};

TEST_F(ConfigTest, ChoosingAPrinterTicksItsWarehousesOnly)
{
    auto &w = openConfig();
    // The station is disabled while its config form is open.
    EXPECT_FALSE(station->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "IdImpresora")->currentText(), QString());
    EXPECT_EQ(child<QComboBox>(w, "IdImpresora")->count(), 3);
    EXPECT_EQ(ticks(), QStringLiteral("..."));
    server.on("vekGetImpresoras", {{"Opcion", "01"}, {"IdImpresora", "EPSON"}}).rows({"IdBodega"}, {{"01"}, {"03"}});
    server.on("vekGetImpresoras", {{"Opcion", "01"}, {"IdImpresora", "Oficina"}}).rows({"IdBodega"}, {{"02"}});
    const size_t before = server.statements().size();
    // Index 2 is EPSON, whose warehouses 01 and 03 come back ticked.
    choose(w, 2);
    EXPECT_EQ(ticks(), QStringLiteral("X.X"));
    choose(w, 0);
    // Choosing Oficina clears the previous ticks and sets only its own warehouse 02.
    EXPECT_EQ(ticks(), QStringLiteral(".X.")) << "another printer replaces every tick";
    EXPECT_EQ(
        server.textsSince(before),
        (QStringList{"Exec vekGetImpresoras @Opcion='01', @IdImpresora='EPSON', @IdComputadora='" + computer + "'",
                     "Exec vekGetImpresoras @Opcion='01', @IdImpresora='Oficina', @IdComputadora='" + computer + "'"}));
    shot(w);
    // The config form's own cConfig button closes it, and the station comes back enabled.
    child<QPushButton>(w, "cConfig")->click();
    processEvents();
    EXPECT_TRUE(station->isEnabled());
}

TEST_F(ConfigTest, TicksAssignAndRemoveWarehouses)
{
    auto &w = openConfig();
    userTick(1, true);
    // With no printer chosen a tick is refused with a box and undone.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una impresora primero"));
    EXPECT_EQ(ticks(), QStringLiteral("..."));

    server.on("vekGetImpresoras", {{"Opcion", "01"}}).rows({"IdBodega"}, {{"03"}});
    choose(w, 2);
    // An empty Error column means the server accepted the change.
    server.on("vekGetImpresoras", {{"Opcion", "02"}}).row({"Error"}, {""});
    server.on("vekGetImpresoras", {{"Opcion", "03"}}).row({"Error"}, {""});
    size_t before = server.statements().size();
    userTick(0, true);
    userTick(2, false);
    EXPECT_EQ(ticks(), QStringLiteral("X.."));
    // Adding a warehouse sends the user too, removing one does not.
    EXPECT_EQ(
        server.textsSince(before),
        (QStringList{"Exec vekGetImpresoras @Opcion='02', @IdImpresora='EPSON', @IdBodega='01', @IdComputadora='" +
                         computer + "', @IdUsuario='ESTACION'",
                     "Exec vekGetImpresoras @Opcion='03', @IdImpresora='EPSON', @IdBodega='03', @IdComputadora='" +
                         computer + "'"}));

    // A non-empty Error is shown as a box and the tick goes back to how it was.
    server.on("vekGetImpresoras", {{"Opcion", "02"}}).row({"Error"}, {"LA BODEGA YA ESTA EN OTRA IMPRESORA"});
    server.on("vekGetImpresoras", {{"Opcion", "03"}}).row({"Error"}, {"NO SE PUDO QUITAR"});
    userTick(1, true);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA BODEGA YA ESTA EN OTRA IMPRESORA"));
    userTick(0, false);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO SE PUDO QUITAR"));
    EXPECT_EQ(ticks(), QStringLiteral("X..")) << "refused ticks are put back";

    // An answer without its row says nothing was kept.
    server.on("vekGetImpresoras", {{"Opcion", "02"}}).rows({"Error"});
    // No row in the answer leaves the outcome unknown, so the tick is undone and a box says so.
    userTick(1, true);
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
    EXPECT_EQ(ticks(), QStringLiteral("X.."));
}

TEST_F(ConfigTest, InicializarAsksFirst)
{
    auto &w = openConfig();
    server.on("vekGetImpresoras", {{"Opcion", "01"}}).rows({"IdBodega"}, {{"01"}, {"02"}});
    choose(w, 1);
    const size_t before = server.statements().size();
    // Answering No sends nothing and keeps the ticks.
    dialogs.answer(ui::Answer::No);
    child<QPushButton>(w, "cIni")->click();
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea inicializar todas las configuraciones de este equipo?"));
    EXPECT_EQ(box.title, QStringLiteral("Inicializar?"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(ticks(), QStringLiteral("XX."));

    // Yes sends option 04 for this computer and clears every tick; the answer box is taken before
    // the statements are compared.
    server.on("vekGetImpresoras", {{"Opcion", "04"}}).rows({"Error"});
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cIni")->click();
    dialogs.takeOne();
    EXPECT_EQ(server.textsSince(before),
              QStringList{"Exec vekGetImpresoras @Opcion='04', @IdComputadora='" + computer + "'"});
    EXPECT_EQ(ticks(), QStringLiteral("..."));
}

} // namespace
} // namespace qinv::test
