#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"

// The template loads read up to 100,000 rows of five columns from a workbook, one cell at a time,
// and save the workbook with the refused rows marked. These runs read such a workbook whole and
// mark one row in a hundred of it.

namespace {

using namespace qinv::sheet;

constexpr int kRows = 100000;

// A movement template of kRows lines, written once for all runs.
const QString &templateFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        std::vector<QVariantList> rows;
        rows.reserve(kRows);
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({100000 + i, i % 50, i % 7, i % 3, (i % 400) * 0.25});
        const QString file = dir.filePath(QStringLiteral("plantilla.xlsx"));
        Workbook::fromRows({QStringLiteral("IdPresentacion"), QStringLiteral("IdLote"), QStringLiteral("IdDua"),
                            QStringLiteral("Linea Dua"), QStringLiteral("Cantidad")},
                           rows)
            .saveAs(file);
        return file;
    }();
    return path;
}

// Opens the workbook and reads every line as the load does: from row 2 until column A is 0.
void BM_ReadMovementTemplate_100000Rows(benchmark::State &state)
{
    const QString &file = templateFile();
    int lines = 0;
    for (auto _ : state) {
        Workbook wb = Workbook::open(file);
        Sheet &s = wb.sheet(1);
        lines = 0;
        double total = 0;
        for (int row = 2;; ++row) {
            const qint32 presentation = s.wholeNumber(row, 1);
            if (presentation == 0)
                break;
            total += s.wholeNumber(row, 2) + s.wholeNumber(row, 3) + s.wholeNumber(row, 4) + s.number(row, 5);
            ++lines;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadMovementTemplate_100000Rows)->Unit(benchmark::kMillisecond);

// Marks one row in a hundred (yellow A to E, a text in F) and saves over the file.
void BM_MarkAndSaveMovementTemplate_100000Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("marcada.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(templateFile(), copy);
        state.ResumeTiming();
        Workbook wb = Workbook::open(copy);
        Sheet &s = wb.sheet(1);
        for (int row = 2; row <= kRows + 1; row += 100) {
            s.fill(row, 1, row, 5, Color::palette(6));
            s.setText(row, 6, QStringLiteral("No existe la presentación"));
        }
        wb.save();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MarkAndSaveMovementTemplate_100000Rows)->Unit(benchmark::kMillisecond);

} // namespace
