#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace qinv::ui {

// Runs `check` when the focus leaves `box` for another control of the same
// window, other than those in `exempt` (the buttons that run the same check
// themselves, or leave without saving). A check that fails puts the focus
// back into the box and selects its text, and the box is not left at all: the
// next keys replace the text, however late its window gets them back after
// the box that told the refusal, and a click that asked to leave does nothing
// more (a combo's list does not open, a button is not pressed). Leaving
// because another window was activated, a box was shown or the window was
// disabled checks nothing, and only one check runs at a time, so two failing
// boxes never pass the focus back and forth.
void CheckOnLeave(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt = {});

// The check of the box that has the focus in `window`, run as if it were
// left (a button that saves asks it first); true when the box has no check
// or it passes.
bool CheckFocusedBox(QWidget *window);

// Runs `act` when `control` gets the focus from another control of the same
// window (Tab, a click, a key or a step of the window that moves it), or as
// the first control its window gives the keys to when it opens: the rule of
// the leave check, seen from the control entered. The focus coming back with
// the window (activated again, a box or a child window closed, the window
// enabled again) to the control that had it, or from a pop-up closing, acts
// on nothing, so a control that reads, empties or selects something on being
// entered never does it again when the user gets back to where they were. A
// window given back with its keys moved from another of its controls by a
// step of its own (one that puts them in its search box on every activation)
// enters the control it moved them to.
void OnEnterFromSibling(QWidget *control, std::function<void()> act);

} // namespace qinv::ui
