#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace qinv::ui {

namespace {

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
        run();
        return false;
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
