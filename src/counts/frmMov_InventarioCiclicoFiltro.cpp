/*
 * Filters the cycle-count list. Once the warehouse and the period pass, it gives the open list a
 * new statement through setListSql, has the list read again, and closes.
 */
#include "counts/frmMov_InventarioCiclicoFiltro.h"

#include <QLineEdit>
#include <QPushButton>

#include "counts/CiclicoDay.h"
#include "counts/frmMov_InventarioCiclicoCon.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Twips.h"
#include "shell/Session.h"

namespace qinv {

frmMov_InventarioCiclicoFiltro::frmMov_InventarioCiclicoFiltro()
    : CiclicoPeriodForm("frmMov_InventarioCiclicoFiltro", QStringLiteral("Aplicar Filtros"))
{
    connect(addButtons("cFiltrar", QStringLiteral("Filtrar")), &QPushButton::clicked, this,
            &frmMov_InventarioCiclicoFiltro::filtrar);
    resize(ui::twips(6000), ui::twips(2400));
}

bool frmMov_InventarioCiclicoFiltro::ValidateBodega()
{
    if (m_idBodega->text().isEmpty()) {
        m_bodega->clear();
        return true;
    }
    return ciclico::CheckWarehouse(m_idBodega, m_bodega);
}

void frmMov_InventarioCiclicoFiltro::filtrar()
{
    // The warehouse is checked before the dates, and either failure keeps the form open.
    if (!ValidateBodega() || !ValidateDates())
        return;
    // The list is updated only when it is found; this form closes either way.
    if (auto *list = ui::FormRegistry::find<frmMov_InventarioCiclicoCon>()) {
        list->setListSql(
            ciclico::filterSql(m_fInicial->date(), m_fFinal->date(), gLogin.gIdUsuario, m_idBodega->text()));
        list->getCiclicos();
    }
    unload();
}

} // namespace qinv
