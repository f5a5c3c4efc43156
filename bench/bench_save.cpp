#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Goals.h"

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/NewFile.h"

// A workbook's marks saved on a disk the system keeps itself, where libzip makes the new package in place, against the
// same save where the disk is not one (the desktop's mount of a share, FAT through FUSE): the package made in memory,
// or in the system's temporary folder, and written into the save's folder from its start to its end. Both sides save
// the same files, each in a fresh process of its own, on the same local disk: only where the package is made differs.

namespace {

using namespace qinv::sheet;

// The files, generated once into the temporary folder (`qinv-bench-save/`) and kept there.
QString benchFolder()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("qinv-bench-save"));
    QDir().mkpath(folder);
    return folder;
}

// The system's Python, which writes the stored part.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// The workbook `name` in the bench's folder, written from `rows` under `headings` where it is not there yet.
QString keptWorkbook(const char *name, const QStringList &headings,
                     const std::function<std::vector<QVariantList>()> &rows)
{
    const QString file = QDir(benchFolder()).filePath(QLatin1String(name));
    if (QFileInfo::exists(file))
        return file;
    const QString written = file + QStringLiteral(".escribiendo");
    Workbook::fromRows(headings, rows()).saveAs(written);
    QFile::rename(written, file);
    return file;
}

// A movement template of 100,000 lines, as the loads read it.
QString templateFile()
{
    return keptWorkbook("plantilla.xlsx",
                        {QStringLiteral("IdPresentacion"), QStringLiteral("IdLote"), QStringLiteral("IdDua"),
                         QStringLiteral("Linea Dua"), QStringLiteral("Cantidad")},
                        [] {
                            std::vector<QVariantList> rows;
                            rows.reserve(100000);
                            for (int i = 1; i <= 100000; ++i)
                                rows.push_back({100000 + i, i % 50, i % 7, i % 3, (i % 400) * 0.25});
                            return rows;
                        });
}

// Some 50 MB of workbook whose one sheet is written in order, as spreadsheet programs write it: 999,000 rows of four
// columns and their headings (within the 4,000,000 cells a workbook read may have), the amounts with every digit a
// double has, which keeps the package from packing small.
QString orderedFile()
{
    return keptWorkbook("ordenado-50mb.xlsx",
                        {QStringLiteral("IdPresentacion"), QStringLiteral("Costo"), QStringLiteral("Precio"),
                         QStringLiteral("Existencia")},
                        [] {
                            std::vector<QVariantList> rows;
                            rows.reserve(999000);
                            quint64 state = 88172645463325252ULL;
                            auto next = [&] {
                                state ^= state << 13;
                                state ^= state >> 7;
                                state ^= state << 17;
                                return state;
                            };
                            for (int i = 1; i <= 999000; ++i)
                                rows.push_back({100000 + i, double(next() >> 11) * 1e-9,
                                                double(next() % 1000000007ULL) / 7.0, double(next() >> 20) / 3.0});
                            return rows;
                        });
}

// The template with one part of 60 MB stored as it is (a picture or a file a workbook carries, which nothing packs):
// a workbook larger than the ones of ordinary size a save makes in memory.
QString storedPartFile()
{
    const QString file = QDir(benchFolder()).filePath(QStringLiteral("parte-60mb.xlsx"));
    if (QFileInfo::exists(file))
        return file;
    const QString written = file + QStringLiteral(".escribiendo");
    QFile::remove(written);
    if (!QFile::copy(templateFile(), written))
        return {};
    QProcess writer;
    writer.start(python(), {QStringLiteral("-c"),
                            QStringLiteral("import os, sys, zipfile\n"
                                           "with zipfile.ZipFile(sys.argv[1], 'a', zipfile.ZIP_STORED) as z:\n"
                                           "    z.writestr('xl/media/datos.bin', os.urandom(60 << 20))\n"),
                            written});
    if (!writer.waitForFinished(-1) || writer.exitCode() != 0)
        return {};
    QFile::rename(written, file);
    return file;
}

// Opens the workbook, marks one row in a hundred of its first sheet up to `lastRow` (yellow A to E, a text in F), as a
// load marks the rows the server refused, and saves it over itself.
void markAndSave(const QString &file, int lastRow)
{
    Workbook wb = Workbook::open(file);
    Sheet &s = wb.sheet(1);
    for (int row = 2; row <= lastRow; row += 100) {
        s.fill(row, 1, row, 5, Color::palette(6));
        s.setText(row, 6, QStringLiteral("No existe la presentación"));
    }
    wb.save();
}

// The disk of the save said to be one the system does not keep (FUSE's kind), and the bound of a package made in
// memory, for the whole of a child's run.
class Away final : public qinv::sys::NewFileCalls, public detail::SaveSteps {
public:
    explicit Away(qint64 held) : m_held(held)
    {
        qinv::sys::setNewFileCalls(this);
        detail::setSaveSteps(this);
    }
    ~Away() override
    {
        qinv::sys::setNewFileCalls(nullptr);
        detail::setSaveSteps(nullptr);
    }
    std::optional<qint64> diskKind(const QString &) override { return 0x65735546; }
    qint64 heldPackage() const override { return m_held; }

private:
    qint64 m_held;
};

