#include "queries/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterQueryWindows()
{
}

} // namespace qinv
