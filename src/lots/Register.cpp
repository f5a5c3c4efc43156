#include "lots/Register.h"

#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCon_ProvCon.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterLotWindows()
{
    RegisterWindow<frmCat_LotesDocumentos>(QStringLiteral("frmCat_LotesDocumentos"));
    RegisterWindow<frmCon_ProvCon>(QStringLiteral("frmCon_ProvCon"));
}

} // namespace qinv
