// Start-up and the login window, driven through Main as the program runs them.
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Dialogs.h"
#include "shell/General.h"
#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "support/TestPaths.h"
#include "tst_login_support.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Module name, then 85 blanks, then the version text; the caption test compares against this
// exactly.
const QString kCaption = QStringLiteral("Quorvantela Inventario ®") + QString(85, QLatin1Char(' ')) +
                         QStringLiteral("Version: 1.0.1.915 del 05-JUN-2025");

// Builds the exact text of the credential check with Opcion '03' and Modulo 'QZ'. Callers pass
// values whose quotes are already doubled, as the quoting test does.
QString checkStatement(const QString &user, const QString &password)
{
    return QStringLiteral("Exec vekGetUsuarios @Opcion='03', @IdUsuario='") + user +
           QStringLiteral("', @Contrasena='") + password + QStringLiteral("', @Modulo='QZ'");
}

class LoginTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // Writes the three-connection ini before each test, so Main finds it at start-up.
        writeIni(kThreeConnections);
    }

    // Returns null once the login window is unloaded, which tests use to check that it closed.
    fLogin *login() const { return ui::FormRegistry::find<fLogin>(); }
    // Sends WindowActivate straight to the window, as the desktop does when it gives focus back
    // after a box.
    void desktopActivates(QWidget &w)
    {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &event);
    }
};

// ---- command line ---------------------------------------------------------

TEST(CommandLineTest, SwitchesTakeTheNextWordAsWritten)
{
    struct Case {
        const char *line;
        const char *usuario, *clave, *conexion;
    };
    // Worked rows: in "-u  ana" the word after -u is the empty word between the two blanks, so
    // usuario is "" and "ana" is passed over as an unknown word. In "-u -p -c 0", -u takes "-p" as
    // its value, so clave is never set.
    const Case cases[] = {
        {"", "", "", ""},
        {"-u ana -p secreto -c 1", "ana", "secreto", "1"},
        {"/U Ana /P CLAVE /C 2", "Ana", "CLAVE", "2"}, // switches in any case, values as written
        {"-c 0 -p x -u ana", "ana", "x", "0"},         // any order
        {"-u -p -c 0", "-p", "", "0"},                 // a value is never read as a switch
        {"-u  ana -p x -c 0", "", "x", "0"},           // two blanks: the value is the empty word
        {"-x -u ana extra", "ana", "", ""},            // unknown words are passed over
        {"-u uno -u dos", "dos", "", ""},              // the later switch wins
        {"-uana -p x", "", "x", ""},                   // no blank, no switch
    };
    for (const Case &c : cases) {
        const CommandLine got = ParseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(got.usuario, QString::fromUtf8(c.usuario)) << c.line;
        EXPECT_EQ(got.clave, QString::fromUtf8(c.clave)) << c.line;
        EXPECT_EQ(got.conexion, QString::fromUtf8(c.conexion)) << c.line;
    }
}

TEST(CommandLineTest, SwitchAsLastWordIsError9)
{
    // A switch with nothing after it must throw RuntimeError number 9, whatever switch or case it
    // is.
    for (const char *line : {"-c", "-u ana -p x -c", "/P"}) {
        try {
            ParseCommandLine(QString::fromUtf8(line));
            ADD_FAILURE() << "no error for " << line;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 9) << line;
        }
    }
}

// ---- start-up -------------------------------------------------------------

TEST_F(LoginTest, MainShowsTheLoginWithItsCaptionAndTheConnectionsOfQOneIni)
{
    // An empty argument list means no automatic login.
    Main({});
    fLogin *w = login();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), kCaption);
    EXPECT_EQ(w->Modulo()->text(), QStringLiteral("Quorvantela Inventario ®"));
    EXPECT_EQ(gStartup.gModulo, QStringLiteral("QZ"));
    EXPECT_EQ(gStartup.gVersion, QStringLiteral("1.0.1.915"));
    EXPECT_EQ(gStartup.gVersionDate, QStringLiteral("05-JUN-2025"));
    EXPECT_EQ(gStartup.gAutoLogin, 0);
    // The ini file is matched to iniPath() even though the file name's case may differ.
    EXPECT_EQ(gConnections.gIniFile, iniPath()) << "found without regard to case";

    QComboBox *list = w->IdConexion();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("OFICINA CENTRAL"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("AGENCIA NORTE; BODEGA 2"));
    EXPECT_EQ(list->currentIndex(), 0);
    ASSERT_EQ(w->conexiones().size(), 3U);
    const Conexion &third = w->conexiones()[2];
    // A semicolon inside a connection name must not move the following fields.
    EXPECT_EQ(third.server, QStringLiteral("10.0.5.20,1433")) << "a \";\" in the name shifts nothing";
    EXPECT_EQ(third.webservice, QString()) << "a missing WEBSERVICE reads empty in the login";
    // Start-up alone sends nothing and shows no box.
    EXPECT_TRUE(server.statements().empty());
    EXPECT_TRUE(dialogs.shown().empty());
    shot(*w);
}

