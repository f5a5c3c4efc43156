#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/WindowTest.h"
#include "support/tdsfake/TdsFake.h"

namespace qinv::test {

// A workstation whose qOne.ini names the scripted TDS server as its one
// connection; the program's own ODBC backend reads the driver from it, as at
// start-up, so every statement goes through unixODBC and FreeTDS.
class FreeTdsTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server with `script` (tdsfake's JSON rules), writes qOne.ini
    // naming it and installs the program's backend.
    void serve(const QByteArray &script);
    // A signed-in session whose connection strings the login would build from qOne.ini.
    void signInOnServer(const QString &user = QStringLiteral("ana"));
    // The statements the server received after the first `from`.
    QStringList statementsSince(qsizetype from) const { return fake.statements().mid(from); }
    // The parameters of the last EXEC of `procedure` as the server read them (name without '@', upper case).
    QJsonObject lastParams(const QString &procedure) const;

    TdsFake fake;
    // A program folder with a blank in its path, as "Program Files" has.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qinv freetds XXXXXX")};
};

// A JSON text of tdsfake's script: {"rules": [...]}.
QByteArray script(const QJsonArray &rules);

// What the user reads when no connection can be made to `server` (as qOne.ini
// names it): the program's sentence, then FreeTDS's words for a server that
// does not listen.
QString cannotConnectMessage(const QString &server);
// What the user reads when a statement loses its session: the program's
// sentence, then FreeTDS's words for a kept session whose server went away.
QString lostConnectionMessage();

} // namespace qinv::test
