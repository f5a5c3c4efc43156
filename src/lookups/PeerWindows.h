#pragma once

#include <QString>

#include <functional>

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

// The item picks work with windows of the document, transfer and query
// folders by their names: they read the document's labels, fill the labels and
// Tags of the quantity windows and show them. Those folders sit above this one,
// so each of their windows is registered here by the folder that holds it,
// under its window name, as the option windows are registered with the main
// window.
using PeerWindowFactory = std::function<ui::Form &()>;

void RegisterPeerWindow(const QString &windowName, PeerWindowFactory factory);
template <class T> void RegisterPeerWindow(const QString &windowName)
{
    RegisterPeerWindow(windowName, []() -> ui::Form & { return ui::form<T>(); });
}
bool IsPeerWindowRegistered(const QString &windowName);
void ResetPeerWindows();

// The open window of that name, or null.
ui::Form *OpenPeerWindow(const QString &windowName);
// The window of that name: the open one, or else the registered one, loaded,
// as touching a window loads it. Raises std::runtime_error when there is none.
ui::Form &PeerWindow(const QString &windowName);
// A label of such a window by its design name; raises std::runtime_error when
// the window has none, so a window that lacks it is noticed at once.
QLabel &PeerLabel(const ui::Form &window, const QString &labelName);

} // namespace qinv
