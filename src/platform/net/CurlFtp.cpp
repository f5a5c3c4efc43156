#include <algorithm>
#include <type_traits>

#include <QFile>
#include <QUrl>

#include "platform/net/Curl.h"
#include "platform/net/Ftp.h"

namespace qinv::net {

namespace {

size_t discard(char *, size_t size, size_t count, void *)
{
    // Reporting every byte as taken keeps libcurl from stopping with a write error; any listing
    // the server sends is thrown away.
    return size * count;
}

size_t readFile(char *buffer, size_t size, size_t count, void *file)
{
    const qint64 read = static_cast<QFile *>(file)->read(buffer, qint64(size * count));
    // QFile::read gives -1 on error, which aborts the upload, and 0 at the end of the file, which
    // ends it.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Lives on upload()'s stack for the whole transfer, since XFERINFODATA points at it.
struct Upload {
    curl_off_t size = 0;
    const FtpProgress *progress = nullptr;
};

int uploadProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    const auto *upload = static_cast<Upload *>(data);
    // Skipped for an empty file so there is no division by zero; 512 sent of 2048 reports 25.
    // Returning 0 lets the transfer go on.
    if (upload->size > 0)
        (*upload->progress)(int(sent * 100 / upload->size));
    return 0;
}

// A session is one libcurl handle: its connection stays logged in between
// calls, and each call sets its options afresh.
class CurlFtpConnection final : public FtpConnection {
public:
    CurlFtpConnection(const FtpAccount &account, const FtpTimeouts &timeouts) : m_account(account), m_timeouts(timeouts)
    {
        QUrl root;
        root.setScheme(QStringLiteral("ftp"));
        root.setHost(account.host);
        root.setPort(account.port);
        m_root = root.toString(QUrl::FullyEncoded).toUtf8();
    }

    // Entering the root folder without a body makes libcurl log in and nothing more.
    FtpResult login() override { return perform(m_root + '/', nullptr); }

    FtpResult folderExists(const QString &folder) override
    {
        // Entering the folder is the check: the server refuses a missing one.
        return perform(m_root + '/' + encoded(folder) + '/', nullptr);
    }

    FtpResult makeFolder(const QString &folder) override
    {
        curl::List commands;
        // The folder goes as raw UTF-8 in the FTP command, not percent-encoded as the URL paths
        // are; the QUOTE command runs before the transfer on the root URL.
        curl::append(commands, "MKD " + folder.toUtf8());
        return perform(m_root + '/', [&](CURL *h) { curl::setopt(h, CURLOPT_QUOTE, commands.get()); });
    }

    FtpResult upload(const QString &localPath, const QString &folder, const QString &name,
                     const FtpProgress &progress) override
    {
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly))
            return FtpResult::failed(FtpStatus::Failed,
                                     QStringLiteral("No se puede leer el archivo %1.").arg(localPath));
        // The file and state must outlive perform(), which only returns once the transfer has
        // ended.
        Upload state{curl_off_t(file.size()), &progress};
        return perform(m_root + '/' + encoded(folder) + '/' + encoded(name), [&](CURL *h) {
            // Overrides the NOBODY that perform() sets for every call, so that data is actually
            // sent; TRANSFERTEXT 0 keeps the upload binary.
            curl::setopt(h, CURLOPT_NOBODY, 0L);
            curl::setopt(h, CURLOPT_UPLOAD, 1L);
            curl::setopt(h, CURLOPT_TRANSFERTEXT, 0L);
            curl::setopt(h, CURLOPT_READFUNCTION, readFile);
            curl::setopt(h, CURLOPT_READDATA, &file);
            curl::setopt(h, CURLOPT_INFILESIZE_LARGE, state.size);
            curl::setopt(h, CURLOPT_NOPROGRESS, 0L);
            curl::setopt(h, CURLOPT_XFERINFOFUNCTION, uploadProgress);
            curl::setopt(h, CURLOPT_XFERINFODATA, &state);
        });
    }

    void close() override { m_easy.reset(); }

private:
    // Every character but letters, digits and "-._~" escaped: a name may hold
    // none of the marks libcurl reads in a path (";type=", "?", "#").
    static QByteArray encoded(const QString &name) { return QUrl::toPercentEncoding(name); }

    // Options is either nullptr, which no call is made for, or a lambda that adds options after
    // the shared ones, so it can override them.
    template <class Options> FtpResult perform(const QByteArray &url, const Options &options)
    {
        if (!m_easy)
            m_easy = curl::makeEasy();
        if (!m_easy)
            return FtpResult::failed(FtpStatus::Failed, QStringLiteral("libcurl no pudo iniciar la sesión."));
        CURL *h = m_easy.get();
        // Clears the previous call's options, whose buffers and lists no longer exist.
        curl::api().easy_reset(h);
        char errorBuffer[CURL_ERROR_SIZE] = {};
        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        // Converts milliseconds to seconds with a floor of 1: a 500 ms stall gives 0 seconds,
        // which is raised to 1.
        const long stallSeconds = long(std::max<qint64>(1, m_timeouts.stall.count() / 1000));
        curl::setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
        curl::setopt(h, CURLOPT_URL, url.constData());
        curl::setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        curl::setopt(h, CURLOPT_USERNAME, user.constData());
        curl::setopt(h, CURLOPT_PASSWORD, password.constData());
        // Keeps libcurl from using signals for its timeouts, which would reach the whole process
        // rather than this call.
        curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl::setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeouts.connect.count()));
        // Together with LOW_SPEED_TIME, this aborts a transfer that stays under 1 byte per second
        // for stallSeconds.
        curl::setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl::setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
        curl::setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
        curl::setopt(h, CURLOPT_NOBODY, 1L);
        curl::setopt(h, CURLOPT_WRITEFUNCTION, discard);
        if constexpr (!std::is_same_v<Options, std::nullptr_t>)
            options(h);
        const CURLcode code = curl::api().easy_perform(h);
        // The handle outlives this call's buffers and lists; the connection stays.
        curl::api().easy_reset(h);
        switch (code) {
        case CURLE_OK:
            return FtpResult::done();
        case CURLE_LOGIN_DENIED:
            return FtpResult::failed(FtpStatus::LoginRefused, curl::describe(code, errorBuffer));
        case CURLE_REMOTE_ACCESS_DENIED:
            // The server would not let us into a folder of the path.
            return FtpResult::failed(FtpStatus::FolderNotFound, curl::describe(code, errorBuffer));
        default:
            return FtpResult::failed(FtpStatus::Failed, curl::describe(code, errorBuffer));
        }
    }

    FtpAccount m_account;
    FtpTimeouts m_timeouts;
    QByteArray m_root;
    curl::Easy m_easy;
};

class CurlFtpTransport final : public FtpTransport {
public:
    std::unique_ptr<FtpConnection> open(const FtpAccount &account, const FtpTimeouts &timeouts) override
    {
        // Every open() makes a new connection with its own handle, owned by the caller.
        return std::make_unique<CurlFtpConnection>(account, timeouts);
    }
};

} // namespace

FtpTransport &curlFtpTransport()
{
    // One transport shared by every caller; it holds no state of its own.
    static CurlFtpTransport transport;
    return transport;
}

} // namespace qinv::net
