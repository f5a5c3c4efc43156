#include "shell/VersionCheck.h"

#include <algorithm>
#include <exception>

#include <QStringList>
#include <QTimer>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

bool isWholeNumber(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Compares two whole numbers written in digits, of any length.
int compareNumbers(QString a, QString b)
{
    const auto stripZeros = [](QString &s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == u'0')
            ++i;
        s.remove(0, i);
    };
    stripZeros(a);
    stripZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The re-check timer answers only to the gate; it is connected once per life
// of the shared window.
QTimer &recheckTimer()
{
    QTimer *timer = ui::form<zCommon>().timerVersion();
    static const char *const connected = "qinvVersionGate";
    if (!timer->property(connected).toBool()) {
        QObject::connect(timer, &QTimer::timeout, timer,
                         [] { CheckAllowedVersion(gStartup.gModulo, gStartup.gVersion, GateCheck::Recheck); });
        timer->setProperty(connected, true);
    }
    return *timer;
}

struct GateAnswer {
    QString error;
    int interval = 0;
};

GateAnswer askGate(const QString &modulo, const QString &version)
{
    // Its own connection: the timer may fire while another operation holds
    // gConnection in the middle of a box.
    db::Connection connection;
    connection.setCursorLocation(db::CursorLocation::Client);
    connection.setTimeout(0);
    connection.open(gLogin.gConnectionString);
    db::Recordset rs = connection.execute(db::Exec(QStringLiteral("Exec vekGetVersion"))
                                              .text(QStringLiteral("IdModulo"), modulo)
                                              .text(QStringLiteral("Version"), version));
    GateAnswer answer;
    answer.error = rs[QStringLiteral("Error")].textOr(QString());
    const db::Field timer = rs[QStringLiteral("Timer")];
    if (!timer.isNull())
        answer.interval = int(std::clamp<qint64>(timer.toInt(), 0, kMaxRecheckInterval));
    connection.close();
    return answer;
}

bool startUpdater(const UpdaterLogin &login)
{
    const QString updater = sys::programFile(QStringLiteral("qUpdate"));
    // One argument per word: a folder, server or password with blanks stays whole.
    const QStringList arguments{QStringLiteral("/s"), gLogin.gServidor.trimmed(),
                                QStringLiteral("/m"), QStringLiteral("4"),
                                QStringLiteral("/u"), login.usuario,
                                QStringLiteral("/p"), login.clave,
                                QStringLiteral("/c"), QString::number(login.conexion)};
    if (sys::startProgram(updater, arguments))
        return true;
    ShowError(QStringLiteral("No se pudo iniciar el programa de actualizacion ") + updater);
    return false;
}

} // namespace

bool IsNewerVersion(const QString &candidate, const QString &current)
{
    const QStringList a = candidate.split(QLatin1Char('.'));
    const QStringList b = current.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        const int order = isWholeNumber(a[i]) && isWholeNumber(b[i]) ? compareNumbers(a[i], b[i]) : a[i].compare(b[i]);
        if (order != 0)
            return order > 0;
    }
    return a.size() > b.size();
}

bool CheckProgramUpdate(const UpdaterLogin &login)
{
    QString expected;
    {
        const db::Recordset rs = RunSql(QStringLiteral("SELECT QZVER FROM SYSDATA"), QString(), 0);
        if (!rs.eof())
            expected = rs[QStringLiteral("QZVER")].textOr(QString());
    }
    if (!IsNewerVersion(expected, gStartup.gVersion))
        return CheckAllowedVersion(gStartup.gModulo, gStartup.gVersion, GateCheck::AtLogin);

    if (sys::anotherCopyRunning()) {
        ui::MsgBox(QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de Quorvantela "
                                  "Inventario antes de hacer el update"),
                   ui::Buttons::OkCancel, QStringLiteral("Error al Actualizar"), ui::Icon::Information);
    } else {
        startUpdater(login);
    }
    ui::EndProgram();
    return false;
}

bool CheckAllowedVersion(const QString &modulo, const QString &version, GateCheck when)
{
    QTimer &timer = recheckTimer();
    const int lastInterval = timer.interval();
    timer.stop();

    GateAnswer answer;
    try {
        answer = askGate(modulo, version);
    } catch (const std::exception &e) {
        if (when == GateCheck::Recheck) {
            // A network blip must not end the program with the user's work open.
            if (lastInterval > 0)
                timer.start(lastInterval);
            return true;
        }
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        ShowError(dbError ? dbError->text() : sys::errorText(e));
        ui::EndProgram();
        return false;
    }

    if (!answer.error.isEmpty()) {
        if (when == GateCheck::Recheck) {
            // The timer fires also inside the box or service wait of another
            // operation: ending there would leave its steps half done (a
            // warehouse locked, a certification neither journaled nor stored).
            ui::afterOperation(&timer, [error = answer.error] {
                ShowError(error);
                ui::EndProgram();
            });
            return false;
        }
        ShowError(answer.error);
        ui::EndProgram();
        return false;
    }
    // An interval of 0 gives no events, as the server means it: no more re-checks.
    timer.setInterval(answer.interval);
    if (answer.interval > 0)
        timer.start();
    return true;
}

} // namespace qinv
