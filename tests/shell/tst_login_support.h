#pragma once

// The workstation of the start-up tests: a program folder of its own (its path
// holds a blank, as "Program Files" does) with a qOne.ini the test writes, a
// lock folder of its own for the running copies, and the server's answers to
// a whole sign-in.

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Session.h"
#include "shell/frmMenu.h"
#include "shell/zCommon.h"
#include "support/WindowTest.h"

namespace qinv::test {

// Three connections; the second signs in through a web service. The names hold
// ";" as a list row would have joined them, and DATABASE of the first is not
// the main catalog.
inline const QByteArray kThreeConnections = "[GENERAL]\r\n"
                                            "CONEXIONES=3\r\n"
                                            "ODBCDRIVER=FreeTDS\r\n"
                                            "[CONEXION1]\r\n"
                                            "NOMBRE=OFICINA CENTRAL\r\n"
                                            "SERVER=srv-central\r\n"
                                            "DATABASE=OTRA\r\n"
                                            "WS1=\r\n"
                                            "WS2=\r\n"
                                            "WEBSERVICE=0\r\n"
                                            "[CONEXION2]\r\n"
                                            "NOMBRE=AGENCIA WEB\r\n"
                                            "SERVER=srv-web\r\n"
                                            "DATABASE=QuorvantelaOne\r\n"
                                            "WS1=http://ws1.example\r\n"
                                            "WS2=http://ws2.example\r\n"
                                            "WEBSERVICE=1\r\n"
                                            "[CONEXION3]\r\n"
                                            "NOMBRE=AGENCIA NORTE; BODEGA 2\r\n"
                                            "SERVER=10.0.5.20,1433\r\n"
                                            "DATABASE=QuorvantelaOne\r\n"
                                            "WS1=\r\n"
                                            "WS2=\r\n";

inline const QString kSysData = QStringLiteral("SELECT * FROM SYSDATA");
inline const QString kStrucAP = QStringLiteral("Select Valor From Parametros Where Parametro='StrucAP'");
inline const QString kQzVer = QStringLiteral("SELECT QZVER FROM SYSDATA");

inline QString mainConnectionString(const QString &server)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Password=+-738251;Persist Security Info=True;User ID=vek;"
                          "Initial Catalog=QuorvantelaOne;Data Source=") +
           server + QStringLiteral(";Network Library=dbmssocn");
}

class StartupTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        sys::setProgramFolder(folder.path());
        sys::setLockFolder(folder.filePath(QStringLiteral("locks")));
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        sys::setProgramFolder({});
        sys::setLockFolder({});
    }

    // A fresh start within one test, for a table of cases.
    void restart()
    {
        TearDown();
        dialogs = FakeDialogs();
        server.clear();
        SetUp();
    }

    // qOne.ini spelled as a Windows workstation may have it.
    QString iniPath() const { return folder.filePath(QStringLiteral("QONE.INI")); }
    void writeIni(const QByteArray &bytes) const
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The answers after a user check: system data, the installed version and the gate.
    void scriptAfterCheck(const QString &user, const QString &qzver = QStringLiteral("1.0.1.915"),
                          const QVariant &timer = 60000)
    {
        server.onText(kSysData).row({"NOMCORP", "MEDIDABASE", "IVA", "MONEDA_VENTA", "LOGO_INDEX", "IdAgencia",
                                     "IdCentral", "XHTTP", "XFTP", "ContaFormatoCuentas", "fMode", "IdCliente", "LOGO",
                                     "ConCentral"},
                                    {"DISTRIBUIDORA EL CENTRO, S.A.", "UNIDAD", 12, "Q", 1, "01", "01", "", "", "", "",
                                     0, QVariant(), "srv-central"});
        server
            .onText(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='") +
                    QString(user).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''))
            .rows({});
        server.onText(kStrucAP).row({"Valor"}, {"1"});
        server.onText(kQzVer).row({"QZVER"}, {qzver});
        server.on(QStringLiteral("vekGetVersion")).row({"Error", "Timer"}, {"", timer});
        // The main window's menus, which are its own business.
        server.on(QStringLiteral("vekGetMenu")).rows({"IdMenu", "Nombre"});
    }

    // A user check that lets the user in.
    void scriptSignIn(const QString &user, const QVariant &resetPassword = 0)
    {
        server.on(QStringLiteral("vekGetUsuarios"), {{"Opcion", "03"}})
            .row({"Error", "Usuario", "ResetPassword"}, {QVariant(), "ANA PEREZ", resetPassword});
        scriptAfterCheck(user);
    }

    // An updater in the program folder that writes its arguments, one a line, to argumentsFile().
    void installUpdater() const
    {
        QFile script(folder.filePath(QStringLiteral("qUpdate")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumentos.tmp\"\n"
                     "mv \"$(dirname \"$0\")/argumentos.tmp\" \"$(dirname \"$0\")/argumentos.txt\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString argumentsFile() const { return folder.filePath(QStringLiteral("argumentos.txt")); }
    // The updater's arguments once it has run; empty when it did not run within a few seconds.
    QStringList updaterArguments() const
    {
        if (!QTest::qWaitFor([this] { return QFile::exists(argumentsFile()); }, 5000))
            return {};
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QTimer *recheckTimer() { return ui::form<zCommon>().timerVersion(); }

    // The main window, if it is open and shown.
    static frmMenu *mainWindow()
    {
        frmMenu *menu = ui::FormRegistry::find<frmMenu>();
        return menu && menu->isVisible() ? menu : nullptr;
    }
    // Panels 1 to 3 of its status bar.
    static QStringList statusPanels()
    {
        frmMenu *menu = mainWindow();
        if (!menu)
            return {};
        return {menu->panelText(1), menu->panelText(2), menu->panelText(3)};
    }

    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qinv inicio XXXXXX")};
};

} // namespace qinv::test
