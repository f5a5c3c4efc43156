#include "purchases/Register.h"

#include "purchases/frmMov_CosSeleccion.h"
#include "purchases/frmMov_RevalorizacionesEnc.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPurchaseWindows()
{
    RegisterWindow<frmMov_CosSeleccion>(QStringLiteral("frmMov_CosSeleccion"));
    RegisterWindow<frmMov_RevalorizacionesEnc>(QStringLiteral("frmMov_RevalorizacionesEnc"));
}

} // namespace qinv
