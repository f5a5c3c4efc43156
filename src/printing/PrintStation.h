#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

#include "platform/db/Recordset.h"

class QLabel;
class QTimer;

namespace qinv::printing {

// The unattended side of a printing station: a 3-second timer that runs a
// pass, and a status line that reports what a pass could not print. A pass
// never re-enters (a nested event loop may deliver a tick while one runs), a
// failing document is skipped and reported while the pass goes on, and no
// pass ever shows a box: nobody sits at a station to close it.
class PrintStation final : public QObject {
    Q_OBJECT
public:
    // `timer` and `status` belong to the window; `pass` prints what is waiting.
    PrintStation(QTimer *timer, QLabel *status, std::function<void()> pass);

    // Whether the timer is off while a pass runs, so that the pause is counted
    // from the end of a pass; otherwise it keeps ticking and the guard drops
    // the ticks that fall during a pass.
    void setStopsDuringPass(bool on) { m_stopsDuringPass = on; }

    // The first pass comes one interval after starting; stopping takes effect
    // after the pass that runs.
    void start();
    void stop();
    bool isStarted() const { return m_started; }
    bool isPassRunning() const { return m_passRunning; }

    // One tick of the timer.
    void tick();

    // Prints one document; a failure is written to the status line after
    // `failurePrefix` and the pass goes on. True when it printed.
    bool document(const QString &failurePrefix, const std::function<void()> &print);
    void setStatus(const QString &text);

private:
    QTimer *m_timer;
    QLabel *m_status;
    std::function<void()> m_pass;
    bool m_stopsDuringPass = true;
    bool m_started = false;
    bool m_passRunning = false;
};

// The documents a station takes in one pass; the rest wait for the next one.
constexpr int kStationQueueSize = 255;

// A statement of a pass, on a connection of its own whose failure reaches the
// pass (to the status line) instead of a box.
db::Recordset StationSql(const QString &sql, const QString &cursorMode = {});

// The text of an error for the status line.
QString FailureText(const std::exception &error);

} // namespace qinv::printing
