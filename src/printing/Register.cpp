#include "printing/Register.h"

#include "printing/frmMov_ImpresionBarras.h"
#include "printing/zVeriBarra.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPrintingWindows()
{
    RegisterWindow<frmMov_ImpresionBarras>(QStringLiteral("frmMov_ImpresionBarras"));
    RegisterWindow<zVeriBarra>(QStringLiteral("zVeriBarra"));
}

} // namespace qinv
