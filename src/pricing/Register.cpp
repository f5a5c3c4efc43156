#include "pricing/Register.h"

#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "pricing/frmCat_ListasPreciosCos.h"
#include "pricing/frmCat_ListasPreciosPre.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterPricingWindows()
{
    RegisterWindow<frmCat_ArticulosGrid>(QStringLiteral("frmCat_ArticulosGrid"));
    RegisterWindow<frmCat_ArticulosGridDetalle>(QStringLiteral("frmCat_ArticulosGridDetalle"));
    RegisterWindow<frmCat_ListasPreciosPre>(QStringLiteral("frmCat_ListasPreciosPre"));
    RegisterWindow<frmCat_ListasPreciosCos>(QStringLiteral("frmCat_ListasPreciosCos"));
}

} // namespace qinv
