// Signing in through the login window and loading the main menu, through
// FreeTDS: the statements as the server read them, the accented names as the
// user sees them, a check that outlasts its time-out, and a server that is not
// up yet.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FreeTdsTest.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "shell/General.h"
#include "shell/Session.h"
#include "shell/fLogin.h"
#include "shell/frmMenu.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The user check of "ana" with the password "o'clave ñ1", answered at once or,
// the first time only, after `delayMs`.
QByteArray signInRules(int delayMs = 0)
{
    // The procedure check the sign-in sends for "ana". A null Error and ResetPassword false let
    // the sign-in go on, and Usuario is the name the main window shows.
    const QByteArray check = R"js(
      {"name": "user check", "proc": "vekGetUsuarios",
       "params": {"Opcion": "03", "IdUsuario": "ana", "Contrasena": "o'clave ñ1", "Modulo": "QZ"},
       "columns": [{"name": "Error", "type": "nvarchar(60)"}, {"name": "Usuario", "type": "nvarchar(60)"},
                   {"name": "ResetPassword", "type": "bit"}],
       "rows": [[null, "Ana María Núñez (ÑANDÚ)", false]]},)js";
    // A copy of the check with its name replaced, made to answer once and only after delayMs. With
    // 12000 the name becomes "slow check", "once": true, "delay_ms": 12000,.
    QByteArray slow = check;
    const QByteArray delayed =
        QByteArray(R"js("name": "slow check", "once": true, "delay_ms": )js") + QByteArray::number(delayMs) + ',';
    slow.replace(QByteArray(R"js("name": "user check",)js"), delayed);
    // The slow copy goes before the plain check, so the first call gets the delayed answer and
    // later calls the plain one; with delayMs 0 only the plain check is served.
    return QByteArray(R"js({"rules": [)js") + (delayMs > 0 ? slow : QByteArray()) + check + R"js(
      {"name": "system data", "regex": "^SELECT \\* FROM SYSDATA$",
       "columns": [{"name": "NOMCORP", "type": "nvarchar(80)"}, {"name": "MEDIDABASE", "type": "varchar(20)"},
                   {"name": "IVA", "type": "decimal(18,4)"}, {"name": "MONEDA_VENTA", "type": "varchar(5)"},
                   {"name": "LOGO_INDEX", "type": "int"}, {"name": "IdAgencia", "type": "varchar(5)"},
                   {"name": "IdCentral", "type": "varchar(5)"}, {"name": "XHTTP", "type": "varchar(100)"},
                   {"name": "XFTP", "type": "varchar(100)"}, {"name": "ContaFormatoCuentas", "type": "varchar(20)"},
                   {"name": "fMode", "type": "varchar(5)"}, {"name": "IdCliente", "type": "int"},
                   {"name": "LOGO", "type": "nvarchar(10)"}, {"name": "ConCentral", "type": "varchar(60)"}],
       "rows": [["Distribuidora Ñandú, S.A.", "UNIDAD", "12.0000", "Q", 1, "01", "01", "", "", "", "", 0, null,
                 "srv-central"]]},
      {"name": "last login", "regex": "^Update Usuarios Set LastLogin=GetDate\\(\\) Where IdUsuario='ana'$",
       "rowcount": 1},
      {"name": "StrucAP", "regex": "^Select Valor From Parametros Where Parametro='StrucAP'$",
       "columns": [{"name": "Valor", "type": "varchar(20)"}], "rows": [["1"]]},
      {"name": "version", "regex": "^SELECT QZVER FROM SYSDATA$",
       "columns": [{"name": "QZVER", "type": "varchar(20)"}], "rows": [["1.0.1.915"]]},
      {"name": "gate", "proc": "vekGetVersion", "params": {"IdModulo": "QZ", "Version": "1.0.1.915"},
       "columns": [{"name": "Error", "type": "nvarchar(200)"}, {"name": "Timer", "type": "int"}],
       "rows": [[null, 60000]]},
      {"name": "menus", "proc": "vekGetMenu", "params": {"Opcion": "A", "IdModulo": "QZ"},
       "columns": [{"name": "IdMenu", "type": "varchar(10)"}, {"name": "Nombre", "type": "nvarchar(60)"}],
       "rows": [["IC", "Catálogos"], ["IM", "Movimientos de Inventario"]]}
    ]})js";
}

