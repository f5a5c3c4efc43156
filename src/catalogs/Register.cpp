#include "catalogs/Register.h"

#include "catalogs/frmCat_ArtMarcas.h"
#include "catalogs/frmCat_ArticulosMarcasCon.h"
#include "catalogs/frmCat_ArticulosMarcasData.h"
#include "catalogs/frmCat_ArticulosTiposCon.h"
#include "catalogs/frmCat_ArticulosTiposData.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "catalogs/frmCat_BodegasData.h"
#include "catalogs/frmCat_BodegasUbicaciones.h"
#include "catalogs/frmCat_BodegasUsuarios.h"
#include "catalogs/frmCat_EmpaquesCon.h"
#include "catalogs/frmCat_EmpaquesData.h"
#include "catalogs/frmCat_FamiliasCon.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "catalogs/frmCat_MedidasData.h"
#include "catalogs/frmCat_MovimientosCon.h"
#include "catalogs/frmCat_ProveedoresNCon.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterCatalogWindows()
{
    // The lists open from the main window's options; the edit windows also
    // from the "+" of the presentation windows, for a quick add.
    RegisterWindow<frmCat_EmpaquesCon>(QStringLiteral("frmCat_EmpaquesCon"));
    RegisterWindow<frmCat_EmpaquesData>(QStringLiteral("frmCat_EmpaquesData"));
    RegisterWindow<frmCat_MedidasCon>(QStringLiteral("frmCat_MedidasCon"));
    RegisterWindow<frmCat_MedidasData>(QStringLiteral("frmCat_MedidasData"));
    RegisterWindow<frmCat_FamiliasCon>(QStringLiteral("frmCat_FamiliasCon"));
    RegisterWindow<frmCat_MovimientosCon>(QStringLiteral("frmCat_MovimientosCon"));
    RegisterWindow<frmCat_BodegasCon>(QStringLiteral("frmCat_BodegasCon"));
    RegisterWindow<frmCat_ProveedoresNCon>(QStringLiteral("frmCat_ProveedoresNCon"));
    // The warehouse list reaches the windows of a warehouse by name.
    RegisterWindow<frmCat_BodegasUbicaciones>(QStringLiteral("frmCat_BodegasUbicaciones"));
    RegisterWindow<frmCat_BodegasData>(QStringLiteral("frmCat_BodegasData"));
    // The user pick list calls GetBodAdmin of the users window back by this name.
    RegisterWindow<frmCat_BodegasUsuarios>(QStringLiteral("frmCat_BodegasUsuarios"));
    // The item list opens the per-item catalogs; the presentation window's
    // "+" opens the type and brand edit windows.
    RegisterWindow<frmCat_ArticulosTiposCon>(QStringLiteral("frmCat_ArticulosTiposCon"));
    RegisterWindow<frmCat_ArticulosTiposData>(QStringLiteral("frmCat_ArticulosTiposData"));
    RegisterWindow<frmCat_ArticulosMarcasCon>(QStringLiteral("frmCat_ArticulosMarcasCon"));
    RegisterWindow<frmCat_ArticulosMarcasData>(QStringLiteral("frmCat_ArticulosMarcasData"));
    RegisterWindow<frmCat_ArtMarcas>(QStringLiteral("frmCat_ArtMarcas"));
}

} // namespace qinv
