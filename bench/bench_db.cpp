#include <benchmark/benchmark.h>

#include <memory>

#include <QTemporaryDir>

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

} // namespace
