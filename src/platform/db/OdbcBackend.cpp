#include "platform/db/OdbcBackend.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>
#include <QTime>

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC calls must take UTF-16");

namespace qinv::db {

namespace {

// The driver's full diagnostics, prefixes included, for whoever runs the
// program with its messages at hand; the user is shown the server's text.
Q_LOGGING_CATEGORY(lcOdbc, "qinv.odbc")

using Clock = std::chrono::steady_clock;

// The program opens a connection per operation. A session left idle longer
// than this is logged out rather than reused, so the server does not keep
// sessions of a workstation that has stopped working.
constexpr auto kIdleLimit = std::chrono::seconds(60);
// One operation at a time runs, and at most a few nest (an operation that
// calls a shared procedure while its own connection is open), so a handful of
// idle sessions covers every pattern of the program.
constexpr std::size_t kMaxIdle = 8;
// Characters fetched per call for texts; longer texts come in several parts.
constexpr std::size_t kTextChunk = 4096;

SQLWCHAR *wide(const QString &text)
{
    return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(text.utf16()));
}

// The characters as the driver gave them. A leading U+FEFF is the text's own,
// never a byte-order mark: a long text is read in parts, and a part may begin
// with one (decoding as UTF-16 would drop it, or swap the bytes of a U+FFFE text).
QString fromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString(reinterpret_cast<const QChar *>(text), length);
}

// A name or message the driver wrote into `buffer`. The reported length is
// not trusted: for a driver without wide calls, unixODBC converts the text but
// reports the length of the driver's UTF-8 bytes, so the text ends at its zero.
QString writtenText(const std::vector<SQLWCHAR> &buffer, SQLSMALLINT reported)
{
    const qsizetype limit = qMin<qsizetype>(reported, qsizetype(buffer.size()) - 1);
    qsizetype length = 0;
    while (length < limit && buffer[std::size_t(length)] != 0)
        ++length;
    return fromWide(buffer.data(), length);
}

// What the driver said of a failure: its own messages, as the user is to
// read them, and whether any record was of the connection class (SQLSTATE
// 08xxx: the link to the server could not be made or was lost).
struct OdbcFailure {
    QString text;
    bool connectionClass = false;
};

// Warnings and informational records (SQLSTATE 01xxx: "changed database
// context", PRINT) are left out when there is a real error among them.
OdbcFailure readOdbcFailure(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc)
{
    OdbcFailure failure;
    QStringList errors;
    QStringList infos;
    // A statement past its time-out is cancelled by the driver, which adds
    // "Operation was cancelled" (HY008) to its "Timeout expired" (HYT00): the
    // user is told of the time-out alone.
    QStringList cancelled;
    bool timedOut = false;
    std::vector<SQLWCHAR> message(1024);
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                     SQLSMALLINT(message.size()), &length);
        if (r == SQL_SUCCESS_WITH_INFO && std::size_t(length) >= message.size()) {
            message.resize(std::size_t(length) + 1);
            r = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(), SQLSMALLINT(message.size()),
                               &length);
        }
        if (!SQL_SUCCEEDED(r))
            break;
        const QString sqlState = fromWide(state, 5);
        const QString full = writtenText(message, length);
        const QString text = withoutDriverPrefixes(full);
        if (text != full)
            qCInfo(lcOdbc).noquote() << sqlState << native << full;
        timedOut = timedOut || sqlState == QLatin1String("HYT00");
        failure.connectionClass = failure.connectionClass || sqlState.startsWith(QLatin1String("08"));
        QStringList &list = sqlState.startsWith(QLatin1String("01")) ? infos
                            : sqlState == QLatin1String("HY008")     ? cancelled
                                                                     : errors;
        if (!text.isEmpty() && !list.contains(text))
            list.append(text);
    }
    if (!timedOut)
        errors += cancelled;
    failure.text = (errors.isEmpty() ? infos : errors).join(QLatin1Char('\n'));
    if (failure.text.isEmpty())
        failure.text = QStringLiteral("El controlador ODBC no dio descripción del error (código %1).").arg(rc);
    return failure;
}

// The driver's sentences of a connection are English whatever the program
// strips from them; the user reads one of the program's own first, and the
// driver's after it for whoever looks into the cause.
QString cannotConnectText(const QString &server, const QString &driverText)
{
    const QString sentence = server.isEmpty() ? QStringLiteral("No se pudo conectar con el servidor.")
                                              : QStringLiteral("No se pudo conectar con el servidor %1.").arg(server);
    return sentence + QLatin1Char('\n') + driverText;
}

