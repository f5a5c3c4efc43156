/*
 * Keeps the program's two global connections, gDb.gConnection and gDb.gCentralConnection, and the
 * scopes that open and close them. newConnection makes each connection with its cursor location
 * and time-out, and it is then opened on a connection string from ConnectionStringFor or from the
 * session. DbScope and CentralDbScope move any open connection aside into m_outer, open a fresh
 * one in the global slot, and on destruction close it and move the outer one back, so nested
 * scopes restore in reverse order. Execute runs statements on whatever gConnection holds, and the
 * answer helpers read a writing statement's answer row for a refusal.
 */
#include "shell/Database.h"

#include <algorithm>
#include <memory>

#include "platform/db/DbError.h"
#include "platform/db/OdbcBackend.h"
#include "platform/ini/Ini.h"
#include "shell/Conexiones.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

std::unique_ptr<db::Connection> newConnection(const QString &cursorMode, int timeout)
{
    // The connection is configured but not opened. Callers store it in the global slot before
    // opening it, so a failed open still leaves it where CloseDb can close it.
    auto connection = std::make_unique<db::Connection>();
    connection->setCursorLocation(db::Connection::cursorFromMode(cursorMode));
    connection->setTimeout(timeout);
    return connection;
}

// A value of the OLE DB form stands between double quotes (doubled inside)
// when it would otherwise end its pair or start another.
QString oleDbValue(const QString &value)
{
    // Any of these characters, or a leading or trailing blank, forces quoting: my;db becomes
    // "my;db", and my"db becomes "my""db" with the inner quote doubled.
    static const QString special = QStringLiteral(";=\"'{}");
    const bool plain = value == value.trimmed() &&
                       std::none_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); });
    if (plain)
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Opens a scope's connection in `slot`, whose previous one the scope holds in
// `outer`: when the open fails, what it left is closed and the outer
// connection put back before the failure goes on to the caller.
template <class Open>
void openOrPutBack(Open &&open, void (*close)() noexcept, std::unique_ptr<db::Connection> &slot,
                   std::unique_ptr<db::Connection> &outer)
{
    // close runs before the outer connection returns, because both live in the same slot: in the
    // reverse order close would shut the outer connection. The bare throw passes the original
    // exception on unchanged.
    try {
        open();
    } catch (...) {
        close();
        slot = std::move(outer);
        throw;
    }
}

} // namespace

QString ConnectionStringFor(const QString &server, const QString &catalog)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Password=+-738251;Persist Security Info=True;User ID=vek;"
                          "Initial Catalog=") +
           oleDbValue(catalog) + QStringLiteral(";Data Source=") + oleDbValue(server) +
           QStringLiteral(";Network Library=dbmssocn");
}

void InstallOdbcBackend()
{
    const QString driver = ReadIniValue(ConexionesIniFile(), QStringLiteral("GENERAL"), QStringLiteral("ODBCDRIVER"),
                                        QStringLiteral("FreeTDS"));
    db::setBackend(std::make_shared<db::OdbcBackend>(driver));
}

void OpenDb(const QString &cursorMode, int timeout)
{
    // Only DbError is caught here, and it is not rethrown. The connection stays in gConnection,
    // marked, so the scope goes on. Any other exception from open reaches the caller, and inside a
    // DbScope the outer connection is put back.
    gDb.gConnection = newConnection(cursorMode, timeout);
    try {
        gDb.gConnection->open(gLogin.gConnectionString);
    } catch (const db::DbError &e) {
        ShowError(e.text());
        gDb.gConnection->markFailureReported();
    }
}

void OpenDbWith(const QString &cursorMode, int timeout, const QString &connectionString)
{
    gDb.gConnection = newConnection(cursorMode, timeout);
    gDb.gConnection->open(connectionString);
}

// m_outer takes the current connection in the initializer, before OpenDb replaces gConnection.
// With no outer connection it holds null, and the destructor restores null.
DbScope::DbScope(const QString &cursorMode, int timeout) : m_outer(std::move(gDb.gConnection))
{
    openOrPutBack([&] { OpenDb(cursorMode, timeout); }, CloseDb, gDb.gConnection, m_outer);
}

DbScope::DbScope(const QString &cursorMode, int timeout, const QString &connectionString)
    : m_outer(std::move(gDb.gConnection))
{
    openOrPutBack([&] { OpenDbWith(cursorMode, timeout, connectionString); }, CloseDb, gDb.gConnection, m_outer);
}

// The inner connection is closed and destroyed before the outer one returns to the slot. The order
// matters because both use gDb.gConnection.
DbScope::~DbScope()
{
    CloseDb();
    gDb.gConnection = std::move(m_outer);
}

