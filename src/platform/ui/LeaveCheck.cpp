#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace qinv::ui {

namespace {

// Qt tells the control that loses the focus before the one that gets it, and
// names neither to the other: the program notes each one that loses it, and
// hands it to the control entered next. A control entered from none (its
// window activated while no control had the keys) is handed none. It notes
// too whether the control entered is the first its window gives the keys to,
// and which control of its window had the keys before it: a window that is
// not the active one moves its keys without a word, and the control a step
// of the window gave them to is told only when the window is activated again.
class FocusMoves final : public QObject {
public:
    static FocusMoves &instance()
    {
        static FocusMoves *moves = [] {
            auto *m = new FocusMoves(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(m);
            return m;
        }();
        return *moves;
    }

    // The control that lost the focus to the one now being entered.
    QWidget *enteredFrom() const { return m_from.data(); }
    // The control now being entered is the first of its window to have the keys.
    bool firstInItsWindow() const { return m_first; }
    // The control of its window that had the keys before the one now entered.
    QWidget *keysBefore() const { return m_before.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            m_left = static_cast<QWidget *>(watched);
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            auto *control = static_cast<QWidget *>(watched);
            m_from = m_left;
            m_left = nullptr;
            QWidget *window = control->window();
            m_first = !window->property(kEntered).toBool();
            window->setProperty(kEntered, true);
            if (m_first)
                connect(window, &QObject::destroyed, this, [this, window] { m_keysIn.remove(window); });
            QPointer<QWidget> &keys = m_keysIn[window];
            m_before = keys;
            keys = control;
        }
        return false;
    }

private:
    using QObject::QObject;
    static constexpr const char *kEntered = "qinv_keys_given";
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_from;
    QPointer<QWidget> m_before;
    bool m_first = false;
    // Each window's control that last got the keys.
    QHash<const QObject *, QPointer<QWidget>> m_keysIn;
};

// Qt gives the focus to the control clicked before it hands it the press, so
// the press of a click whose leave was refused would still open a combo's
// list or a date's calendar, or press a button, behind the refusal. A refused
// leave is no leave by any path: the press (or the wheel turn, which asks for
// the focus the same way) that comes next to that window, the one refused, is
// dropped, and so is the release of that press, however late the user lets
// go (a list would take it for a click on the row it last pressed), and every
// move of that window with the button held until then (a list would make the
// row dragged to its current one, and a drag would start). Once the program
// is back in its event loop no other press is dropped, and a press that is
// not dropped means the release was lost to the box that told the refusal:
// that press, its moves and its release are let through.
class RefusedClick final : public QObject {
public:
    static void drop(QWidget *window)
    {
        static RefusedClick *click = [] {
            auto *c = new RefusedClick(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(c);
            return c;
        }();
        click->m_window = window;
        click->m_press = true;
        click->m_release = false;
        const quint64 turn = ++click->m_turn;
        QMetaObject::invokeMethod(
            click,
            [turn] {
                if (click->m_turn == turn)
                    click->m_press = false;
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool wheel = type == QEvent::Wheel;
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        // A move with no button held is the pointer passing by, no part of the press.
        const bool drag = type == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
        if (!press && !wheel && !((type == QEvent::MouseButtonRelease || drag) && m_release))
            return false;
        const bool ofWindow =
            m_window && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window;
        if ((press || wheel) && !(m_press && ofWindow)) {
            if (press && !m_press)
                m_release = false;
            return false;
        }
        if (!ofWindow)
            return false;
        event->accept();
        if (drag)
            return true;
        m_press = false;
        m_release = press;
        return true;
    }

private:
    using QObject::QObject;
    QPointer<QWidget> m_window;
    bool m_press = false;
    bool m_release = false;
    quint64 m_turn = 0;
};

class EnterFromSibling final : public QObject {
public:
    EnterFromSibling(QWidget *control, std::function<void()> act) : QObject(control), m_act(std::move(act))
    {
        setObjectName(QStringLiteral("qinv_enter_from_sibling"));
        FocusMoves::instance();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // The window opening with its keys here enters the control too.
        if (FocusMoves::instance().firstInItsWindow()) {
            m_act();
            return false;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            return false;
        auto *control = static_cast<QWidget *>(watched);
        // The window activated gives the keys back where they were, unless a
        // step of it moved them meanwhile from another of its controls.
        QWidget *from = reason == Qt::ActiveWindowFocusReason ? FocusMoves::instance().keysBefore()
                                                              : FocusMoves::instance().enteredFrom();
        // A cell editor of a view handing the keys back to it is no entering.
        if (!from || from == control || control->isAncestorOf(from) || from->window() != control->window())
            return false;
        m_act();
        return false;
    }

private:
    std::function<void()> m_act;
};

class LeaveCheck final : public QObject {
public:
    LeaveCheck(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt)
        : QObject(box), m_box(box), m_check(std::move(check))
    {
        setObjectName(QStringLiteral("qinv_leave_check"));
        for (QWidget *w : exempt)
            m_exempt.append(w);
        box->installEventFilter(this);
    }

    // Runs the check; a failure puts the focus back into the box.
    bool run()
    {
        s_busy = true;
        const bool ok = m_check();
        if (!ok && m_box) {
            m_box->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(m_box.data()))
                edit->selectAll();
        }
        s_busy = false;
        return ok;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || s_busy)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Qt names the new focus before it tells the old one.
        QWidget *next = QApplication::focusWidget();
        if (!next || next == m_box || next->window() != m_box->window() || !m_box->window()->isEnabled())
            return false;
        for (const QPointer<QWidget> &w : m_exempt)
            if (w == next)
                return false;
        if (run())
            return false;
        // A refused leave is no leave: the box, given the keys back, does not
        // go through its own leaving, which would drop the selection and the
        // caret the refusal left it with; nor does the click that asked for it
        // act. A box that could not take the keys back was left all the same.
        const bool kept = m_box && m_box->window()->focusWidget() == m_box;
        if (kept && reason == Qt::MouseFocusReason)
            RefusedClick::drop(m_box->window());
        return kept;
    }

private:
    QPointer<QWidget> m_box;
    std::function<bool()> m_check;
    QList<QPointer<QWidget>> m_exempt;
    static inline bool s_busy = false;
};

} // namespace

void CheckOnLeave(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt)
{
    new LeaveCheck(box, std::move(check), std::move(exempt));
}

void OnEnterFromSibling(QWidget *control, std::function<void()> act)
{
    new EnterFromSibling(control, std::move(act));
}

bool CheckFocusedBox(QWidget *window)
{
    QWidget *focused = window ? window->focusWidget() : nullptr;
    if (!focused)
        return true;
    for (QObject *child : focused->children())
        if (auto *check = dynamic_cast<LeaveCheck *>(child))
            return check->run();
    return true;
}

} // namespace qinv::ui
