#include "platform/ui/KeyStrokes.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace qinv::ui {

namespace {

bool isModifierKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyStrokes::KeyStrokes(QWidget *control) : QObject(control)
{
    control->installEventFilter(this);
}

void KeyStrokes::pressed(const QKeyEvent &press)
{
    // A key held down repeats its press: the first one went wherever the focus
    // was then, and that is where the key belongs.
    if (press.isAutoRepeat())
        return;
    const quint32 scanCode = press.nativeScanCode();
    const auto same = [&](const Held &h) {
        return scanCode != 0 && h.scanCode != 0 ? h.scanCode == scanCode : h.key == press.key();
    };
    const auto it = std::find_if(m_held.begin(), m_held.end(), same);
    if (it != m_held.end())
        *it = {press.key(), scanCode};
    else
        m_held.push_back({press.key(), scanCode});
}

std::optional<int> KeyStrokes::completes(const QKeyEvent &release)
{
    // A key held down repeats its release too; only the last one lets it go.
    if (release.isAutoRepeat())
        return std::nullopt;
    // The same physical key: by its scan code, which the layout and the
    // modifiers do not change, where the platform gives one.
    const quint32 scanCode = release.nativeScanCode();
    const auto it = std::find_if(m_held.begin(), m_held.end(), [&](const Held &h) {
        return scanCode != 0 && h.scanCode != 0 ? h.scanCode == scanCode : h.key == release.key();
    });
    if (it == m_held.end())
        return std::nullopt;
    const int key = it->key;
    m_held.erase(it);
    // Shift, Ctrl and Alt only change the key pressed with them: let go, alone or before it, they
    // complete nothing.
    if (isModifierKeyCode(key))
        return std::nullopt;
    return key;
}

bool KeyStrokes::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        pressed(*static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusOut:
        // The keys held now are let go wherever the focus went.
        m_held.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qinv::ui
