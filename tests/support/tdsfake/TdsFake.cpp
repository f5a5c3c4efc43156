/*
 * Runs a Python TDS server script as a child process for tests and reads back what it logged.
 * locate() finds the script. start() writes the JSON rules into a temporary folder the object
 * owns, launches python3 with the port, rules and log paths, and waits until the script prints the
 * port it listens on; stop() ends the process. The log and error files stay in that same folder,
 * so log(), records(), statements() and errors() read them at any time, also after the process has
 * ended.
 */
#include "support/tdsfake/TdsFake.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

namespace qinv::test {

namespace {

// The three files all live in the object's own temporary folder, so one TdsFake never sees
// another's rules or log.
QString scriptFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("rules.json"));
}
QString logFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("calls.jsonl"));
}
QString errorFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("server.err"));
}

} // namespace

QString TdsFake::locate(QStringList *looked)
{
    const QString given = qEnvironmentVariable("QINV_TDSFAKE");
    // When QINV_TDSFAKE is set it is the only place looked at: a missing file there gives an empty
    // result rather than a search of the other places.
    if (!given.isEmpty()) {
        if (looked)
            *looked << given;
        return QFileInfo::exists(given) ? given : QString();
    }
    // The tools folder sits beside the checkout, which holds the build folder and so the
    // program: ../shared from the main checkout, further up from a worktree or a clone in
    // a folder of its own.
    QDir dir(QCoreApplication::applicationDirPath());
    // Climbs one parent folder at a time from the program's folder up to the root, taking the
    // first folder that holds the script.
    while (dir.cdUp()) {
        const QString candidate = dir.filePath(QStringLiteral("shared/tdsfake/tdsfake.py"));
        if (looked)
            *looked << candidate;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // A clone made outside the workplace's folder (CI clones where it likes)
    // still finds the workplace's copy.
    const QString workplace = QStringLiteral("/work/shared/tdsfake/tdsfake.py");
    if (looked)
        *looked << workplace;
    return QFileInfo::exists(workplace) ? workplace : QString();
}

QString TdsFake::start(const QByteArray &script, int port)
{
    // A running server is stopped first. The rules file is then overwritten, while the log file is
    // left as it is and handed to the new process, which is how a restarted server keeps the
    // earlier log.
    stop();
    QStringList looked;
    const QString program = locate(&looked);
    if (program.isEmpty())
        return QStringLiteral("tdsfake.py was not found (looked for %1; QINV_TDSFAKE names another place)")
            .arg(looked.join(QStringLiteral(", ")));
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder for tdsfake: ") + m_dir.errorString();
    QFile rules(scriptFile(m_dir));
    // A short write counts as a failure, so the server never starts from half a rules file.
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) || rules.write(script) != script.size())
        return QStringLiteral("the rules could not be written to ") + rules.fileName();
    rules.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing is left beside the shared script.
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    // The error output goes to a file in the folder, so errors() can still read it after the
    // process has ended or been stopped.
    m_process.setStandardErrorFile(errorFile(m_dir));
    m_process.start(QStringLiteral("python3"),
                    {program, QStringLiteral("--port"), QString::number(port), QStringLiteral("--script"),
                     scriptFile(m_dir), QStringLiteral("--log"), logFile(m_dir)});
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("python3 could not be started: ") + m_process.errorString();

    // Its first line names the port it listens on.
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // Output is read until the pattern matches or 20 seconds pass; a wait that times out or finds
    // no more output ends the loop early.
    while (!deadline.hasExpired()) {
        // qMax keeps each wait at least 1 ms, because remainingTime() gives 0 once the deadline
        // has passed.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            break;
        out += m_process.readLine();
        // The match runs on all output so far, so a line that arrives in two reads still matches
        // once its second part is in.
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            // With port 0 the captured number is the free port the system chose, which port() and
            // server() then report.
            m_port = match.captured(1).toInt();
            return {};
        }
    }
    // The reason holds what was printed so far and the error file; the process is then stopped so
    // no server is left running without a known port.
    const QString why = QStringLiteral("tdsfake did not say where it listens: ") + QString::fromUtf8(out) + errors();
    stop();
    return why;
}

void TdsFake::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate(); // SIGTERM to this process only
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // After a stop, port() gives 0 and server() names port 0.
    m_port = 0;
}

QString TdsFake::server() const
{
    return QStringLiteral("127.0.0.1,") + QString::number(m_port);
}

std::vector<QJsonObject> TdsFake::log() const
{
    std::vector<QJsonObject> records;
    QFile file(logFile(m_dir));
    if (!file.open(QIODevice::ReadOnly))
        return records;
    while (!file.atEnd()) {
        // Blank lines are skipped; a line that is no JSON object gives an empty record, which
        // still takes its place in the order.
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            records.push_back(QJsonDocument::fromJson(line).object());
    }
    return records;
}

std::vector<QJsonObject> TdsFake::records(const QString &kind) const
{
    std::vector<QJsonObject> found;
    // log() reads the file again on each call; the records of that temporary vector are moved into
    // the result.
    for (QJsonObject &record : log())
        if (record.value(QStringLiteral("kind")).toString() == kind)
            found.push_back(std::move(record));
    return found;
}

QStringList TdsFake::statements() const
{
    QStringList texts;
    for (const QJsonObject &record : log()) {
        const QString kind = record.value(QStringLiteral("kind")).toString();
        // Only batches and procedure calls carry statement text; logins, attentions and other
        // kinds are left out.
        if (kind == QLatin1String("batch") || kind == QLatin1String("rpc"))
            texts << record.value(QStringLiteral("text")).toString();
    }
    return texts;
}

QString TdsFake::errors() const
{
    QFile file(errorFile(m_dir));
    // An absent or unreadable error file gives an empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace qinv::test
