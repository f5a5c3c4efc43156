#pragma once

#include <QDateTime>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/sheet/Workbook.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OpenWorkbook.h"
#include "shell/tst_newboxes.h"
#include "support/StandIn.h"

namespace qinv::test {

// The list of items without cost of the movement documents, as the count
// creation uses it: two grids, of which the caller shows one and binds any
// answer to vxData; "Exportar a Excel" hands the visible grid to the
// spreadsheet program; "Salir" closes it. It touches no other window.
class frmPrueba_NoCostoInv final : public ui::Form {
public:
    frmPrueba_NoCostoInv()
    {
        setObjectName(QStringLiteral("frmMov_NoCostoInv"));
        auto *layout = new QVBoxLayout(this);
        vsData = ui::addNamed<ui::Grid>(layout, "vsData");
        vxData = ui::addNamed<ui::Grid>(layout, "vxData");
        vxData->hide();
        QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
        auto *exportar = ui::addNamed<QPushButton>(bar, "cExportar", QStringLiteral("Exportar a Excel"));
        auto *salir = ui::addNamed<QPushButton>(bar, "cSalir", QStringLiteral("Salir"));
        connect(exportar, &QPushButton::clicked, this, [this] { exportShown(); });
        connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
    }

    void exportShown()
    {
        const ui::Grid *grid = vxData->isHidden() ? vsData : vxData;
        std::vector<QVariantList> rows;
        for (const QStringList &r : grid->block(1, 1, grid->rows() - 1, grid->cols() - 1))
            rows.push_back(QVariantList(r.begin(), r.end()));
        QStringList header = grid->block(0, 1, 0, grid->cols() - 1).front();
        sheet::Workbook book = sheet::Workbook::fromRows(header, rows);
        ui::ShowWorkbook(book, QStringLiteral("Libro1"));
    }

    ui::Grid *vsData;
    ui::Grid *vxData;
};

// The window fixture of the count windows: the obstacle list stands in for
// its owner, and each case of a table looks at what the server received
// since a mark.
class CountsTest : public NewBoxesTest {
protected:
    void SetUp() override
    {
        NewBoxesTest::SetUp();
        signIn(QStringLiteral("ana"));
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(serverToday, QTime(10, 30))});
    }

    void markSent() { m_sent = server.statements().size(); }
    QStringList sentSinceMark() const { return server.textsSince(m_sent); }

    const QDate serverToday = QDate(2025, 6, 5);
    WindowStandIn noCosto = WindowStandIn::of<frmPrueba_NoCostoInv>(QStringLiteral("frmMov_NoCostoInv"));

private:
    size_t m_sent = 0;
};

} // namespace qinv::test
