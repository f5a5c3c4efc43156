#include "replenishment/Register.h"

#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterReplenishmentWindows()
{
    // The console the main window's option opens; its companions open from it.
    RegisterWindow<frmMov_AgenciasResurtido>(QStringLiteral("frmMov_AgenciasResurtido"));
}

} // namespace qinv
