#include "items/Register.h"

#include "items/frmCat_ArticulosClientesCon.h"
#include "items/frmCat_ArticulosComEqCon.h"
#include "items/frmCat_ArticulosCon.h"
#include "items/frmCat_ArticulosData.h"
#include "items/frmCat_ArticulosFotos.h"
#include "items/frmCat_ArticulosLotesCon.h"
#include "items/frmCat_ArticulosPresentacionesCon.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "items/frmCat_ArticulosProveedoresCon.h"
#include "items/frmCat_ArticulosUsos.h"
#include "items/frmCat_ArticulosUsosRel.h"
#include "items/zUsosArticulos.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterItemWindows()
{
    // The item list of option IC0, and the presentations of an item, which
    // the item list opens.
    RegisterWindow<frmCat_ArticulosCon>(QStringLiteral("frmCat_ArticulosCon"));
    RegisterWindow<frmCat_ArticulosPresentacionesCon>(QStringLiteral("frmCat_ArticulosPresentacionesCon"));
    RegisterWindow<frmCat_ArticulosLotesCon>(QStringLiteral("frmCat_ArticulosLotesCon"));
    // The suppliers and the customers of an item, opened from the item list.
    RegisterWindow<frmCat_ArticulosProveedoresCon>(QStringLiteral("frmCat_ArticulosProveedoresCon"));
    RegisterWindow<frmCat_ArticulosProveedoresData>(QStringLiteral("frmCat_ArticulosProveedoresData"));
    RegisterWindow<frmCat_ArticulosClientesCon>(QStringLiteral("frmCat_ArticulosClientesCon"));
    RegisterWindow<frmCat_ArticulosClientesData>(QStringLiteral("frmCat_ArticulosClientesData"));
    // The uses of a presentation, for the item grids and queries.
    RegisterWindow<zUsosArticulos>(QStringLiteral("zUsosArticulos"));
    // The catalog of uses, option IC8.
    RegisterWindow<frmCat_ArticulosUsos>(QStringLiteral("frmCat_ArticulosUsos"));
    RegisterWindow<frmCat_ArticulosUsosData>(QStringLiteral("frmCat_ArticulosUsosData"));
    RegisterWindow<frmCat_ArticulosUsosRel>(QStringLiteral("frmCat_ArticulosUsosRel"));
    // The equivalents and complements of presentations, option IC9.
    RegisterWindow<frmCat_ArticulosComEqCon>(QStringLiteral("frmCat_ArticulosComEqCon"));
    // The pictures of a presentation, for the item grid and the item queries.
    RegisterWindow<frmCat_ArticulosFotos>(QStringLiteral("frmCat_ArticulosFotos"));
    // The item window, for the item grid, the generator and the item search of
    // the movement documents.
    RegisterWindow<frmCat_ArticulosData>(QStringLiteral("frmCat_ArticulosData"));
    // The presentation window: the shared instance for the lists, the item
    // window and the item grid, and under a second name a copy of its own for
    // every caller that keeps one (the item generator); the copy still bears
    // the window's name, so the quick-add windows write back into it.
    RegisterWindow<frmCat_ArticulosPresentacionesData>(QStringLiteral("frmCat_ArticulosPresentacionesData"));
    RegisterWindow(QStringLiteral("frmCat_ArticulosPresentacionesData.Copia"),
                   []() -> ui::Form & { return *new frmCat_ArticulosPresentacionesData; });
}

} // namespace qinv