QString lostConnectionText(const QString &driverText)
{
    return QStringLiteral("Se perdió la conexión con el servidor; la operación no se completó o no se sabe si se "
                          "realizó.") +
           QLatin1Char('\n') + driverText;
}

// Asks the driver whether it already knows the link is gone (a closed
// socket); this costs no round trip. Drivers that cannot tell say nothing.
bool odbcLinkIsDead(SQLHDBC dbc)
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttrW(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

// Whether the session's server takes Transact-SQL (SQL Server; the tests'
// other data sources do not). The driver knows it from the login, without a
// round trip.
bool speaksTransactSql(SQLHDBC dbc)
{
    std::vector<SQLWCHAR> name(128);
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetInfoW(dbc, SQL_DBMS_NAME, name.data(), SQLSMALLINT(name.size() * sizeof(SQLWCHAR)), &length);
    // The length is in bytes, and not to be trusted either: the text ends at its zero.
    return SQL_SUCCEEDED(rc) &&
           writtenText(name, SQLSMALLINT(name.size())).contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
}

// Sessions kept open between the program's operations.
//
// The driver manager cannot be relied on for this: unixODBC 2.3.11 accepts
// SQL_ATTR_CONNECTION_POOLING on a null environment and then ignores it, and
// pools only when odbcinst.ini says "Pooling=Yes" in its [ODBC] section, which
// a workstation's packaged configuration does not. Measured with the SQLite3
// driver: no reuse with the attribute set, reuse only with that ini line.
// So the backend keeps its own idle sessions, keyed by the final ODBC string.
//
// A reused session is not reset: what a successful statement leaves behind on
// it (a temporary table, a SET option) is still there for the next operation,
// as with any pooled session that is not reset by the server. A session on
// which any statement failed, timed out or was cancelled is never kept, also
// when later statements on it ran well: it may hold a transaction the failed
// statement opened, which the next operation would then run inside and lose
// when the session finally closed.
//
// Sessions that only ran statements to their end are kept without asking the
// server for @@TRANCOUNT, which would cost a round trip per operation: the
// program opens no transaction of its own, and a procedure that ends with a
// transaction it left open is answered by the server with an error (266, the
// transaction count after EXECUTE does not match), which marks the session.
class SessionPool {
public:
    SessionPool()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
            m_env = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }

    ~SessionPool()
    {
        for (const Idle &idle : m_idle)
            closeSession(idle.dbc);
        if (m_env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    SessionPool(const SessionPool &) = delete;
    SessionPool &operator=(const SessionPool &) = delete;

    SQLHENV env() const { return m_env; }

    // An idle session for `key` that still has its link to the server, or null.
    SQLHDBC take(const QString &key, int &connectionTimeout)
    {
        std::vector<SQLHDBC> stale;
        SQLHDBC found = SQL_NULL_HDBC;
        {
            std::lock_guard lock(m_mutex);
            collectExpired(stale);
            // The most recently returned session first: it is the one least
            // likely to have been dropped by the server or the network.
            for (std::size_t i = m_idle.size(); i-- > 0;) {
                if (m_idle[i].key != key)
                    continue;
                const Idle idle = m_idle[i];
                m_idle.erase(m_idle.begin() + std::ptrdiff_t(i));
                if (odbcLinkIsDead(idle.dbc)) {
                    stale.push_back(idle.dbc);
                    continue;
                }
                found = idle.dbc;
                connectionTimeout = idle.connectionTimeout;
                break;
            }
        }
        for (SQLHDBC dbc : stale)
            closeSession(dbc);
        return found;
    }

    void give(QString key, QString server, SQLHDBC dbc, int connectionTimeout)
    {
        std::vector<SQLHDBC> stale;
        {
            std::lock_guard lock(m_mutex);
            collectExpired(stale);
            if (m_idle.size() >= kMaxIdle) {
                stale.push_back(m_idle.front().dbc);
                m_idle.erase(m_idle.begin());
            }
            m_idle.push_back({std::move(key), std::move(server), dbc, connectionTimeout, Clock::now()});
        }
        for (SQLHDBC old : stale)
            closeSession(old);
    }

    // Closes the idle sessions of `server`, whatever their catalog or login:
    // when one session to a server has lost its link, the others kept for it
    // have most likely lost theirs too, and the next operation is better
    // served by a new connection than by a second "lost" on another of them.
    void dropIdle(const QString &server)
    {
        std::vector<SQLHDBC> stale;
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_idle, [&](const Idle &idle) {
                if (idle.server != server)
                    return false;
                stale.push_back(idle.dbc);
                return true;
            });
        }
        for (SQLHDBC dbc : stale)
            closeSession(dbc);
    }

    static void closeSession(SQLHDBC dbc)
    {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }

private:
    struct Idle {
        QString key;
        QString server;
        SQLHDBC dbc;
        int connectionTimeout;
        Clock::time_point since;
    };

    void collectExpired(std::vector<SQLHDBC> &stale)
    {
        const auto limit = Clock::now() - kIdleLimit;
        std::erase_if(m_idle, [&](const Idle &idle) {
            if (idle.since >= limit)
                return false;
            stale.push_back(idle.dbc);
            return true;
        });
    }

    SQLHENV m_env = SQL_NULL_HENV;
    std::mutex m_mutex;
    std::vector<Idle> m_idle;
};

