// The replenishment console's load: one record per presentation and agency
// laid into rows and agency groups, summed and coloured, as the filter's timer
// starts it; and the analysis result filling its monthly columns, its columns
// sized to every row against the toolkit's own sizing to contents.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <QLabel>
#include <QMetaObject>
#include <QTimer>

#include "ColumnSizing.h"
#include "Goals.h"
#include "SameAnswer.h"
#include "WorkstationIni.h"
#include "platform/db/Backend.h"
#include "platform/ui/Grid.h"
#include "replenishment/frmCon_AnalisisResurtido02.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Session.h"

namespace {

// Records per presentation: the load has presentations × kAgencies records (500 presentations give
// 5,000), while the grid is expected to show one row per presentation.
constexpr int kAgencies = 10;

// The chosen agencies for option '04', the load for every other statement.
class ConsoleServer final : public qinv::db::Backend {
public:
    ConsoleServer(qinv::db::Recordset agencies, qinv::db::Recordset load)
        : m_agencies(std::move(agencies)), m_load(std::move(load))
    {
    }
    std::unique_ptr<qinv::db::BackendSession> open(const qinv::db::OpenOptions &) override
    {
        // Each session holds a reference back to this server, so the server must outlive every
        // session it opens.
        return std::make_unique<Session>(*this);
    }

private:
    class Session final : public qinv::db::BackendSession {
    public:
        explicit Session(const ConsoleServer &server) : m_server(server) {}
        qinv::db::Recordset execute(const QString &sql) override
        {
            // Any statement whose text contains '04' gets the agency list, and every other
            // statement gets the load, so a different statement that happens to carry '04' would
            // also get the agencies.
            return sql.contains(QLatin1String("'04'")) ? m_server.m_agencies : m_server.m_load;
        }
        qinv::db::Recordset callProcedure(const QString &, const std::vector<qinv::db::ProcParam> &) override
        {
            return {};
        }

