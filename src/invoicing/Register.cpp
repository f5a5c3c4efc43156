#include "invoicing/Register.h"

#include "invoicing/frmCon_FacturasCliente.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterInvoicingWindows()
{
    // No option of the main window opens the return entry or the returns
    // toolbar; they are reachable by name.
    RegisterWindow<frmMov_Devoluciones>(QStringLiteral("frmMov_Devoluciones"));
    RegisterWindow<frmMov_DevolucionesCon>(QStringLiteral("frmMov_DevolucionesCon"));
}

} // namespace qinv
