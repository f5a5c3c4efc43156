// Binding a large answer to the program's grid, next to the same rows put
// into a QTableWidget (an item object per cell, each given its value as a user
// of that widget gives it) for comparison. Both sides run the same fixed number
// of times; the first pass of each is reported apart from the repeats, and a
// fresh process of its own measures each first use and the memory each view
// leaves the process holding: what stays resident once the answer is let go
// (freed memory the heap keeps for itself counts, as the system sees it), with
// the heap in use printed beside it.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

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
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// What the process holds in memory, as the system counts it: its resident pages.
long long resident()
{
    long long size = 0;
    long long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &size, &pages) != 2)
            pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

// One fill of a view from an answer made for it: its processor time, the heap
// the fill adds beyond the answer, and, once the caller has let go of what it
// no longer needs, the memory the process keeps resident and the heap in use
// beyond what it held before the answer was made. The grid takes the answer's
// rows (the windows pass it moved); a QTableWidget copies every value into an
// item of its own, and its caller then drops the answer.
struct Fill {
    double ms = 0;
    long long added = 0; // less than nothing where the fill lets go of more than it keeps
    long long keptHeap = 0;
    long long keptResident = 0;
};

template <class View, class Work> Fill measureFill(View &view, Work &&work)
{
    Fill f;
    const long long before = heapInUse();
    const long long residentBefore = resident();
    auto answer = std::make_unique<qinv::db::Recordset>(makeAnswer(kRows));
    const long long withAnswer = heapInUse();
    f.ms = cpuMillis([&] { work(view, *answer); });
    f.added = heapInUse() - withAnswer;
    answer.reset();
    f.keptHeap = heapInUse() - before;
    f.keptResident = resident() - residentBefore;
    return f;
}

void bindGrid(qinv::ui::Grid &grid, qinv::db::Recordset &answer)
{
    grid.bind(std::move(answer));
    grid.setColFormat(2, QStringLiteral("##,##0.00"));
}

void fillTable(QTableWidget &table, const qinv::db::Recordset &answer)
{
    const int rows = answer.recordCount();
    table.setRowCount(rows);
    table.setColumnCount(kColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, answer.rows()[size_t(r)][c]);
            table.setItem(r, c, item);
        }
}

std::string text(const Fill &f)
{
    std::ostringstream out;
    out << f.ms << ' ' << f.added << ' ' << f.keptHeap << ' ' << f.keptResident;
    return out.str();
}

Fill parse(const std::string &line)
{
    Fill f;
    std::istringstream in(line);
    in >> f.ms >> f.added >> f.keptHeap >> f.keptResident;
    return f;
}

// The first use in a process of its own, as a user's first search meets it.
// The view is measured while it still lives.
const qinv::bench::ChildStepRegistration gridFirst("grid-first-bind", [](const std::vector<std::string> &) {
    qinv::ui::Grid grid;
    return text(measureFill(grid, bindGrid));
});
const qinv::bench::ChildStepRegistration tableFirst("table-first-fill", [](const std::vector<std::string> &) {
    QTableWidget table;
    return text(measureFill(table, fillTable));
});

// Both sides the same number of passes in one process, a new view and a new
// answer each; the first pass apart from the repeats.
template <class View, class Work> void runPasses(benchmark::State &state, Work work)
{
    double first = 0;
    double repeats = 0;
    Fill last;
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>();
        state.ResumeTiming();
        last = measureFill(*view, work);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
        (done == 0 ? first : repeats) += last.ms;
        ++done;
    }
    state.counters["first_cpu_ms"] = first;
    state.counters["repeat_cpu_ms"] = done > 1 ? repeats / (done - 1) : 0;
    state.counters["added_bytes_per_row"] = double(last.added) / kRows;
    state.counters["kept_heap_bytes_per_row"] = double(last.keptHeap) / kRows;
    state.counters["kept_resident_bytes_per_row"] = double(last.keptResident) / kRows;
}

void BM_GridBind(benchmark::State &state)
{
    runPasses<qinv::ui::Grid>(state, bindGrid);
}
BENCHMARK(BM_GridBind)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

void BM_QTableWidgetFill(benchmark::State &state)
{
    runPasses<QTableWidget>(state, fillTable);
}
BENCHMARK(BM_QTableWidgetFill)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

// The answer kept by its caller: the grid shares its rows (no goal).
void BM_GridBindShared(benchmark::State &state)
{
    const auto answer = makeAnswer(kRows);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<qinv::ui::Grid>();
        state.ResumeTiming();
        total += cpuMillis([&] {
            grid->bind(answer);
            grid->setColFormat(2, QStringLiteral("##,##0.00"));
        });
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_GridBindShared)->Unit(benchmark::kMillisecond)->Iterations(kPasses);

// Each side's first use in a fresh process, side by side: three processes a
// side, the medians compared.
void BM_FirstBindFreshProcess(benchmark::State &state)
{
    std::vector<double> gridMs, tableMs, gridResident, tableResident, gridHeap, tableHeap, gridAdded, tableAdded;
    for (auto _ : state) {
        const Fill grid = parse(qinv::bench::runChild("grid-first-bind"));
        const Fill table = parse(qinv::bench::runChild("table-first-fill"));
        if (grid.ms <= 0 || table.ms <= 0 || table.keptResident <= 0) {
            state.SkipWithError("a child process did not report");
            return;
        }
        gridMs.push_back(grid.ms);
        tableMs.push_back(table.ms);
        gridResident.push_back(double(grid.keptResident));
        tableResident.push_back(double(table.keptResident));
        gridHeap.push_back(double(grid.keptHeap));
        tableHeap.push_back(double(table.keptHeap));
        gridAdded.push_back(double(grid.added));
        tableAdded.push_back(double(table.added));
    }
    using qinv::bench::median;
    state.counters["grid_cpu_ms"] = median(gridMs);
    state.counters["table_cpu_ms"] = median(tableMs);
    state.counters["grid_resident_MB"] = median(gridResident) / 1e6;
    state.counters["table_resident_MB"] = median(tableResident) / 1e6;
    // The heap in use beside it: the rest of what stays resident is freed memory the heap keeps.
    state.counters["grid_heap_MB"] = median(gridHeap) / 1e6;
    state.counters["table_heap_MB"] = median(tableHeap) / 1e6;
    // What the fill itself adds to the heap beyond the answer: the grid's packing lets go of the
    // answer's own values, so less than nothing.
    state.counters["grid_added_MB"] = median(gridAdded) / 1e6;
    state.counters["table_added_MB"] = median(tableAdded) / 1e6;
    qinv::bench::reportRatio(state, "QTableWidget / grid, first fill of a fresh process (time)",
                             median(tableMs) / median(gridMs), qinv::bench::Goal::AtLeast, 10.0);
    qinv::bench::reportRatio(state, "grid / QTableWidget, memory kept resident by a 100,000 x 10 view",
                             median(gridResident) / median(tableResident), qinv::bench::Goal::AtMost, 1.0 / 6);
    qinv::bench::reportFigure(state, "grid / QTableWidget, heap in use by a 100,000 x 10 view",
                              median(gridHeap) / median(tableHeap));
}
BENCHMARK(BM_FirstBindFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
