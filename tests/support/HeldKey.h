#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qinv::test {

// A key held down a moment too long, as the desktop delivers it: the first
// press, then `repeats` auto-repeated release and press pairs (Windows sends the
// presses alone), then the last release. Text keys carry their text.
inline void holdKey(QWidget *control, Qt::Key key, int repeats = 3, const QString &text = {})
{
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(control, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    QApplication::processEvents();
}

} // namespace qinv::test
