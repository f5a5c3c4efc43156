/*
 * Fakes the FTP server: each open hands out a Connection that reads and changes this object's
 * folders, calls and files through a reference, so everything recorded stays in one place
 * whichever connection made it. A connection logs in on its first operation when it has not yet,
 * and close logs it out again. Construction installs this object as the transport and remembers
 * the one before, which destruction puts back.
 */
#include "support/FakeFtp.h"

#include <QFile>

namespace qinv::test {

class FakeFtp::Connection final : public net::FtpConnection {
public:
    Connection(FakeFtp &server, net::FtpAccount account) : m_server(server), m_account(std::move(account)) {}

    net::FtpResult login() override
    {
        // Recorded before the refusal check, so refused logins also show in calls.
        m_server.calls << QStringLiteral("login %1@%2:%3").arg(m_account.user, m_account.host).arg(m_account.port);
        if (m_server.refuseLogin) {
            m_loggedIn = false;
            return net::FtpResult::failed(net::FtpStatus::LoginRefused, *m_server.refuseLogin);
        }
        m_loggedIn = true;
        return net::FtpResult::done();
    }

    net::FtpResult folderExists(const QString &folder) override
    {
        // The login comes before the call is recorded, so a refused login leaves only its "login"
        // line and the error of the refusal.
        if (auto refused = ensureLogin())
            return *refused;
        m_server.calls << QStringLiteral("exists ") + folder;
        return m_server.folders.count(folder) ? net::FtpResult::done() : missing(folder);
    }

    net::FtpResult makeFolder(const QString &folder) override
    {
        if (auto refused = ensureLogin())
            return *refused;
        m_server.calls << QStringLiteral("mkdir ") + folder;
        // set::insert reports false for a folder already there, which answers as a server's 550
        // "File exists".
        if (!m_server.folders.insert(folder).second)
            return net::FtpResult::failed(net::FtpStatus::Failed, QStringLiteral("550 %1: File exists").arg(folder));
        return net::FtpResult::done();
    }

    net::FtpResult upload(const QString &localPath, const QString &folder, const QString &name,
                          const net::FtpProgress &progress) override
    {
        if (auto refused = ensureLogin())
            return *refused;
        m_server.calls << QStringLiteral("upload %1/%2").arg(folder, name);
        // Uploading never creates a folder; a missing one answers FolderNotFound.
        if (!m_server.folders.count(folder))
            return missing(folder);
        // Progress is reported before the failure check, so a failed transfer still reports every
        // step, 0, 50 and 100 by default.
        for (const int percent : m_server.progressSteps)
            progress(percent);
        if (m_server.failTransfer) {
            const QString error = *m_server.failTransfer;
            // Reset so that only the next upload fails and later ones succeed.
            m_server.failTransfer.reset();
            return net::FtpResult::failed(net::FtpStatus::Failed, error);
        }
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly))
            return net::FtpResult::failed(net::FtpStatus::Failed, file.errorString());
        // The bytes are read from the local file at upload time and kept with the account that
        // sent them.
        m_server.files.push_back({m_account, folder, name, file.readAll()});
        return net::FtpResult::done();
    }

    void close() override
    {
        m_server.calls << QStringLiteral("close");
        // A later call on this connection logs in again through ensureLogin.
        m_loggedIn = false;
    }

private:
    // As a real session does, a call logs in first when it has not yet.
    std::optional<net::FtpResult> ensureLogin()
    {
        if (m_loggedIn)
            return std::nullopt;
        net::FtpResult result = login();
        if (!result.ok())
            return result;
        return std::nullopt;
    }

    static net::FtpResult missing(const QString &folder)
    {
        return net::FtpResult::failed(net::FtpStatus::FolderNotFound,
                                      QStringLiteral("550 %1: No such file or directory").arg(folder));
    }

    FakeFtp &m_server;
    net::FtpAccount m_account;
    bool m_loggedIn = false;
};

FakeFtp::FakeFtp() : m_previous(&net::ftpTransport())
{
    net::setFtpTransport(this);
}

FakeFtp::~FakeFtp()
{
    // The one in place before comes back: a test's own fake may stand in
    // front of the fixture's.
    net::setFtpTransport(m_previous);
}

// The timeouts are ignored; each call makes a new connection that starts logged out.
std::unique_ptr<net::FtpConnection> FakeFtp::open(const net::FtpAccount &account, const net::FtpTimeouts &)
{
    return std::make_unique<Connection>(*this, account);
}

} // namespace qinv::test
