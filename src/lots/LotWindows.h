#pragma once

#include <QString>

namespace qinv::lots {

// The window that waited for a child of this folder gets the user back: the
// open window of that name is enabled and activated (its activation reads its
// rows again). Nothing happens when it is not open.
void GiveBack(const QString &windowName);

} // namespace qinv::lots
