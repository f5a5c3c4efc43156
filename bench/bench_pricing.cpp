// The item grid reading the presentations of an item with a very large
// answer: the rows formatted and put into the list at once.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "platform/db/Backend.h"
#include "platform/ui/ListView.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Session.h"

namespace {

// The presentation list answers with many rows; every other statement with none.
class ManyPresentations final : public qinv::db::Backend {
public:
    explicit ManyPresentations(int rows)
    {
        const QStringList columns{"ERROR", "ERRDESC",  "IDPRESENTACION", "IDTABLA", "DESCRIPCION", "PROVEEDOR",
                                  "COSTO", "COSTO_US", "COSTORECOMPRA",  "PRECIO",  "MINIMO",      "Prex"};
        std::vector<QVariantList> data;
        data.reserve(size_t(rows));
        // Row r gets ids r + 1 and 50000 + r, a description cycling through 50 sizes and a
        // supplier through 90, with ERROR 0 and an empty ERRDESC; Prex is 1 only on every seventh
        // row (r = 0, 7, 14 ...).
        for (int r = 0; r < rows; ++r)
            data.push_back({0, QString(), r + 1, 50000 + r, QStringLiteral("BOLSA %1 LB").arg(r % 50),
                            QStringLiteral("PROVEEDOR %1").arg(r % 90), 1000.0 + r * 0.37, 12.5 + r, r * 0.01,
                            1500.25 + r, 1470.5 + r, r % 7 == 0 ? 1 : 0});
        m_presentations = qinv::db::Recordset(columns, std::move(data));
    }
    std::unique_ptr<qinv::db::BackendSession> open(const qinv::db::OpenOptions &) override
    {
        // The session refers to this backend's recordset and keeps no copy of its own, so the
        // backend must outlive every session it opens.
        return std::make_unique<Session>(m_presentations);
    }

private:
    class Session final : public qinv::db::BackendSession {
    public:
        explicit Session(const qinv::db::Recordset &presentations) : m_presentations(presentations) {}
        qinv::db::Recordset execute(const QString &sql) override
        {
            // Statements are told apart only by a piece of their text: option M gets the
            // presentation list, and option 11 gets one audit row with a creating user and time
            // and null modification fields.
            if (sql.contains(QLatin1String("@OPCION = 'M'")))
                return m_presentations;
            if (sql.contains(QLatin1String("@OPCION = '11'")))
                return qinv::db::Recordset(
                    {"IDUSUARIO_CREA", "IDUSUARIO_MODI", "FECHA_CREA", "FECHA_MODI"},
                    {{QStringLiteral("ana"), QVariant(), QDateTime::currentDateTime(), QVariant()}});
            // Any other statement gets the price columns with no rows.
            return qinv::db::Recordset({"DESCRIPCION", "PRECIO", "PRECIO_K", "MINIMO", "MINIMO_K", "SIGNO"}, {});
        }
        qinv::db::Recordset callProcedure(const QString &, const std::vector<qinv::db::ProcParam> &) override
        {
            // Procedure calls get an empty recordset.
            return {};
        }

    private:
        const qinv::db::Recordset &m_presentations;
    };
    qinv::db::Recordset m_presentations;
};

void BM_GridPresentations(benchmark::State &state)
{
    const int rows = int(state.range(0));
    qinv::db::setBackend(std::make_shared<ManyPresentations>(rows));
    qinv::gLogin.gConnectionString = QStringLiteral("Data Source=bench");
    auto &w = qinv::ui::form<qinv::frmCat_ArticulosGrid>();
    // The presentations are read for the selected item, so one item is added and selected before
    // the timed loop.
    w.lvArticulos()->addItem(QStringLiteral("ART-1"));
    w.lvArticulos()->setSelectedRow(0);
    for (auto _ : state) {
        w.GetPresentaciones();
        benchmark::DoNotOptimize(w.lvPresentaciones()->count());
    }
    // Only the list left by the last pass is checked against the answer.
    if (w.lvPresentaciones()->count() != rows)
        state.SkipWithError("the list does not hold every presentation");
    state.SetItemsProcessed(state.iterations() * rows);
    w.unload();
}

} // namespace

// The list is measured at 1,000 and 100,000 presentations.
BENCHMARK(BM_GridPresentations)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
