#include <benchmark/benchmark.h>

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Goals.h"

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

// Reads every cell of the template as the load does (both tallies must agree).
double readAll(const QString &file, int &lines)
{
    Workbook wb = Workbook::open(file);
    Sheet &s = wb.sheet(1);
    lines = 0;
    double total = 0;
    for (int row = 2;; ++row) {
        const qint32 presentation = s.wholeNumber(row, 1);
        if (presentation == 0)
            break;
        total +=
            presentation + s.wholeNumber(row, 2) + s.wholeNumber(row, 3) + s.wholeNumber(row, 4) + s.number(row, 5);
        ++lines;
    }
    return total;
}

// Opens the workbook and reads every line as the load does: from row 2 until column A is 0.
void BM_ReadMovementTemplate_100000Rows(benchmark::State &state)
{
    const QString &file = templateFile();
    int lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(file, lines));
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

// openpyxl's read-only mode reading the same file, every value of every row; timed inside
// Python (processor time), so its start-up is not counted against it. Prints milliseconds and
// the same tally.
const char *const kOpenpyxlRead = R"(
import sys, time
from openpyxl import load_workbook
start = time.process_time()
wb = load_workbook(sys.argv[1], read_only=True)
total = 0.0
for row in wb.worksheets[0].iter_rows(min_row=2, values_only=True):
    if not row[0]:
        break
    total += sum(v or 0 for v in row[:5])
wb.close()
print((time.process_time() - start) * 1000.0, total)
)";

void BM_ReadWorkbookAgainstOpenpyxl_100000Rows(benchmark::State &state)
{
    const QString &file = templateFile();
    // The best of the runs of each side: what a busy machine adds is left out of both.
    double ours = 1e300;
    double theirs = 1e300;
    for (auto _ : state) {
        int lines = 0;
        double total = 0;
        ours = std::min(ours, qinv::bench::cpuMillis([&] { total = readAll(file, lines); }));
        // The system's Python, whose openpyxl the setup installs.
        QProcess python;
        python.start(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                           : QStringLiteral("python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlRead), file});
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 with openpyxl did not run");
            return;
        }
        const QStringList answer = QString::fromUtf8(python.readAllStandardOutput()).simplified().split(u' ');
        if (lines != kRows || answer.size() != 2 || qAbs(answer[1].toDouble() - total) > 1e-6 * qAbs(total)) {
            state.SkipWithError("the two readers do not agree on the workbook");
            return;
        }
        theirs = std::min(theirs, answer[0].toDouble());
    }
    state.counters["ours_cpu_ms"] = ours;
    state.counters["openpyxl_cpu_ms"] = theirs;
    qinv::bench::reportRatio(state, "openpyxl read-only / workbook read, 100,000 rows", theirs / ours,
                             qinv::bench::Goal::AtLeast, 20.0);
}
BENCHMARK(BM_ReadWorkbookAgainstOpenpyxl_100000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
