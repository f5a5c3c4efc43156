/*
 * Builds a window's toolbar with pictures above captions, and fills it with one action per button.
 * Each button's style picture is brought to the toolbar's exact icon size, and each action is
 * named by the button's key. A trigger runs the button's function or, when it has none, unloads
 * the window.
 */
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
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

QIcon ToolbarIcon(const QToolBar *toolbar, QStyle::StandardPixmap picture)
{
    const QSize size = toolbar->iconSize();
    const qreal ratio = toolbar->devicePixelRatio();
    QPixmap pixmap = toolbar->style()->standardIcon(picture, nullptr, toolbar).pixmap(size, ratio);
    // Example: a 16x12 picture for 24x24 icons at ratio 1 is scaled to 24x18 and drawn at (0, 3)
    // on a clear 24x24 square.
    const QSize wanted = size * ratio;
    if (pixmap.size() == wanted)
        return QIcon(pixmap);
    // Scaled to fit, centred on a clear square of the full size.
    const QPixmap scaled = pixmap.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(wanted);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawPixmap((wanted.width() - scaled.width()) / 2, (wanted.height() - scaled.height()) / 2, scaled);
    }
    // Keeps the logical size at the toolbar's icon size on high-density screens.
    square.setDevicePixelRatio(ratio);
    return QIcon(square);
}

void AddToolButtons(QToolBar *toolbar, Form *window, const std::vector<ToolButton> &buttons)
{
    for (const ToolButton &b : buttons) {
        QAction *action = toolbar->addAction(ToolbarIcon(toolbar, b.icon), b.caption);
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(b.toolTip);
        if (b.action)
            QObject::connect(action, &QAction::triggered, window, b.action);
        else
            QObject::connect(action, &QAction::triggered, window, &Form::unload);
    }
}

} // namespace qinv::ui