class Statement {
public:
    explicit Statement(SQLHSTMT handle) : m_handle(handle) {}
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, m_handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    SQLHSTMT handle() const { return m_handle; }

private:
    SQLHSTMT m_handle;
};

enum class Kind { Integer, Real, Decimal, Date, Timestamp, Binary, Text };

Kind kindOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Kind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Real;
    // money and smallmoney arrive as decimals; their text is exact, so they
    // are read as text and converted here rather than by the driver.
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return Kind::Decimal;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return Kind::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return Kind::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Kind::Binary;
    // Times of day, GUIDs, offsets and all texts keep the server's own text.
    default:
        return Kind::Text;
    }
}

class OdbcSession final : public BackendSession {
public:
    OdbcSession(std::shared_ptr<SessionPool> pool, QString key, QString server, SQLHDBC dbc, int timeout,
                int connectionTimeout)
        : m_pool(std::move(pool)), m_key(std::move(key)), m_server(std::move(server)), m_dbc(dbc), m_timeout(timeout),
          m_connectionTimeout(connectionTimeout)
    {
    }

    // Closing the connection hands the session back for the next operation,
    // only when every statement on it ran to its end.
    ~OdbcSession() override
    {
        if (m_failed)
            SessionPool::closeSession(m_dbc);
        else
            m_pool->give(std::move(m_key), std::move(m_server), m_dbc, m_connectionTimeout);
    }

    Recordset execute(const QString &sql) override
    {
        return attempt([&] {
            Statement statement(newStatement());
            const SQLRETURN rc = SQLExecDirectW(statement.handle(), wide(sql), SQL_NTS);
            return answer(statement.handle(), rc);
        });
    }

    Recordset callProcedure(const QString &procedure, const std::vector<ProcParam> &params) override
    {
        QString call = QLatin1String("{CALL ") + procedure;
        if (!params.empty()) {
            call += QLatin1Char('(');
            for (std::size_t i = 0; i < params.size(); ++i)
                call += i == 0 ? QLatin1String("?") : QLatin1String(", ?");
            call += QLatin1Char(')');
        }
        call += QLatin1Char('}');

        return run(call, params);
    }

