#include "items/Register.h"

#include "items/frmCat_ArticulosLotesCon.h"
#include "shell/Windows.h"

namespace qinv {

void RegisterItemWindows()
{
    RegisterWindow<frmCat_ArticulosLotesCon>(QStringLiteral("frmCat_ArticulosLotesCon"));
}

} // namespace qinv
