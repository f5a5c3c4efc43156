// Fetching large answers through unixODBC and the real FreeTDS driver from
// the scripted TDS server, next to a raw SQLExecDirect/SQLFetch/SQLGetData
// loop over the same rows in the same program. The server (Python) is slow to
// encode, so both sides are timed by this process's CPU time: the ratio shows
// the client alone. Goals: fetch + bind within 1.3x the raw loop; a datetime
// column within 3x a text column of the same rows.
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <ctime>
#include <memory>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Goals.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcBackend.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "support/tdsfake/TdsFake.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QJsonObject column(const QString &name, const QString &type)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

// 100,000 rows of five texts and five floats, and 100,000 date-times, each
// also as the same texts. The date-times differ row by row, their
// milliseconds in steps of 10, which a datetime holds exactly (1/300 s).
QByteArray rules()
{
    QJsonArray wide;
    QJsonArray generated;
    for (int c = 0; c < kColumns; ++c) {
        const bool text = c % 2 == 0;
        wide.append(column(QStringLiteral("Columna%1").arg(c),
                           text ? QStringLiteral("nvarchar(40)") : QStringLiteral("float")));
        generated.append(text ? QStringLiteral("ART-{n}-%1").arg(c) : QStringLiteral("{n}.%1").arg(c * 125));
    }
    QJsonArray moments;
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
    for (int r = 0; r < kRows; ++r)
        moments.append(QJsonArray{
            start.addSecs(qint64(r) * 97).addMSecs(r % 100 * 10).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))});
    const QJsonObject texts{{QStringLiteral("proc"), QStringLiteral("vekBenchTextos")},
                            {QStringLiteral("columns"), wide},
                            {QStringLiteral("generate"),
                             QJsonObject{{QStringLiteral("count"), kRows}, {QStringLiteral("row"), generated}}}};
    const QJsonObject dates{
        {QStringLiteral("proc"), QStringLiteral("vekBenchFechas")},
        {QStringLiteral("columns"), QJsonArray{column(QStringLiteral("Fecha"), QStringLiteral("datetime"))}},
        {QStringLiteral("rows"), moments}};
    const QJsonObject dateTexts{
        {QStringLiteral("proc"), QStringLiteral("vekBenchFechasTexto")},
        {QStringLiteral("columns"), QJsonArray{column(QStringLiteral("Fecha"), QStringLiteral("nvarchar(30)"))}},
        {QStringLiteral("rows"), moments}};
    return QJsonDocument(QJsonObject{{QStringLiteral("rules"), QJsonArray{texts, dates, dateTexts}}}).toJson();
}

// One server for the whole run, and the program's connection string to it.
struct Server {
    qinv::test::TdsFake fake;
    QString failure;
    QString connectionString;
};

Server &server()
{
    static Server s;
    static const bool started = [] {
        s.failure = s.fake.start(rules());
        if (!s.failure.isEmpty())
            return false;
        s.connectionString = qinv::ConnectionStringFor(s.fake.server(), QStringLiteral("QuorvantelaOne"));
        qinv::db::setBackend(std::make_shared<qinv::db::OdbcBackend>(QStringLiteral("FreeTDS")));
        return true;
    }();
    (void)started;
    return s;
}

// The driver's calls alone: a session of its own, each cell read into a
// reused buffer of its C type.
class RawSession {
public:
    explicit RawSession(const QString &connectionString)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const QString odbc = qinv::db::toOdbcConnectionString(connectionString, QStringLiteral("FreeTDS"));
        m_ok = SQL_SUCCEEDED(SQLDriverConnectW(m_dbc, nullptr,
                                               const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(odbc.utf16())),
                                               SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~RawSession()
    {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    RawSession(const RawSession &) = delete;
    RawSession &operator=(const RawSession &) = delete;
    bool ok() const { return m_ok; }

    enum class Cell { Text, Double, Timestamp };

    // The rows read, -1 when the statement failed.
    long long run(const QString &sql, const std::vector<Cell> &cells)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt);
        long long rows = -1;
        if (SQL_SUCCEEDED(SQLExecDirectW(stmt, const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16())),
                                         SQL_NTS))) {
            rows = 0;
            SQLWCHAR text[4096];
            double number = 0;
            SQL_TIMESTAMP_STRUCT moment{};
            SQLLEN indicator = 0;
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                for (SQLUSMALLINT c = 1; c <= cells.size(); ++c) {
                    switch (cells[c - 1]) {
                    case Cell::Text:
                        SQLGetData(stmt, c, SQL_C_WCHAR, text, sizeof text, &indicator);
                        break;
                    case Cell::Double:
                        SQLGetData(stmt, c, SQL_C_DOUBLE, &number, 0, &indicator);
                        break;
                    case Cell::Timestamp:
                        SQLGetData(stmt, c, SQL_C_TYPE_TIMESTAMP, &moment, sizeof moment, &indicator);
                        break;
                    }
                }
                ++rows;
            }
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(number);
            benchmark::DoNotOptimize(moment);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return rows;
    }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_ok = false;
};