    Recordset executeBound(const QString &sql, const std::vector<ProcParam> &params) override
    {
        return run(sql, params);
    }

private:
    // Runs one statement of the holder's. A statement that does not run to its
    // end marks the session for good: it is closed when the holder lets it go.
    // An operation may still go on on it (a closing call that must follow a
    // failed step whatever happened): a transaction the failure left open is
    // then rolled back first, so that what follows is not undone with it when
    // the session closes. Rolling it back changes nothing for the failed step
    // itself, which the closing of the session would roll back anyway.
    template <class Body> Recordset attempt(Body &&body)
    {
        if (m_mayHoldTransaction) {
            if (speaksTransactSql(m_dbc))
                runStatement(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
            m_mayHoldTransaction = false;
        }
        try {
            return body();
        } catch (...) {
            m_failed = true;
            m_mayHoldTransaction = true;
            throw;
        }
    }

    void runStatement(const QString &sql)
    {
        Statement statement(newStatement());
        answer(statement.handle(), SQLExecDirectW(statement.handle(), wide(sql), SQL_NTS));
    }

    // Runs `sql` with its "?" markers bound to `params` in order. The bound
    // values live until the statement has run to its end.
    Recordset run(const QString &sql, const std::vector<ProcParam> &params)
    {
        return attempt([&] { return runBound(sql, params); });
    }

    Recordset runBound(const QString &sql, const std::vector<ProcParam> &params)
    {
        Statement statement(newStatement());
        std::vector<QString> texts(params.size());
        std::vector<SQLBIGINT> numbers(params.size());
        std::vector<SQLLEN> lengths(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            const ProcParam &p = params[i];
            SQLRETURN rc = SQL_SUCCESS;
            switch (p.kind) {
            case ProcParam::Kind::Text: {
                texts[i] = fitToSize(p.value, p.size);
                const QString &value = texts[i];
                const SQLULEN columnSize = p.size > 0 ? SQLULEN(p.size) : SQLULEN(qMax<qsizetype>(value.size(), 1));
                lengths[i] = SQLLEN(value.size() * qsizetype(sizeof(SQLWCHAR)));
                rc = SQLBindParameter(statement.handle(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                      SQL_VARCHAR, columnSize, 0, wide(value),
                                      SQLLEN((value.size() + 1) * qsizetype(sizeof(SQLWCHAR))), &lengths[i]);
                break;
            }
            case ProcParam::Kind::Int64:
                numbers[i] = SQLBIGINT(p.number);
                lengths[i] = 0;
                rc = SQLBindParameter(statement.handle(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                      SQL_BIGINT, 0, 0, &numbers[i], 0, &lengths[i]);
                break;
            case ProcParam::Kind::Binary: {
                // Up to 8,000 bytes fit a varbinary(n); more go as varbinary(max).
                const qsizetype size = p.bytes.size();
                lengths[i] = SQLLEN(size);
                rc =
                    SQLBindParameter(statement.handle(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_BINARY,
                                     size > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY, SQLULEN(qMax<qsizetype>(size, 1)),
                                     0, const_cast<char *>(p.bytes.constData()), SQLLEN(size), &lengths[i]);
                break;
            }
            }
            if (!SQL_SUCCEEDED(rc))
                fail(SQL_HANDLE_STMT, statement.handle(), rc);
        }
        const SQLRETURN rc = SQLExecDirectW(statement.handle(), wide(sql), SQL_NTS);
        return answer(statement.handle(), rc);
    }

    // A varchar(n) parameter holds n characters: the server cuts a longer text
    // to that size, so it is cut here already (never inside a surrogate pair).
    static QString fitToSize(const QString &value, int size)
    {
        if (size <= 0 || value.size() <= size)
            return value;
        qsizetype keep = size;
        if (value.at(keep - 1).isHighSurrogate())
            --keep;
        return value.left(keep);
    }

    SQLHSTMT newStatement()
    {
        SQLHSTMT handle = SQL_NULL_HSTMT;
        const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &handle);
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_DBC, m_dbc, rc);
        if (m_timeout > 0)
            SQLSetStmtAttrW(handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_timeout)), 0);
        return handle;
    }

    // A statement that fails because the link to the server went (08S01, or
    // FreeTDS's "Unknown error" on a kept session whose server has gone away
    // since, after which the driver knows the link is dead) may or may not
    // have run on the server. It is reported as such and never sent again by
    // itself: only the user knows whether repeating it is safe.
    [[noreturn]] void fail(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc)
    {
        const OdbcFailure failure = readOdbcFailure(handleType, handle, rc);
        if (!failure.connectionClass && !odbcLinkIsDead(m_dbc))
            throw DbError(failure.text);
        m_pool->dropIdle(m_server);
        throw DbError(lostConnectionText(failure.text));
    }

