/*
 * Pairs each of the ten count window classes with its own class name as a string through
 * RegisterWindow. The names are written out, not derived from the types, so renaming a class
 * leaves its registered string unchanged.
 */
#include "counts/Register.h"

#include "counts/frmMov_ArtDataInv.h"
#include "counts/frmMov_InventarioCiclicoCon.h"
#include "counts/frmMov_InventarioCiclicoGrid.h"
#include "counts/frmMov_InventarioCiclicoRep.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "counts/frmMov_InventarioToken.h"
#include "counts/frmMov_InventariosActu.h"
#include "counts/frmMov_InventariosData.h"
#include "counts/frmMov_InventariosPrn.h"
#include "counts/frmMov_InventariosSel.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterCountWindows()
{
    RegisterWindow<frmMov_InventariosSel>(QStringLiteral("frmMov_InventariosSel"));
    RegisterWindow<frmMov_InventarioToken>(QStringLiteral("frmMov_InventarioToken"));
    RegisterWindow<frmMov_InventariosData>(QStringLiteral("frmMov_InventariosData"));
    RegisterWindow<frmMov_ArtDataInv>(QStringLiteral("frmMov_ArtDataInv"));
    // This string is the same text that frmMov_ArtDataInv passes to FindOpenWindow to find the
    // count grid, so the two must stay equal.
    RegisterWindow<frmMov_InventarioFisicoGrid>(QStringLiteral("frmMov_InventarioFisicoGrid"));
    RegisterWindow<frmMov_InventariosActu>(QStringLiteral("frmMov_InventariosActu"));
    RegisterWindow<frmMov_InventariosPrn>(QStringLiteral("frmMov_InventariosPrn"));
    RegisterWindow<frmMov_InventarioCiclicoCon>(QStringLiteral("frmMov_InventarioCiclicoCon"));
    RegisterWindow<frmMov_InventarioCiclicoGrid>(QStringLiteral("frmMov_InventarioCiclicoGrid"));
    RegisterWindow<frmMov_InventarioCiclicoRep>(QStringLiteral("frmMov_InventarioCiclicoRep"));
}

} // namespace qinv
