#include "lots/LotWindows.h"

#include "platform/ui/Form.h"
#include "shell/Windows.h"

namespace qinv::lots {

void GiveBack(const QString &windowName)
{
    ui::Form *caller = FindOpenWindow(windowName);
    if (!caller)
        return;
    caller->setEnabled(true);
    ui::activate(caller);
}

} // namespace qinv::lots