    void check(SQLHSTMT statement, SQLRETURN rc)
    {
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA)
            fail(SQL_HANDLE_STMT, statement, rc);
    }

    // The first result with columns is the answer; row counts before it (of
    // INSERT or UPDATE inside a procedure) are passed over. The results after
    // it are read to the end, so that the whole batch or procedure has run and
    // its failures reach the caller, instead of being cut short when the
    // statement is freed.
    Recordset answer(SQLHSTMT statement, SQLRETURN rc)
    {
        check(statement, rc);
        for (;;) {
            if (rc != SQL_NO_DATA) {
                SQLSMALLINT columns = 0;
                check(statement, SQLNumResultCols(statement, &columns));
                if (columns > 0) {
                    Recordset rows = readRows(statement, columns);
                    while ((rc = SQLMoreResults(statement)) != SQL_NO_DATA)
                        check(statement, rc);
                    return rows;
                }
            }
            rc = SQLMoreResults(statement);
            if (rc == SQL_NO_DATA)
                return Recordset();
            check(statement, rc);
        }
    }

    Recordset readRows(SQLHSTMT statement, SQLSMALLINT columnCount)
    {
        QStringList names;
        std::vector<Kind> kinds;
        std::vector<SQLWCHAR> name(256);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c) {
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLRETURN rc = SQLDescribeColW(statement, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &type,
                                           &size, &digits, &nullable);
            if (rc == SQL_SUCCESS_WITH_INFO && std::size_t(nameLength) >= name.size()) {
                name.resize(std::size_t(nameLength) + 1);
                rc = SQLDescribeColW(statement, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &type, &size,
                                     &digits, &nullable);
            }
            check(statement, rc);
            names.append(writtenText(name, nameLength));
            kinds.push_back(kindOf(type));
        }

        std::vector<QVariantList> rows;
        SQLRETURN rc;
        while ((rc = SQLFetch(statement)) != SQL_NO_DATA) {
            check(statement, rc);
            // The list is made whole at once and each value moved into its place.
            QVariantList row(columnCount);
            QVariant *cells = row.data();
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columnCount); ++c)
                cells[c - 1] = readValue(statement, c, kinds[c - 1]);
            rows.push_back(std::move(row));
        }
        return Recordset(std::move(names), std::move(rows));
    }

    QVariant readValue(SQLHSTMT statement, SQLUSMALLINT column, Kind kind)
    {
        SQLLEN indicator = 0;
        switch (kind) {
        case Kind::Integer: {
            SQLBIGINT value = 0;
            check(statement, SQLGetData(statement, column, SQL_C_SBIGINT, &value, 0, &indicator));
            return indicator == SQL_NULL_DATA ? QVariant() : QVariant(qint64(value));
        }
        case Kind::Real: {
            double value = 0;
            check(statement, SQLGetData(statement, column, SQL_C_DOUBLE, &value, 0, &indicator));
            return indicator == SQL_NULL_DATA ? QVariant() : QVariant(value);
        }
        case Kind::Decimal: {
            const QVariant text = readText(statement, column);
            if (text.isNull())
                return text;
            bool ok = false;
            const double value = text.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(value) : text;
        }
        case Kind::Date: {
            SQL_DATE_STRUCT value = {};
            check(statement, SQLGetData(statement, column, SQL_C_TYPE_DATE, &value, sizeof value, &indicator));
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            return QDate(value.year, value.month, value.day);
        }
        case Kind::Timestamp: {
            SQL_TIMESTAMP_STRUCT value = {};
            check(statement, SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value, &indicator));
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            // The server's clock is a local time without zone, and so is this.
            return QDateTime(QDate(value.year, value.month, value.day),
                             QTime(value.hour, value.minute, value.second, int(value.fraction / 1000000)));
        }
        case Kind::Binary:
            return readBinary(statement, column);
        case Kind::Text:
            return readText(statement, column);
        }
        return QVariant();
    }

    // Texts of any length, in parts: the driver says how much is left, or
    // SQL_NO_TOTAL when it does not know, and each part but the last fills the
    // buffer but for its terminating zero.
    QVariant readText(SQLHSTMT statement, SQLUSMALLINT column)
    {
        m_chunk.resize(kTextChunk);
        const qsizetype room = qsizetype(m_chunk.size()) - 1;
        QString text;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, m_chunk.data(),
                                            SQLLEN(m_chunk.size() * sizeof(SQLWCHAR)), &indicator);
            if (rc == SQL_NO_DATA)
                break;
            check(statement, rc);
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            const bool more = indicator == SQL_NO_TOTAL || indicator / SQLLEN(sizeof(SQLWCHAR)) > room;
            // Nearly every text comes whole in its first part: it becomes the value at once.
            if (!more && text.isNull()) {
                const qsizetype length = indicator / SQLLEN(sizeof(SQLWCHAR));
                return length > 0 ? QVariant(fromWide(m_chunk.data(), length)) : QVariant(QStringLiteral(""));
            }
            if (more && text.isEmpty() && indicator != SQL_NO_TOTAL)
                text.reserve(indicator / SQLLEN(sizeof(SQLWCHAR)));
            text.append(fromWide(m_chunk.data(), more ? room : indicator / SQLLEN(sizeof(SQLWCHAR))));
            if (!more)
                break;
        }
        // An empty text is a text, not a Null, down to QString::isNull().
        if (text.isNull())
            text = QStringLiteral("");
        return text;
    }

    QVariant readBinary(SQLHSTMT statement, SQLUSMALLINT column)
    {
        QByteArray bytes;
        char part[8192];
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, column, SQL_C_BINARY, part, sizeof part, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            check(statement, rc);
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            const bool more = indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof part);
            bytes.append(part, more ? qsizetype(sizeof part) : qsizetype(indicator));
            if (!more)
                break;
        }
        return bytes;
    }

    std::shared_ptr<SessionPool> m_pool;
    QString m_key;
    QString m_server;
    SQLHDBC m_dbc;
    int m_timeout;
    int m_connectionTimeout;
    // A statement on this session failed, timed out or was cancelled.
    bool m_failed = false;
    // Since that failure no statement has run on the session.
    bool m_mayHoldTransaction = false;
    std::vector<SQLWCHAR> m_chunk;
};

