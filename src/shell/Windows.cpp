/*
 * Keeps name-keyed tables of window factories, layout factories and layout preparations, each in a
 * function-local static map chosen by the function type, plus a separate map of layout factories
 * that make new instances. Window first looks for an open window of the name and only then calls
 * the registered factory, giving the form the key as its name when the factory left it unnamed.
 * Looking up an unknown name gives an empty function, while Window, Layout, NewLayout and
 * WindowChild throw std::runtime_error naming what is missing. Registering a name again replaces
 * the earlier entry.
 */
#include "shell/Windows.h"

#include <map>

#include "shell/frmAdm_Impresora.h"
#include "shell/frmSys_Password.h"
#include "shell/zText.h"

namespace qinv {

namespace {

// One map per function type F, created on first use. WindowFactory, LayoutFactory and
// LayoutPreparation are distinct std::function types, so each gets its own table.
template <class F> std::map<QString, F> &registry()
{
    static std::map<QString, F> map;
    return map;
}

// Returns a copy of the stored function, or an empty one when the name is absent, so callers test
// it with bool() instead of catching.
template <class F> F factoryOf(const QString &name)
{
    const auto &map = registry<F>();
    const auto it = map.find(name);
    return it == map.end() ? F() : it->second;
}

[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

void RegisterWindow(const QString &windowName, WindowFactory factory)
{
    // operator[] inserts or overwrites, so a second registration under the same name replaces the
    // first.
    registry<WindowFactory>()[windowName] = std::move(factory);
}

void UnregisterWindow(const QString &windowName)
{
    registry<WindowFactory>().erase(windowName);
}

bool IsWindowRegistered(const QString &windowName)
{
    return bool(factoryOf<WindowFactory>(windowName));
}

WindowFactory RegisteredWindow(const QString &windowName)
{
    return factoryOf<WindowFactory>(windowName);
}

ui::Form *FindOpenWindow(const QString &windowName)
{
    // Forms that are unloading are skipped, so a window closing under that name is not handed back
    // and Window goes to the factory instead.
    const QList<ui::Form *> loaded = ui::FormRegistry::loaded();
    for (ui::Form *form : loaded)
        if (form->objectName() == windowName && !form->isUnloading())
            return form;
    return nullptr;
}

ui::Form &Window(const QString &windowName)
{
    if (ui::Form *open = FindOpenWindow(windowName))
        return *open;
    const WindowFactory factory = factoryOf<WindowFactory>(windowName);
    if (!factory)
        raise(QStringLiteral("La ventana %1 no está disponible.").arg(windowName));
    // The factory's form may already carry its own object name; only an empty one is filled with
    // the key, so FindOpenWindow matches it next time.
    ui::Form &form = factory();
    if (form.objectName().isEmpty())
        form.setObjectName(windowName);
    return form;
}

QWidget &WindowChild(const ui::Form &window, const QString &controlName, const char *className)
{
    // findChildren searches all descendants by object name, and several may share a name. The
    // first one whose class inherits className is returned: with a QLabel and a QLineEdit both
    // named "Total", asking for "QLineEdit" gives the line edit.
    const QList<QWidget *> found = window.findChildren<QWidget *>(controlName);
    for (QWidget *w : found)
        if (w->inherits(className))
            return *w;
    raise(QStringLiteral("La ventana %1 no tiene el control %2.").arg(window.objectName(), controlName));
}

namespace {
// New instances by layout name, beside the one-instance factories.
std::map<QString, LayoutFactory> &freshLayouts()
{
    static std::map<QString, LayoutFactory> map;
    return map;
}
} // namespace

void RegisterLayout(const QString &layoutName, LayoutFactory factory, LayoutFactory fresh)
{
    // The one-instance factory is always replaced. An empty `fresh` erases an earlier fresh
    // factory, so NewLayout cannot go on making instances of a previous registration.
    registry<LayoutFactory>()[layoutName] = std::move(factory);
    if (fresh)
        freshLayouts()[layoutName] = std::move(fresh);
    else
        freshLayouts().erase(layoutName);
}

void UnregisterLayout(const QString &layoutName)
{
    registry<LayoutFactory>().erase(layoutName);
    // Both entries go, so NewLayout falls back to Layout, which then raises.
    freshLayouts().erase(layoutName);
}

bool IsLayoutRegistered(const QString &layoutName)
{
    return bool(factoryOf<LayoutFactory>(layoutName));
}

LayoutFactory RegisteredLayout(const QString &layoutName)
{
    return factoryOf<LayoutFactory>(layoutName);
}

report::Report &Layout(const QString &layoutName)
{
    const LayoutFactory factory = factoryOf<LayoutFactory>(layoutName);
    if (!factory)
        raise(QStringLiteral("El reporte %1 no está disponible.").arg(layoutName));
    return factory();
}

report::Report &NewLayout(const QString &layoutName)
{
    // A fresh factory is preferred; otherwise Layout gives the one instance or raises.
    const auto it = freshLayouts().find(layoutName);
    if (it != freshLayouts().end())
        return it->second();
    return Layout(layoutName);
}

void RegisterLayoutPreparation(const QString &layoutName, LayoutPreparation prepare)
{
    registry<LayoutPreparation>()[layoutName] = std::move(prepare);
}

void UnregisterLayoutPreparation(const QString &layoutName)
{
    registry<LayoutPreparation>().erase(layoutName);
}

LayoutPreparation RegisteredLayoutPreparation(const QString &layoutName)
{
    return factoryOf<LayoutPreparation>(layoutName);
}

void RegisterShellWindows()
{
    // The key equals the object name the frmAdm_Impresora constructor sets, so Window finds it
    // open without renaming it.
    RegisterWindow<frmAdm_Impresora>(QStringLiteral("frmAdm_Impresora"));
    RegisterWindow<frmSys_Password>(QStringLiteral("frmSys_Password"));
    RegisterWindow<zText>(QStringLiteral("zText"));
}

} // namespace qinv
