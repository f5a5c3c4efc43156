#include "catalogs/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterCatalogWindows()
{
}

} // namespace qinv