// The server an ODBC string reaches, for telling the sessions of one server
// from those of another: host names and instance names are not case-sensitive.
// A string that names no server stands for a server of its own.
QString serverKey(const QString &odbc)
{
    const QString server = qinv::db::serverOf(odbc);
    return server.isEmpty() ? odbc : server.toCaseFolded();
}

void setConnectionTimeout(SQLHDBC dbc, int seconds)
{
    // Drivers without a connection time-out refuse the attribute; the
    // connection works the same without it.
    SQLSetConnectAttrW(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(seconds)), 0);
}

} // namespace

QString withoutDriverPrefixes(const QString &text)
{
    // "[SQL Server]" names the data source and is the last prefix of a server
    // message: a bracket after it belongs to the server's own text.
    static const QLatin1String dataSource("[SQL Server]");
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('[')) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), start + 1);
        if (close < 0)
            break;
        const QStringView group = QStringView(text).mid(start, close + 1 - start);
        if (group.mid(1).contains(QLatin1Char('[')) || group.contains(QLatin1Char('\n')))
            break;
        start = close + 1;
        if (group == dataSource)
            break;
    }
    return text.mid(start);
}

struct OdbcBackend::Env {
    // Shared with the open sessions, so that a session outlives a backend
    // replaced while it is open.
    std::shared_ptr<SessionPool> pool = std::make_shared<SessionPool>();
};

OdbcBackend::OdbcBackend(QString driver) : m_env(std::make_unique<Env>()), m_driver(std::move(driver)) {}

OdbcBackend::~OdbcBackend() = default;

std::unique_ptr<BackendSession> OdbcBackend::open(const OpenOptions &options)
{
    // Every answer is fetched whole on arrival, which is what a client-side
    // static cursor gives; the cursor location therefore changes nothing here.
    const std::shared_ptr<SessionPool> &pool = m_env->pool;
    if (pool->env() == SQL_NULL_HENV)
        throw DbError(QStringLiteral("No se pudo iniciar el acceso ODBC."));
    const QString odbc = toOdbcConnectionString(options.connectionString, m_driver);
    const QString server = serverKey(odbc);
    const int timeout = qMax(options.timeoutSeconds, 0);

    int connectionTimeout = 0;
    if (SQLHDBC dbc = pool->take(odbc, connectionTimeout)) {
        if (connectionTimeout != timeout)
            setConnectionTimeout(dbc, timeout);
        return std::make_unique<OdbcSession>(pool, odbc, server, dbc, timeout, timeout);
    }

    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, pool->env(), &dbc);
    if (!SQL_SUCCEEDED(rc))
        throw DbError(readOdbcFailure(SQL_HANDLE_ENV, pool->env(), rc).text);
    if (timeout > 0) {
        SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeout)), 0);
        setConnectionTimeout(dbc, timeout);
    }
    rc = SQLDriverConnectW(dbc, nullptr, wide(odbc), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const OdbcFailure failure = readOdbcFailure(SQL_HANDLE_DBC, dbc, rc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (!failure.connectionClass)
            throw DbError(failure.text);
        throw DbError(cannotConnectText(serverOf(options.connectionString), failure.text));
    }
    return std::make_unique<OdbcSession>(pool, odbc, server, dbc, timeout, timeout);
}

} // namespace qinv::db
