#include "pricing/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterPricingWindows()
{
}

} // namespace qinv
