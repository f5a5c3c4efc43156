// Binding a large answer to the program's grid, next to the same rows put
// into a QTableWidget (an item object per cell) for comparison.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QTableWidget>

#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"

namespace {

constexpr int kColumns = 10;

qinv::db::Recordset makeAnswer(int rows)
{
    QStringList columns;
    for (int c = 0; c < kColumns; ++c)
        columns << QStringLiteral("Columna%1").arg(c);
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int c = 0; c < kColumns; ++c) {
            if (c % 2)
                row << double(r) * 1.25 + c;
            else
                row << QStringLiteral("ART-%1-%2").arg(r).arg(c);
        }
        data.push_back(row);
    }
    return qinv::db::Recordset(columns, std::move(data));
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_GridBind(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const auto answer = makeAnswer(rows);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        qinv::ui::Grid grid;
        grid.bind(answer);
        grid.setColFormat(2, QStringLiteral("##,##0.00"));
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["bytes_per_row"] = double(bytes) / rows;
}

void BM_QTableWidgetFill(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const auto answer = makeAnswer(rows);
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        QTableWidget table(rows + 0, kColumns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c)
                table.setItem(r, c, new QTableWidgetItem(answer.rows()[size_t(r)][c].toString()));
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["bytes_per_row"] = double(bytes) / rows;
}

BENCHMARK(BM_GridBind)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTableWidgetFill)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