TEST_F(LoginTest, MissingQOneIniGivesAnEmptyListAndNoError)
{
    QFile::remove(iniPath());
    Main({});
    ASSERT_NE(login(), nullptr);
    EXPECT_EQ(login()->IdConexion()->count(), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    login()->tUsuario()->setText(QStringLiteral("ana"));
    login()->tClave()->setText(QStringLiteral("x"));
    child<QPushButton>(*login(), "cLogIn")->click();
    // With an empty list, signing in stops at "Seleccione una empresa" before any statement.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Seleccione una empresa"));
    EXPECT_TRUE(server.statements().empty());
}

TEST_F(LoginTest, AutomaticLoginOnlyWithAllThreeSwitches)
{
    // Only two of the three switches are given: the values are stored, but gAutoLogin stays 0 and
    // the boxes stay empty.
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x")});
    EXPECT_EQ(gStartup.gAutoLogin, 0);
    EXPECT_EQ(gStartup.gCmdUsuario, QStringLiteral("ana"));
    EXPECT_EQ(gStartup.gCmdClave, QStringLiteral("x"));
    EXPECT_TRUE(login()->tUsuario()->text().isEmpty()) << "the window waits for the user";
    EXPECT_TRUE(server.statements().empty());
}

TEST_F(LoginTest, SwitchWithoutValueEndsTheProgramWithError9)
{
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-c")});
    const Box box = dialogs.takeOne();
    // The error box joins the error number and detail with CR LF, and the program ends before the
    // login window opens.
    EXPECT_EQ(box.text, QStringLiteral("error: 9\r\ndetalle: El subíndice está fuera del intervalo"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(login(), nullptr) << "the login window never opened";
}

TEST_F(LoginTest, UnregisteredClassRegistersTheHttpLibraryAndEnds)
{
    // The registration runs the library found in librerias beside the program.
    const QString libraries = folder.filePath(QStringLiteral("librerias"));
    ASSERT_TRUE(QDir().mkpath(libraries));
    ASSERT_TRUE(
        QFile::copy(test::besideProgram(QStringLiteral(QINV_REGSERVER_LIBRARY)), libraries + QStringLiteral("/chilkatax-9.5.0-WIN32.DLL")));
    const QString mark = folder.filePath(QStringLiteral("registrado.txt"));
    // Tells the registered library where to write its mark file, which proves it actually ran.
    qputenv("QINV_REGSERVER_MARK", mark.toLocal8Bit());

    // Both error numbers must take the same registration path.
    for (const int number : {ErrCannotCreateObject, ErrClassNotRegistered}) {
        QFile::remove(mark);
        restart();
        // Runs start-up with a body that throws the given number, as a failing object creation
        // would.
        RunStartup([number] { throw RuntimeError(number, QStringLiteral("Class not registered")); });
        EXPECT_EQ(dialogs.takeOne().text,
                  QStringLiteral("Se registro la libereria correctamente por favor ingrese denuevo"))
            << number;
        EXPECT_TRUE(dialogs.programEnded()) << number;
        EXPECT_TRUE(QFile::exists(mark)) << number << ": the library registered itself";
    }
    qunsetenv("QINV_REGSERVER_MARK");
}

// ---- signing in -----------------------------------------------------------

TEST_F(LoginTest, SignInByHandSendsTheCheckThenLoadsAndShowsTheMainWindow)
{
    // Scripts the replies for the whole sign-in of "ana".
    scriptSignIn(QStringLiteral("ana"));
    Main({});
    fLogin *w = login();
    QTest::keyClicks(w->tUsuario(), QStringLiteral("ANA"));
    QTest::keyClicks(w->tClave(), QStringLiteral("Clave Ñ1"));
    // Typed capitals arrive in lower case, including Ñ.
    EXPECT_EQ(w->tUsuario()->text(), QStringLiteral("ana")) << "typed letters arrive in lower case";
    EXPECT_EQ(w->tClave()->text(), QStringLiteral("clave ñ1"));
    w->IdConexion()->setCurrentIndex(2);
    child<QPushButton>(*w, "cLogIn")->click();

    // Order of sign-in: check, system data, LastLogin update, kStrucAP, kQzVer, then the version
    // gate.
    EXPECT_EQ(server.texts().mid(0, 6),
              QStringList({checkStatement(QStringLiteral("ana"), QStringLiteral("clave ñ1")), kSysData,
                           QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ana'"), kStrucAP,
                           kQzVer, QStringLiteral("Exec vekGetVersion @IdModulo='QZ', @Version='1.0.1.915'")}));
    const Statement &check = server.statements().front();
    EXPECT_EQ(check.connectionString, mainConnectionString(QStringLiteral("10.0.5.20,1433")));
    EXPECT_EQ(check.cursor, db::CursorLocation::Server);
    // The check uses a server-side cursor and a 10 second timeout, while the gate uses a client
    // cursor and no timeout.
    EXPECT_EQ(check.timeout, 10);
    const Statement &gate = server.statements()[5];
    EXPECT_EQ(gate.cursor, db::CursorLocation::Client);
    EXPECT_EQ(gate.timeout, 0);
    EXPECT_EQ(server.openNow(), 0);

    EXPECT_EQ(gLogin.gConnectionString, mainConnectionString(QStringLiteral("10.0.5.20,1433")));
    // The other connection strings derive from the main one by swapping the database name.
    EXPECT_EQ(gLogin.gSistemaConnectionString,
              QString(mainConnectionString(QStringLiteral("10.0.5.20,1433")))
                  .replace(QStringLiteral("QuorvantelaOne"), QStringLiteral("Sistema_Vek")));
    EXPECT_EQ(gLogin.gImagenesConnectionString,
              QString(mainConnectionString(QStringLiteral("10.0.5.20,1433")))
                  .replace(QStringLiteral("QuorvantelaOne"), QStringLiteral("QuorvantelaImagenes")));
    EXPECT_EQ(gLogin.gIdUsuario, QStringLiteral("ana"));
    EXPECT_EQ(gLogin.gNombreUsuario, QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(gLogin.gServidor, QStringLiteral("10.0.5.20,1433"));
    EXPECT_EQ(gLogin.gNombreConexion, QStringLiteral("AGENCIA NORTE; BODEGA 2"));
    EXPECT_EQ(gSys.gNomCorp, QStringLiteral("DISTRIBUIDORA EL CENTRO, S.A.")) << "system data loaded";

    EXPECT_EQ(statusPanels(), QStringList({QStringLiteral("ANA PEREZ"), QStringLiteral("AGENCIA NORTE; BODEGA 2"),
                                           QStringLiteral("1.0.1.915")}));
    processEvents();
    // The login unloads only once queued events have run.
    EXPECT_EQ(login(), nullptr) << "the login unloads itself";
    EXPECT_TRUE(recheckTimer()->isActive());
    // After sign-in the version recheck repeats every 60000 ms.
    EXPECT_EQ(recheckTimer()->interval(), 60000);
    EXPECT_TRUE(dialogs.shown().empty());
    if (QWidget *menu = mainWindow())
        shot(*menu);
}

// Signing in needs no mouse and no Tab first: the keys go to tUsuario, Enter
// moves on as Tab does, and the button is pressed with the space bar.
TEST_F(LoginTest, SignInTypedOnTheKeyboardAlone)
{
    scriptSignIn(QStringLiteral("ana"));
    Main({});
    fLogin *w = login();
    ASSERT_NE(w, nullptr);
    // Keyboard focus starts in tUsuario with no mouse click or Tab.
    ASSERT_EQ(keyboard(), w->tUsuario());
    typeOnKeyboard(QStringLiteral("ana"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(keyboard(), w->tClave());
    typeOnKeyboard(QStringLiteral("clave"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(keyboard(), w->IdConexion());
    // Return also passes over the connection list, onto cLogIn.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(keyboard(), child<QPushButton>(*w, "cLogIn"));
    // Space presses the focused cLogIn button.
    pressKey(Qt::Key_Space);

    ASSERT_FALSE(server.texts().isEmpty());
    EXPECT_EQ(server.texts().front(), checkStatement(QStringLiteral("ana"), QStringLiteral("clave")));
    frmMenu *menu = mainWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(keyboard(), child<QLineEdit>(*menu, "Consulta")) << "the main window opens with the keys in its search";
}

TEST_F(LoginTest, LoginOutcomes)
{
    struct Case {
        const char *name;
        const char *usuario, *clave;
        int row;
        // How the server answers the check; NoCheck means the window refuses before sending
        // anything.
        enum Answer { NoCheck, Refused, NoRow, NullUser, Accepted } answer;
        QVariant resetPassword;
        const char *box; // "" when the user signs in
        qint16 gResetPassword;
    };
    // Row 1 in the list is a web-service connection, so it is refused as "No implementado" without
    // a check. A ResetPassword of 1 gives gResetPassword -1 and a box from the main window. A
    // value of 0 or Null gives 0 and no box.
    const Case cases[] = {
        {"empty user", "", "x", 0, Case::NoCheck, {}, "Ingrese codigo de usuario", 0},
        {"empty password", "ana", "", 0, Case::NoCheck, {}, "Ingrese su contraseña", 0},
        {"web-service connection", "ana", "x", 1, Case::NoCheck, {}, "No implementado", 0},
        {"refused by the server", "ana", "x", 0, Case::Refused, {}, "CLAVE INCORRECTA", 0},
        {"answer without a row", "ana", "x", 0, Case::NoRow, {}, "USUARIO O CLAVE INCORRECTOS", 0},
        {"Null Usuario", "ana", "x", 0, Case::NullUser, {}, "USUARIO O CLAVE INCORRECTOS", 0},
        {"new password demanded", "ana", "x", 0, Case::Accepted, 1, "", -1},
        {"no new password", "ana", "x", 0, Case::Accepted, 0, "", 0},
        {"ResetPassword Null", "ana", "x", 0, Case::Accepted, QVariant(), "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets program state so each case starts from a fresh Main.
        restart();
        const QStringList columns{QStringLiteral("Error"), QStringLiteral("Usuario"), QStringLiteral("ResetPassword")};
        Reply &reply = server.on(QStringLiteral("vekGetUsuarios"));
        switch (c.answer) {
        case Case::Refused:
            reply.row(columns, {"CLAVE INCORRECTA", QVariant(), QVariant()});
            break;
        case Case::NoRow:
            reply.rows(columns);
            break;
        case Case::NullUser:
            reply.row(columns, {"", QVariant(), 0});
            break;
        default:
            // Accepted: a named user with the case's ResetPassword value.
            reply.row(columns, {"", "ANA PEREZ", c.resetPassword});
            break;
        }
        // Scripts everything after the check, so accepted cases reach the main window.
        scriptAfterCheck(QStringLiteral("ana"));

        Main({});
        fLogin *w = login();
        w->tUsuario()->setText(QString::fromUtf8(c.usuario));
        w->tClave()->setText(QString::fromUtf8(c.clave));
        w->IdConexion()->setCurrentIndex(c.row);
        child<QPushButton>(*w, "cLogIn")->click();
        processEvents();

        // The check is sent only when the input passes the window's own tests.
        EXPECT_EQ(server.calls(QStringLiteral("vekGetUsuarios")).size(), c.answer == Case::NoCheck ? 0U : 1U);
        if (*c.box) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QString::fromUtf8(c.box));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
            ASSERT_NE(login(), nullptr) << "the window stays";
            EXPECT_EQ(login()->tUsuario()->text(), QString::fromUtf8(c.usuario)) << "with the typed values";
            EXPECT_EQ(login()->tClave()->text(), QString::fromUtf8(c.clave));
            EXPECT_EQ(mainWindow(), nullptr);
            EXPECT_TRUE(gLogin.gIdUsuario.isEmpty());
            EXPECT_FALSE(dialogs.programEnded());
            if (c.answer != Case::NoCheck) {
                // After a check, the connection string of row 0's server, srv-central, stays in
                // gLogin.
                EXPECT_EQ(gLogin.gConnectionString, mainConnectionString(QStringLiteral("srv-central")))
                    << "the server tried stays";
            }
        } else {
            // A demanded new password is the main window's to ask for.
            EXPECT_EQ(dialogs.shown().empty(), c.gResetPassword == 0);
            EXPECT_EQ(login(), nullptr);
            EXPECT_NE(mainWindow(), nullptr);
        }
        EXPECT_EQ(gLogin.gResetPassword, c.gResetPassword);
        EXPECT_EQ(server.openNow(), 0);
    }
}

TEST_F(LoginTest, UserAndPasswordReachTheCheckQuoted)
{
    // NO EXISTE makes the login refuse, so the test can read the check that was sent.
    server.on(QStringLiteral("vekGetUsuarios")).row({"Error", "Usuario", "ResetPassword"}, {"NO EXISTE", "", 0});
    Main({});
    login()->tUsuario()->setText(QStringLiteral(" o'neil "));
    login()->tClave()->setText(QStringLiteral("a'; drop--"));
    child<QPushButton>(*login(), "cLogIn")->click();
    dialogs.takeOne();
    // Single quotes are doubled in the statement text, while the parameter keeps the raw value
    // with its blanks.
    EXPECT_EQ(server.last().text, checkStatement(QStringLiteral(" o''neil "), QStringLiteral("a''; drop--")));
    EXPECT_EQ(server.last().param(QStringLiteral("IdUsuario")), QStringLiteral(" o'neil ")) << "sent untrimmed";
    EXPECT_EQ(server.last().param(QStringLiteral("Contrasena")), QStringLiteral("a'; drop--"));
}

TEST_F(LoginTest, BoxesTakeTwentyTypedCharactersButKeepLongerValuesSetByTheProgram)
{
    Main({});
    QLineEdit *clave = login()->tClave();
    // 21 typed capitals are cut to 20 and lower-cased.
    QTest::keyClicks(clave, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
    EXPECT_EQ(clave->text(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(clave->echoMode(), QLineEdit::Password);

    const QString longValue = QStringLiteral("Una-Clave-De-Veinticinco1");
    // setText bypasses both rules, so a value set by the program is kept whole.
    clave->setText(longValue);
    EXPECT_EQ(clave->text(), longValue) << "neither cut nor lower-cased";

    QLineEdit *usuario = login()->tUsuario();
    QApplication::clipboard()->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // A paste follows the same 20-character, lower-case rules as typing.
    QTest::keyClick(usuario, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(usuario->text(), QStringLiteral("abcdefghijklmnopqrst")) << "a paste is held to the typed rules";
}

TEST_F(LoginTest, ServerThatCannotBeReachedLeavesTheLoginUsable)
{
    // Connecting to srv-central fails with this message.
    server.unreachable(QStringLiteral("srv-central"), QStringLiteral("[FreeTDS] Unable to connect"));
    Main({});
    login()->tUsuario()->setText(QStringLiteral("ana"));
    login()->tClave()->setText(QStringLiteral("x"));
    child<QPushButton>(*login(), "cLogIn")->click();
    // A signing-in by hand that cannot connect shows one box and leaves the window enabled for
    // another try.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("[FreeTDS] Unable to connect")) << "one box only";
    EXPECT_FALSE(dialogs.programEnded());
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->isEnabled());
}

TEST_F(LoginTest, SalirEndsTheProgram)
{
    Main({});
    // cSalir ends the program without a box.
    child<QPushButton>(*login(), "cSalir")->click();
    EXPECT_TRUE(dialogs.programEnded());
}

// ---- automatic login ------------------------------------------------------

TEST_F(LoginTest, AutomaticLoginRunsInsideMainWithTheValuesInTheirOwnCase)
{
    scriptSignIn(QStringLiteral("Ana"));
    // Switches in any case and with either prefix, and values keep their case, so "Ana" and
    // "Secreto" reach the check as written.
    Main({QStringLiteral("-U"), QStringLiteral("Ana"), QStringLiteral("/p"), QStringLiteral("Secreto"),
          QStringLiteral("-c"), QStringLiteral("2")});
    // Before Main returned: no event has run since.
    EXPECT_EQ(gStartup.gAutoLogin, 1);
    EXPECT_EQ(server.statements().front().text, checkStatement(QStringLiteral("Ana"), QStringLiteral("Secreto")));
    EXPECT_EQ(server.statements().front().connectionString, mainConnectionString(QStringLiteral("10.0.5.20,1433")));
    EXPECT_EQ(gLogin.gIdUsuario, QStringLiteral("Ana"));
    EXPECT_EQ(statusPanels().value(1), QStringLiteral("AGENCIA NORTE; BODEGA 2"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(LoginTest, RefusedAutomaticLoginRunsOnceAndAgainOnlyAfterTheConnectionEditor)
{
    // Every check is refused with USUARIO BLOQUEADO.
    server.on(QStringLiteral("vekGetUsuarios"))
        .row({"Error", "Usuario", "ResetPassword"}, {"USUARIO BLOQUEADO", "", 0});
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"), QStringLiteral("-c"),
          QStringLiteral("0")});
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("USUARIO BLOQUEADO"));
    EXPECT_EQ(login()->tUsuario()->text(), QStringLiteral("ana"));
    EXPECT_EQ(login()->tClave()->text(), QStringLiteral("x"));

    // The desktop gives the window back after its box: no second try.
    desktopActivates(*login());
    processEvents();
    // Activating the window again does not repeat the automatic login.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetUsuarios")).size(), 1U);

    // cEmpresas opens the connection editor and disables the login window while it is open.
    child<QPushButton>(*login(), "cEmpresas")->click();
    auto *editor = ui::FormRegistry::find<frmCat_Conexiones>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(login()->isEnabled());
    // Unloading the editor runs the automatic login once more and enables the login window again.
    editor->unload();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("USUARIO BLOQUEADO")) << "back from the editor it tries again";
    EXPECT_EQ(server.calls(QStringLiteral("vekGetUsuarios")).size(), 2U);
    EXPECT_TRUE(login()->isEnabled());
    EXPECT_FALSE(dialogs.programEnded());
}

TEST_F(LoginTest, AutomaticLoginWithARowBeyondTheListIsRefused)
{
    // Row 3 is past the three-item list, -1 is negative and "uno" is not a number; each is refused
    // before any statement.
    for (const char *row : {"3", "-1", "uno"}) {
        SCOPED_TRACE(row);
        restart();
        Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"),
              QStringLiteral("-c"), QString::fromLatin1(row)});
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("No existe la conexion ") + QString::fromLatin1(row));
        EXPECT_TRUE(server.statements().empty());
        ASSERT_NE(login(), nullptr);
        EXPECT_EQ(login()->tUsuario()->text(), QStringLiteral("ana"));
        // A refused row leaves the list on its first item.
        EXPECT_EQ(login()->IdConexion()->currentIndex(), 0);
        EXPECT_FALSE(dialogs.programEnded());
    }
}

TEST_F(LoginTest, ErrorOfTheAutomaticLoginReachesStartUpAndEndsTheProgram)
{
    // The check itself, and the main window's menus that the login loads last.
    for (const char *procedure : {"vekGetUsuarios", "vekGetMenu"}) {
        SCOPED_TRACE(procedure);
        restart();
        // For vekGetMenu the check must succeed first, so the whole sign-in is scripted.
        if (QLatin1String(procedure) == QLatin1String("vekGetMenu"))
            scriptSignIn(QStringLiteral("ana"));
        const QString message = QStringLiteral("Could not find stored procedure '%1'.").arg(QLatin1String(procedure));
        server.on(QLatin1String(procedure)).fails(message);
        Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"),
              QStringLiteral("-c"), QStringLiteral("0")});
        // A failing procedure at automatic login shows the "error:/detalle:" box and ends the
        // program.
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("error: -2147467259\r\ndetalle: ") + message);
        EXPECT_TRUE(dialogs.programEnded());
    }
}

// At automatic login an unreachable server ends the program, unlike signing in by hand.
TEST_F(LoginTest, UnreachableServerAtAutomaticLoginIsShownOnceAndEndsTheProgram)
{
    server.unreachable(QStringLiteral("srv-central"), QStringLiteral("[FreeTDS] Unable to connect"));
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"), QStringLiteral("-c"),
          QStringLiteral("0")});
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("[FreeTDS] Unable to connect"));
    EXPECT_TRUE(dialogs.programEnded());
}