// The sign-in's statements in the order the server receives them. The user and password, typed in
// capitals, arrive in lower case with the quote doubled.
const QStringList kSignInStatements = {
    QStringLiteral("Exec vekGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='o''clave ñ1', @Modulo='QZ'"),
    QStringLiteral("SELECT * FROM SYSDATA"),
    QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='ana'"),
    QStringLiteral("Select Valor From Parametros Where Parametro='StrucAP'"),
    QStringLiteral("SELECT QZVER FROM SYSDATA"),
    QStringLiteral("Exec vekGetVersion @IdModulo='QZ', @Version='1.0.1.915'"),
    QStringLiteral("Exec vekGetMenu @Opcion = 'A', @IdModulo = 'QZ'"),
};

class SignInTest : public FreeTdsTest {
protected:
    // Null once the login window has been unloaded.
    static fLogin *login() { return ui::FormRegistry::find<fLogin>(); }
    static frmMenu *mainWindow()
    {
        frmMenu *menu = ui::FormRegistry::find<frmMenu>();
        // A menu window that exists but is hidden counts as no main window.
        return menu && menu->isVisible() ? menu : nullptr;
    }

    // The program starts, the user types and clicks "Ingresar".
    void typeAndSignIn()
    {
        // Started without arguments, the program opens the login window.
        Main({});
        fLogin *w = login();
        ASSERT_NE(w, nullptr);
        // Typed in capitals; the statements and the fields read afterwards hold the text in lower
        // case.
        QTest::keyClicks(w->tUsuario(), QStringLiteral("ANA"));
        QTest::keyClicks(w->tClave(), QStringLiteral("O'Clave Ñ1"));
        child<QPushButton>(*w, "cLogIn")->click();
        processEvents();
    }
};

TEST_F(SignInTest, TheLoginsStatementsReachTheServerAndTheMainMenuShowsItsAnswers)
{
    ASSERT_NO_FATAL_FAILURE(serve(signInRules()));
    typeAndSignIn();

    // Signing in sends exactly these statements and nothing else.
    EXPECT_EQ(fake.statements(), kSignInStatements);
    // One login per catalog and time-out the program opens with, as the user and catalog qOne.ini gives.
    const auto logins = fake.records(QStringLiteral("login"));
    ASSERT_FALSE(logins.empty());
    // Each login record, whether for another time-out or a reopened catalog, uses the user vek,
    // the catalog QuorvantelaOne and TDS 7.4.
    for (const QJsonObject &record : logins) {
        EXPECT_EQ(record[QStringLiteral("user")].toString(), QStringLiteral("vek"));
        EXPECT_EQ(record[QStringLiteral("database")].toString(), QStringLiteral("QuorvantelaOne"));
        EXPECT_EQ(record[QStringLiteral("tds_version")].toString(), QStringLiteral("74000004")) << "TDS 7.4";
    }
    // As the server parsed it, the password has a single quote again and keeps its accent.
    EXPECT_EQ(lastParams(QStringLiteral("vekGetUsuarios"))[QStringLiteral("CONTRASENA")].toString(),
              QStringLiteral("o'clave ñ1"))
        << "the doubled quote and the accent arrive as typed";

    frmMenu *menu = mainWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->panelText(1), QStringLiteral("Ana María Núñez (ÑANDÚ)"));
    EXPECT_EQ(menu->panelText(2), QStringLiteral("OFICINA CENTRAL"));
    auto *menus = child<ui::ListView>(*menu, "lvMenu");
    QStringList names;
    for (int r = 0; r < menus->count(); ++r)
        names << menus->subItem(r, 1);
    // The two menus the server returned, followed by "Favoritos", which the program adds.
    EXPECT_EQ(names, QStringList({QStringLiteral("Catálogos"), QStringLiteral("Movimientos de Inventario"),
                                  QStringLiteral("Favoritos")}));
    EXPECT_EQ(gSys.gNomCorp, QStringLiteral("Distribuidora Ñandú, S.A."));
    // The IVA decimal "12.0000" is held as 12.
    EXPECT_EQ(gSys.gIva, 12);
    EXPECT_EQ(gSys.gStrucAP, QStringLiteral("1"));
    EXPECT_TRUE(dialogs.shown().empty());
    // The login window is unloaded only after pending events run.
    processEvents();
    EXPECT_EQ(login(), nullptr);
    shot(*menu);
}