    private:
        const ConsoleServer &m_server;
    };
    qinv::db::Recordset m_agencies;
    qinv::db::Recordset m_load;
};

qinv::db::Recordset agencies()
{
    std::vector<QVariantList> rows;
    // Agencies are numbered 1 to kAgencies with initials A1 to A10, the same ids the load uses in
    // IdAgencia.
    for (int a = 1; a <= kAgencies; ++a)
        rows.push_back({a, QStringLiteral("A%1").arg(a)});
    return qinv::db::Recordset({"IdAgencia", "Inicial"}, std::move(rows));
}

qinv::db::Recordset load(int presentations)
{
    const QStringList columns{"IdPresentacion", "IdArticulo",   "Descripcion", "Presentacion",
                              "Proveedor",      "ExistenciaCD", "Reservado",   "Disponible",
                              "IdAgencia",      "Maximo",       "Minimo",      "Existencia",
                              "PColor",         "Preparacion",  "Transito",    "Resurtido"};
    std::vector<QVariantList> rows;
    rows.reserve(size_t(presentations) * kAgencies);
    // Presentations run in the outer loop, so a presentation's ten records sit next to each other.
    // For p = 3 and a = 2, Existencia is 5.5, PColor is 2 and Resurtido is -4.5.
    for (int p = 0; p < presentations; ++p)
        for (int a = 1; a <= kAgencies; ++a)
            rows.push_back({p + 1, QStringLiteral("ART-%1").arg(p), QStringLiteral("ARTICULO NUMERO %1").arg(p),
                            QStringLiteral("BOLSA %1 LB").arg(p % 50), QStringLiteral("PROVEEDOR %1").arg(p % 90),
                            120.5, 10.0, 110.5, a, 80.0, 20.0, double((p + a) % 60) + 0.5, (p + a) % 3, 2.0, 1.0,
                            double((p * a) % 40) - 10.5});
    return qinv::db::Recordset(columns, std::move(rows));
}

void BM_ConsoleLoad(benchmark::State &state)
{
    const int presentations = int(state.range(0));
    qinv::db::setBackend(std::make_shared<ConsoleServer>(agencies(), load(presentations)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    // The user id is set to U01 so that it matches the user of the INI entry below.
    qinv::gLogin.gIdUsuario = QStringLiteral("U01");
    // The console reads the description column's width this user left in the workstation's INI file.
    const WorkstationIni ini({{QStringLiteral("Resurtido"), QStringLiteral("U01"), QStringLiteral("4200")}});
    auto &w = qinv::ui::form<qinv::frmMov_AgenciasResurtido>();
    w.show();
    // The family filter is set once, before the timed passes.
    w.tFamilia()->setText(QStringLiteral("7"));
    for (auto _ : state) {
        w.Timer1()->start();
        // Invoking the timer's timeout by name from this thread calls the connected load directly,
        // so each pass measures one full load without waiting out the timer's interval.
        QMetaObject::invokeMethod(w.Timer1(), "timeout");
        benchmark::DoNotOptimize(w.vsData()->rows());
    }
    if (w.vsData()->dataRows() != presentations)
        state.SkipWithError("the grid does not hold one row per presentation");
    // Counted in records, so 500 presentations give 5,000 items per pass.
    state.SetItemsProcessed(state.iterations() * presentations * kAgencies);
    w.unload();
}

qinv::db::Recordset analysis(int rows)
{
    QStringList columns{"IdPresentacion", "IdArticulo", "Descripcion", "Tipo",          "Empaque",
                        "Medida",         "Proveedor",  "Ventas",      "PromedioSCero", "Existencia",
                        "Reservado",      "Cobertura",  "Pedido"};
    // Twelve month columns for months 1 to 12 of 2024, the same span later passed to
    // AddColumnasMeses.
    for (int m = 1; m <= 12; ++m)
        columns << QStringLiteral("M_%1_2024").arg(m);
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVariantList row{r + 1,
                         QStringLiteral("ART-%1").arg(r),
                         QStringLiteral("ARTICULO NUMERO %1").arg(r),
                         "GRANO",
                         "SACO",
                         "LB",
                         "PROVEEDOR",
                         r * 12.5,
                         r * 1.5,
                         r % 300 + 0.5,
                         2.0,
                         1.5,
                         r % 40 * 1.0};
        for (int m = 1; m <= 12; ++m)
            row << double(r % 97) * m + 0.25;
        data.push_back(row);
    }
    return qinv::db::Recordset(columns, std::move(data));
}

void BM_AnalysisLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    qinv::db::setBackend(std::make_shared<SameAnswer>(analysis(rows)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    const WorkstationIni ini;
    auto &w = qinv::ui::form<qinv::frmCon_AnalisisResurtido02>();
    // The month columns are added once, before any load.
    w.AddColumnasMeses(1, 2024, 12, 2024);
    // The load runs the statement held in the window's query box.
    w.rQuery()->setText(QStringLiteral("Exec vekRepProyeccion @Opcion='C'"));
    for (auto _ : state) {
        w.LoadAnalisisResurtido();
        benchmark::DoNotOptimize(w.vsData()->rows());
    }
    if (w.vsData()->dataRows() != rows)
        state.SkipWithError("the grid does not hold every row");
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

// The analysis of 5,000 rows laid into the window's own grid as the window
// lays them (texts as texts, numbers kept for their format), then its columns
// sized: to every row, as the window sizes them, or by the toolkit's sizing to
// contents, which measures a thousand rows. Both sides do the same work on the
// same grid, shown; only the sizing differs.
constexpr int kAnalysisRows = 5000;
// The columns before index 7 (the id and six text columns) are laid in as strings, and from Ventas
// on the raw numbers are kept.
constexpr int kAnalysisLastText = 7;

using qinv::bench::Sizing;

qinv::frmCon_AnalisisResurtido02 &openAnalysis()
{
    qinv::db::setBackend(std::make_shared<SameAnswer>(analysis(kAnalysisRows)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<qinv::frmCon_AnalisisResurtido02>();
    w.AddColumnasMeses(1, 2024, 12, 2024);
    w.show();
    return w;
}

struct Fill {
    double whole = 0;  // processor milliseconds, the rows laid in and the columns sized
    double sizing = 0; // of which the sizing
};

Fill fillAnalysis(qinv::ui::Grid &grid, Sizing sizing)
{
    // The answer is built outside the timed part, so only laying in the rows and sizing the
    // columns are measured.
    const qinv::db::Recordset answer = analysis(kAnalysisRows);
    Fill fill;
    fill.whole = qinv::bench::cpuMillis([&] {
        // Each fill starts from an empty grid, so refills on the same grid never pile up rows.
        grid.clearRows();
        for (const QVariantList &row : answer.rows()) {
            QVariantList cells;
            cells.reserve(row.size() + 1);
            // An empty leading cell shifts every value one column to the right, which is why the
            // sizing below starts at column 1.
            cells << QVariant();
            for (qsizetype c = 0; c < row.size(); ++c)
                cells << (c < kAnalysisLastText ? QVariant(row[c].toString()) : row[c]);
            grid.addRow(cells);
        }
        // The sizing is timed inside the whole fill, so whole includes sizing.
        fill.sizing = qinv::bench::cpuMillis([&] { qinv::bench::sizeColumns(grid, 1, sizing); });
    });
    return fill;
}

// The first fill in a process of its own: "whole sizing" in milliseconds.
std::string firstFill(Sizing sizing)
{
    // The INI object stays alive through the window's creation and the fill in this child process.
    const WorkstationIni ini;
    const Fill fill = fillAnalysis(*openAnalysis().vsData(), sizing);
    return std::to_string(fill.whole) + ' ' + std::to_string(fill.sizing);
}
// Each registration names a step that runChild runs in a process of its own, printing "whole
// sizing".
const qinv::bench::ChildStepRegistration analysisEveryRowFirst("analysis-every-row-first",
                                                               [](const std::vector<std::string> &) {
                                                                   return firstFill(Sizing::EveryRow);
                                                               });
const qinv::bench::ChildStepRegistration analysisToolkitFirst("analysis-toolkit-first",
                                                              [](const std::vector<std::string> &) {
                                                                  return firstFill(Sizing::Toolkit);
                                                              });

Fill parseFill(const std::string &out)
{
    Fill fill;
    char *end = nullptr;
    // The first strtod stops at the space and leaves end there, and the second reads the sizing
    // from that point: "812.5 40.25" gives 812.5 and 40.25. Empty output gives 0.
    fill.whole = std::strtod(out.c_str(), &end);
    fill.sizing = std::strtod(end, nullptr);
    return fill;
}

void reportSizing(benchmark::State &state, const std::string &what, const std::vector<Fill> &everyRow,
                  const std::vector<Fill> &toolkit)
{
    using qinv::bench::median;
    std::vector<double> everyWhole, everySizing, toolkitWhole, toolkitSizing;
    for (const Fill &f : everyRow) {
        everyWhole.push_back(f.whole);
        everySizing.push_back(f.sizing);
    }
    for (const Fill &f : toolkit) {
        toolkitWhole.push_back(f.whole);
        toolkitSizing.push_back(f.sizing);
    }
    state.counters["every_row_cpu_ms"] = median(everyWhole);
    state.counters["toolkit_cpu_ms"] = median(toolkitWhole);
    state.counters["every_row_sizing_cpu_ms"] = median(everySizing);
    state.counters["toolkit_sizing_cpu_ms"] = median(toolkitSizing);
    // Only the whole fill carries the goal of every row costing at most 1.1 times the toolkit's
    // sizing. The sizing alone is reported without a goal.
    qinv::bench::reportRatio(state, what + ": every row / toolkit's", median(everyWhole) / median(toolkitWhole),
                             qinv::bench::Goal::AtMost, 1.1);
    qinv::bench::reportFigure(state, what + ", the sizing alone: every row / toolkit's",
                              median(everySizing) / median(toolkitSizing));
}

void BM_AnalysisSizingFirstFillFreshProcess(benchmark::State &state)
{
    std::vector<Fill> everyRow, toolkit;
    for (auto _ : state) {
        everyRow.push_back(parseFill(qinv::bench::runChild("analysis-every-row-first")));
        toolkit.push_back(parseFill(qinv::bench::runChild("analysis-toolkit-first")));
        // A child that printed nothing parses as zero, so the run stops instead of taking medians
        // over a missing report.
        if (everyRow.back().whole <= 0 || toolkit.back().whole <= 0) {
            state.SkipWithError("a child process did not report");
            return;
        }
    }
    reportSizing(state, "analysis 5,000 rows, first fill", everyRow, toolkit);
}

// Fills in one process, the sides taking turns; medians. The window's own load
// (statement, rows and sizing) is printed beside them.
void BM_AnalysisSizingRefill(benchmark::State &state)
{
    const WorkstationIni ini;
    auto &w = openAnalysis();
    qinv::ui::Grid &grid = *w.vsData();
    w.rQuery()->setText(QStringLiteral("Exec vekRepProyeccion @Opcion='C'"));
    // One fill before the loop takes the first-use costs out of the measured passes.
    fillAnalysis(grid, Sizing::EveryRow);
    std::vector<Fill> everyRow, toolkit;
    std::vector<double> window;
    for (auto _ : state) {
        // The two sides take turns on each pass, so any drift in the process falls on both.
        everyRow.push_back(fillAnalysis(grid, Sizing::EveryRow));
        toolkit.push_back(fillAnalysis(grid, Sizing::Toolkit));
        // The window's own load runs last on each pass and replaces the grid's rows, and the next
        // fill clears them again.
        window.push_back(qinv::bench::cpuMillis([&] { w.LoadAnalisisResurtido(); }));
    }
    // After the last pass the grid holds what the window's own load laid in.
    if (grid.dataRows() != kAnalysisRows)
        state.SkipWithError("the grid does not hold every row");
    reportSizing(state, "analysis 5,000 rows, refill", everyRow, toolkit);
    qinv::bench::reportFigure(state, "analysis 5,000 rows, the window's own load (cpu ms)",
                              qinv::bench::median(window));
    w.unload();
}

} // namespace

BENCHMARK(BM_ConsoleLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisLoad)->Arg(5000)->Unit(benchmark::kMillisecond);
// Seven child processes per side, with their medians compared.
BENCHMARK(BM_AnalysisSizingFirstFillFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_AnalysisSizingRefill)->Unit(benchmark::kMillisecond)->Iterations(5);
