#include "lots/Toolbar.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"

namespace qinv {

QVBoxLayout *ToolbarLayout(QWidget *window, QToolBar *&toolbar, const std::vector<ToolButton> &buttons)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButton &b : buttons) {
        QAction *action = toolbar->addAction(toolbar->style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(QString::fromLatin1(b.toolTip));
        QObject::connect(action, &QAction::triggered, toolbar, b.action);
    }
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);
    return body;
}

} // namespace qinv
