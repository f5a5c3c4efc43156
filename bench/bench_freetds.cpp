// Fetching large answers through unixODBC and the real FreeTDS driver from
// the scripted TDS server, next to a raw SQLExecDirect/SQLFetch/SQLGetData
// loop over the same rows in the same program. The server (Python) is slow to
// encode, so both sides are timed by this process's CPU time: the ratio shows
// the client alone. Goals: fetch + bind within 1.3x the raw loop on repeated
// answers (the first answer of a fresh process is reported beside it, each
// side in a process of its own); a datetime column within 3x a text column of
// the same rows.
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include <QCoreApplication>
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
// also as the same texts. The server generates the rows itself: a script of
// 100,000 explicit rows takes it longer to read than a test waits for it to
// listen. Generated rows differ only in their number, so the date-times differ
// in their fraction of a second (".{n}"), which the server rounds to its 1/300 s.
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
    const auto moments = [](const QString &proc, const QString &type) {
        return QJsonObject{
            {QStringLiteral("proc"), proc},
            {QStringLiteral("columns"), QJsonArray{column(QStringLiteral("Fecha"), type)}},
            {QStringLiteral("generate"),
             QJsonObject{{QStringLiteral("count"), kRows},
                         {QStringLiteral("row"), QJsonArray{QStringLiteral("2025-03-14 08:00:00.{n}")}}}}};
    };
    const QJsonObject texts{{QStringLiteral("proc"), QStringLiteral("vekBenchTextos")},
                            {QStringLiteral("columns"), wide},
                            {QStringLiteral("generate"),
                             QJsonObject{{QStringLiteral("count"), kRows}, {QStringLiteral("row"), generated}}}};
    return QJsonDocument(
               QJsonObject{
                   {QStringLiteral("rules"),
                    QJsonArray{texts, moments(QStringLiteral("vekBenchFechas"), QStringLiteral("datetime")),
                               moments(QStringLiteral("vekBenchFechasTexto"), QStringLiteral("nvarchar(30)"))}}})
        .toJson();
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

std::vector<RawSession::Cell> wideCells()
{
    std::vector<RawSession::Cell> cells;
    for (int c = 0; c < kColumns; ++c)
        cells.push_back(c % 2 == 0 ? RawSession::Cell::Text : RawSession::Cell::Double);
    return cells;
}

const QString &wideStatement()
{
    static const QString sql = QStringLiteral("EXEC vekBenchTextos");
    return sql;
}

// Before the first search of a session the user has logged in and sees the
// window's grid, empty: the connection is open (and pooled) and the first
// widget of the process has loaded its style and fonts. Neither is fetching
// nor binding, and neither touches the memory a large answer needs.
void startSession(const QString &connectionString, qinv::ui::Grid &grid)
{
    qinv::db::Connection connection;
    connection.open(connectionString);
    connection.execute(QStringLiteral("SELECT 1"));
    QStringList columns;
    for (int c = 0; c < kColumns; ++c)
        columns << QStringLiteral("Columna%1").arg(c);
    grid.bind(qinv::db::Recordset(columns, {}));
    grid.show();
    QCoreApplication::processEvents();
}

// The program's fetch of the wide answer and its bind into the window's grid,
// which lets go of the rows it showed before, in processor milliseconds; the
// total is -1 when rows are missing.
struct FetchBind {
    double total = -1;
    double bind = 0;
};

FetchBind programFetchBind(const QString &connectionString, qinv::ui::Grid &grid)
{
    const double t = cpuMs();
    qinv::db::Connection connection;
    connection.open(connectionString);
    qinv::db::Recordset answer = connection.execute(wideStatement());
    const double fetched = cpuMs();
    grid.bind(std::move(answer));
    FetchBind f;
    const double end = cpuMs();
    f.bind = end - fetched;
    if (grid.dataRows() == kRows)
        f.total = end - t;
    return f;
}

