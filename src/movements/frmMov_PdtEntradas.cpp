/*
 * Lists pending entries under type code "K"; a marked entry prints through PrintMarkedMovement,
 * whose result is returned.
 */
#include "movements/frmMov_PdtEntradas.h"

#include "movements/MovReports.h"

namespace qinv {

frmMov_PdtEntradas::frmMov_PdtEntradas()
    : MovPendingList("frmMov_PdtEntradas", QStringLiteral("Entradas Pendientes"), QStringLiteral("K"))
{
}

bool frmMov_PdtEntradas::printMarked(const MovementKey &key)
{
    return PrintMarkedMovement(key);
}

} // namespace qinv
