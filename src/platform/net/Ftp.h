#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace qinv::net {

class WaitScope;

// An account on an FTP server; folders are named under the account's root.
struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
};

struct FtpTimeouts {
    std::chrono::milliseconds connect{30000};
    // A transfer or an answer of the server that stalls this long ends: large
    // files may take long, a silent server may not.
    std::chrono::milliseconds stall{120000};
};

enum class FtpStatus { Done, FolderNotFound, LoginRefused, Failed };

struct FtpResult {
    FtpStatus status = FtpStatus::Done;
    QString error; // the description for the user; "" when done

    bool ok() const { return status == FtpStatus::Done; }
    static FtpResult done() { return {}; }
    static FtpResult failed(FtpStatus status, QString error) { return {status, std::move(error)}; }
};

// Percent of the file sent, 0 to 100.
using FtpProgress = std::function<void(int percent)>;

// One session with the server, as a transport carries it. Folder and file
// names reach it checked: one plain name each.
class FtpConnection {
public:
    virtual ~FtpConnection() = default;
    virtual FtpResult login() = 0;
    virtual FtpResult folderExists(const QString &folder) = 0;
    virtual FtpResult makeFolder(const QString &folder) = 0;
    virtual FtpResult upload(const QString &localPath, const QString &folder, const QString &name,
                             const FtpProgress &progress) = 0;
    virtual void close() = 0;
};

// Where sessions come from: libcurl in the program, a fake in tests.
class FtpTransport {
public:
    virtual ~FtpTransport() = default;
    virtual std::unique_ptr<FtpConnection> open(const FtpAccount &account, const FtpTimeouts &timeouts) = 0;
};

FtpTransport &ftpTransport();
void setFtpTransport(FtpTransport *transport); // not owned; nullptr restores libcurl

// An authenticated session for sending files. Nothing is sent before the first
// call; each call blocks until the server has answered.
class FtpSession {
public:
    explicit FtpSession(const FtpAccount &account, FtpTimeouts timeouts = {});
    ~FtpSession(); // ends the session
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    // Connects and logs in: LoginRefused when the server turns the account down.
    FtpResult login();
    // Done when the folder is there, FolderNotFound when it is not.
    FtpResult folderExists(const QString &folder);
    FtpResult makeFolder(const QString &folder);
    // Sends the local file unchanged (binary) into `folder` as `name`, replacing
    // a file of that name. FolderNotFound when the folder is missing. Progress
    // never goes back and ends at 100 when the file is in.
    FtpResult upload(const QString &localPath, const QString &folder, const QString &name,
                     const FtpProgress &progress = {});
    // Ends the session; a later call starts a new one.
    void close();

private:
    // One exchange with the server, the user waiting.
    FtpResult onServer(const std::function<FtpResult(WaitScope &)> &call);

    std::unique_ptr<FtpConnection> m_connection;
    bool m_open = false; // a call went to the server since the last close
};

} // namespace qinv::net