TEST_F(LoginTest, AutomaticLoginWithAnUpdateDueHandsTheLoginToTheUpdaterAndEnds)
{
    installUpdater();
    server.on(QStringLiteral("vekGetUsuarios")).row({"Error", "Usuario", "ResetPassword"}, {"", "ANA PEREZ", 0});
    scriptAfterCheck(QStringLiteral("Ana"), QStringLiteral("1.0.1.916"));
    Main({QStringLiteral("-u"), QStringLiteral("Ana"), QStringLiteral("-p"), QStringLiteral("Secreto"),
          QStringLiteral("-c"), QStringLiteral("2")});
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(server.texts().last(), kQzVer) << "no gate";
    EXPECT_EQ(mainWindow(), nullptr);
    // The updater receives the server, /m 4, and the user, password and row as they were given on
    // the command line.
    EXPECT_EQ(updaterArguments(),
              QStringList({"/s", "10.0.5.20,1433", "/m", "4", "/u", "Ana", "/p", "Secreto", "/c", "2"}));
}

TEST_F(LoginTest, UpdateDueWhileAnotherCopyRunsOnlySaysSoAndEnds)
{
    installUpdater();
    // Holds another copy's lock, so the program sees a second copy running.
    sys::RunningCopy other(folder.filePath(QStringLiteral("locks")), QStringLiteral("copy-otra.lock"));
    ASSERT_TRUE(other.hold());
    server.on(QStringLiteral("vekGetUsuarios")).row({"Error", "Usuario", "ResetPassword"}, {"", "ANA PEREZ", 0});
    scriptAfterCheck(QStringLiteral("ana"), QStringLiteral("1.0.1.916"));
    // Cancel is queued as the answer to the box shown.
    dialogs.answer(ui::Answer::Cancel);
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"), QStringLiteral("-c"),
          QStringLiteral("0")});
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de "
                                       "Quorvantela Inventario antes de hacer el update"));
    EXPECT_EQ(box.title, QStringLiteral("Error al Actualizar"));
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(server.texts().last(), kQzVer) << "no gate";
    processEvents();
    // No arguments file means the updater was never started.
    EXPECT_FALSE(QFile::exists(argumentsFile())) << "the updater is not started";
}