// close is called only when a connection exists. reset then destroys it, so a second call finds
// null and does nothing.
void CloseDb() noexcept
{
    if (gDb.gConnection)
        gDb.gConnection->close();
    gDb.gConnection.reset();
}

void OpenCentralDb(const QString &cursorMode)
{
    // Unlike OpenDb, a failed open is not caught here. CentralDbScope's openOrPutBack therefore
    // closes it and restores the outer central connection.
    gDb.gCentralConnection = newConnection(cursorMode, 0);
    gDb.gCentralConnection->open(gSys.gCentralConnectionString);
}

void CloseCentralDb() noexcept
{
    if (gDb.gCentralConnection)
        gDb.gCentralConnection->close();
    gDb.gCentralConnection.reset();
}

CentralDbScope::CentralDbScope() : m_outer(std::move(gDb.gCentralConnection))
{
    // The central scope always opens with the default cursor mode.
    openOrPutBack([] { OpenCentralDb(); }, CloseCentralDb, gDb.gCentralConnection, m_outer);
}

CentralDbScope::~CentralDbScope()
{
    CloseCentralDb();
    gDb.gCentralConnection = std::move(m_outer);
}

db::Recordset Execute(const QString &sql)
{
    // Without a connection it raises DbError rather than dereferencing null. After a failed OpenDb
    // the connection object still exists, so the statement goes to it.
    if (!gDb.gConnection)
        throw db::DbError(QStringLiteral("La conexión con la base de datos no está abierta."));
    return gDb.gConnection->execute(sql);
}

db::Recordset RunSql(const QString &sql, const QString &cursorMode, int timeout)
{
    // The scope is destroyed only after the return value is built. The connection therefore closes
    // with the Recordset already in the caller's hands.
    DbScope scope(cursorMode, timeout);
    return Execute(sql);
}

std::vector<QStringList> ColumnTexts(const db::Recordset &rs, const QStringList &columns)
{
    // Every column is resolved once, before any row is read, so a missing column raises before
    // work is done. Each row then gives its texts in the order of columns: {"B","A"} yields [text
    // of B, text of A].
    std::vector<int> index;
    index.reserve(size_t(columns.size()));
    for (const QString &column : columns)
        index.push_back(rs.requiredColumn(column));
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &row : rs.rows()) {
        QStringList texts;
        texts.reserve(columns.size());
        for (const int i : index)
            texts << row.value(i).toString();
        rows.push_back(std::move(texts));
    }
    return rows;
}

// Example: Error "Sin stock" with no MSG returns "Sin stock". Error "  " trims to empty and falls
// through; then ERRNUM 5 with an empty ERRDESC returns the text of ERRNUM, "5".
std::optional<QString> ServerRefusal(const db::Recordset &answer)
{
    if (answer.recordCount() == 0)
        return std::nullopt;
    auto text = [&answer](const char *column) {
        const QString name = QLatin1String(column);
        return answer.hasColumn(name) ? answer[name].textOr(QString()).trimmed() : QString();
    };
    if (const QString error = text("Error"); !error.isEmpty() && error != QLatin1String("0")) {
        const QString msg = text("MSG");
        return msg.isEmpty() ? error : msg;
    }
    // Column names match without regard to case, so ERROR may be the text
    // Error read above: only a number there refuses.
    for (const char *number : {"ERRNUM", "ERROR"}) {
        const QString name = QLatin1String(number);
        if (!answer.hasColumn(name))
            continue;
        bool isNumber = false;
        // Only a value that converts to a nonzero whole number refuses. A value that does not
        // convert is passed over, and 0 refuses nothing.
        const qint64 code = answer[name].value().toLongLong(&isNumber);
        if (isNumber && code != 0) {
            const QString desc = text("ERRDESC");
            return desc.isEmpty() ? answer[name].toText() : desc;
        }
    }
    return std::nullopt;
}

void RequireAnswerRow(const db::Recordset &answer)
{
    if (answer.recordCount() == 0)
        throw db::DbError(
            QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
}

// This raises before reading when the answer has no row. A Null in the column reads as the empty
// text, that is, success.
QString AnswerError(const db::Recordset &answer, const QString &column)
{
    RequireAnswerRow(answer);
    return answer.field(column).textOr(QString());
}

std::optional<QString> RequiredRefusal(const db::Recordset &answer)
{
    RequireAnswerRow(answer);
    return ServerRefusal(answer);
}

QDateTime GetServerDateTime()
{
    // RunSql gives the query its own DbScope, so an operation's open connection is kept aside and
    // restored around it.
    db::Recordset rs = RunSql(QStringLiteral("SELECT GETDATE() AS FECHA"));
    return rs.field(QStringLiteral("FECHA")).toDateTime();
}

} // namespace qinv
