#include "items/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterItemWindows()
{
}

} // namespace qinv
