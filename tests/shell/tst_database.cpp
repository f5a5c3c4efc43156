/*
 * Tests the shell's database helpers against a scripted fake server and a dialog stub that records
 * what it shows. The tests check how cursor mode and timeout reach each connection, and how
 * failures to open or to run a statement travel either to the caller or to the Guarded wrapper.
 * They also check that scoped connections nest and are closed again. Each fixture test signs in,
 * scripts replies with onText, on, row, fails or unreachable, runs the code, then reads back
 * server.last(), opened(), openNow() and the boxes the stub recorded. The remaining tests cover
 * reading columns from recordsets, the Spanish wording of library and system errors, message boxes
 * and how connection strings are built.
 */
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <QDateTime>

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/sheet/SheetError.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using ui::Icon;

namespace {

// Fixture for tests that need a session; the server and dialogs fakes used below come from
// WindowTest.
class DatabaseTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every test of this fixture starts signed in, so the connection helpers find a session in
        // place.
        signIn();
    }
};

// Only the exact one-character mode S selects a server-side cursor: lower case s, empty and
// doubled SS all fall back to the client cursor. The timeout argument, 10 here, passes through
// unchanged for every mode, and the connection string is the test session's.
TEST_F(DatabaseTest, CursorModeExactlySIsServerSideAndTimeoutIsKept)
{
    struct Case {
        const char *mode;
        db::CursorLocation cursor;
    };
    const Case cases[] = {{"S", db::CursorLocation::Server},
                          {"s", db::CursorLocation::Client},
                          {"", db::CursorLocation::Client},
                          {"SS", db::CursorLocation::Client}};
    // One scripted reply serves all four runs, because onText matches on the statement text and
    // the loop repeats the same statement.
    server.onText(QStringLiteral("SELECT 1 AS X")).row({"X"}, {1});
    for (const auto &c : cases) {
        RunSql(QStringLiteral("SELECT 1 AS X"), QString::fromLatin1(c.mode), 10);
        EXPECT_EQ(server.last().cursor, c.cursor) << c.mode;
        EXPECT_EQ(server.last().timeout, 10);
        EXPECT_EQ(server.last().connectionString, testConnectionString());
    }
    // RunSql opens and closes its own connection on each call, so after four runs nothing is left
    // open and the global pointer is empty.
    EXPECT_EQ(server.openNow(), 0) << "every operation closes its connection";
    EXPECT_FALSE(gDb.gConnection);
}

// When the open fails, the server's message is shown once, as an Error box with the Information
// icon, and the statement never reaches the server.
TEST_F(DatabaseTest, UnreachableServerIsReportedOnceAndStopsTheOperation)
{
    server.unreachable(QStringLiteral("SRVTEST"),
                       QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"));
    // Guarded runs the step and returns whether it finished; a failure inside shows one box and
    // yields false.
    const bool completed = Guarded([] {
        OpenDb();
        Execute(QStringLiteral("EXEC vekGetBodegas @OPCION='A'"));
        // Reaching this line would mean OpenDb returned normally after its open failed.
        ADD_FAILURE() << "the operation went on after a failed open";
    });
    EXPECT_FALSE(completed);
    const auto &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 1U) << "one box, not a second one for the statement";
    EXPECT_EQ(boxes[0].text, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].icon, Icon::Information);
    // An empty statement log proves Execute was never reached.
    EXPECT_TRUE(server.statements().empty());
}

// Unlike OpenDb, these two openers show no box: the failure reaches the caller as DbError.
TEST_F(DatabaseTest, OpenDbWithAndCentralDbRaiseToTheCaller)
{
    server.unreachable(QStringLiteral("SRVCENTRAL"), QStringLiteral("sin ruta"));
    EXPECT_THROW(OpenCentralDb(), db::DbError);
    EXPECT_THROW(OpenDbWith(QString(), 5, QStringLiteral("Data Source=SRVCENTRAL")), db::DbError);
    EXPECT_TRUE(dialogs.shown().empty());
}

