#pragma once

#include <QString>

class QBoxLayout;
class QLabel;

namespace qinv {

// The dark band with the window's title at the top of the price windows
// (control lTitulo).
QLabel *AddTitleBand(QBoxLayout *layout, const QString &title);

} // namespace qinv
