#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Recordset.h"

namespace qinv::db {
class Connection;
} // namespace qinv::db

// The connection of one operation: every read or write opens gConnection, runs
// its statement, reads the answer and closes it again.
namespace qinv {

// The connection string of a catalog on a server, through the installation's
// own login: every connection of the program (the user's company, the system
// and pictures catalogs, the central server, an agency's own database) is
// built here, so the login is written once. The database layer turns it into
// the driver's form and keeps each value within its own key.
QString ConnectionStringFor(const QString &server, const QString &catalog);

// Every connection of the program goes through ODBC, with the driver qOne.ini
// names in GENERAL/ODBCDRIVER (FreeTDS when it names none).
void InstallOdbcBackend();

// New gConnection on gConnectionString. Cursor mode exactly "S" is server side,
// anything else client side; the time-out (seconds, 0 = none) is both the login
// and the statement time-out. A failure is shown once with ShowError; the
// operation's next statement then stops it without a second box.
void OpenDb(const QString &cursorMode = {}, int timeout = 0);
// As OpenDb on another connection string; a failure reaches the caller.
void OpenDbWith(const QString &cursorMode, int timeout, const QString &connectionString);
// Closes gConnection; never fails, safe to call twice.
void CloseDb() noexcept;
// gCentralConnection on gCentralConnectionString, time-outs 0; a failure reaches the caller.
void OpenCentralDb(const QString &cursorMode = {});
void CloseCentralDb() noexcept;

// OpenDb now, CloseDb when the scope ends, also when a step fails: for an
// operation whose statements share one connection. A scope opened while
// another is open (a timer, or the event loop of a box, running a statement
// in the middle of an operation) keeps the outer connection aside and puts it
// back as it was when it ends: the operation goes on on its own connection.
class DbScope {
public:
    explicit DbScope(const QString &cursorMode = {}, int timeout = 0);
    // OpenDbWith on another connection string; its failure reaches the caller.
    DbScope(const QString &cursorMode, int timeout, const QString &connectionString);
    ~DbScope();
    DbScope(const DbScope &) = delete;
    DbScope &operator=(const DbScope &) = delete;

private:
    std::unique_ptr<db::Connection> m_outer;
};

// OpenCentralDb now, CloseCentralDb when the scope ends, also when a step
// fails; like DbScope, a scope opened inside another leaves the outer central
// connection as it was.
class CentralDbScope {
public:
    CentralDbScope();
    ~CentralDbScope();
    CentralDbScope(const CentralDbScope &) = delete;
    CentralDbScope &operator=(const CentralDbScope &) = delete;

private:
    std::unique_ptr<db::Connection> m_outer;
};

// Runs a statement on the open gConnection.
db::Recordset Execute(const QString &sql);
// The whole statement cycle in a DbScope of its own: OpenDb, the statement,
// CloseDb (also on failure); an operation's open connection is left as it was.
db::Recordset RunSql(const QString &sql, const QString &cursorMode = {}, int timeout = 0);

// The texts of the named columns, row by row, for a list; a Null reads as an
// empty text. Raises DbError when the answer lacks one of the columns.
std::vector<QStringList> ColumnTexts(const db::Recordset &rs, const QStringList &columns);

// The refusal an answer row of a writing statement carries, if any: a text
// in its column Error (other than "0"; with MSG, the server's explanation,
// when it gives one), or a number ERRNUM or ERROR other than 0 with its
// ERRDESC. An answer without rows, or without those columns, refuses nothing.
std::optional<QString> ServerRefusal(const db::Recordset &answer);

// A writing statement promises its answer row (ERROR and ERRDESC, Error,
// ...). An answer without it leaves the outcome unknown, which must never
// read as success: raises DbError saying so.
void RequireAnswerRow(const db::Recordset &answer);
// The error text a writing statement answers in `column` (empty = success),
// after RequireAnswerRow.
QString AnswerError(const db::Recordset &answer, const QString &column = QStringLiteral("Error"));
// ServerRefusal of an answer that must have its row, after RequireAnswerRow.
std::optional<QString> RequiredRefusal(const db::Recordset &answer);

// The database server's clock: "SELECT GETDATE() AS FECHA".
QDateTime GetServerDateTime();

} // namespace qinv
