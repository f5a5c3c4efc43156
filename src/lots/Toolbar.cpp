#include "lots/Toolbar.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

#include "platform/ui/FormHelpers.h"

namespace qinv {

QToolBar *AddToolbar(QBoxLayout *layout, const std::vector<ToolButton> &buttons)
{
    auto *toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButton &b : buttons) {
        QAction *action = toolbar->addAction(toolbar->style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(QString::fromLatin1(b.toolTip));
        QObject::connect(action, &QAction::triggered, toolbar, b.action);
    }
    return toolbar;
}

} // namespace qinv
