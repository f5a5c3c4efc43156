// The item query's search filling its list from a large answer, through the
// window's own key handling, as the user starts it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/db/Backend.h"
#include "platform/ui/Grid.h"
#include "queries/frmCon_ArticulosPreciosExistencias.h"
#include "shell/Session.h"

namespace {

// Answers every statement with the same found presentations.
class FoundItems final : public qinv::db::Backend {
public:
    explicit FoundItems(int rows)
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
        m_answer = qinv::db::Recordset(columns, std::move(data));
    }
    std::unique_ptr<qinv::db::BackendSession> open(const qinv::db::OpenOptions &) override
    {
        return std::make_unique<Session>(m_answer);
    }

private:
    class Session final : public qinv::db::BackendSession {
    public:
        explicit Session(const qinv::db::Recordset &answer) : m_answer(answer) {}
        qinv::db::Recordset execute(const QString &) override { return m_answer; }
        qinv::db::Recordset callProcedure(const QString &, const std::vector<qinv::db::ProcParam> &) override
        {
            return m_answer;
        }

    private:
        const qinv::db::Recordset &m_answer;
    };
    qinv::db::Recordset m_answer;
};

void BM_ItemQuerySearch(benchmark::State &state)
{
    const int rows = int(state.range(0));
    qinv::db::setBackend(std::make_shared<FoundItems>(rows));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<qinv::frmCon_ArticulosPreciosExistencias>();
    w.Consulta()->setText(QStringLiteral("articulo"));
    for (auto _ : state) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w.Consulta(), &enter);
        benchmark::DoNotOptimize(w.vsArticulos()->rows());
    }
    if (w.vsArticulos()->dataRows() != rows)
        state.SkipWithError("the list does not hold every found row");
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

} // namespace

BENCHMARK(BM_ItemQuerySearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
