#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

#include "platform/net/Ftp.h"

namespace qinv::test {

// The document server of the tests: installed as the FTP transport while it
// lives. It keeps a set of folders, refuses logins or fails a transfer when
// told, and records every call and every file it received.
class FakeFtp final : public net::FtpTransport {
public:
    FakeFtp();
    ~FakeFtp() override;
    FakeFtp(const FakeFtp &) = delete;
    FakeFtp &operator=(const FakeFtp &) = delete;

    struct File {
        net::FtpAccount account;
        QString folder;
        QString name;
        QByteArray bytes;
    };

    std::set<QString> folders;           // folders under the root; uploads and makeFolder add to them
    std::optional<QString> refuseLogin;  // every login is refused with this text
    std::optional<QString> failTransfer; // the next upload fails with this text
    std::vector<int> progressSteps{0, 50, 100};

    // Calls in order: "login certis@srv:21", "exists 12", "mkdir 12", "upload 12/1234.pdf", "close".
    QStringList calls;
    std::vector<File> files;

    std::unique_ptr<net::FtpConnection> open(const net::FtpAccount &account, const net::FtpTimeouts &timeouts) override;

private:
    class Connection;
    net::FtpTransport *m_previous;
};

} // namespace qinv::test
