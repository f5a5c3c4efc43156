#include "counts/Register.h"

#include "counts/frmMov_InventarioToken.h"
#include "counts/frmMov_InventariosSel.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterCountWindows()
{
    RegisterWindow<frmMov_InventariosSel>(QStringLiteral("frmMov_InventariosSel"));
    RegisterWindow<frmMov_InventarioToken>(QStringLiteral("frmMov_InventarioToken"));
}

} // namespace qinv
