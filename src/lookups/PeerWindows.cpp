/*
 * Keeps a process-wide map from window name to a factory that loads that window; registering a
 * name again replaces its factory and ResetPeerWindows empties the map. PeerWindow first looks
 * among the loaded forms by object name and calls the factory only when none matches, so an open
 * window is reused. Lookups that find nothing raise std::runtime_error with a Spanish message
 * naming the window or label.
 */
#include "lookups/PeerWindows.h"

#include <map>
#include <stdexcept>

#include <QLabel>

namespace qinv {

namespace {

std::map<QString, PeerWindowFactory> &factories()
{
    // A function-local static is built on first use, so registrations made during static
    // initialisation do not depend on initialisation order.
    static std::map<QString, PeerWindowFactory> map;
    return map;
}

[[noreturn]] void raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

void RegisterPeerWindow(const QString &windowName, PeerWindowFactory factory)
{
    factories()[windowName] = std::move(factory);
}

bool IsPeerWindowRegistered(const QString &windowName)
{
    return factories().count(windowName) > 0;
}

void ResetPeerWindows()
{
    factories().clear();
}

ui::Form *OpenPeerWindow(const QString &windowName)
{
    const QList<ui::Form *> loaded = ui::FormRegistry::loaded();
    // The first loaded form whose object name matches is returned; the registry is not consulted
    // here.
    for (ui::Form *form : loaded)
        if (form->objectName() == windowName)
            return form;
    return nullptr;
}

ui::Form &PeerWindow(const QString &windowName)
{
    if (ui::Form *open = OpenPeerWindow(windowName))
        return *open;
    const auto it = factories().find(windowName);
    if (it == factories().end())
        raise(QStringLiteral("La ventana %1 no está disponible.").arg(windowName));
    return it->second();
}

QLabel &PeerLabel(const ui::Form &window, const QString &labelName)
{
    // findChild searches all descendants, so the label may sit in any nested layout widget.
    auto *label = window.findChild<QLabel *>(labelName);
    if (!label)
        raise(QStringLiteral("La ventana %1 no tiene la etiqueta %2.").arg(window.objectName(), labelName));
    return *label;
}

} // namespace qinv
