#include "purchases/Register.h"

#include "purchases/frmMov_CosSeleccion.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPurchaseWindows()
{
    RegisterWindow<frmMov_CosSeleccion>(QStringLiteral("frmMov_CosSeleccion"));
}

} // namespace qinv