// The central connection takes gSys.gCentralConnectionString and a timeout of 0, while the mode
// still picks the cursor. OpenDbWith given the same string opens the ordinary connection instead
// and keeps both its mode s (client) and its timeout 7.
TEST_F(DatabaseTest, CentralConnectionIsTheCentralStringWithoutTimeOut)
{
    server.onText(QStringLiteral("SELECT 1 AS X")).row({"X"}, {1});
    OpenCentralDb(QStringLiteral("S"));
    gDb.gCentralConnection->execute(QStringLiteral("SELECT 1 AS X"));
    EXPECT_EQ(server.last().connectionString, gSys.gCentralConnectionString);
    EXPECT_EQ(server.last().cursor, db::CursorLocation::Server);
    EXPECT_EQ(server.last().timeout, 0);
    CloseCentralDb();
    // A second close with nothing open must not throw or touch the server.
    CloseCentralDb();
    EXPECT_FALSE(gDb.gCentralConnection);
    EXPECT_EQ(server.openNow(), 0);

    OpenDbWith(QStringLiteral("s"), 7, gSys.gCentralConnectionString);
    Execute(QStringLiteral("SELECT 1 AS X"));
    EXPECT_EQ(server.last().connectionString, gSys.gCentralConnectionString);
    EXPECT_EQ(server.last().cursor, db::CursorLocation::Client);
    EXPECT_EQ(server.last().timeout, 7);
    CloseDb();
}

// The close helpers accept being called with nothing open and twice in a row; openNow of 0
// confirms the one connection opened here was closed.
TEST_F(DatabaseTest, CloseIsSafeTwiceAndWithoutOpen)
{
    CloseDb();
    CloseCentralDb();
    OpenDb();
    CloseDb();
    CloseDb();
    EXPECT_EQ(server.openNow(), 0);
}

// A statement the server rejects propagates out of RunSql, the guard shows the server's own text
// unchanged, and RunSql's connection is still closed.
TEST_F(DatabaseTest, FailingStatementReachesTheGuardWithTheServersText)
{
    server.on(QStringLiteral("vekSetMovInv")).fails(QStringLiteral("El documento ya fue operado"));
    EXPECT_FALSE(Guarded([] { RunSql(QStringLiteral("EXEC vekSetMovInv @OPCION='A'")); }));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("El documento ya fue operado"));
    EXPECT_EQ(server.openNow(), 0);
}

// DbScope opens one connection for its lifetime, and both Execute calls share it, so opened()
// stays at 1. When the second statement throws, the scope's destructor closes the connection
// during unwinding, bringing openNow back to 0. The server saw the scope's mode S and timeout 5.
TEST_F(DatabaseTest, OneScopeRunsItsStatementsOnOneConnectionAndClosesItAlsoOnFailure)
{
    server.onText(QStringLiteral("SELECT 1 AS X")).row({"X"}, {1});
    server.onText(QStringLiteral("SELECT 2 AS X")).fails(QStringLiteral("Invalid object name"));
    EXPECT_THROW(
        {
            DbScope scope(QStringLiteral("S"), 5);
            EXPECT_EQ(server.openNow(), 1);
            Execute(QStringLiteral("SELECT 1 AS X"));
            Execute(QStringLiteral("SELECT 2 AS X"));
        },
        db::DbError);
    EXPECT_EQ(server.opened(), 1);
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_EQ(server.last().cursor, db::CursorLocation::Server);
    EXPECT_EQ(server.last().timeout, 5);
}

// Neither a nested RunSql nor a failing nested DbScope may disturb gDb.gConnection: after both,
// the global still points at the outer scope's connection, and it is still open for the next
// Execute.
TEST_F(DatabaseTest, AScopeOpenedInsideAnotherLeavesTheOuterConnectionAsItWas)
{
    server.onText(QStringLiteral("SELECT 1 AS X")).row({"X"}, {1});
    server.unreachable(QStringLiteral("SRVCENTRAL"), QStringLiteral("sin ruta"));
    {
        DbScope operation;
        db::Connection *held = gDb.gConnection.get();
        // A timer's statement, and a scope that cannot even open.
        RunSql(QStringLiteral("SELECT 1 AS X"));
        // The central server is scripted as unreachable, so this constructor throws; a constructor
        // that throws runs no destructor, so nothing may have replaced the outer connection before
        // the open.
        EXPECT_THROW(DbScope({}, 0, QStringLiteral("Data Source=SRVCENTRAL")), db::DbError);
        EXPECT_EQ(gDb.gConnection.get(), held);
        ASSERT_TRUE(held->isOpen());
        Execute(QStringLiteral("SELECT 1 AS X"));
        // Two opens in total, the outer scope's and RunSql's own; only the outer one remains open.
        EXPECT_EQ(server.opened(), 2);
        EXPECT_EQ(server.openNow(), 1);
    }
    // Leaving the outer scope closes its connection and clears the global.
    EXPECT_FALSE(gDb.gConnection);
    EXPECT_EQ(server.openNow(), 0);
}

