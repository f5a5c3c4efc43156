/*
 * Builds a named, framed foot bar whose button row opens with a stretch, so buttons added later
 * sit right.
 */
#include "platform/ui/FormHelpers.h"

#include <QFrame>

namespace qinv::ui {

QHBoxLayout *addButtonBar(QBoxLayout *layout, const char *name)
{
    auto *bar = addNamed<QFrame>(layout, name);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QHBoxLayout(bar);
    buttons->addStretch();
    return buttons;
}

} // namespace qinv::ui
