#include "printing/Register.h"

#include "printing/frmAdm_Automatico.h"
#include "printing/frmAdm_ImpresionPOS.h"
#include "printing/frmAdm_Reimpresion.h"
#include "printing/frmMov_ImpresionBarras.h"
#include "printing/frmMov_ImpresionEtiquetas.h"
#include "printing/zVeriBarra.h"
#include "shell/Windows.h"

namespace qinv {

// Registers each printing window type under its class name, so that a window can later be created
// or found by that name. One window is registered per header included above.
void RegisterPrintingWindows()
{
    RegisterWindow<frmAdm_Automatico>(QStringLiteral("frmAdm_Automatico"));
    RegisterWindow<frmAdm_ImpresionPOS>(QStringLiteral("frmAdm_ImpresionPOS"));
    // Option IA5 of the main window.
    RegisterWindow<frmAdm_Reimpresion>(QStringLiteral("frmAdm_Reimpresion"));
    RegisterWindow<frmMov_ImpresionBarras>(QStringLiteral("frmMov_ImpresionBarras"));
    RegisterWindow<frmMov_ImpresionEtiquetas>(QStringLiteral("frmMov_ImpresionEtiquetas"));
    RegisterWindow<zVeriBarra>(QStringLiteral("zVeriBarra"));
}

} // namespace qinv
