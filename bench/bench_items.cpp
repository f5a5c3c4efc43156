// The item list filling from a large search answer, through the window's own
// key handling, as the user starts it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "SameAnswer.h"
#include "items/frmCat_ArticulosCon.h"
#include "platform/db/Backend.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

namespace {

// The found rows of a search.
qinv::db::Recordset found(int rows)
{
    std::vector<QVariantList> data;
    data.reserve(size_t(rows));
    // Each row holds an item code, an additional code that repeats every 977 rows (rows 0 and 977
    // both get AD-0) and a description that contains the text typed in the search box below.
    for (int r = 0; r < rows; ++r)
        data.push_back({QStringLiteral("ART-%1").arg(r), QStringLiteral("AD-%1").arg(r % 977),
                        QStringLiteral("ARTICULO NUMERO %1").arg(r)});
    return qinv::db::Recordset({"IDARTICULO", "Adicional1", "DESCRIPCION"}, std::move(data));
}

void BM_ItemListSearch(benchmark::State &state)
{
    const int rows = int(state.range(0));
    qinv::db::setBackend(std::make_shared<SameAnswer>(found(rows)));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<qinv::frmCat_ArticulosCon>();
    w.tConsulta()->setText(QStringLiteral("ARTICULO"));
    for (auto _ : state) {
        // The event is built anew on each pass and sent with sendEvent, which delivers it before
        // returning, so the search has filled the list by the time its count is read.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w.tConsulta(), &enter);
        benchmark::DoNotOptimize(w.lvData()->count());
    }
    // The check runs once after the loop, on the last pass's list: it needs exactly one entry per
    // found row.
    if (w.lvData()->count() != rows)
        state.SkipWithError("the list does not hold every found item");
    // Passes times rows, so the report gives found rows per second.
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

} // namespace

BENCHMARK(BM_ItemListSearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
