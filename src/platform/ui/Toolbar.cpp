#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QToolBar>

#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"

namespace qinv::ui {

QToolBar *AddToolbar(QBoxLayout *layout)
{
    auto *toolbar = addNamed<QToolBar>(layout, "Toolbar1");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return toolbar;
}

void AddToolButtons(QToolBar *toolbar, Form *window, const std::vector<ToolButton> &buttons)
{
    for (const ToolButton &b : buttons) {
        QAction *action = toolbar->addAction(window->style()->standardIcon(b.icon), b.caption);
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(b.toolTip);
        if (b.action)
            QObject::connect(action, &QAction::triggered, window, b.action);
        else
            QObject::connect(action, &QAction::triggered, window, &Form::unload);
    }
}

} // namespace qinv::ui
