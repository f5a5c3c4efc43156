#include "invoicing/Register.h"

#include "shell/Windows.h"

namespace qinv {

void RegisterInvoicingWindows()
{
}

} // namespace qinv
