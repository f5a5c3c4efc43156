#include "replenishment/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterReplenishmentWindows()
{
}

} // namespace qinv
