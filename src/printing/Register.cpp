#include "printing/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterPrintingWindows()
{
}

} // namespace qinv
