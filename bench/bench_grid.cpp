// Binding a large answer to the program's grid, next to the same rows put
// into a QTableWidget (an item object per cell) for comparison. Both sides run
// the same fixed number of times; the first pass of each is reported apart
// from the repeats, and a fresh process of its own measures each first use.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <sstream>

#include <QTableWidget>

#include "Goals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"

namespace {

using qinv::bench::cpuMillis;

constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr int kPasses = 5;

qinv::db::Recordset makeAnswer(int rows)
{
    QStringList columns;
    for (int c = 0; c < kColumns; ++c)
        columns << QStringLiteral("Columna%1").arg(c);
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            if (c % 2)
                row << double(r) * 1.25 + c;
            else
                row << QStringLiteral("ART-%1-%2").arg(r).arg(c);
        }
        data.push_back(std::move(row));
    }
    return qinv::db::Recordset(columns, std::move(data));
}

// Heap in use, the large blocks malloc maps on their own included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One fill of each kind: its processor time and the heap it adds beyond the
// answer it is given. The grid is kept alive by the caller until measured.
struct Fill {
    double ms = 0;
    size_t bytes = 0;
};

Fill bindGrid(qinv::ui::Grid &grid, qinv::db::Recordset &&answer)
{
    Fill f;
    const size_t before = heapInUse();
    f.ms = cpuMillis([&] {
        grid.bind(std::move(answer));
        grid.setColFormat(2, QStringLiteral("##,##0.00"));
    });
    f.bytes = heapInUse() - before;
    return f;
}

Fill bindGridShared(qinv::ui::Grid &grid, const qinv::db::Recordset &answer)
{
    Fill f;
    const size_t before = heapInUse();
    f.ms = cpuMillis([&] {
        grid.bind(answer);
        grid.setColFormat(2, QStringLiteral("##,##0.00"));
    });
    f.bytes = heapInUse() - before;
    return f;
}

Fill fillTable(QTableWidget &table, const qinv::db::Recordset &answer)
{
    Fill f;
    const size_t before = heapInUse();
    f.ms = cpuMillis([&] {
        const int rows = answer.recordCount();
        table.setRowCount(rows);
        table.setColumnCount(kColumns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c)
                table.setItem(r, c, new QTableWidgetItem(answer.rows()[size_t(r)][c].toString()));
    });
    f.bytes = heapInUse() - before;
    return f;
}

std::string text(const Fill &f)
{
    std::ostringstream out;
    out << f.ms << ' ' << f.bytes;
    return out.str();
}

Fill parse(const std::string &line)
{
    Fill f;
    std::istringstream in(line);
    in >> f.ms >> f.bytes;
    return f;
}

// The first use in a process of its own, as a user's first search meets it.
const qinv::bench::ChildStepRegistration gridFirst("grid-first-bind", [] {
    qinv::ui::Grid grid;
    return text(bindGrid(grid, makeAnswer(kRows)));
});
const qinv::bench::ChildStepRegistration tableFirst("table-first-fill", [] {
    const auto answer = makeAnswer(kRows);
    QTableWidget table;
    return text(fillTable(table, answer));
});

template <class Pass> void runPasses(benchmark::State &state, Pass pass)
{
    double first = 0;
    double repeats = 0;
    size_t bytes = 0;
    int done = 0;
    for (auto _ : state) {
        const Fill f = pass();
        (done == 0 ? first : repeats) += f.ms;
        bytes = f.bytes;
        ++done;
    }
    state.counters["first_cpu_ms"] = first;
    state.counters["repeat_cpu_ms"] = done > 1 ? repeats / (done - 1) : 0;
    state.counters["bytes_per_row"] = double(bytes) / kRows;
}

// The answer taken by move, as the windows that are done with it pass it.
void BM_GridBind(benchmark::State &state)
{
    runPasses(state, [&] {
        state.PauseTiming();
        auto answer = makeAnswer(kRows);
        auto grid = std::make_unique<qinv::ui::Grid>();
        state.ResumeTiming();
        const Fill f = bindGrid(*grid, std::move(answer));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
        return f;
    });
}
BENCHMARK(BM_GridBind)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

// The answer kept by its caller: the grid shares its rows.
void BM_GridBindShared(benchmark::State &state)
{
    const auto answer = makeAnswer(kRows);
    runPasses(state, [&] {
        state.PauseTiming();
        auto grid = std::make_unique<qinv::ui::Grid>();
        state.ResumeTiming();
        const Fill f = bindGridShared(*grid, answer);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
        return f;
    });
}
BENCHMARK(BM_GridBindShared)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

void BM_QTableWidgetFill(benchmark::State &state)
{
    const auto answer = makeAnswer(kRows);
    runPasses(state, [&] {
        state.PauseTiming();
        auto table = std::make_unique<QTableWidget>();
        state.ResumeTiming();
        const Fill f = fillTable(*table, answer);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
        return f;
    });
}
BENCHMARK(BM_QTableWidgetFill)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

// Each side's first use in a fresh process, side by side.
void BM_FirstBindFreshProcess(benchmark::State &state)
{
    Fill grid;
    Fill table;
    for (auto _ : state) {
        grid = parse(qinv::bench::runChild("grid-first-bind"));
        table = parse(qinv::bench::runChild("table-first-fill"));
    }
    if (grid.ms <= 0 || table.ms <= 0) {
        state.SkipWithError("a child process did not report");
        return;
    }
    state.counters["grid_cpu_ms"] = grid.ms;
    state.counters["table_cpu_ms"] = table.ms;
    state.counters["grid_MB"] = double(grid.bytes) / 1e6;
    state.counters["table_MB"] = double(table.bytes) / 1e6;
    qinv::bench::reportRatio(state, "QTableWidget / grid, first fill of a fresh process (time)", table.ms / grid.ms,
                             qinv::bench::Goal::AtLeast, 10.0);
    qinv::bench::reportRatio(state, "grid / QTableWidget, heap a 100,000 x 10 fill adds",
                             double(grid.bytes) / double(table.bytes), qinv::bench::Goal::AtMost, 1.0 / 6);
}
BENCHMARK(BM_FirstBindFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
