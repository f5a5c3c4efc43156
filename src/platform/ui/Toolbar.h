#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

#include <functional>
#include <vector>

class QBoxLayout;
class QToolBar;

namespace qinv::ui {

class Form;

// A button of a window's toolbar: an action named by its key, so that tests
// and key handlers find it by that name.
struct ToolButton {
    const char *key;
    QString caption;
    QString toolTip;
    QStyle::StandardPixmap icon;
    std::function<void()> action; // none: closes the window
};

// The toolbar `Toolbar1` of a window, pictures above captions.
QToolBar *AddToolbar(QBoxLayout *layout);
// A picture of the style drawn at the toolbar's icon size. A style draws
// some of its pictures smaller, and a smaller picture lifts its caption
// above the captions beside it.
QIcon ToolbarIcon(const QToolBar *toolbar, QStyle::StandardPixmap picture);
// Adds the buttons, in the order shown, to a toolbar of `window`.
void AddToolButtons(QToolBar *toolbar, Form *window, const std::vector<ToolButton> &buttons);

} // namespace qinv::ui
