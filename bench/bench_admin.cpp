// The presentation generator filling from a large product answer, as Enter
// in its search box starts it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "SameAnswer.h"
#include "WorkstationIni.h"
#include "admin/frmAdm_Generador.h"
#include "platform/db/Backend.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"

namespace {

// Builds `rows` rows of fourteen columns; IdArticulo is filled only when r is a multiple of 3 and
// oCla1 only on odd rows, so the grid binds both empty and filled cells.
qinv::db::Recordset products(int rows)
{
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        data.push_back({QStringLiteral("K%1").arg(r), QStringLiteral("PRODUCTO DE VENTA %1").arg(r),
                        QStringLiteral("NUEVA %1").arg(r), QStringLiteral("1L"), QStringLiteral("MARCA"),
                        QStringLiteral("ACEITES"), QStringLiteral("MOTOR"), QStringLiteral("SUR"),
                        r % 3 ? QString() : QStringLiteral("A%1").arg(r), QStringLiteral("U01"), QVariant(), r % 5,
                        QString(), r % 2 ? QStringLiteral("X") : QString()});
    return qinv::db::Recordset({"CODPROD", "DESPROD", "nDescripcion", "Tipo", "Marca", "Familia", "SubFamilia",
                                "Proveedor", "IdArticulo", "IdUsuario", "Fecha", "IdPresentacion", "Llave", "oCla1"},
                               std::move(data));
}

void BM_GeneratorLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // The backend answers every statement and procedure call with these same rows, whatever their
    // text.
    qinv::db::setBackend(std::make_shared<SameAnswer>(products(rows)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    // The window keeps its column widths in the workstation's INI file, as on a real desk.
    const WorkstationIni ini;
    auto &w = qinv::ui::form<qinv::frmAdm_Generador>();
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("Consulta"));
    for (auto _ : state) {
        // Enter sent straight to the search box starts the fill as the user's key does, inside the
        // timed loop.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(box, &enter);
        benchmark::DoNotOptimize(w.grid()->dataRows());
    }
    // Checked once after the loop, outside the timing: with Arg(20000) the grid must hold 20,000
    // data rows.
    if (w.grid()->dataRows() != rows)
        state.SkipWithError("the grid does not hold every product");
    // With 10 iterations of 20,000 rows this reports 200,000 items.
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

} // namespace

// One run of 20,000 products, shown in milliseconds.
BENCHMARK(BM_GeneratorLoad)->Arg(20000)->Unit(benchmark::kMillisecond);
