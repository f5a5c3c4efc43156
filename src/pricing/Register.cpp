#include "pricing/Register.h"

#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPricingWindows()
{
    RegisterWindow<frmCat_ArticulosGrid>(QStringLiteral("frmCat_ArticulosGrid"));
    RegisterWindow<frmCat_ArticulosGridDetalle>(QStringLiteral("frmCat_ArticulosGridDetalle"));
}

} // namespace qinv
