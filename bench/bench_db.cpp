#include <benchmark/benchmark.h>

#include <memory>

#include <QTemporaryDir>

#include "Goals.h"
#include "platform/db/Connection.h"
#include "platform/db/OdbcBackend.h"

// The program opens a connection for every operation and closes it after;
// these runs show what that costs next to one connection held open, through
// unixODBC and the SQLite3 ODBC driver on a file.

namespace {

using namespace qinv::db;

constexpr int kCycles = 10000;

const QString &databaseString()
{
    static QTemporaryDir dir;
    static const QString text = []() -> QString {
        setBackend(std::make_shared<OdbcBackend>());
        return QLatin1String("DRIVER={SQLite3};Database=") + dir.filePath(QStringLiteral("bench.db"));
    }();
    return text;
}

void BM_OpenStatementClose_10000(benchmark::State &state)
{
    const QString &database = databaseString();
    const QString sql = QStringLiteral("SELECT 1 AS X");
    for (auto _ : state) {
        for (int i = 0; i < kCycles; ++i) {
            Connection c;
            c.open(database);
            Recordset rs = c.execute(sql);
            benchmark::DoNotOptimize(rs.recordCount());
            c.close();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCycles);
}
BENCHMARK(BM_OpenStatementClose_10000)->Unit(benchmark::kMillisecond);

void BM_HeldConnection_10000(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT 1 AS X");
    Connection c;
    c.open(databaseString());
    for (auto _ : state) {
        for (int i = 0; i < kCycles; ++i) {
            Recordset rs = c.execute(sql);
            benchmark::DoNotOptimize(rs.recordCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCycles);
}
BENCHMARK(BM_HeldConnection_10000)->Unit(benchmark::kMillisecond);

// For comparison: what every operation would pay if no session were kept,
// a new login each time (a connection string never seen before).
void BM_OpenStatementCloseNewSession_1000(benchmark::State &state)
{
    const QString &database = databaseString();
    const QString sql = QStringLiteral("SELECT 1 AS X");
    int serial = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Connection c;
            c.open(database + QStringLiteral(";Bench=%1").arg(++serial));
            Recordset rs = c.execute(sql);
            benchmark::DoNotOptimize(rs.recordCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OpenStatementCloseNewSession_1000)->Unit(benchmark::kMillisecond);

// 100,000 rows of one datetime column and of the same values as text.
const QString &datesDatabase()
{
    static const QString text = [] {
        const QString database = databaseString();
        Connection c;
        c.open(database);
        c.execute(QStringLiteral("DROP TABLE IF EXISTS Fechas"));
        c.execute(QStringLiteral("CREATE TABLE Fechas (Momento TIMESTAMP, Texto VARCHAR(30))"));
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                                 "INSERT INTO Fechas SELECT strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', "
                                 "'+' || (i * 7919) || ' seconds'), strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', "
                                 "'+' || (i * 7919) || ' seconds') FROM n"));
        c.close();
        return database;
    }();
    return text;
}

// A datetime column read whole next to a text column of the same rows: every
// datetime cell becomes a local QDateTime, every text cell a QString.
void BM_DatetimeColumnAgainstText_100000(benchmark::State &state)
{
    const QString &database = datesDatabase();
    Connection c;
    c.open(database);
    double dates = 0;
    double texts = 0;
    for (auto _ : state) {
        texts += qinv::bench::cpuMillis([&] {
            Recordset rs = c.execute(QStringLiteral("SELECT Texto FROM Fechas"));
            if (rs.recordCount() != 100000 || rs.rows()[5][0].typeId() != QMetaType::QString)
                state.SkipWithError("the text column did not come back whole");
        });
        dates += qinv::bench::cpuMillis([&] {
            Recordset rs = c.execute(QStringLiteral("SELECT Momento FROM Fechas"));
            if (rs.recordCount() != 100000 || rs.rows()[5][0].typeId() != QMetaType::QDateTime)
                state.SkipWithError("the datetime column did not come back whole");
        });
    }
    const double n = double(state.iterations());
    state.counters["text_cpu_ms"] = texts / n;
    state.counters["datetime_cpu_ms"] = dates / n;
    qinv::bench::reportRatio(state, "datetime column / text column, 100,000 rows", dates / texts,
                             qinv::bench::Goal::AtMost, 3.0);
}
BENCHMARK(BM_DatetimeColumnAgainstText_100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
