/*
 * Checks names and the local file before anything reaches the server, then runs each FtpSession
 * call through onServer, which marks the session open and holds a WaitScope while the exchange
 * lasts. The connection comes from the transport in place when the session is built; close ends it
 * at most once per run of calls.
 */
#include "platform/net/Ftp.h"

#include <algorithm>

#include <QFileInfo>

#include "platform/net/Installed.h"
#include "platform/net/Wait.h"

namespace qinv::net {

FtpTransport &curlFtpTransport();

namespace {

// One plain name: it goes into a path and into a server command, so it may
// neither climb nor step into another folder nor end a command line.
bool isPlainName(const QString &name)
{
    // An empty name, "." or ".." names no folder of its own or climbs out of the account's root.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Either slash would step into another folder; CR, LF or NUL would end the server command, so
    // "a/b" and "a\nb" both fail.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               c == QChar(0);
    });
}

FtpResult badName(const QString &name)
{
    return FtpResult::failed(FtpStatus::Failed,
                             QStringLiteral("\"%1\" no es un nombre válido en el servidor de archivos.").arg(name));
}

} // namespace

FtpTransport &ftpTransport()
{
    FtpTransport *installed = Installed<FtpTransport>::get();
    return installed ? *installed : curlFtpTransport();
}

void setFtpTransport(FtpTransport *transport)
{
    Installed<FtpTransport>::set(transport);
}

FtpSession::FtpSession(const FtpAccount &account, FtpTimeouts timeouts)
    : m_connection(ftpTransport().open(account, timeouts))
{
}

FtpSession::~FtpSession()
{
    close();
}

FtpResult FtpSession::login()
{
    return onServer([&](WaitScope &) { return m_connection->login(); });
}

FtpResult FtpSession::folderExists(const QString &folder)
{
    if (!isPlainName(folder))
        return badName(folder);
    return onServer([&](WaitScope &) { return m_connection->folderExists(folder); });
}

FtpResult FtpSession::makeFolder(const QString &folder)
{
    if (!isPlainName(folder))
        return badName(folder);
    return onServer([&](WaitScope &) { return m_connection->makeFolder(folder); });
}

FtpResult FtpSession::upload(const QString &localPath, const QString &folder, const QString &name,
                             const FtpProgress &progress)
{
    const QFileInfo file(localPath);
    if (!file.isFile() || !file.isReadable())
        return FtpResult::failed(FtpStatus::Failed, QStringLiteral("No se puede leer el archivo %1.").arg(localPath));
    for (const QString &part : {folder, name})
        if (!isPlainName(part))
            return badName(part);
    return onServer([&](WaitScope &wait) {
        // Starting at -1 lets a first report of 0 through; a report not above the last one is
        // dropped, so 10, 5, 10, 40 reach the caller as 10 and 40.
        int shown = -1;
        auto report = [&](int percent) {
            percent = std::clamp(percent, 0, 100);
            if (percent <= shown)
                return;
            shown = percent;
            if (progress)
                progress(percent);
            wait.progress();
        };
        FtpResult result = m_connection->upload(localPath, folder, name, report);
        // A connection that stopped short of 100 still ends at 100 on success; one that reached it
        // is not reported twice.
        if (result.ok())
            report(100);
        return result;
    });
}

FtpResult FtpSession::onServer(const std::function<FtpResult(WaitScope &)> &call)
{
    // Set before the call, so close also ends a session whose call failed.
    m_open = true;
    WaitScope wait;
    return call(wait);
}

void FtpSession::close()
{
    // Without a call since the last close there is nothing to end, so the destructor after an
    // explicit close makes no exchange.
    if (!m_open)
        return;
    m_open = false;
    WaitScope wait;
    m_connection->close();
}

} // namespace qinv::net
