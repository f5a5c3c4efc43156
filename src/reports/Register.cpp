#include "reports/Register.h"

#include "reports/frmRep_MaxMin.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterReportWindows()
{
    // The filters the main window's report options open.
    RegisterWindow<frmRep_MaxMin>(QStringLiteral("frmRep_MaxMin"));
}

} // namespace qinv
