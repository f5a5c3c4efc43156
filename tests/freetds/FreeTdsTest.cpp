/*
 * Fixture support for tests that run the program's own ODBC backend against the scripted TDS
 * server. SetUp points the program and lock folders into a temporary folder. serve starts the
 * server and writes the ini that names it, and signInOnServer reads that ini back to fill the
 * session's connection strings, so serve must run first. TearDown closes the windows before it
 * reads the server's errors and stops it, and it fails the test when those errors report a
 * statement with no rule or contain a Traceback. lastParams searches the server's log, and the
 * free functions build script JSON and the texts the user is expected to read when a connection
 * fails.
 */
#include "FreeTdsTest.h"

#include <QFile>
#include <QJsonDocument>

#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"
#include "shell/Conexiones.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv::test {

void FreeTdsTest::SetUp()
{
    WindowTest::SetUp();
    // Creating the temporary folder can fail; the assert ends SetUp before the program is pointed
    // at a path that does not exist.
    ASSERT_TRUE(folder.isValid());
    sys::setProgramFolder(folder.path());
    sys::setLockFolder(folder.filePath(QStringLiteral("locks")));
}

void FreeTdsTest::TearDown()
{
    // The windows close and the backend with its kept sessions goes before the server.
    WindowTest::TearDown();
    // The error text is taken before the server is stopped, and the checks come after the stop, so
    // the server is stopped even when a check fails.
    const QString errors = fake.errors();
    fake.stop();
    EXPECT_FALSE(errors.contains(QLatin1String("no rule for"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Traceback"))) << errors.toStdString();
    // Empty folders are set back so a later test does not keep using this test's temporary folder,
    // which is deleted with the fixture.
    sys::setProgramFolder({});
    sys::setLockFolder({});
}

void FreeTdsTest::serve(const QByteArray &rules)
{
    const QString why = fake.start(rules);
    // An ASSERT in a void helper only returns from serve; callers wrap serve in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too.
    ASSERT_TRUE(why.isEmpty()) << "the tests through FreeTDS need the scripted TDS server: " << why.toStdString();
    // Spelled as a Windows workstation may have it, in its own code page.
    QFile ini(folder.filePath(QStringLiteral("QONE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // CRLF line ends and a single connection; the server name is written as Latin-1 bytes, so the
    // ini holds single-byte text rather than UTF-8.
    ini.write("[GENERAL]\r\nCONEXIONES=1\r\nODBCDRIVER=FreeTDS\r\n"
              "[CONEXION1]\r\nNOMBRE=OFICINA CENTRAL\r\nSERVER=" +
              fake.server().toLatin1() + "\r\nDATABASE=QuorvantelaOne\r\nWS1=\r\nWS2=\r\nWEBSERVICE=0\r\n");
    ini.close();
    InstallOdbcBackend();
}

void FreeTdsTest::signInOnServer(const QString &user)
{
    signIn(user);
    // Connection 1 is read back from the ini that serve wrote, so the session names the same
    // server that the backend was given.
    const Conexion conexion = ReadConexion(IniText(ConexionesIniFile()), 1);
    gLogin.gServidor = conexion.server;
    gLogin.gNombreConexion = conexion.nombre;
    // Three connection strings are built against the same server, each for a different database;
    // the central string then copies the main one.
    gLogin.gConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("QuorvantelaOne"));
    gLogin.gSistemaConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("Sistema_Vek"));
    gLogin.gImagenesConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("QuorvantelaImagenes"));
    gSys.gCentralConnectionString = gLogin.gConnectionString;
}

QJsonObject FreeTdsTest::lastParams(const QString &procedure) const
{
    QJsonObject found;
    // Each record whose proc matches, ignoring case, replaces what was found before, so the
    // parameters of the last such EXEC are returned; when there is no match the object stays
    // empty.
    for (const QJsonObject &record : fake.log()) {
        if (record.value(QStringLiteral("proc")).toString().compare(procedure, Qt::CaseInsensitive) != 0)
            continue;
        // The object is cleared first so that parameters of an earlier call to the same procedure
        // do not mix with those of a later one.
        found = {};
        for (const QJsonValue &param : record.value(QStringLiteral("params")).toArray()) {
            // Names are upper-cased and their '@' is removed, so a parameter sent as @Consulta is
            // looked up as CONSULTA.
            QString name = param[QStringLiteral("name")].toString().toUpper();
            if (name.startsWith(QLatin1Char('@')))
                name.remove(0, 1);
            found.insert(name, param[QStringLiteral("value")]);
        }
    }
    return found;
}

QByteArray script(const QJsonArray &rules)
{
    // The rules array is wrapped as {"rules": [...]} in compact JSON, the form that serve passes
    // on to the server.
    return QJsonDocument(QJsonObject{{QStringLiteral("rules"), rules}}).toJson(QJsonDocument::Compact);
}

QString cannotConnectMessage(const QString &server)
{
    return QStringLiteral("No se pudo conectar con el servidor ") + server +
           QStringLiteral(".\nUnable to connect: Adaptive Server is unavailable or does not exist\n"
                          "Unable to connect to data source");
}

QString lostConnectionMessage()
{
    return QStringLiteral("Se perdió la conexión con el servidor; la operación no se completó o no se sabe si se "
                          "realizó.\nUnknown error");
}

} // namespace qinv::test
