/*
 * Registers every movement window and printed layout with the shell under a name equal to its
 * class name, so other code can open a window or build a report by that name alone.
 */
#include "movements/Register.h"

#include "movements/arMov_Cierres.h"
#include "movements/arMov_EntregasPendientes.h"
#include "movements/arMov_Imp.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_ArtDua.h"
#include "movements/frmMov_Cierres.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "movements/frmMov_NoCostoInv.h"
#include "movements/frmMov_PdtEntradas.h"
#include "movements/frmMov_PdtEntregas.h"
#include "movements/frmMov_Seleccion.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterMovementWindows()
{
    RegisterWindow<frmMov_ArtCon>(QStringLiteral("frmMov_ArtCon"));
    RegisterWindow<frmMov_ArtData>(QStringLiteral("frmMov_ArtData"));
    RegisterWindow<frmMov_ArtDua>(QStringLiteral("frmMov_ArtDua"));
    RegisterWindow<frmMov_Cierres>(QStringLiteral("frmMov_Cierres"));
    RegisterWindow<frmMov_Con>(QStringLiteral("frmMov_Con"));
    RegisterWindow<frmMov_Data>(QStringLiteral("frmMov_Data"));
    RegisterWindow<frmMov_NoCostoInv>(QStringLiteral("frmMov_NoCostoInv"));
    RegisterWindow<frmMov_PdtEntradas>(QStringLiteral("frmMov_PdtEntradas"));
    RegisterWindow<frmMov_PdtEntregas>(QStringLiteral("frmMov_PdtEntregas"));
    // The older type chooser: frmMov_Con chooses the type in its own list, and no option or key opens it.
    RegisterWindow<frmMov_Seleccion>(QStringLiteral("frmMov_Seleccion"));
    // Layouts are registered apart from windows, under the same names the report constructors pass
    // to Report.
    RegisterLayout<arMov_Imp>(QStringLiteral("arMov_Imp"));
    RegisterLayout<arMov_Cierres>(QStringLiteral("arMov_Cierres"));
    RegisterLayout<arMov_EntregasPendientes>(QStringLiteral("arMov_EntregasPendientes"));
}

} // namespace qinv