TEST_F(LoginTest, GateRefusalOnTheTimerEndsTheProgramWhileTheUserWorks)
{
    scriptSignIn(QStringLiteral("ana"));
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"), QStringLiteral("-c"),
          QStringLiteral("0")});
    ASSERT_NE(mainWindow(), nullptr);
    ASSERT_TRUE(recheckTimer()->isActive());
    server.on(QStringLiteral("vekGetVersion")).row({"Error", "Timer"}, {"VERSION RETIRADA", 60000});
    // Shortens the interval so the recheck fires at once; the wait below allows up to 5000 ms.
    recheckTimer()->setInterval(20);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogs.programEnded(); }, 5000));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("VERSION RETIRADA"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // The refusal comes from a repeated gate statement sent by the timer.
    EXPECT_EQ(server.texts().last(), QStringLiteral("Exec vekGetVersion @IdModulo='QZ', @Version='1.0.1.915'"));
}

TEST_F(LoginTest, GateRefusalAtLoginEndsTheProgramBeforeTheMainWindow)
{
    scriptSignIn(QStringLiteral("ana"));
    server.on(QStringLiteral("vekGetVersion")).row({"Error", "Timer"}, {"VERSION NO AUTORIZADA", 60000});
    Main({});
    login()->tUsuario()->setText(QStringLiteral("ana"));
    login()->tClave()->setText(QStringLiteral("x"));
    child<QPushButton>(*login(), "cLogIn")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("VERSION NO AUTORIZADA"));
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(mainWindow(), nullptr);
    // A gate refusal at login ends the program before the menus are loaded.
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetMenu")).empty());
}

} // namespace
