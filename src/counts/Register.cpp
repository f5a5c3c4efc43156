#include "counts/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterCountWindows()
{
}

} // namespace qinv
