#pragma once

#include <QStyle>

#include <functional>
#include <vector>

class QToolBar;
class QVBoxLayout;
class QWidget;

namespace qinv {

// A button of a window's toolbar: its key is the name of its action.
struct ToolButton {
    const char *key;
    const char *caption;
    const char *toolTip;
    QStyle::StandardPixmap icon;
    std::function<void()> action;
};

// Lays out `window` with the toolbar `Toolbar1` at the top (captions under
// the icons) and returns the layout below it that takes the window's controls.
QVBoxLayout *ToolbarLayout(QWidget *window, QToolBar *&toolbar, const std::vector<ToolButton> &buttons);

} // namespace qinv
