/*
 * Registers each pricing window type through RegisterWindow under a string equal to its class
 * name. The older item query opens frmCon_CompetenciaCon by its name, and the item grid's keys
 * open the windows registered below that comment. These windows depend on the strings here.
 */
#include "pricing/Register.h"

#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridAP.h"
#include "pricing/frmCat_ArticulosGridCodigo.h"
#include "pricing/frmCat_ArticulosGridCostoRecompra.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "pricing/frmCat_ArticulosGridHijos.h"
#include "pricing/frmCat_ArticulosGridOld.h"
#include "pricing/frmCat_ArticulosGridPRegional.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "pricing/frmCat_ListasPreciosCos.h"
#include "pricing/frmCat_ListasPreciosPre.h"
#include "pricing/frmCon_CompetenciaCon.h"
#include "shell/Windows.h"

namespace qinv {

// The name is a separate string literal, so renaming a class does not rename its registration.
// Callers that open a window by name must keep matching the string here.
void RegisterPricingWindows()
{
    RegisterWindow<frmCat_ArticulosGrid>(QStringLiteral("frmCat_ArticulosGrid"));
    RegisterWindow<frmCat_ArticulosGridDetalle>(QStringLiteral("frmCat_ArticulosGridDetalle"));
    RegisterWindow<frmCat_ListasPreciosPre>(QStringLiteral("frmCat_ListasPreciosPre"));
    RegisterWindow<frmCat_ListasPreciosCos>(QStringLiteral("frmCat_ListasPreciosCos"));
    RegisterWindow<frmCat_ArticulosGridCodigo>(QStringLiteral("frmCat_ArticulosGridCodigo"));
    RegisterWindow<frmCat_ArticulosGridHijos>(QStringLiteral("frmCat_ArticulosGridHijos"));
    RegisterWindow<frmCat_ArticulosGridPRegional>(QStringLiteral("frmCat_ArticulosGridPRegional"));
    RegisterWindow<frmCat_ArticulosGridCostoRecompra>(QStringLiteral("frmCat_ArticulosGridCostoRecompra"));
    RegisterWindow<frmWWW>(QStringLiteral("frmWWW"));
    // Keys of the item grid: F1, "+" and F10.
    RegisterWindow<frmCat_ArticulosGridTraslado>(QStringLiteral("frmCat_ArticulosGridTraslado"));
    RegisterWindow<frmCat_ArticulosGridAP>(QStringLiteral("frmCat_ArticulosGridAP"));
    RegisterWindow<frmCat_ArticulosGridOld>(QStringLiteral("frmCat_ArticulosGridOld"));
    // The older item query opens it by this name.
    RegisterWindow<frmCon_CompetenciaCon>(QStringLiteral("frmCon_CompetenciaCon"));
}

} // namespace qinv
