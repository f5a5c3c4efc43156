#pragma once

#include <QStyle>

#include <functional>
#include <vector>

class QBoxLayout;
class QToolBar;

namespace qinv {

// A button of a window's toolbar: its key is the name of its action.
struct ToolButton {
    const char *key;
    const char *caption;
    const char *toolTip;
    QStyle::StandardPixmap icon;
    std::function<void()> action;
};

// The toolbar `Toolbar1` at the top of `layout`, captions under the icons.
QToolBar *AddToolbar(QBoxLayout *layout, const std::vector<ToolButton> &buttons);

} // namespace qinv
