#include "invoicing/Register.h"

#include "invoicing/frmCat_BodegasFactura.h"
#include "invoicing/frmCon_FacturasCliente.h"
#include "invoicing/frmMov_ConAnula.h"
#include "invoicing/print/frmSys_Facturacion.h"
#include "invoicing/returns/frmMov_DevolucionesDet.h"
#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterInvoicingWindows()
{
    // Options IM18 and IM19 of the main window.
    RegisterWindow<frmMov_Devoluciones>(QStringLiteral("frmMov_Devoluciones"));
    RegisterWindow<frmMov_DevolucionesCon>(QStringLiteral("frmMov_DevolucionesCon"));
    // The cycle-count adjustment prints the invoice it produced through it.
    RegisterWindow<frmSys_Facturacion>(QStringLiteral("frmSys_Facturacion"));
    // The main window opens the return list at its three stages (IM16, IM14, IM17).
    RegisterWindow<frmMov_DevolucionesEnc>(QStringLiteral("frmMov_DevolucionesEnc"));
    RegisterWindow<frmMov_DevolucionesNew>(QStringLiteral("frmMov_DevolucionesNew"));
    // The main window opens the cancellation approvals (IM4); the warehouse
    // list opens the invoicing settings of a warehouse.
    RegisterWindow<frmMov_ConAnula>(QStringLiteral("frmMov_ConAnula"));
    RegisterWindow<frmCat_BodegasFactura>(QStringLiteral("frmCat_BodegasFactura"));
    // The list opens the lines of a return by name.
    RegisterWindow<frmMov_DevolucionesDet>(QStringLiteral("frmMov_DevolucionesDet"));
}

} // namespace qinv
