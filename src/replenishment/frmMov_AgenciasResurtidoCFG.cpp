/*
 * Loads the user's saved agency and warehouse selections from the server into two checkbox lists
 * on separate tabs and saves each tick the user makes straight away. Loading uses
 * vekGetAgenciasResurtido with option 02 for agencies and 03 for warehouses. Saving uses
 * vekSetAgenciasResurtido, with one option for ticking and another for unticking. When a save is
 * refused or fails, the box is put back as it was. When the window closes, the console, if it is
 * still open, rebuilds its agency columns and is brought forward.
 */
#include "replenishment/frmMov_AgenciasResurtidoCFG.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmMov_AgenciasResurtidoCFG::frmMov_AgenciasResurtidoCFG()
{
    setObjectName(QStringLiteral("frmMov_AgenciasResurtidoCFG"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = ui::addNamed<QTabWidget>(layout, "SSTab1");

    m_lvAgencia = ui::named<ui::ListView>("lvAgencia");
    // The third column holds the agency id, which agencyTicked reads with subItem(row, 2) and
    // sends to the server.
    m_lvAgencia->setCheckBoxes(true);
    m_lvAgencia->addColumn(QStringLiteral("Inicial"), 900);
    m_lvAgencia->addColumn(QStringLiteral("Agencia"), 3600);
    m_lvAgencia->addColumn(QStringLiteral("IdAgencia"), 1000);
    m_tabs->addTab(m_lvAgencia, QStringLiteral("Agencias"));

    // The first column holds the warehouse code, which warehouseTicked reads with text(row).
    m_lvBodegas = ui::named<ui::ListView>("lvBodegas");
    m_lvBodegas->setCheckBoxes(true);
    m_lvBodegas->addColumn(QStringLiteral("Codigo"), 1000);
    m_lvBodegas->addColumn(QStringLiteral("Bodega"), 4500);
    m_tabs->addTab(m_lvBodegas, QStringLiteral("Bodegas"));

    // Only ticks signalled as the user's go to the server, each in its own call, so every box is a
    // separate save.
    connect(m_lvAgencia, &ui::ListView::itemCheckedByUser, this, &frmMov_AgenciasResurtidoCFG::agencyTicked);
    connect(m_lvBodegas, &ui::ListView::itemCheckedByUser, this, &frmMov_AgenciasResurtidoCFG::warehouseTicked);
    resize(ui::twips(6600), ui::twips(5400));
}

void frmMov_AgenciasResurtidoCFG::onLoad()
{
    setCaption(QStringLiteral("Configuracion del Usuario [") + gLogin.gIdUsuario + QStringLiteral("]"));
    // The user id is quoted once and used in both loads.
    const QString user = db::sqlText(gLogin.gIdUsuario);
    // Each list loads in its own Guarded call, so a failure loading the agencies still lets the
    // warehouses load.
    Guarded([&] {
        const db::Recordset agencies =
            RunSql(QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='02', @IdUsuario=") + user);
        // An agency counts as chosen when its Chk parses to a non-zero amount: "1" is ticked and
        // "0" is not.
        const int chk = agencies.requiredColumn(QStringLiteral("Chk"));
        std::vector<int> ticked;
        for (int r = 0; r < agencies.recordCount(); ++r)
            if (ParseAmount(agencies.rows()[size_t(r)][chk]) != 0)
                ticked.push_back(r);
        // Rows keep the recordset's order, so the indices in ticked point at the right rows.
        const std::vector<QStringList> rows = ColumnTexts(agencies, {"Inicial", "Nombre", "IdAgencia"});
        m_lvAgencia->fillChecked(rows, ticked);
    });
    Guarded([&] {
        const db::Recordset warehouses =
            RunSql(QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='03', @IdUsuario=") + user);
        std::vector<int> ticked;
        // Chk is fetched as a third text only to decide the tick; any non-empty text ticks the
        // row. It is removed before filling, so the list shows just the code and the name.
        std::vector<QStringList> rows = ColumnTexts(warehouses, {"IdBodega", "Nombre", "Chk"});
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r][2].isEmpty())
                ticked.push_back(int(r));
            rows[r].removeLast();
        }
        m_lvBodegas->fillChecked(rows, ticked);
    });
    m_tabs->setCurrentIndex(0);
}

// Option 02 adds the agency to the selection and 01 removes it; the id is parsed from the list's
// third column.
void frmMov_AgenciasResurtidoCFG::agencyTicked(int row, bool checked)
{
    // The agency id is the server's own number, sent bare.
    save(m_lvAgencia, row, checked,
         QStringLiteral("Exec vekSetAgenciasResurtido @Opcion=") +
             db::sqlText(checked ? QStringLiteral("02") : QStringLiteral("01")) + QStringLiteral(", @IdUsuario=") +
             db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @IdAgencia=") +
             db::sqlNum(qint64(ParseAmount(m_lvAgencia->subItem(row, 2)))));
}

void frmMov_AgenciasResurtidoCFG::warehouseTicked(int row, bool checked)
{
    // Option 04 adds the warehouse and 03 removes it; the code goes quoted as text.
    save(m_lvBodegas, row, checked,
         QStringLiteral("Exec vekSetAgenciasResurtido @Opcion=") +
             db::sqlText(checked ? QStringLiteral("04") : QStringLiteral("03")) + QStringLiteral(", @IdUsuario=") +
             db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @IdBodega=") + db::sqlText(m_lvBodegas->text(row)));
}

void frmMov_AgenciasResurtidoCFG::save(ui::ListView *list, int row, bool checked, const QString &sql)
{
    bool kept = false;
    // kept turns true only when RunSql returns and ServerRefusal finds no refusal. A refusal, or a
    // failure that Guarded catches, leaves it false.
    Guarded([&] {
        if (const auto refusal = ServerRefusal(RunSql(sql))) {
            ShowError(*refusal);
            return;
        }
        kept = true;
    });
    // What the server did not take is not shown as chosen.
    if (!kept)
        list->setChecked(row, !checked);
}

void frmMov_AgenciasResurtidoCFG::onUnload()
{
    // The QPointer is null once the console is gone, and then closing only closes this window.
    if (frmMov_AgenciasResurtido *console = m_console.data()) {
        // SetCols empties the grid as well, so the user must run a new load to see the new
        // agencies.
        Guarded([console] { console->SetCols(); });
        ui::activate(console);
    }
}

} // namespace qinv
