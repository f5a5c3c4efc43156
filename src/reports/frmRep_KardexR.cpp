/*
 * The simple-flavor kardex window: the shared kardex filter with a print button wired straight to
 * printKardex.
 */
#include "reports/frmRep_KardexR.h"

#include <QPushButton>

namespace qinv {

frmRep_KardexR::frmRep_KardexR() : KardexFilter("frmRep_KardexR", QStringLiteral("Kardex Simple"), Flavor::Simple)
{
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &frmRep_KardexR::printKardex);
}

} // namespace qinv