// The same rule holds for CentralDbScope: the inner scope installs its own connection, a different
// pointer, and on exit puts the outer one back, still open, so only one central connection
// remains.
TEST_F(DatabaseTest, ACentralScopeOpenedInsideAnotherLeavesTheOuterCentralConnectionAsItWas)
{
    // Gives the central scopes a connection string that the server is not scripted to refuse.
    gSys.gCentralConnectionString = QStringLiteral("Data Source=SRVCENTRAL;Initial Catalog=QuorvantelaOne");
    {
        CentralDbScope operation;
        db::Connection *held = gDb.gCentralConnection.get();
        ASSERT_TRUE(held && held->isOpen());
        {
            CentralDbScope nested;
            EXPECT_NE(gDb.gCentralConnection.get(), held);
        }
        EXPECT_EQ(gDb.gCentralConnection.get(), held);
        EXPECT_TRUE(held->isOpen());
        EXPECT_EQ(server.openNow(), 1);
    }
    EXPECT_FALSE(gDb.gCentralConnection);
    EXPECT_EQ(server.openNow(), 0);
}

// ColumnTexts matches the requested names without regard to case and returns one QStringList per
// row, in the requested order rather than the recordset's. Numbers become text (7 gives "7") and
// null becomes an empty string, while unrequested columns such as EXTRA are skipped. A recordset
// without rows gives an empty result.
TEST_F(DatabaseTest, ColumnTextsReadsTheNamedColumnsInTheirOrderWithNullAsEmpty)
{
    const db::Recordset rs({QStringLiteral("ID"), QStringLiteral("NOMBRE"), QStringLiteral("EXTRA")},
                           {{QStringLiteral("a"), QStringLiteral("ANA"), 1}, {7, QVariant(), 2}});
    const std::vector<QStringList> expected{{QStringLiteral("ANA"), QStringLiteral("a")},
                                            {QString(), QStringLiteral("7")}};
    EXPECT_EQ(ColumnTexts(rs, {QStringLiteral("Nombre"), QStringLiteral("id")}), expected);
    EXPECT_TRUE(ColumnTexts(db::Recordset({QStringLiteral("ID")}, {}), {QStringLiteral("ID")}).empty());
    try {
        // ID exists but CODIGO does not, so the error names the missing column.
        ColumnTexts(rs, {QStringLiteral("ID"), QStringLiteral("CODIGO")});
        ADD_FAILURE() << "a missing column must raise";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("La respuesta no tiene la columna CODIGO."));
    }
}

