#include "transfers/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterTransferWindows()
{
}

} // namespace qinv
