#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Goals.h"

#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"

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

// A workbook whose list of shared strings holds 1,000,000 distinct texts, Spanish ones with a character or two
// beyond ASCII, and one cell that uses the first: what the reading of texts costs, apart from the cells.
const QString &distinctTextsFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("textos.xlsx"));
        Workbook::fromRows({QStringLiteral("Descripción")}, {}).saveAs(file);
        QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                             "<si><t>Descripción</t></si>";
        for (int i = 1; i < 1000000; ++i)
            strings +=
                "<si><t>Artículo " + QByteArray::number(i) + " de " + QByteArray::number(i % 97) + " piezas</t></si>";
        strings += "</sst>";
        detail::updatePackage(file, {{QStringLiteral("xl/sharedStrings.xml"), strings}}, {});
        return file;
    }();
    return path;
}

// Opens the workbook and reads its one cell: the 1,000,000 texts are read with the sheet.
void BM_ReadDistinctTexts_1000000(benchmark::State &state)
{
    const QString &file = distinctTextsFile();
    for (auto _ : state) {
        Workbook wb = Workbook::open(file);
        benchmark::DoNotOptimize(wb.sheet(1).text(1, 1));
    }
    state.counters["texts/s"] = benchmark::Counter(1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDistinctTexts_1000000)->Unit(benchmark::kMillisecond);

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

// What a reader process prints: the tallies of what it read, the processor
// milliseconds of each read and, where asked, the most memory it had resident.
struct Reads {
    std::vector<double> tally;
    std::vector<double> ms;
    double peakMb = 0;
    bool valid() const { return ms.size() == size_t(kReadsPerProcess); }
};

Reads parseReads(const QString &line, int tallies = 1, bool peak = false)
{
    Reads r;
    const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != tallies + kReadsPerProcess + (peak ? 1 : 0))
        return r;
    for (qsizetype i = 0; i < tallies; ++i)
        r.tally.push_back(parts[i].toDouble());
    for (qsizetype i = tallies; i < tallies + kReadsPerProcess; ++i)
        r.ms.push_back(parts[i].toDouble());
    if (peak)
        r.peakMb = parts.back().toDouble() / 1024;
    return r;
}

