#include "purchases/Register.h"

#include "purchases/arOC.h"
#include "purchases/frmMov_CosSeleccion.h"
#include "purchases/frmMov_RevalorizacionesEnc.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPurchaseWindows()
{
    RegisterWindow<frmMov_CosSeleccion>(QStringLiteral("frmMov_CosSeleccion"));
    RegisterWindow<frmMov_RevalorizacionesEnc>(QStringLiteral("frmMov_RevalorizacionesEnc"));
    // The item grid prints its purchase orders on it, a new instance each time.
    RegisterLayout<arOC>(QStringLiteral("arOC"));
}

} // namespace qinv
