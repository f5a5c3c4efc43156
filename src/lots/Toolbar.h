#pragma once

#include <vector>

#include "platform/ui/Toolbar.h"

class QToolBar;
class QVBoxLayout;

namespace qinv {

namespace ui {
class Form;
}

// Lays out `window` with the toolbar `Toolbar1` at the top and returns the
// layout below it, inset from the window's edges, that takes its controls.
QVBoxLayout *ToolbarLayout(ui::Form *window, QToolBar *&toolbar, const std::vector<ui::ToolButton> &buttons);

} // namespace qinv