// The first answer of a fresh process on each side, after the session has
// started as above: the program's fetch and bind, and the raw loop.
std::string programFirstAnswer(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return {};
    const QString connectionString = QString::fromStdString(args[0]);
    qinv::db::setBackend(std::make_shared<qinv::db::OdbcBackend>(QStringLiteral("FreeTDS")));
    qinv::ui::Grid grid;
    startSession(connectionString, grid);
    const double ms = programFetchBind(connectionString, grid).total;
    return ms < 0 ? std::string() : std::to_string(ms);
}
const qinv::bench::ChildStepRegistration programFirst("freetds-program-first", programFirstAnswer);

std::string rawFirstAnswer(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return {};
    RawSession raw(QString::fromStdString(args[0]));
    if (!raw.ok())
        return {};
    const double t = cpuMs();
    const long long rows = raw.run(wideStatement(), wideCells());
    const double spent = cpuMs() - t;
    return rows == kRows ? std::to_string(spent) : std::string();
}
const qinv::bench::ChildStepRegistration rawFirst("freetds-raw-first", rawFirstAnswer);

double childFigure(const char *step)
{
    const std::string out = qinv::bench::runChild(step, {server().connectionString.toStdString()});
    return out.empty() ? -1 : std::stod(out);
}

// The first answer of a session, each side in a process of its own; the
// median of three such pairs.
void BM_FreeTds_FirstAnswer_100000x10(benchmark::State &state)
{
    Server &s = server();
    if (!s.failure.isEmpty()) {
        state.SkipWithError(s.failure.toStdString().c_str());
        return;
    }
    std::vector<double> program;
    std::vector<double> raw;
    for (auto _ : state) {
        program.push_back(childFigure("freetds-program-first"));
        raw.push_back(childFigure("freetds-raw-first"));
        if (program.back() <= 0 || raw.back() <= 0) {
            state.SkipWithError("a child process did not report (or the answer lacks rows)");
            return;
        }
    }
    const double programMs = qinv::bench::median(program);
    const double rawMs = qinv::bench::median(raw);
    state.counters["raw_cpu_ms"] = rawMs;
    state.counters["program_cpu_ms"] = programMs;
    qinv::bench::reportFigure(state, "FreeTDS first answer of a fresh process / raw loop's first", programMs / rawMs);
}
BENCHMARK(BM_FreeTds_FirstAnswer_100000x10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The repeats in one process, as a user searches again in the same window:
// each side's first answer is left out, the goal is on the answers after it.
void BM_FreeTds_FetchBind_100000x10(benchmark::State &state)
{
    Server &s = server();
    RawSession raw(s.connectionString);
    if (!ready(state, raw))
        return;
    qinv::ui::Grid grid;
    startSession(s.connectionString, grid);
    const std::vector<RawSession::Cell> cells = wideCells();
    if (raw.run(wideStatement(), cells) != kRows || programFetchBind(s.connectionString, grid).total < 0) {
        state.SkipWithError("the answer lacks rows");
        return;
    }

    std::vector<double> rawMs;
    std::vector<double> programMs;
    std::vector<double> bindMs;
    for (auto _ : state) {
        const double t = cpuMs();
        const long long rawRows = raw.run(wideStatement(), cells);
        rawMs.push_back(cpuMs() - t);

        const FetchBind f = programFetchBind(s.connectionString, grid);
        programMs.push_back(f.total);
        bindMs.push_back(f.bind);
        state.SetIterationTime(f.total / 1e3);
        if (rawRows != kRows || f.total < 0) {
            state.SkipWithError("the answer lacks rows");
            return;
        }
    }
    const double rawMedian = qinv::bench::median(rawMs);
    const double programMedian = qinv::bench::median(programMs);
    state.counters["raw_cpu_ms"] = rawMedian;
    state.counters["program_cpu_ms"] = programMedian;
    state.counters["of_which_bind_cpu_ms"] = qinv::bench::median(bindMs);
    qinv::bench::reportRatio(state, "FreeTDS fetch + bind 100,000 x 10 / raw loop, repeated answers",
                             programMedian / rawMedian, qinv::bench::Goal::AtMost, 1.3);
}
BENCHMARK(BM_FreeTds_FetchBind_100000x10)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
                asTexts.rows().back().value(0).toString().left(23)) {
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
