#pragma once

#include <QString>

#include <functional>

class QEvent;
class QObject;

// What a paste or a drop may bring into a text box. Typing cannot put a
// control character into a box; pasting can, from anywhere, and such a
// character would reach the server inside a value (a NUL cuts the statement
// in the driver). Tab and line breaks are text and stay.
namespace qinv::ui {

// The text without control characters other than tab, LF and CR.
QString withoutControlCharacters(const QString &text);

// Delivers an event to a box of the program so that what it pastes or drops
// has lost those characters: a paste key, the middle button or the box's own
// menu find them gone from the clipboard (which gets its content back once
// the paste is over), a drop gets a cleaned copy of its text. Any other event
// is delivered as it is. Called by the application object for every event.
bool deliverCleaned(QObject *receiver, QEvent *event, const std::function<bool(QObject *, QEvent *)> &deliver);

} // namespace qinv::ui
