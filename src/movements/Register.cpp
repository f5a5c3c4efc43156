#include "movements/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterMovementWindows()
{
}

} // namespace qinv
