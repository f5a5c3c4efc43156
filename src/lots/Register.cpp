/*
 * Ties each lot window class to a name through RegisterWindow, so that code that opens or finds a
 * window by name, such as Window(kUploadWindow) in the documents window, gets the right class.
 */
#include "lots/Register.h"

#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCat_LotesDocumentosData.h"
#include "lots/frmCon_LotesCon.h"
#include "lots/frmCon_ProvCon.h"
#include "lots/frmMov_ArticulosLotesData.h"
#include "lots/frmMov_CorreccionLotes.h"
#include "lots/frmMov_TrasladosLot.h"
#include "lots/frmMov_TrasladosLotData.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterLotWindows()
{
    // Each name is spelled as the window's own setObjectName, because lookups go by that text.
    RegisterWindow<frmCat_ArticulosLotesData>(QStringLiteral("frmCat_ArticulosLotesData"));
    RegisterWindow<frmCat_LotesDocumentos>(QStringLiteral("frmCat_LotesDocumentos"));
    RegisterWindow<frmCat_LotesDocumentosData>(QStringLiteral("frmCat_LotesDocumentosData"));
    RegisterWindow<frmCon_LotesCon>(QStringLiteral("frmCon_LotesCon"));
    RegisterWindow<frmCon_ProvCon>(QStringLiteral("frmCon_ProvCon"));
    // The earlier lot edit window, which frmCat_ArticulosLotesData replaced: no option or key opens it.
    RegisterWindow<frmMov_ArticulosLotesData>(QStringLiteral("frmMov_ArticulosLotesData"));
    RegisterWindow<frmMov_CorreccionLotes>(QStringLiteral("frmMov_CorreccionLotes"));
    RegisterWindow<frmMov_TrasladosLot>(QStringLiteral("frmMov_TrasladosLot"));
    RegisterWindow<frmMov_TrasladosLotData>(QStringLiteral("frmMov_TrasladosLotData"));
}

} // namespace qinv
