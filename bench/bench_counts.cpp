// Opening the count grid of 10,000 lines: its columns sized to every line
// against the toolkit's own sizing to contents, which measures a thousand of
// them. Both sides do the same work on the window's own grid, shown: the
// answer bound (taken, as the window takes it), the columns laid out, the
// counted lines made bold, and the columns sized; only the sizing differs.
// Each side's first open in a fresh process of its own, and its reloads in one
// process, are reported apart. The window's own reload is printed beside them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>

#include "ColumnSizing.h"
#include "Goals.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "platform/db/Backend.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"

namespace {

using qinv::frmMov_InventarioFisicoGrid;
using qinv::bench::cpuMillis;
using qinv::bench::Sizing;

constexpr int kLines = 10000;
constexpr int kReloads = 5;

qinv::db::Recordset lines()
{
    std::vector<QVariantList> rows;
    rows.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        rows.push_back({i + 1, QStringLiteral("ART-%1").arg(i), QStringLiteral("ARTICULO NUMERO %1").arg(i % 700),
                        QStringLiteral("CAJA X %1").arg(i % 24 + 1), QStringLiteral("PROVEEDOR %1").arg(i % 90),
                        QStringLiteral("L-%1").arg(i % 500), double(i % 3) * 1.5});
    return qinv::db::Recordset({"IdTabla", "IdArticulo", "Articulo", "Presentacion", "Proveedor", "Lote", "Conteo"},
                               std::move(rows));
}

// The server of the window's own reload: the count's header, then its lines.
class CountServer final : public qinv::db::Backend {
public:
    std::unique_ptr<qinv::db::BackendSession> open(const qinv::db::OpenOptions &) override
    {
        return std::make_unique<Session>();
    }

private:
    class Session final : public qinv::db::BackendSession {
    public:
        qinv::db::Recordset execute(const QString &sql) override
        {
            if (sql.contains(QLatin1String("'01'")))
                return lines();
            return qinv::db::Recordset({"IDBODEGA"}, {{QStringLiteral("03")}});
        }
        qinv::db::Recordset callProcedure(const QString &, const std::vector<qinv::db::ProcParam> &) override
        {
            return {};
        }
    };
};

// The window, shown, its lines not read yet.
frmMov_InventarioFisicoGrid &openWindow()
{
    qinv::db::setBackend(std::make_shared<CountServer>());
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<frmMov_InventarioFisicoGrid>();
    w.setTag(QStringLiteral("12"));
    w.showForm();
    return w;
}

qinv::ui::Grid &gridOf(frmMov_InventarioFisicoGrid &w)
{
    return *w.findChild<qinv::ui::Grid *>(QStringLiteral("vsData"));
}

// What the window does with the lines read, the sizing as asked; processor milliseconds.
double openLines(qinv::ui::Grid &grid, Sizing sizing)
{
    auto answer = std::make_unique<qinv::db::Recordset>(lines());
    return cpuMillis([&] {
        grid.bind(std::move(*answer));
        const char *const headings[] = {"IdTabla",   "Codigo", "Articulo", "Presentacion",
                                        "Proveedor", "Lote",   "Cantidad"};
        grid.setCols(8);
        for (int c = 1; c <= 7; ++c)
            grid.setText(0, c, QString::fromLatin1(headings[c - 1]));
        grid.setColWidthTwips(0, 105);
        grid.setColHidden(1, true);
        grid.setColFormat(7, qinv::format::patterns::Quantity);
        grid.setColAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        for (int row = grid.fixedRows(); row < grid.rows(); ++row)
            if (grid.value(row, 7).toDouble() > 0)
                for (int c = 1; c <= 7; ++c)
                    grid.setCellBold(row, c, true);
        qinv::bench::sizeColumns(grid, 1, sizing);
    });
}

// The first open in a process of its own.
std::string firstOpen(Sizing sizing)
{
    return std::to_string(openLines(gridOf(openWindow()), sizing));
}
const qinv::bench::ChildStepRegistration everyLineFirst("counts-every-line-first",
                                                        [](const std::vector<std::string> &) {
                                                            return firstOpen(Sizing::EveryRow);
                                                        });
const qinv::bench::ChildStepRegistration toolkitFirst("counts-toolkit-first", [](const std::vector<std::string> &) {
    return firstOpen(Sizing::Toolkit);
});

void BM_CountGridFirstOpenFreshProcess(benchmark::State &state)
{
    std::vector<double> everyLine, toolkit;
    for (auto _ : state) {
        everyLine.push_back(std::atof(qinv::bench::runChild("counts-every-line-first").c_str()));
        toolkit.push_back(std::atof(qinv::bench::runChild("counts-toolkit-first").c_str()));
        if (everyLine.back() <= 0 || toolkit.back() <= 0) {
            state.SkipWithError("a child process did not report");
            return;
        }
    }
    using qinv::bench::median;
    state.counters["every_line_cpu_ms"] = median(everyLine);
    state.counters["toolkit_cpu_ms"] = median(toolkit);
    qinv::bench::reportRatio(state, "count grid 10,000 lines, first open: every line / toolkit's",
                             median(everyLine) / median(toolkit), qinv::bench::Goal::AtMost, 1.1);
}
BENCHMARK(BM_CountGridFirstOpenFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(7);

// Reloads in one process, the sides taking turns; medians.
void BM_CountGridReload(benchmark::State &state)
{
    auto &w = openWindow();
    qinv::ui::Grid &grid = gridOf(w);
    openLines(grid, Sizing::EveryRow);
    std::vector<double> everyLine, toolkit, window;
    for (auto _ : state) {
        everyLine.push_back(openLines(grid, Sizing::EveryRow));
        toolkit.push_back(openLines(grid, Sizing::Toolkit));
        window.push_back(cpuMillis([&] { w.GetConteos(); }));
    }
    if (grid.dataRows() != kLines)
        state.SkipWithError("the grid does not hold every line");
    using qinv::bench::median;
    state.counters["every_line_cpu_ms"] = median(everyLine);
    state.counters["toolkit_cpu_ms"] = median(toolkit);
    state.counters["window_reload_cpu_ms"] = median(window);
    qinv::bench::reportRatio(state, "count grid 10,000 lines, reload: every line / toolkit's",
                             median(everyLine) / median(toolkit), qinv::bench::Goal::AtMost, 1.1);
    qinv::bench::reportFigure(state, "count grid 10,000 lines, the window's own reload (cpu ms)", median(window));
    w.unload();
}
BENCHMARK(BM_CountGridReload)->Unit(benchmark::kMillisecond)->Iterations(kReloads);

} // namespace