// Both readers came to the same tallies, but for the order of their sums.
bool sameTallies(const Reads &a, const Reads &b)
{
    if (a.tally.size() != b.tally.size())
        return false;
    for (size_t i = 0; i < a.tally.size(); ++i) {
        if (qAbs(a.tally[i] - b.tally[i]) > 1e-9 * qMax(1.0, qAbs(a.tally[i])))
            return false;
    }
    return true;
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

// openpyxl's reader `script` run over `file` in a process of its own, as parseReads reads what it prints.
Reads openpyxlReads(const char *script, const QString &file, int tallies = 1, bool peak = false)
{
    QProcess reader;
    reader.start(python(), {QStringLiteral("-c"), QString::fromUtf8(script), file, QString::number(kReadsPerProcess)});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        return {};
    return parseReads(QString::fromUtf8(reader.readAllStandardOutput()), tallies, peak);
}

// The program's reader `step` run over `file` in a fresh process of its own, likewise.
Reads programReads(const char *step, const QString &file, int tallies = 1, bool peak = false)
{
    return parseReads(
        QString::fromStdString(qinv::bench::runChild(step, {file.toStdString(), std::to_string(kReadsPerProcess)})),
        tallies, peak);
}

// Each iteration of `state` runs both readers once, each in a fresh process of its own, and checks that they
// agree; first reads and repeats are medians over the iterations, and so are the peaks of memory the processes
// had resident where the readers say them. The ratios of openpyxl's time to the program's are reported as
// `what`, against `goal`.
void compareWithOpenpyxl(benchmark::State &state, const std::function<Reads()> &ours,
                         const std::function<Reads()> &theirs, const std::string &what, double goal)
{
    std::vector<double> oursFirst, oursRepeat, theirsFirst, theirsRepeat, oursPeak, theirsPeak;
    for (auto _ : state) {
        const Reads own = ours();
        const Reads other = theirs();
        if (!own.valid() || !other.valid()) {
            state.SkipWithError("a reader did not run");
            return;
        }
        if (!sameTallies(own, other)) {
            state.SkipWithError("the two readers do not agree on the workbook");
            return;
        }
        oursFirst.push_back(own.ms[0]);
        theirsFirst.push_back(other.ms[0]);
        oursRepeat.insert(oursRepeat.end(), own.ms.begin() + 1, own.ms.end());
        theirsRepeat.insert(theirsRepeat.end(), other.ms.begin() + 1, other.ms.end());
        oursPeak.push_back(own.peakMb);
        theirsPeak.push_back(other.peakMb);
    }
    using qinv::bench::median;
    const double of = median(oursFirst), tf = median(theirsFirst), orp = median(oursRepeat), trp = median(theirsRepeat),
                 op = median(oursPeak), tp = median(theirsPeak);
    state.counters["ours_first_cpu_ms"] = of;
    state.counters["ours_repeat_cpu_ms"] = orp;
    state.counters["openpyxl_first_cpu_ms"] = tf;
    state.counters["openpyxl_repeat_cpu_ms"] = trp;
    qinv::bench::reportRatio(state, what + ", first read", tf / of, qinv::bench::Goal::AtLeast, goal);
    qinv::bench::reportRatio(state, what + ", repeats", trp / orp, qinv::bench::Goal::AtLeast, goal);
    if (op > 0 && tp > 0) {
        state.counters["ours_peak_mb"] = op;
        state.counters["openpyxl_peak_mb"] = tp;
        qinv::bench::reportFigure(state, "peak resident MB, program's reading process", op);
        qinv::bench::reportFigure(state, "peak resident MB, openpyxl's reading process", tp);
    }
}

// Arg 0: the program's own output (a used range stated, every value a number);
// arg 1: the same rows as openpyxl writes them.
void BM_ReadWorkbookAgainstOpenpyxl_100000Rows(benchmark::State &state)
{
    const bool foreign = state.range(0) == 1;
    const QString &file = foreign ? openpyxlFile() : templateFile();
    if (file.isEmpty()) {
        state.SkipWithError("python3 with openpyxl did not write the workbook");
        return;
    }
    compareWithOpenpyxl(
        state, [&] { return programReads("sheet-reads", file); }, [&] { return openpyxlReads(kOpenpyxlRead, file); },
        std::string("openpyxl / workbook read, 100,000 rows, ") + (foreign ? "openpyxl's file" : "own file"), 20.0);
}
BENCHMARK(BM_ReadWorkbookAgainstOpenpyxl_100000Rows)
    ->ArgName("openpyxl_file")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A workbook shaped as the ones users bring: 200,000 rows of twelve columns written by openpyxl with a styles
// part (a bold heading, date, date-and-time and number formats), its texts then moved into a list of shared
// strings as spreadsheet programs write them (the openpyxl of the setup writes them inline), some 206,000 of
// them distinct, UTF-8 among them. Arguments: the file and the rows.
const char *const kRealShapedWrite = R"py(
import datetime, re, sys, zipfile
from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Font

path, rows = sys.argv[1], int(sys.argv[2])
wb = Workbook(write_only=True)
ws = wb.create_sheet('Existencias')
def cell(value, fmt=None, font=None):
    c = WriteOnlyCell(ws, value)
    if fmt:
        c.number_format = fmt
    if font:
        c.font = font
    return c
bold = Font(bold=True)
ws.append([cell(h, font=bold) for h in ['IdPresentacion', 'Codigo', 'Descripcion', 'Familia', 'Fecha',
                                        'FechaHora', 'Cantidad', 'Costo', 'Precio', 'Existencia', 'Activo', 'Lote']])
words = ['Azúcar', 'Café', 'Aceite', 'Jabón', 'Harina', 'Frijol', 'Arroz', 'Leche', 'Atún', 'Galleta', 'Té', 'Sal']
sizes = ['1 kg', '500 g', '250 ml', '1 lb', '12 oz', '2 l', '6 pzas', '900 g']
start = datetime.date(2022, 1, 1)
moment = datetime.datetime(2022, 1, 1, 7, 0)
for i in range(1, rows + 1):
    d = i % 4988
    lot = i % 1000
    ws.append([
        100000 + i,
        'P%07d-%s' % (i * 7919 % 10000000, 'ABCDEFGH'[i % 8]),
        '%s %s marca %03d' % (words[d % len(words)], sizes[d % len(sizes)], d),
        'Familia %02d' % (i % 35),
        cell(start + datetime.timedelta(days=(i * 37) % 1096), 'dd/mm/yyyy'),
        cell(moment + datetime.timedelta(minutes=i * 13), 'dd/mm/yyyy hh:mm'),
        cell((i % 400) * 0.25, '#,##0.00'),
        cell(round(i % 9973 * 1.0375, 4), '#,##0.0000'),
        cell(round(i % 877 * 3.17, 2), '"$"#,##0.00'),
        i % 1200 - 100,
        i % 5 != 0,
        'L%04d-%02d' % (lot, lot % 7) if i % 10 else None,
    ])
wb.save(path)

with zipfile.ZipFile(path) as z:
    parts = {n: z.read(n) for n in z.namelist()}
index, texts = {}, []
def shared(m):
    text = re.sub(r'&#(\d+);', lambda r: chr(int(r.group(1))), m.group(3))
    n = index.setdefault(text, len(texts))
    if n == len(texts):
        texts.append(text)
    return '<c r="%s"%s t="s"><v>%d</v></c>' % (m.group(1), m.group(2), n)
sheet = 'xl/worksheets/sheet1.xml'
parts[sheet] = re.sub(r'<c r="([A-Z]+[0-9]+)"((?: s="[0-9]+")?) t="inlineStr"><is><t>([^<]*)</t></is></c>', shared,
                      parts[sheet].decode('utf-8')).encode('utf-8')
parts['xl/sharedStrings.xml'] = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' +
                                 ''.join('<si><t>%s</t></si>' % t for t in texts) + '</sst>').encode('utf-8')
parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace(b'</Relationships>',
    b'<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    b'Target="sharedStrings.xml" Id="rIdTextos"/></Relationships>')
parts['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(b'</Types>',
    b'<Override PartName="/xl/sharedStrings.xml" '
    b'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        z.writestr(name, data)
print(len(texts))
)py";

constexpr int kRealShapedRows = 200000;
// The workbook of texts and dates is read at least this many times faster than openpyxl reads it.
constexpr double kRealShapedGoal = 10.0;

// Writing it takes openpyxl most of a minute: it is kept in the temporary folder between runs, under a name
// that changes with the script, and taken only once it is written whole. Empty when it could not be written.
const QString &realShapedFile()
{
    static const QString path = []() -> QString {
        const QByteArray script = kRealShapedWrite + QByteArray::number(kRealShapedRows);
        const QString folder = QDir::temp().filePath(QStringLiteral("qinv-bench-sheet"));
        const QString file = QDir(folder).filePath(
            QStringLiteral("existencias-%1.xlsx")
                .arg(QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Md5).toHex().left(12))));
        if (QFileInfo::exists(file))
            return file;
        if (!QDir().mkpath(folder))
            return {};
        QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral("escribiendo-XXXXXX")));
        const QString written = scratch.filePath(QStringLiteral("existencias.xlsx"));
        QProcess writer;
        writer.start(python(), {QStringLiteral("-c"), QString::fromUtf8(kRealShapedWrite), written,
                                QString::number(kRealShapedRows)});
        if (!scratch.isValid() || !writer.waitForFinished(-1) || writer.exitCode() != 0)
            return {};
        // Another run may have written it meanwhile: theirs is as good.
        if (!QFile::rename(written, file) && !QFileInfo::exists(file))
            return {};
        return file;
    }();
    return path;
}

// What both readers tally of every value of the sheet below its heading: the values, the sum of the numbers
// (TRUE counting 1), the characters of the texts and the dates as days since 1 January 1970 at midnight.
constexpr int kRealShapedTallies = 4;
constexpr qint64 kJulianDayOf1970 = 2440588;

