#include "purchases/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterPurchaseWindows()
{
}

} // namespace qinv
