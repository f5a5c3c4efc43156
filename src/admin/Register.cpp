#include "admin/Register.h"

#include "admin/frmAdm_Generador.h"
#include "admin/frmAdm_Unificacion.h"
#include "admin/frmAdm_Union.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterAdminWindows()
{
    // Options IA4, IA3 and IA6 of the main window.
    RegisterWindow<frmAdm_Generador>(QStringLiteral("frmAdm_Generador"));
    RegisterWindow<frmAdm_Unificacion>(QStringLiteral("frmAdm_Unificacion"));
    RegisterWindow<frmAdm_Union>(QStringLiteral("frmAdm_Union"));
}

} // namespace qinv