// RequireAnswerRow accepts any answer that has a row, whatever its columns and values, including
// one whose Error column says NO. Columns without a row, or no recordset at all, make it throw,
// and the guard then shows that the outcome of the operation is unknown.
TEST_F(DatabaseTest, AWritesAnswerWithoutItsRowIsAFailureShownByTheGuard)
{
    const struct {
        const char *name;
        db::Recordset answer;
        bool passes;
    } cases[] = {
        {"row", db::Recordset({QStringLiteral("ERROR"), QStringLiteral("ERRDESC")}, {{0, QString()}}), true},
        {"refusing row", db::Recordset({QStringLiteral("Error")}, {{QStringLiteral("NO")}}), true},
        {"columns without a row", db::Recordset({QStringLiteral("ERROR"), QStringLiteral("ERRDESC")}, {}), false},
        {"no answer at all", db::Recordset(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Guarded([&] { RequireAnswerRow(c.answer); }), c.passes);
        if (!c.passes) {
            EXPECT_EQ(
                dialogs.takeOne().text,
                QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
        }
    }
}

// The guard every step runs in shows the program's own errors as written, and never the English of the
// standard library: a failed allocation reads as a Spanish sentence, and a failure the system reported is
// worded by its code, naming the files it was about.
TEST_F(DatabaseTest, TheGuardShowsNoEnglishTextOfTheLibrary)
{
    namespace fs = std::filesystem;
    // Builds a system_error in the system category for an errno; its what() text x must not reach
    // the box, because the guard words the message from the code.
    const auto systemError = [](int code) { return std::system_error(code, std::system_category(), "x"); };
    // Each case pairs a throwing step with the exact text of the box. std::length_error from
    // reserve past max_size counts as lack of memory, while out_of_range from at() is an
    // unexpected error. An errno without wording of its own is shown with its number, and a code
    // outside the system category gets none.
    const struct {
        const char *name;
        std::function<void()> step;
        QString shown;
    } cases[] = {
        {"failed allocation", [] { throw std::bad_alloc(); },
         QStringLiteral("No hay memoria suficiente para completar esta operación.")},
        {"vector grown past its limit", [] { std::vector<double>().reserve(std::vector<double>().max_size() + 1); },
         QStringLiteral("No hay memoria suficiente para completar esta operación.")},
        {"fault of the program's logic", [] { (void)std::vector<int>().at(3); },
         QStringLiteral("Ocurrió un error inesperado.")},
        {"error of the program",
         [] { throw sheet::SheetError(QStringLiteral("El libro de Excel está dañado: a.xlsx")); },
         QStringLiteral("El libro de Excel está dañado: a.xlsx")},
        {"missing file, as the library reports it", [] { (void)fs::file_size("qinv-no-existe/qOne.ini"); },
         QStringLiteral("No se pudo usar qinv-no-existe/qOne.ini: no existe el archivo o la carpeta.")},
        {"file error naming two files",
         [] {
             // A filesystem_error with two paths and file_exists: both paths appear, the second
             // joined with ni.
             throw fs::filesystem_error("x", "/datos/uno.ini", "/datos/dos.ini",
                                        std::make_error_code(std::errc::file_exists));
         },
         QStringLiteral("No se pudo usar /datos/uno.ini ni /datos/dos.ini: ya existe un archivo o una carpeta con "
                        "ese nombre.")},
        {"file error of an unlisted code",
         [] { throw fs::filesystem_error("x", "/datos/uno.ini", std::error_code(EPROTO, std::system_category())); },
         QStringLiteral("No se pudo usar /datos/uno.ini: el sistema no pudo completar la operación (error %1).")
             .arg(EPROTO)},
        {"permission denied", [&] { throw systemError(EACCES); }, QStringLiteral("No hay permiso de acceso.")},
        {"operation not permitted", [&] { throw systemError(EPERM); }, QStringLiteral("No hay permiso de acceso.")},
        {"full disk", [&] { throw systemError(ENOSPC); }, QStringLiteral("No queda espacio en el disco.")},
        {"quota", [&] { throw systemError(EDQUOT); },
         QStringLiteral("Se agotó el espacio en disco asignado al usuario.")},
        {"read-only disk", [&] { throw systemError(EROFS); }, QStringLiteral("El disco es de solo lectura.")},
        {"too many open files", [&] { throw systemError(EMFILE); },
         QStringLiteral("Hay demasiados archivos abiertos.")},
        {"disk fault", [&] { throw systemError(EIO); },
         QStringLiteral("Ocurrió un error de lectura o escritura en el disco.")},
        {"no memory for the system", [&] { throw systemError(ENOMEM); },
         QStringLiteral("No hay memoria suficiente para completar esta operación.")},
        {"unlisted code", [&] { throw systemError(EPROTO); },
         QStringLiteral("El sistema no pudo completar la operación (error %1).").arg(EPROTO)},
        {"code of no system", [] { throw std::system_error(std::make_error_code(std::io_errc::stream), "x"); },
         QStringLiteral("El sistema no pudo completar la operación.")},
    };
    // SCOPED_TRACE names the case in any failure, and takeOne consumes that case's single box.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Guarded(c.step));
        EXPECT_EQ(dialogs.takeOne().text, c.shown);
    }
}

// GetServerDateTime takes the time from a GETDATE query, not the local clock. The scripted column
// is lower-case fecha yet is still found, so the lookup ignores case. The query runs on a client
// cursor with timeout 0.
TEST_F(DatabaseTest, ServerClockComesFromTheServer)
{
    const QDateTime serverTime(QDate(2024, 2, 29), QTime(23, 59, 58));
    server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"fecha"}, {serverTime});
    EXPECT_EQ(GetServerDateTime(), serverTime);
    EXPECT_EQ(server.last().cursor, db::CursorLocation::Client);
    EXPECT_EQ(server.last().timeout, 0);
}