// One save in a fresh process: args are the workbook and where its package is made ("place", "memory", "temporary").
// A copy of the workbook in a folder of its own is marked and saved (markAndSave, to row 100,001).
// Prints the processor milliseconds of the open, the marks and the save, and the peak resident kilobytes.
std::string saveOf(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return {};
    QTemporaryDir dir(QDir(benchFolder()).filePath(QStringLiteral("guardando-XXXXXX")));
    const QString copy = dir.filePath(QStringLiteral("libro.xlsx"));
    if (!dir.isValid() || !QFile::copy(QString::fromStdString(args[0]), copy))
        return {};
    std::unique_ptr<Away> away;
    if (args[1] == "memory")
        away = std::make_unique<Away>(qint64(1) << 40);
    else if (args[1] == "temporary")
        away = std::make_unique<Away>(0);
    const double start = qinv::bench::processCpuMillis();
    try {
        markAndSave(copy, 100001);
    } catch (const std::exception &) {
        return {};
    }
    const double ms = qinv::bench::processCpuMillis() - start;
    return std::to_string(ms) + ' ' + std::to_string(qinv::bench::peakResidentKb());
}
const qinv::bench::ChildStepRegistration saves("save", saveOf);

struct Run {
    double ms = 0;
    double peakMb = 0;
};

std::vector<Run> runsOf(const QString &file, const char *where, int times)
{
    std::vector<Run> runs;
    for (int i = 0; i < times; ++i) {
        const QStringList out =
            QString::fromStdString(qinv::bench::runChild("save", {file.toStdString(), where})).split(u' ');
        if (out.size() != 2)
            return {};
        runs.push_back({out[0].toDouble(), out[1].toDouble() / 1024});
    }
    return runs;
}

double medianOf(const std::vector<Run> &runs, double Run::*figure)
{
    std::vector<double> figures;
    for (const Run &r : runs)
        figures.push_back(r.*figure);
    return qinv::bench::median(figures);
}

// Each side saves the file three times, in a fresh process each; the medians are compared. Arg 0: the file (0: the
// template, 1: the 50 MB ordered workbook, 2: the one of a 60 MB stored part); arg 1: where the away side makes its
// package (0: in memory, 1: in the temporary folder).
void BM_SaveAwayAgainstInPlace(benchmark::State &state)
{
    // Where the program makes each package off the disk: the template's in memory; the others', with their changed
    // parts more than a workbook of ordinary size, in the temporary folder.
    const struct {
        QString file;
        const char *name;
        bool inMemory;
    } files[] = {{templateFile(), "template, 100,000 rows", true},
                 {orderedFile(), "ordered workbook, 50 MB", false},
                 {storedPartFile(), "one 60 MB stored part", false}};
    const auto &[file, name, madeInMemory] = files[state.range(0)];
    const bool inMemory = state.range(1) == 0;
    if (file.isEmpty()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    std::vector<Run> place, away;
    for (auto _ : state) {
        place = runsOf(file, "place", 3);
        away = runsOf(file, inMemory ? "memory" : "temporary", 3);
    }
    if (place.empty() || away.empty()) {
        state.SkipWithError("a save did not run");
        return;
    }
    const double placeMs = medianOf(place, &Run::ms), awayMs = medianOf(away, &Run::ms);
    const double placeMb = medianOf(place, &Run::peakMb), awayMb = medianOf(away, &Run::peakMb);
    const double fileMb = double(QFileInfo(file).size()) / (1024 * 1024);
    state.counters["in_place_cpu_ms"] = placeMs;
    state.counters["away_cpu_ms"] = awayMs;
    state.counters["in_place_peak_mb"] = placeMb;
    state.counters["away_peak_mb"] = awayMb;
    state.counters["workbook_mb"] = fileMb;
    const std::string what = std::string(name) + (inMemory ? ", made in memory" : ", made in the temporary folder");
    // Writing the package forward costs a pass over it; held in memory, reading it costs none. A package the program
    // makes in the temporary folder is held in memory here only to show what memory it would take: its time carries
    // no goal.
    if (inMemory && !madeInMemory)
        qinv::bench::reportFigure(state, what + ": processor, away / in place", awayMs / placeMs);
    else
        qinv::bench::reportRatio(state, what + ": processor, away / in place", awayMs / placeMs,
                                 qinv::bench::Goal::AtMost, inMemory ? 1.25 : 1.5);
    // In memory, the workbook read and the new package at most; in the temporary folder, neither.
    qinv::bench::reportRatio(state, what + ": peak beyond the in-place save's, in workbooks",
                             (awayMb - placeMb) / fileMb, qinv::bench::Goal::AtMost, inMemory ? 2.0 : 0.25);
    qinv::bench::reportFigure(state, what + ": peak resident MB in place", placeMb);
    qinv::bench::reportFigure(state, what + ": peak resident MB away", awayMb);
}
BENCHMARK(BM_SaveAwayAgainstInPlace)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The 50 MB ordered workbook's marks saved in place, on the local disk: what every save there costs.
void BM_MarkAndSaveOrderedWorkbook_50MB(benchmark::State &state)
{
    const QString file = orderedFile();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("marcado.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(file, copy);
        state.ResumeTiming();
        markAndSave(copy, 999001);
    }
}
BENCHMARK(BM_MarkAndSaveOrderedWorkbook_50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
