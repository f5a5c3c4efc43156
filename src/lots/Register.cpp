#include "lots/Register.h"

#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCat_LotesDocumentosData.h"
#include "lots/frmCon_LotesCon.h"
#include "lots/frmCon_ProvCon.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterLotWindows()
{
    RegisterWindow<frmCat_ArticulosLotesData>(QStringLiteral("frmCat_ArticulosLotesData"));
    RegisterWindow<frmCat_LotesDocumentos>(QStringLiteral("frmCat_LotesDocumentos"));
    RegisterWindow<frmCat_LotesDocumentosData>(QStringLiteral("frmCat_LotesDocumentosData"));
    RegisterWindow<frmCon_LotesCon>(QStringLiteral("frmCon_LotesCon"));
    RegisterWindow<frmCon_ProvCon>(QStringLiteral("frmCon_ProvCon"));
}

} // namespace qinv
