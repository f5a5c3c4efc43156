#include "transfers/Register.h"

#include "shell/Windows.h"
#include "transfers/frmMov_TrasladosSel.h"

namespace qinv {

void RegisterTransferWindows()
{
    RegisterWindow<frmMov_TrasladosSel>(QStringLiteral("frmMov_TrasladosSel"));
}

} // namespace qinv
