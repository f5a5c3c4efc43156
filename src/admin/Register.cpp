#include "admin/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterAdminWindows()
{
}

} // namespace qinv
