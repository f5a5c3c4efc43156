#include "catalogs/Register.h"

#include "catalogs/frmCat_EmpaquesCon.h"
#include "catalogs/frmCat_EmpaquesData.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "catalogs/frmCat_MedidasData.h"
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
}

} // namespace qinv
