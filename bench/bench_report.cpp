/*
 * Times the inventory report defined below in three ways: laying it out into pages, laying it out
 * and writing a PDF, and getting the first preview page painted. arBench builds its sections and
 * groups once in its constructor, fill hands it synthetic rows, and each benchmark then calls run,
 * whose document the counters read. The preview case runs in child processes: BM_PreviewFirstPage
 * asks runChild for the registered step, and previewFirstPages measures two previews with
 * firstPageOnScreen. The child returns its four numbers as one line of text, which runPreviewChild
 * parses.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Goals.h"
#include "platform/report/ReportPreview.h"

#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/report/Shading.h"

// Pages of a long stock report: 10,000 rows in two group levels, laid out
// into pages, then painted into a PDF file. Pages per second is the figure;
// items per page shows that the retained model grows with the pages only.

namespace {

using namespace qinv::report;

// Fields and group keys name columns by the strings fill passes to setRows, so a renamed column
// must change in both places.
class arBench final : public Report {
public:
    arBench() : Report(QStringLiteral("arBench"))
    {
        page().orientation = QPageLayout::Landscape;
        page().setMargins(720, 720, 360, 720);
        reportHeader().setHeight(900);
        reportHeader().addLabel("NomCorp", {1530, 0, 9000, 360}, "DISTRIBUIDORA").font("Arial", 14.5, true);
        reportHeader().addLabel("lReporte", {1530, 400, 9000, 300}, "REPORTE DE INVENTARIOS").size(12);
        pageHeader().setHeight(300);
        const char *captions[] = {"CODIGO",   "ARTICULO", "PRESENTACION", "LOTE",
                                  "F. VENC.", "CANTIDAD", "COSTO",        "TOTAL"};
        const int lefts[] = {0, 1200, 5000, 8000, 9500, 10800, 12000, 13200};
        // captions and lefts run in parallel, and the bound 8 is their length; the labels are
        // named t0 to t7.
        for (int i = 0; i < 8; ++i)
            pageHeader().addLabel(QStringLiteral("t%1").arg(i), {lefts[i], 0, 1150, 240},
                                  QString::fromLatin1(captions[i]));
        pageHeader().addLine("lnCaptions", 0, 270, 14400, 270);
        Group bodega = addGroup("ghBodegas", "gfBodegas", "IDBODEGA");
        bodega.header.setHeight(300);
        bodega.header.addLabel("lBodega", {0, 0, 900, 240}, "BODEGA:").bold();
        bodega.header.addField("fIdBodega", {1000, 0, 900, 240}, "IDBODEGA");
        bodega.header.addField("fBodega", {2000, 0, 5000, 240}, "BODEGA");
        Group familia = addGroup("ghFamilias", "gfFamilias", "FAMILIA");
        familia.header.setHeight(240);
        familia.header.addField("fFamilia", {300, 0, 5000, 240}, "FAMILIA");
        detail().setHeight(200);
        detail().addField("fCodigo", {0, 0, 1150, 200}, "IDARTICULO").size(7);
        detail().addField("fArticulo", {1200, 0, 3750, 200}, "ARTICULO").size(7);
        detail().addField("fPresentacion", {5000, 0, 2950, 200}, "PRESENTACION").size(7);
        detail().addField("fLote", {8000, 0, 1450, 200}, "LOTE").size(7);
        detail().addField("fVence", {9500, 0, 1250, 200}, "FVEN", "dd-mmm-yyyy").size(7);
        detail().addField("fCantidad", {10800, 0, 1150, 200}, "CANTIDAD", "#,##0.0000").size(7).align(Qt::AlignRight);
        detail().addField("fCosto", {12000, 0, 1150, 200}, "COSTO", "#,##0.00").size(7).align(Qt::AlignRight);
        detail().addField("fTotal", {13200, 0, 1150, 200}, "TOTAL", "#,##0.00").size(7).align(Qt::AlignRight);
        familia.footer.setHeight(240);
        familia.footer.addField("sFamilia", {13200, 0, 1150, 240}, "TOTAL", "#,##0.00").sum().align(Qt::AlignRight);
        bodega.footer.setHeight(300);
        bodega.footer.addLabel("lsBodega", {0, 0, 2000, 240}, "TOTAL BODEGA").bold();
        bodega.footer.addField("sBodega", {13200, 0, 1150, 240}, "TOTAL", "#,##0.00")
            .sum()
            .bold()
            .align(Qt::AlignRight);
        pageFooter().setHeight(400);
        pageFooter().addRunDate("REPORTDATE", {0, 60, 2600, 180}, "dd-MMM-yyyy   HH:MM:SS").size(6);
        pageFooter().addLabel("lPagina", {12000, 60, 600, 180}, "PAGINA:").size(6);
        pageFooter().addPageNumber("fPagina", {12600, 60, 450, 180}).size(6);
        pageFooter().addLabel("lDe", {13100, 60, 400, 180}, "DE:").size(6);
        pageFooter().addPageCount("fPaginas", {13500, 60, 450, 180}).size(6);
        reportFooter().setHeight(300);
        reportFooter().addLabel("lGTotal", {10800, 0, 1500, 240}, "GRAN TOTAL:").bold();
        // Summary::Report is passed here, where the group footers call sum() bare, so this total
        // covers the whole report rather than one group.
        reportFooter().addField("fGTotal", {13200, 0, 1150, 240}, "TOTAL", "#,##0.00").sum(Summary::Report);
    }

protected:
    // Resets the shade at each run, so every iteration starts the row shading from the same state
    // instead of going on from the last run.
    void onReportStart() override { m_shade = 0; }
    // Called for each section as it is formatted; only the detail band gets a colour, stepped
    // through m_shade by nextKeptShade.
    void onFormat(Section &s) override
    {
        if (&s == &detail())
            detail().setBackColor(nextKeptShade(m_shade));
    }

private:
    // Shading state for the detail band, advanced once per formatted detail.
    quint32 m_shade = 0;
};

// Rows come out ordered so that bodega and familia only increase. With 10,000 rows, bodega =
// i*4/10000 changes every 2,500 rows (0 to 3), and familia = i*20/10000 changes every 500 rows (0
// to 19), so each bodega holds five families.
void fill(arBench &report, int rows)
{
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    const QDateTime expiry(QDate(2026, 3, 31), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        const int bodega = i * 4 / rows;
        const int familia = i * 20 / rows;
        // The eleven values follow the column order given to setRows below; TOTAL is CANTIDAD
        // times COSTO, so row 0 gives 12.5 * 3.25 = 40.625.
        data.push_back({QStringLiteral("B%1").arg(bodega), QStringLiteral("BODEGA %1").arg(bodega),
                        QStringLiteral("FAMILIA %1").arg(familia), QStringLiteral("ART-%1").arg(i),
                        QStringLiteral("ARTICULO DE PRUEBA NUMERO %1").arg(i), QStringLiteral("CAJA 12 X 500 ML"),
                        QStringLiteral("L%1").arg(i % 97), expiry, 12.5 + i, 3.25, (12.5 + i) * 3.25});
    }
    report.data().setRows({"IDBODEGA", "BODEGA", "FAMILIA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "FVEN",
                           "CANTIDAD", "COSTO", "TOTAL"},
                          std::move(data));
}

// Counts the page items of the last run across all pages; BM_ReportPaginate divides the total by
// pages.
size_t itemCount(const Document &doc)
{
    size_t items = 0;
    for (const Page &p : doc.pages)
        items += p.items.size();
    return items;
}

// What the retained pages hold: the items and their texts.
size_t modelBytes(const Document &doc)
{
    // Bands count once per document. Each page adds its item vector's capacity rather than its
    // size, since capacity is what is allocated, plus each text's character buffer.
    size_t bytes = doc.bands.size() * sizeof(Band);
    for (const Page &p : doc.pages) {
        bytes += p.items.capacity() * sizeof(PageItem);
        for (const PageItem &item : p.items)
            bytes += size_t(item.text.capacity()) * sizeof(QChar);
    }
    return bytes;
}

// The report is built and filled once outside the loop, so each iteration times run() alone; pages
// keeps the last iteration's count for the counters.
void BM_ReportPaginate(benchmark::State &state)
{
    arBench report;
    fill(report, int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        report.run();
        pages = report.document().pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // kIsRate divides by elapsed time, so pages times iterations reads as pages per second: 250
    // pages in 5 iterations over 2 s gives 625.
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    // With zero pages these divisions give infinity or NaN.
    state.counters["items_per_page"] = double(itemCount(report.document())) / pages;
    state.counters["bytes_per_page"] = double(modelBytes(report.document())) / pages;
}
// Each row count becomes its own benchmark instance, reported in milliseconds.
BENCHMARK(BM_ReportPaginate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State &state)
{
    // The folder and its bench.pdf are removed when folder goes out of scope; every iteration
    // overwrites the same file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.pdf"));
    arBench report;
    fill(report, int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        report.run();
        // The export sits inside the timed loop, so this figure covers layout and painting
        // together.
        report.exportPdf(path);
        pages = report.document().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// From asking for the preview to its first page painted, with the event loop
// running as in the program: the layout steps queued meanwhile run before the
// paint as they do there. The page's paint event is handled here, by the page
// itself, so that its end is known.
class FirstPaint final : public QObject {
public:
    // Set by the first pageView paint; from then on the filter lets every event pass.
    bool painted = false;
    double cpuEnd = 0;
    std::chrono::steady_clock::time_point wallEnd;

protected:
    // Installed on the application, so it sees every object's events. It dispatches the paint
    // itself through watched->event, so the clocks are read after the painting ends, and it
    // returns true so the page is not painted a second time.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (painted || event->type() != QEvent::Paint || watched->objectName() != QLatin1String("pageView"))
            return false;
        watched->event(event);
        cpuEnd = qinv::bench::threadCpuMillis();
        wallEnd = std::chrono::steady_clock::now();
        painted = true;
        return true;
    }
};

struct OnScreen {
    // -1 marks a preview whose page never painted; previewFirstPages tests cpuMs for it.
    double cpuMs = -1;
    double wallMs = -1;
};

OnScreen firstPageOnScreen(int rows)
{
    arBench report;
    fill(report, rows);
    FirstPaint watch;
    // Installed before preview() so that the first paint cannot pass unseen.
    qApp->installEventFilter(&watch);
    const double cpuStart = qinv::bench::threadCpuMillis();
    const auto wallStart = std::chrono::steady_clock::now();
    report.preview();
    // Waits up to 60 seconds, waking at least every 100 ms to recheck painted; layout steps queued
    // by the preview run inside processEvents before the paint arrives.
    QDeadlineTimer limit(60000);
    while (!watch.painted && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Removed before watch, a local, goes out of scope.
    qApp->removeEventFilter(&watch);
    OnScreen o;
    if (watch.painted) {
        o.cpuMs = watch.cpuEnd - cpuStart;
        o.wallMs = std::chrono::duration<double, std::milli>(watch.wallEnd - wallStart).count();
    }
    // Closing and draining the events lets the preview window go before a second call builds a new
    // one.
    report.close();
    QCoreApplication::processEvents();
    return o;
}

// A process of its own for each count of rows, whose fonts no earlier run has
// used. A window of plain controls is painted first, as the report's filter
// window is painted before any preview; the report's own fonts stay cold. The
// first preview of the process, then a second one of the same rows.
std::string previewFirstPages(const std::vector<std::string> &args)
{
    // Expects the row count as its only argument; an empty string tells the parent that the step
    // failed.
    if (args.size() != 1)
        return {};
    {
        // The form lives in its own block, so it is destroyed before timing starts. grab forces a
        // real paint of plain controls, warming widget painting without touching the report's
        // fonts.
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(new QLabel(QStringLiteral("Reporte de inventarios")));
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QPushButton(QStringLiteral("Aceptar")));
        form.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.grab());
    }
    // std::stoi throws on an argument that is not a number.
    const int rows = std::stoi(args[0]);
    const OnScreen first = firstPageOnScreen(rows);
    const OnScreen repeat = firstPageOnScreen(rows);
    // If either preview timed out, the step returns nothing, which runPreviewChild counts as
    // failure.
    if (first.cpuMs < 0 || repeat.cpuMs < 0)
        return {};
    // Four numbers separated by spaces, in the order runPreviewChild reads them: first CPU, first
    // wall, repeat CPU, repeat wall.
    return std::to_string(first.cpuMs) + ' ' + std::to_string(first.wallMs) + ' ' + std::to_string(repeat.cpuMs) + ' ' +
           std::to_string(repeat.wallMs);
}
// Registers the step under the name runChild passes, so that the child process runs
// previewFirstPages.
const qinv::bench::ChildStepRegistration previewFirst("preview-first-page", previewFirstPages);

struct PreviewFigures {
    std::vector<double> firstCpu, firstWall, repeatCpu, repeatWall;
};

bool runPreviewChild(int rows, PreviewFigures &f)
{
    // Short or unparsable output, including a failed child's empty string, returns false before
    // anything is pushed, so the four vectors keep equal lengths.
    std::istringstream in(qinv::bench::runChild("preview-first-page", {std::to_string(rows)}));
    double values[4];
    for (double &v : values)
        if (!(in >> v))
            return false;
    f.firstCpu.push_back(values[0]);
    f.firstWall.push_back(values[1]);
    f.repeatCpu.push_back(values[2]);
    f.repeatWall.push_back(values[3]);
    return true;
}

// Each iteration starts one process for 10,000 rows and one for 100,000; the
// figures are medians over the iterations (processor time; the clock on the
// wall beside it).
void BM_PreviewFirstPage(benchmark::State &state)
{
    PreviewFigures short10k;
    PreviewFigures long100k;
    for (auto _ : state) {
        // One failing child ends the benchmark at once with an error, and no counters are set.
        if (!runPreviewChild(10000, short10k) || !runPreviewChild(100000, long100k)) {
            state.SkipWithError("a preview process did not paint its first page");
            return;
        }
    }
    const double first10k = qinv::bench::median(short10k.firstCpu);
    const double first100k = qinv::bench::median(long100k.firstCpu);
    const double repeat10k = qinv::bench::median(short10k.repeatCpu);
    const double repeat100k = qinv::bench::median(long100k.repeatCpu);
    state.counters["first_10000_cpu_ms"] = first10k;
    state.counters["first_100000_cpu_ms"] = first100k;
    state.counters["first_10000_wall_ms"] = qinv::bench::median(short10k.firstWall);
    state.counters["first_100000_wall_ms"] = qinv::bench::median(long100k.firstWall);
    state.counters["repeat_10000_cpu_ms"] = repeat10k;
    state.counters["repeat_100000_cpu_ms"] = repeat100k;
    state.counters["repeat_10000_wall_ms"] = qinv::bench::median(short10k.repeatWall);
    state.counters["repeat_100000_wall_ms"] = qinv::bench::median(long100k.repeatWall);
    // Compared against goals: 10,000 rows within 100 ms means a ratio of at most 1.0 (85 ms gives
    // 0.85), and the 100,000-row preview may take at most 1.5 times the 10,000-row one.
    qinv::bench::reportRatio(state, "first page on screen, 10,000 rows, first preview of a process / 100 ms",
                             first10k / 100.0, qinv::bench::Goal::AtMost, 1.0);
    qinv::bench::reportRatio(state, "first page on screen, first preview of a process, 100,000 / 10,000 rows",
                             first100k / first10k, qinv::bench::Goal::AtMost, 1.5);
    // Second previews are reported as figures, with no goal.
    qinv::bench::reportFigure(state, "first page on screen, 10,000 rows, second preview / 100 ms", repeat10k / 100.0);
    qinv::bench::reportFigure(state, "first page on screen, second preview, 100,000 / 10,000 rows",
                              repeat100k / repeat10k);
}
// Three iterations each start two children, so each median is taken over three values.
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
