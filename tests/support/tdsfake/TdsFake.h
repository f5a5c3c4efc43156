#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace qinv::test {

// The scripted SQL Server stand-in of the shared tools folder, run for one
// test or benchmark on a free loopback port: it answers through the real TDS
// protocol from JSON rules and logs every statement it receives, so that a
// run through unixODBC and the FreeTDS driver can be checked at both ends.
// Only the process started here is stopped, by its own id.
class TdsFake {
public:
    TdsFake() = default;
    ~TdsFake() { stop(); }
    TdsFake(const TdsFake &) = delete;
    TdsFake &operator=(const TdsFake &) = delete;

    // tdsfake.py: the file QINV_TDSFAKE names, else shared/tdsfake/tdsfake.py
    // in the nearest folder above the source tree that holds it. Empty when
    // there is none; `looked` then lists where it was looked for.
    static QString locate(QStringList *looked = nullptr);

    // Starts the server with `script` (a JSON object with "rules", or the
    // list of rules) on `port`, 0 for a free one. Returns an empty text when it
    // listens, else why not. A server started again keeps the log of the
    // earlier one.
    QString start(const QByteArray &script, int port = 0);
    // Stops the server started here; safe to call twice.
    void stop();

    int port() const { return m_port; }
    // The server as qOne.ini names one with its port: "127.0.0.1,PORT".
    QString server() const;

    // Every record of its log so far, in order.
    std::vector<QJsonObject> log() const;
    // The records of one kind ("login", "batch", "rpc", "attention", ...).
    std::vector<QJsonObject> records(const QString &kind) const;
    // The texts of the statements received (batches and procedure calls), in order.
    QStringList statements() const;
    // What the server wrote on its error output: unmatched statements, failures.
    QString errors() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace qinv::test
