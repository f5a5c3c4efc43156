#include "reports/Register.h"

#include "reports/arRep_Inventario.h"
#include "reports/frmRep_Amigo.h"
#include "reports/frmRep_BalanceSaldos.h"
#include "reports/frmRep_DetMov.h"
#include "reports/frmRep_Existencias.h"
#include "reports/frmRep_Inventario.h"
#include "reports/frmRep_Kardex.h"
#include "reports/frmRep_KardexR.h"
#include "reports/frmRep_MaxMin.h"
#include "reports/frmRep_MovCos.h"
#include "reports/frmRep_Movimientos.h"
#include "reports/frmRep_Proyeccion.h"
#include "reports/frmRep_Proyeccion2.h"
#include "reports/frmRep_VencimientosDocumentos.h"
#include "reports/frmRep_VentaDiaria.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterReportWindows()
{
    // The filters the main window's report options open.
    RegisterWindow<frmRep_Amigo>(QStringLiteral("frmRep_Amigo"));
    RegisterWindow<frmRep_BalanceSaldos>(QStringLiteral("frmRep_BalanceSaldos"));
    RegisterWindow<frmRep_DetMov>(QStringLiteral("frmRep_DetMov"));
    RegisterWindow<frmRep_Existencias>(QStringLiteral("frmRep_Existencias"));
    RegisterWindow<frmRep_Inventario>(QStringLiteral("frmRep_Inventario"));
    RegisterWindow<frmRep_Kardex>(QStringLiteral("frmRep_Kardex"));
    RegisterWindow<frmRep_KardexR>(QStringLiteral("frmRep_KardexR"));
    RegisterWindow<frmRep_MaxMin>(QStringLiteral("frmRep_MaxMin"));
    RegisterWindow<frmRep_MovCos>(QStringLiteral("frmRep_MovCos"));
    RegisterWindow<frmRep_Movimientos>(QStringLiteral("frmRep_Movimientos"));
    RegisterWindow<frmRep_Proyeccion>(QStringLiteral("frmRep_Proyeccion"));
    RegisterWindow<frmRep_Proyeccion2>(QStringLiteral("frmRep_Proyeccion2"));
    RegisterWindow<frmRep_VencimientosDocumentos>(QStringLiteral("frmRep_VencimientosDocumentos"));
    RegisterWindow<frmRep_VentaDiaria>(QStringLiteral("frmRep_VentaDiaria"));
    // Layouts printed from other folders: the stock of an item from the item
    // list, with its one preparation (item code, description); the fiscal inventory, which no option opens, from the
    // main window, which gets it prepared and has only to show it.
    RegisterLayout<arRep_Existencias>(QStringLiteral("arRep_Existencias"));
    RegisterLayoutPreparation(QStringLiteral("arRep_Existencias"), [](const QStringList &item) -> report::Report & {
        return PrepareExistencias(item.value(0), item.value(1));
    });
    RegisterLayout(QStringLiteral("arRep_InventarioFiscal"),
                   []() -> report::Report & { return PrepareInventarioFiscal(); });
}

} // namespace qinv
