/*
 * Lists pending deliveries under type code "J"; a marked delivery prints its slip and always
 * reports success.
 */
#include "movements/frmMov_PdtEntregas.h"

#include "movements/MovReports.h"

namespace qinv {

frmMov_PdtEntregas::frmMov_PdtEntregas()
    : MovPendingList("frmMov_PdtEntregas", QStringLiteral("Entregas Pendientes"), QStringLiteral("J"))
{
}

bool frmMov_PdtEntregas::printMarked(const MovementKey &key)
{
    PrintSlip(key);
    return true;
}

} // namespace qinv