// The program's own path: a connection as every operation opens it (its
// session kept from the first), the answer fetched whole.
qinv::db::Recordset programFetch(const QString &sql)
{
    qinv::db::Connection connection;
    connection.open(server().connectionString);
    return connection.execute(sql);
}

bool ready(benchmark::State &state, RawSession &raw)
{
    if (!server().failure.isEmpty()) {
        state.SkipWithError(server().failure.toStdString().c_str());
        return false;
    }
    if (!raw.ok()) {
        state.SkipWithError("no ODBC session with the scripted server");
        return false;
    }
    return true;
}

void BM_FreeTds_FetchBind_100000x10(benchmark::State &state)
{
    Server &s = server();
    RawSession raw(s.connectionString);
    if (!ready(state, raw))
        return;
    const QString sql = QStringLiteral("EXEC vekBenchTextos");
    std::vector<RawSession::Cell> cells;
    for (int c = 0; c < kColumns; ++c)
        cells.push_back(c % 2 == 0 ? RawSession::Cell::Text : RawSession::Cell::Double);
    // The program's session is logged in, and a grid has been shown, before
    // the runs: the first widget of a process loads its style and fonts,
    // which is neither fetching nor binding.
    {
        qinv::ui::Grid grid;
        grid.bind(programFetch(sql));
    }

    double rawMs = 0;
    double programMs = 0;
    for (auto _ : state) {
        double t = cpuMs();
        const long long rawRows = raw.run(sql, cells);
        rawMs += cpuMs() - t;

        t = cpuMs();
        qinv::db::Recordset answer = programFetch(sql);
        qinv::ui::Grid grid;
        grid.bind(std::move(answer));
        const double spent = cpuMs() - t;
        programMs += spent;
        state.SetIterationTime(spent / 1e3);
        if (rawRows != kRows || grid.dataRows() != kRows) {
            state.SkipWithError("the answer lacks rows");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["raw_cpu_ms"] = rawMs / n;
    state.counters["program_cpu_ms"] = programMs / n;
    state.counters["ratio_to_raw"] = programMs / rawMs;
    qinv::bench::reportRatio(state, "FreeTDS fetch + bind 100,000 x 10 / raw SQLFetch+SQLGetData loop",
                             programMs / rawMs, qinv::bench::Goal::AtMost, 1.3);
}
BENCHMARK(BM_FreeTds_FetchBind_100000x10)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FreeTds_Datetimes_100000(benchmark::State &state)
{
    Server &s = server();
    RawSession raw(s.connectionString);
    if (!ready(state, raw))
        return;
    const QString dates = QStringLiteral("EXEC vekBenchFechas");
    const QString texts = QStringLiteral("EXEC vekBenchFechasTexto");
    programFetch(texts);

    double rawMs = 0;
    double dateMs = 0;
    double textMs = 0;
    for (auto _ : state) {
        double t = cpuMs();
        const long long rawRows = raw.run(dates, {RawSession::Cell::Timestamp});
        rawMs += cpuMs() - t;

        t = cpuMs();
        const qinv::db::Recordset asDates = programFetch(dates);
        const double spent = cpuMs() - t;
        dateMs += spent;
        state.SetIterationTime(spent / 1e3);

        t = cpuMs();
        const qinv::db::Recordset asTexts = programFetch(texts);
        textMs += cpuMs() - t;
        if (rawRows != kRows || asDates.recordCount() != kRows || asTexts.recordCount() != kRows ||
            asDates.rows().back().value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) !=
                asTexts.rows().back().value(0).toString()) {
            state.SkipWithError("the answers differ or lack rows");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["raw_cpu_ms"] = rawMs / n;
    state.counters["datetime_cpu_ms"] = dateMs / n;
    state.counters["text_cpu_ms"] = textMs / n;
    state.counters["datetime_to_text"] = dateMs / textMs;
    state.counters["datetime_to_raw"] = dateMs / rawMs;
    qinv::bench::reportRatio(state, "FreeTDS 100,000 datetimes / the same rows as text", dateMs / textMs,
                             qinv::bench::Goal::AtMost, 3.0);
}
BENCHMARK(BM_FreeTds_Datetimes_100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
