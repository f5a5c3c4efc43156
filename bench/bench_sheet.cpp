#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// The system's Python, whose openpyxl the setup installs.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// The same template as another program writes it: openpyxl's streaming writer
// states no used range and writes the headings as inline strings.
const char *const kOpenpyxlWrite = R"(
import sys
from openpyxl import Workbook
wb = Workbook(write_only=True)
ws = wb.create_sheet()
ws.append(['IdPresentacion', 'IdLote', 'IdDua', 'Linea Dua', 'Cantidad'])
for i in range(1, int(sys.argv[2]) + 1):
    ws.append([100000 + i, i % 50, i % 7, i % 3, (i % 400) * 0.25])
wb.save(sys.argv[1])
)";

// Empty when python3 with openpyxl did not write it.
const QString &openpyxlFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("plantilla-openpyxl.xlsx"));
        QProcess writer;
        writer.start(python(), {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlWrite), file, QString::number(kRows)});
        if (!writer.waitForFinished(-1) || writer.exitCode() != 0 || !QFileInfo::exists(file))
            return QString();
        return file;
    }();
    return path;
}

// openpyxl's read-only mode reading a file `reads` times in one process, every
// value of every row as the load reads them. Each read is timed inside Python
// (processor time), so its start-up is not counted against it. Prints the
// tally, then the milliseconds of each read.
const char *const kOpenpyxlRead = R"(
import sys, time
from openpyxl import load_workbook
def read(path):
    wb = load_workbook(path, read_only=True)
    total = 0.0
    for row in wb.worksheets[0].iter_rows(min_row=2, values_only=True):
        if not row[0]:
            break
        total += sum(v or 0 for v in row[:5])
    wb.close()
    return total
times = []
for _ in range(int(sys.argv[2])):
    start = time.process_time()
    total = read(sys.argv[1])
    times.append((time.process_time() - start) * 1000.0)
print(total, *times)
)";

// Both sides read the same file the same number of times in a fresh process
// of their own; the first read of each process is reported apart from the
// repeats.
constexpr int kReadsPerProcess = 3;

struct Reads {
    double total = 0;
    std::vector<double> ms;
    bool valid() const { return ms.size() == size_t(kReadsPerProcess); }
};

Reads parseReads(const QString &line)
{
    Reads r;
    const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != kReadsPerProcess + 1)
        return r;
    r.total = parts[0].toDouble();
    for (qsizetype i = 1; i < parts.size(); ++i)
        r.ms.push_back(parts[i].toDouble());
    return r;
}

// The program's reader, as the openpyxl script does it: args are the file and
// the number of reads. Processor time of the process, as Python's process_time.
std::string ownReadsOf(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return {};
    const QString file = QString::fromStdString(args[0]);
    const int reads = std::stoi(args[1]);
    std::string times;
    double total = 0;
    for (int i = 0; i < reads; ++i) {
        int lines = 0;
        const double start = qinv::bench::processCpuMillis();
        total = readAll(file, lines);
        times += ' ' + std::to_string(qinv::bench::processCpuMillis() - start);
        if (lines != kRows)
            return {};
    }
    char head[64];
    std::snprintf(head, sizeof head, "%.17g", total);
    return head + times;
}
const qinv::bench::ChildStepRegistration ownReads("sheet-reads", ownReadsOf);

Reads openpyxlReads(const QString &file)
{
    QProcess reader;
    reader.start(python(),
                 {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlRead), file, QString::number(kReadsPerProcess)});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        return {};
    return parseReads(QString::fromUtf8(reader.readAllStandardOutput()));
}

// Arg 0: the program's own output (a used range stated, every value a number);
// arg 1: the same rows as openpyxl writes them. Each iteration is one fresh
// process per side; first reads and repeats are medians over the iterations.
void BM_ReadWorkbookAgainstOpenpyxl_100000Rows(benchmark::State &state)
{
    const bool foreign = state.range(0) == 1;
    const QString &file = foreign ? openpyxlFile() : templateFile();
    if (file.isEmpty()) {
        state.SkipWithError("python3 with openpyxl did not write the workbook");
        return;
    }
    std::vector<double> oursFirst, oursRepeat, theirsFirst, theirsRepeat;
    for (auto _ : state) {
        const Reads ours = parseReads(QString::fromStdString(
            qinv::bench::runChild("sheet-reads", {file.toStdString(), std::to_string(kReadsPerProcess)})));
        const Reads theirs = openpyxlReads(file);
        if (!ours.valid() || !theirs.valid()) {
            state.SkipWithError("a reader did not run");
            return;
        }
        if (qAbs(theirs.total - ours.total) > 1e-6 * qAbs(ours.total)) {
            state.SkipWithError("the two readers do not agree on the workbook");
            return;
        }
        oursFirst.push_back(ours.ms[0]);
        theirsFirst.push_back(theirs.ms[0]);
        oursRepeat.insert(oursRepeat.end(), ours.ms.begin() + 1, ours.ms.end());
        theirsRepeat.insert(theirsRepeat.end(), theirs.ms.begin() + 1, theirs.ms.end());
    }
    const double of = qinv::bench::median(oursFirst), tf = qinv::bench::median(theirsFirst),
                 orp = qinv::bench::median(oursRepeat), trp = qinv::bench::median(theirsRepeat);
    state.counters["ours_first_cpu_ms"] = of;
    state.counters["ours_repeat_cpu_ms"] = orp;
    state.counters["openpyxl_first_cpu_ms"] = tf;
    state.counters["openpyxl_repeat_cpu_ms"] = trp;
    const std::string which = foreign ? "openpyxl's file" : "own file";
    qinv::bench::reportRatio(state, "openpyxl / workbook read, 100,000 rows, " + which + ", first read", tf / of,
                             qinv::bench::Goal::AtLeast, 20.0);
    qinv::bench::reportRatio(state, "openpyxl / workbook read, 100,000 rows, " + which + ", repeats", trp / orp,
                             qinv::bench::Goal::AtLeast, 20.0);
}
BENCHMARK(BM_ReadWorkbookAgainstOpenpyxl_100000Rows)
    ->ArgName("openpyxl_file")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
