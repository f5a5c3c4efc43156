/*
 * Hands focus back to a transfer list, calling its trasladoEditorClosed hook when the editor
 * closed.
 */
#include "transfers/TrasladosCaller.h"

#include <QWidget>

#include "platform/ui/Form.h"

namespace qinv {

void ReturnToTrasladosCaller(QWidget *caller, bool editorClosed)
{
    if (!caller)
        return;
    caller->setEnabled(true);
    caller->show();
    ui::activate(caller);
    // Widgets that are not TrasladosCaller are only enabled, shown and activated.
    if (editorClosed)
        if (auto *list = dynamic_cast<TrasladosCaller *>(caller))
            list->trasladoEditorClosed();
}

} // namespace qinv