// openpyxl's read-only mode reading the file `reads` times in one process, every value of every row, each
// read timed inside Python (processor time). Prints the tallies, the milliseconds of each read and the most
// memory the process had resident, in kilobytes.
const char *const kOpenpyxlReadValues = R"(
import datetime, sys, time
from openpyxl import load_workbook
EPOCH = datetime.datetime(1970, 1, 1)
DAY = datetime.timedelta(days=1)
def read(path):
    wb = load_workbook(path, read_only=True)
    values = numbers = characters = days = 0
    for row in wb.worksheets[0].iter_rows(min_row=2, values_only=True):
        for v in row:
            if v is None:
                continue
            values += 1
            if isinstance(v, str):
                characters += len(v)
            elif isinstance(v, datetime.datetime):
                days += (v - EPOCH) / DAY
            else:
                numbers += v
    wb.close()
    return values, numbers, characters, days
times = []
for _ in range(int(sys.argv[2])):
    start = time.process_time()
    tallies = read(sys.argv[1])
    times.append((time.process_time() - start) * 1000.0)
peak = [int(line.split()[1]) for line in open('/proc/self/status') if line.startswith('VmHWM:')] or [-1]
print(*('%.17g' % t for t in tallies), *times, peak[0])
)";

// The program's reader of the same: every cell's value from row 2 to the last row and column, as a window
// that shows or loads a whole sheet asks for them.
std::vector<double> readEveryValue(const QString &file)
{
    Workbook wb = Workbook::open(file);
    const Sheet &s = wb.sheet(1);
    double values = 0, numbers = 0, characters = 0, days = 0;
    const int lastRow = s.lastRow(), lastColumn = s.lastColumn();
    for (int row = 2; row <= lastRow; ++row) {
        for (int column = 1; column <= lastColumn; ++column) {
            const QVariant v = s.value(row, column);
            switch (v.typeId()) {
            case QMetaType::UnknownType:
                continue;
            case QMetaType::QString:
                characters += double(v.toString().size());
                break;
            case QMetaType::QDateTime: {
                const QDateTime when = v.toDateTime();
                days += double(when.date().toJulianDay() - kJulianDayOf1970) +
                        double(when.time().msecsSinceStartOfDay()) / 86400000.0;
                break;
            }
            default:
                numbers += v.toDouble();
                break;
            }
            ++values;
        }
    }
    return {values, numbers, characters, days};
}

// Args: the file and the number of reads; prints as the openpyxl script does.
std::string ownValueReadsOf(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return {};
    const QString file = QString::fromStdString(args[0]);
    const int reads = std::stoi(args[1]);
    std::vector<double> tallies;
    std::string times;
    for (int i = 0; i < reads; ++i) {
        const double start = qinv::bench::processCpuMillis();
        tallies = readEveryValue(file);
        times += ' ' + std::to_string(qinv::bench::processCpuMillis() - start);
    }
    std::string out;
    for (const double t : tallies) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.17g ", t);
        out += figure;
    }
    return out + times + ' ' + std::to_string(qinv::bench::peakResidentKb());
}
const qinv::bench::ChildStepRegistration ownValueReads("sheet-values", ownValueReadsOf);

// The workbook of texts and dates read whole by both; the peaks of memory are those of the whole processes, each
// with what its runtime takes of its own.
void BM_ReadRealShapedWorkbookAgainstOpenpyxl_200000Rows(benchmark::State &state)
{
    const QString &file = realShapedFile();
    if (file.isEmpty()) {
        state.SkipWithError("python3 with openpyxl did not write the workbook");
        return;
    }
    compareWithOpenpyxl(
        state, [&] { return programReads("sheet-values", file, kRealShapedTallies, true); },
        [&] { return openpyxlReads(kOpenpyxlReadValues, file, kRealShapedTallies, true); },
        "openpyxl / workbook read, 200,000 rows x 12, texts and dates", kRealShapedGoal);
}
BENCHMARK(BM_ReadRealShapedWorkbookAgainstOpenpyxl_200000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
