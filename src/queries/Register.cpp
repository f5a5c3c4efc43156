/*
 * Registers the six item query windows, each one under a string that spells out its own class
 * name, including the older item query that the main window opens. The string and the type are
 * paired by hand, so renaming a class needs its string changed in the same call.
 */
#include "queries/Register.h"

#include "queries/frmCon_ArtCon.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_ArticulosCon.h"
#include "queries/frmCon_ArticulosConDetalle.h"
#include "queries/frmCon_ArticulosPreciosExistencias.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterQueryWindows()
{
    RegisterWindow<frmCon_ArticulosConDetalle>(QStringLiteral("frmCon_ArticulosConDetalle"));
    RegisterWindow<frmCon_Reservas>(QStringLiteral("frmCon_Reservas"));
    RegisterWindow<frmCon_ArtTransito>(QStringLiteral("frmCon_ArtTransito"));
    // Option IN5 of the main window opens the older item query.
    RegisterWindow<frmCon_ArtCon>(QStringLiteral("frmCon_ArtCon"));
    RegisterWindow<frmCon_ArticulosCon>(QStringLiteral("frmCon_ArticulosCon"));
    RegisterWindow<frmCon_ArticulosPreciosExistencias>(QStringLiteral("frmCon_ArticulosPreciosExistencias"));
}

} // namespace qinv
