#include "lots/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterLotWindows()
{
}

} // namespace qinv
