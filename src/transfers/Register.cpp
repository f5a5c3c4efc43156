#include "transfers/Register.h"

#include "shell/Windows.h"
#include "transfers/frmMov_TraPreLotCon.h"
#include "transfers/frmMov_Traslados2Con.h"
#include "transfers/frmMov_Traslados2New.h"
#include "transfers/frmMov_TrasladosArtData.h"
#include "transfers/frmMov_TrasladosData.h"
#include "transfers/frmMov_TrasladosSel.h"

namespace qinv {

void RegisterTransferWindows()
{
    RegisterWindow<frmMov_TrasladosSel>(QStringLiteral("frmMov_TrasladosSel"));
    RegisterWindow<frmMov_TrasladosData>(QStringLiteral("frmMov_TrasladosData"));
    RegisterWindow<frmMov_Traslados2New>(QStringLiteral("frmMov_Traslados2New"));
    RegisterWindow<frmMov_Traslados2Con>(QStringLiteral("frmMov_Traslados2Con"));
    // The barcode pick list fills it by name.
    RegisterWindow<frmMov_TrasladosArtData>(QStringLiteral("frmMov_TrasladosArtData"));
    // The change requests between presentations and lots, options IM7 and IM12.
    RegisterWindow<frmMov_TraPreLotCon>(QStringLiteral("frmMov_TraPreLotCon"));
}

} // namespace qinv
