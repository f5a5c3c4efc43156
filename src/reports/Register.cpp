#include "reports/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterReportWindows()
{
}

} // namespace qinv
