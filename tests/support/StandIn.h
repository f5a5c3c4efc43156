#pragma once

#include <QString>

#include "shell/Windows.h"

namespace qinv::test {

// Puts a stand-in under a window name of the registry for the life of this
// object, then gives the name back to what it held before (or to nothing).
class WindowStandIn {
public:
    WindowStandIn(const QString &windowName, WindowFactory factory)
        : m_name(windowName), m_previous(RegisteredWindow(windowName))
    {
        RegisterWindow(windowName, std::move(factory));
    }
    // The copy constructor is deleted and no move constructor is declared, so this returns by
    // guaranteed copy elision of the prvalue (C++17); the factory hands out the single
    // ui::form<T>() instance.
    template <class T> static WindowStandIn of(const QString &windowName)
    {
        return WindowStandIn(windowName, []() -> ui::Form & { return ui::form<T>(); });
    }
    ~WindowStandIn()
    {
        // A previous factory that tests false means the name was unregistered before, so it is
        // unregistered again rather than registered empty.
        if (m_previous)
            RegisterWindow(m_name, m_previous);
        else
            UnregisterWindow(m_name);
    }
    WindowStandIn(const WindowStandIn &) = delete;
    WindowStandIn &operator=(const WindowStandIn &) = delete;

private:
    QString m_name;
    WindowFactory m_previous;
};

// The same for a report layout.
class LayoutStandIn {
public:
    LayoutStandIn(const QString &layoutName, LayoutFactory factory)
        : m_name(layoutName), m_previous(RegisteredLayout(layoutName))
    {
        RegisterLayout(layoutName, std::move(factory));
    }
    template <class T> static LayoutStandIn of(const QString &layoutName)
    {
        return LayoutStandIn(layoutName, []() -> report::Report & { return report::instance<T>(); });
    }
    ~LayoutStandIn()
    {
        if (m_previous)
            RegisterLayout(m_name, m_previous);
        else
            UnregisterLayout(m_name);
    }
    LayoutStandIn(const LayoutStandIn &) = delete;
    LayoutStandIn &operator=(const LayoutStandIn &) = delete;

private:
    QString m_name;
    LayoutFactory m_previous;
};

// The same for a layout's preparation.
class PreparationStandIn {
public:
    // Unlike the other two guards there is no of<T>: the caller supplies the preparation itself.
    PreparationStandIn(const QString &layoutName, LayoutPreparation prepare)
        : m_name(layoutName), m_previous(RegisteredLayoutPreparation(layoutName))
    {
        RegisterLayoutPreparation(layoutName, std::move(prepare));
    }
    ~PreparationStandIn()
    {
        if (m_previous)
            RegisterLayoutPreparation(m_name, m_previous);
        else
            UnregisterLayoutPreparation(m_name);
    }
    PreparationStandIn(const PreparationStandIn &) = delete;
    PreparationStandIn &operator=(const PreparationStandIn &) = delete;

private:
    QString m_name;
    LayoutPreparation m_previous;
};

} // namespace qinv::test
