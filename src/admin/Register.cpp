#include "admin/Register.h"

#include "admin/frmAdm_Generador.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterAdminWindows()
{
    // No option opens the generator: it is reached by its name.
    RegisterWindow<frmAdm_Generador>(QStringLiteral("frmAdm_Generador"));
}

} // namespace qinv
