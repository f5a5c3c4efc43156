#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

namespace qinv {

// Windows and report layouts are reached by name. The folders of the program
// sit side by side and never include one another: each registers here, under
// its window name, every window that the main window or another folder opens
// (whether or not a menu option opens it), and, under its layout name, every
// layout another folder prints; callers reach them by name only. The main
// window's option table maps option codes to these names. A test puts a
// stand-in under a name and takes it away again.
using WindowFactory = std::function<ui::Form &()>;
using LayoutFactory = std::function<report::Report &()>;

void RegisterWindow(const QString &windowName, WindowFactory factory);
template <class T> void RegisterWindow(const QString &windowName)
{
    RegisterWindow(windowName, []() -> ui::Form & { return ui::form<T>(); });
}
void UnregisterWindow(const QString &windowName);
bool IsWindowRegistered(const QString &windowName);
// The factory registered under the name; empty when there is none.
WindowFactory RegisteredWindow(const QString &windowName);

// The open window of that name, or null.
ui::Form *FindOpenWindow(const QString &windowName);
// The window of that name: the open one, or else the registered one, loaded,
// as touching a window loads it. Raises std::runtime_error naming the window
// when none is registered.
ui::Form &Window(const QString &windowName);

// A control of such a window by its design name; raises std::runtime_error
// when the window has none, so a window that lacks it is noticed at once.
QWidget &WindowChild(const ui::Form &window, const QString &controlName, const char *className);
template <class C = QLabel> C &WindowControl(const ui::Form &window, const QString &controlName)
{
    return static_cast<C &>(WindowChild(window, controlName, C::staticMetaObject.className()));
}

// `fresh`, where given, makes a new instance of its own for a caller that
// needs several open at once (two previews side by side).
void RegisterLayout(const QString &layoutName, LayoutFactory factory, LayoutFactory fresh = {});
// The layout's one instance, as designed, created on first use; and new
// instances, each as designed, that the engine deletes when they close.
template <class T> void RegisterLayout(const QString &layoutName)
{
    RegisterLayout(
        layoutName, []() -> report::Report & { return report::instance<T>(); },
        []() -> report::Report & { return report::Registry::create<T>(); });
}
void UnregisterLayout(const QString &layoutName);
bool IsLayoutRegistered(const QString &layoutName);
LayoutFactory RegisteredLayout(const QString &layoutName);
// The registered layout; raises std::runtime_error naming it when there is none.
report::Report &Layout(const QString &layoutName);
// A new instance of the registered layout, as designed; the one instance where
// the layout offers no other. Raises like Layout.
report::Report &NewLayout(const QString &layoutName);

// A layout that other folders print prepared exactly as its own folder
// prepares it: the preparation takes the values a caller hands over (the
// stock report: item code and description) and gives the layout back ready
// to run, so that one preparation serves every caller.
using LayoutPreparation = std::function<report::Report &(const QStringList &values)>;
void RegisterLayoutPreparation(const QString &layoutName, LayoutPreparation prepare);
void UnregisterLayoutPreparation(const QString &layoutName);
// The registered preparation; empty when there is none.
LayoutPreparation RegisteredLayoutPreparation(const QString &layoutName);

// The shell's own windows (printer choice, password change, the list of codes not found).
void RegisterShellWindows();

} // namespace qinv
