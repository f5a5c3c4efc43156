#include "admin/Register.h"

#include "admin/frmAdm_Generador.h"
#include "admin/frmAdm_Unificacion.h"
#include "admin/frmAdm_Union.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterAdminWindows()
{
    // No option opens the generator: it is reached by its name.
    RegisterWindow<frmAdm_Generador>(QStringLiteral("frmAdm_Generador"));
    // Option IA3.
    RegisterWindow<frmAdm_Unificacion>(QStringLiteral("frmAdm_Unificacion"));
    // No option opens the mapping of previous codes either.
    RegisterWindow<frmAdm_Union>(QStringLiteral("frmAdm_Union"));
}

} // namespace qinv
