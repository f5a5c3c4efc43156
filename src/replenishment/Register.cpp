#include "replenishment/Register.h"

#include "replenishment/frmCon_AnalisisResurtido01.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterReplenishmentWindows()
{
    // The main window's options; the console's companions and the analysis
    // result open from these.
    RegisterWindow<frmMov_AgenciasResurtido>(QStringLiteral("frmMov_AgenciasResurtido"));
    RegisterWindow<frmCon_AnalisisResurtido01>(QStringLiteral("frmCon_AnalisisResurtido01"));
}

} // namespace qinv
