/*
 * Runs unattended print passes from a timer. tick skips when a pass is already running or the
 * station is stopped. It can stop the timer during the pass, and a scope guard restarts the timer
 * afterwards. Any std::exception from the pass becomes status text instead of a box. Inside a
 * pass, document wraps each document so that one failure is reported and the rest continue.
 * StationSql and FailureText give pass code its own connection per statement and the status text
 * of an error.
 */
#include "printing/PrintStation.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv::printing {

PrintStation::PrintStation(QTimer *timer, QLabel *status, std::function<void()> pass)
    : QObject(timer), m_timer(timer), m_status(status), m_pass(std::move(pass))
{
    // The 3000 ms interval is also the pause between passes when the timer is stopped during a
    // pass.
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &PrintStation::tick);
}

void PrintStation::start()
{
    m_started = true;
    m_timer->start();
}

void PrintStation::stop()
{
    m_started = false;
    m_timer->stop();
}

void PrintStation::tick()
{
    // The re-entry flag drops a tick delivered while a pass runs, for example from a nested event
    // loop.
    if (m_passRunning || !m_started)
        return;
    m_passRunning = true;
    // With stopping on, a 10-second pass starts the next one 3 seconds after it ends. With
    // stopping off, ticks keep arriving during the pass and are dropped.
    if (m_stopsDuringPass)
        m_timer->stop();
    // Whatever happens in the pass, the station keeps polling unless it was stopped.
    const auto restart = qScopeGuard([this] {
        m_passRunning = false;
        if (m_started && !m_timer->isActive())
            m_timer->start();
    });
    try {
        m_pass();
    } catch (const std::exception &error) {
        setStatus(FailureText(error));
    }
}

bool PrintStation::document(const QString &failurePrefix, const std::function<void()> &print)
{
    try {
        print();
        return true;
    } catch (const std::exception &error) {
        setStatus(failurePrefix + FailureText(error));
        return false;
    }
}

void PrintStation::setStatus(const QString &text)
{
    m_status->setText(text);
}

db::Recordset StationSql(const QString &sql, const QString &cursorMode)
{
    // The connection scope lives until the statement has run and the recordset is returned.
    DbScope connection(cursorMode, 0, gLogin.gConnectionString);
    return Execute(sql);
}

QString FailureText(const std::exception &error)
{
    // Database and report errors carry their own text. Any other exception goes to the general
    // error text.
    if (const auto *db = dynamic_cast<const db::DbError *>(&error))
        return db->text();
    if (const auto *report = dynamic_cast<const report::ReportError *>(&error))
        return report->text();
    return sys::errorText(error);
}

} // namespace qinv::printing
