#include "platform/ui/BusyWait.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/net/Wait.h"
#include "platform/ui/Dialogs.h"

namespace qinv::ui {

namespace {

bool onWindowThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

class BusyWait final : public net::WaitHook {
public:
    void begin() override
    {
        if (!onWindowThread())
            return;
        m_focus = QApplication::focusWidget();
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                m_disabled.emplace_back(w);
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_operation.emplace();
        m_active = true;
    }

    void progress() override
    {
        // Repaints only: input stays queued until end() drops it.
        if (m_active)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

    void end() override
    {
        if (!m_active)
            return;
        m_active = false;
        // What the user did while the thread was blocked reaches the disabled
        // windows now and is dropped there; enabled, it would act a second time.
        // Timers that fell due meanwhile wait for the caller to have handled
        // the answer: one of them run here would act between a service's
        // answer and its journal.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        for (const QPointer<QWidget> &w : m_disabled)
            if (w)
                w->setEnabled(true);
        m_disabled.clear();
        // Disabling took the focus from its control; give it back.
        if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus(Qt::OtherFocusReason);
        m_focus.clear();
        QApplication::restoreOverrideCursor();
        m_operation.reset();
    }

private:
    std::optional<OperationScope> m_operation;
    std::vector<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focus;
    bool m_active = false;
};

} // namespace

void installBusyWait()
{
    static BusyWait hook;
    net::setWaitHook(&hook);
}

} // namespace qinv::ui
