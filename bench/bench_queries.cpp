// The item query's search filling its list from a large answer, through the
// window's own key handling, as the user starts it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "SameAnswer.h"
#include "platform/db/Backend.h"
#include "platform/ui/Grid.h"
#include "queries/frmCon_ArticulosPreciosExistencias.h"
#include "shell/Session.h"

namespace {

// The found rows of a search.
qinv::db::Recordset found(int rows)
{
    const QStringList columns{"IdPresentacion", "IdArticulo", "Descripcion",  "Presentacion",
                              "Marca",          "Proveedor",  "DescripcionP", "Descontinuado"};
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        data.push_back({r + 1, QStringLiteral("ART-%1").arg(r / 3), QStringLiteral("ARTICULO NUMERO %1").arg(r),
                        QStringLiteral("BOLSA %1 LB").arg(r % 50), QStringLiteral("MARCA %1").arg(r % 200),
                        QStringLiteral("PROVEEDOR %1").arg(r % 90), QStringLiteral("DESCRIPCION %1").arg(r),
                        r % 17 == 0});
    return qinv::db::Recordset(columns, std::move(data));
}

void BM_ItemQuerySearch(benchmark::State &state)
{
    const int rows = int(state.range(0));
    qinv::db::setBackend(std::make_shared<SameAnswer>(found(rows)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<qinv::frmCon_ArticulosPreciosExistencias>();
    // The search text is set once, and each pass only sends Return.
    w.Consulta()->setText(QStringLiteral("articulo"));
    for (auto _ : state) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // sendEvent hands the key to the search box before returning, so the grid is already
        // filled when rows() is read.
        QCoreApplication::sendEvent(w.Consulta(), &enter);
        benchmark::DoNotOptimize(w.vsArticulos()->rows());
    }
    // The loop reads rows(), but the check uses dataRows(): only the data rows must equal the
    // answer's count.
    if (w.vsArticulos()->dataRows() != rows)
        state.SkipWithError("the list does not hold every found row");
    // Found rows across all passes.
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

} // namespace

BENCHMARK(BM_ItemQuerySearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