// Error text keeps its line break as given; the Info box carries the Information icon and a single
// OK button.
TEST_F(DatabaseTest, MessagesCarryTheirTitlesAndIcon)
{
    ShowError(QStringLiteral("línea 1\nlínea 2"));
    ShowInfo(QStringLiteral("Carga finalizada"));
    const auto &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("línea 1\nlínea 2"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[1].icon, Icon::Information);
    EXPECT_EQ(boxes[1].buttons, ui::Buttons::Ok);
}

// Only the exact lower-case user id sys is shown statements; SYS, Sys, admin and empty show
// nothing at all.
TEST_F(DatabaseTest, StatementsAreShownOnlyToTheUserSys)
{
    for (const char *user : {"SYS", "Sys", "admin", ""}) {
        gLogin.gIdUsuario = QString::fromLatin1(user);
        ShowSqlForDebug(QStringLiteral("EXEC vekRepSaldos"));
    }
    EXPECT_TRUE(dialogs.shown().empty());

    gLogin.gIdUsuario = QStringLiteral("sys");
    // The stub needs an answer queued for the input box; its value plays no part in the result.
    dialogs.answerInput(QStringLiteral("ignored"));
    ShowSqlForDebug(QStringLiteral("EXEC vekRepSaldos"));
    // The statement comes as the prefilled value of an input box whose prompt and title are both
    // Query.
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.kind, Box::Kind::Input);
    EXPECT_EQ(box.text, QStringLiteral("Query"));
    EXPECT_EQ(box.title, QStringLiteral("Query"));
    EXPECT_EQ(box.value, QStringLiteral("EXEC vekRepSaldos"));
}

// A box shown without a title takes the application's title.
TEST_F(DatabaseTest, UntitledBoxCarriesTheApplicationTitle)
{
    ui::MsgBox(QStringLiteral("Hola"));
    EXPECT_EQ(dialogs.takeOne().shownTitle(), QStringLiteral("QuorvantelaInventario"));
}

// ConnectionStringFor puts the server name into an OLE DB style string, and toOdbcConnectionString
// rewrites it for the FreeTDS driver. A name containing a semicolon is wrapped in braces, with any
// closing brace inside doubled, so it cannot add a catalog, user, password or driver of its own.
// Every case must therefore still yield exactly one DATABASE and one UID. A name without a
// semicolon, even one holding a quote, passes unchanged.
TEST(ConnectionStringForTest, AServerNameCanOnlyEverBeTheServer)
{
    struct Case {
        const char *server;
        const char *odbcServer; // what the driver is told
    };
    const Case cases[] = {
        {"srv-central", "SERVER=srv-central;"},
        {"srv;Initial Catalog=master", "SERVER={srv;Initial Catalog=master};"},
        {"srv;User ID=sa;Password=x", "SERVER={srv;User ID=sa;Password=x};"},
        {"srv;Driver={SQLite3}", "SERVER={srv;Driver={SQLite3}}};"},
        {"o\"dd", "SERVER=o\"dd;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server);
        const QString oleDb = ConnectionStringFor(QString::fromUtf8(c.server), QStringLiteral("Sistema_Vek"));
        const QString odbc = db::toOdbcConnectionString(oleDb, QStringLiteral("FreeTDS"));
        EXPECT_TRUE(odbc.startsWith(QStringLiteral("DRIVER={FreeTDS};"))) << odbc.toStdString();
        EXPECT_TRUE(odbc.contains(QString::fromUtf8(c.odbcServer))) << odbc.toStdString();
        EXPECT_TRUE(odbc.contains(QStringLiteral(";DATABASE=Sistema_Vek;UID=vek;PWD=+-738251;"))) << odbc.toStdString();
        EXPECT_EQ(odbc.count(QStringLiteral("DATABASE=")), 1);
        EXPECT_EQ(odbc.count(QStringLiteral("UID=")), 1);
    }
    // The OLE DB string has a fixed order: provider, credentials, catalog, then the server as Data
    // Source and the network library.
    EXPECT_EQ(ConnectionStringFor(QStringLiteral("srv-central"), QStringLiteral("QuorvantelaOne")),
              QStringLiteral("Provider=SQLOLEDB.1;Password=+-738251;Persist Security Info=True;User ID=vek;"
                             "Initial Catalog=QuorvantelaOne;Data Source=srv-central;Network Library=dbmssocn"));
}

} // namespace
