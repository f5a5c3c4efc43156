/*
 * Gives a window a toolbar of the given buttons along its top and an inset body layout below it
 * for its controls.
 */
#include "lots/Toolbar.h"

#include <QVBoxLayout>

#include "platform/ui/Form.h"

namespace qinv {

QVBoxLayout *ToolbarLayout(ui::Form *window, QToolBar *&toolbar, const std::vector<ui::ToolButton> &buttons)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(toolbar, window, buttons);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    // Stretch factor 1 gives the body all the height the toolbar leaves.
    layout->addLayout(body, 1);
    return body;
}

} // namespace qinv