TEST_F(SignInTest, ACheckBeyondItsTimeOutGivesOneMessageAndLeavesTheLoginAsItWas)
{
    // The check waits for at most 10 s; the server answers after 12 s.
    ASSERT_NO_FATAL_FAILURE(serve(signInRules(12000)));
    typeAndSignIn();

    // takeOne expects exactly one box.
    const Box box = dialogs.takeOne();
    // The driver's one record of the time-out, not the cancel that follows it.
    EXPECT_EQ(box.text, QStringLiteral("Timeout expired"));
    // A single line: the time-out's text, without the cancel's text joined to it.
    EXPECT_FALSE(box.text.contains(QLatin1Char('\n'))) << box.text.toStdString();
    // The sign-in stopped after the check; no other statement went out.
    EXPECT_EQ(fake.statements(), kSignInStatements.mid(0, 1)) << "nothing after the check";
    // The cancel reached the server as one attention.
    EXPECT_EQ(fake.records(QStringLiteral("attention")).size(), 1u) << "the driver cancelled the statement";
    fLogin *w = login();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The fields keep what was typed, now in lower case, and the connection choice stays at 0.
    EXPECT_EQ(w->tUsuario()->text(), QStringLiteral("ana"));
    EXPECT_EQ(w->tClave()->text(), QStringLiteral("o'clave ñ1"));
    EXPECT_EQ(w->IdConexion()->currentIndex(), 0);
    EXPECT_EQ(mainWindow(), nullptr);
    shot(*w);

    // The next try, answered in time, signs in.
    child<QPushButton>(*w, "cLogIn")->click();
    processEvents();
    // mid(1) skips the first try's check; the full sign-in follows it.
    EXPECT_EQ(fake.statements().mid(1), kSignInStatements);
    EXPECT_NE(mainWindow(), nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1u) << "no box after the first";
}

TEST_F(SignInTest, AServerNotUpYetIsNamedInTheProgramsOwnWordsAndTheLoginStaysForAnotherTry)
{
    ASSERT_NO_FATAL_FAILURE(serve(signInRules()));
    // Server and port are read before the stop: the message names the server, and the restart
    // reuses the same port.
    const QString server = fake.server();
    const int port = fake.port();
    fake.stop();
    typeAndSignIn();

    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, cannotConnectMessage(server));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    fLogin *w = login();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->tClave()->text(), QStringLiteral("o'clave ñ1"));
    // A failed manual sign-in leaves the program running.
    EXPECT_FALSE(dialogs.programEnded());

    // Once the server is up, the next click signs in; nothing of the failed
    // try is sent on its own.
    ASSERT_EQ(fake.start(signInRules(), port), QString());
    child<QPushButton>(*w, "cLogIn")->click();
    processEvents();
    // The whole list and nothing before it: the failed try never reached the server and sends
    // nothing now.
    EXPECT_EQ(fake.statements(), kSignInStatements);
    EXPECT_NE(mainWindow(), nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1u) << "no box after the first";
}

TEST_F(SignInTest, AnAutomaticSignInToAServerNotUpYetSaysSoOnceAndEndsAsAnyFailedStartDoes)
{
    ASSERT_NO_FATAL_FAILURE(serve(signInRules()));
    const QString server = fake.server();
    fake.stop();
    // Signing in from the command line with user, password and connection 0, without typing into
    // the window.
    Main({QStringLiteral("-u"), QStringLiteral("ana"), QStringLiteral("-p"), QStringLiteral("x"), QStringLiteral("-c"),
          QStringLiteral("0")});

    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, cannotConnectMessage(server));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // Unlike the manual case, an automatic sign-in that fails ends the program after its one box.
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(mainWindow(), nullptr);
}

} // namespace
