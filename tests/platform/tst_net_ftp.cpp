#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Ftp.h"

using qinv::net::FtpAccount;
using qinv::net::FtpResult;
using qinv::net::FtpSession;
using qinv::net::FtpStatus;
using qinv::net::FtpTimeouts;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The document server of these tests: pyftpdlib on 127.0.0.1, on a port the
// system picks, one account with write rights over a temporary root.
class FtpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        QDir(dir->path()).mkpath(QStringLiteral("raiz"));
        server = std::make_unique<QProcess>();
        server->setStandardErrorFile(log());
        // The system's interpreter carries the packaged pyftpdlib; a user's own may not.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        server->start(python, {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"),
                               QStringLiteral("-w"), QStringLiteral("-d"), root(), QStringLiteral("-u"),
                               QStringLiteral("certis"), QStringLiteral("-P"), QStringLiteral("clave-41")});
        const QRegularExpression line(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
        const bool started = QTest::qWaitFor(
            [&] {
                const auto match = line.match(QString::fromUtf8(readAll(log())));
                port = match.hasMatch() ? match.captured(1).toInt() : 0;
                return port > 0 || server->state() == QProcess::NotRunning;
            },
            30000);
        // The probe that finds the server listening is a session of its own: its line in the log is awaited, so
        // that a test counting sessions starts from a count that no longer moves.
        ready = started && QTest::qWaitFor([] { return port > 0 && accepts(port); }, 30000) &&
                QTest::qWaitFor([] { return sessionsOpened() >= 1; }, 30000);
    }

    static void TearDownTestSuite()
    {
        server->kill();
        server->waitForFinished();
        server.reset();
        dir.reset();
    }

    void SetUp() override { ASSERT_TRUE(ready) << "pyftpdlib did not start: " << readAll(log()).toStdString(); }

    static QString log() { return dir->filePath(QStringLiteral("ftp.log")); }
    static QString root() { return dir->filePath(QStringLiteral("raiz")); }
    static QString local(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    static FtpAccount account(const QString &password = QStringLiteral("clave-41"))
    {
        return {QStringLiteral("127.0.0.1"), port, QStringLiteral("certis"), password};
    }
    // Sessions the server opened so far, as its log tells.
    static int sessionsOpened() { return int(readAll(log()).count("FTP session opened")); }

    static FtpTimeouts shortTimeouts() { return {std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)}; }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<QProcess> server;
    static inline int port = 0;
    static inline bool ready = false;
};

// A PDF-like file with every byte value and both line ends, large enough to
// travel in many chunks.
QByteArray binaryDocument()
{
    QByteArray bytes = "%PDF-1.4\r\n";
    for (int i = 0; i < 4000; ++i) {
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        bytes += "\n\r\n";
    }
    return bytes;
}

TEST_F(FtpServerTest, UploadIntoNewFolderThenIntoExistingOneKeepsTheBytes)
{
    const QByteArray document = binaryDocument();
    const QString first = local(QStringLiteral("certificado.pdf"), document);
    const QString second = local(QStringLiteral("analisis.PDF"), QByteArray("%PDF-1.7\r\nsegundo\x00\xff", 19));

    FtpSession ftp(account(), shortTimeouts());
    ASSERT_TRUE(ftp.login().ok());
    EXPECT_EQ(ftp.folderExists(QStringLiteral("L 100")).status, FtpStatus::FolderNotFound);
    const FtpResult missing = ftp.upload(first, QStringLiteral("L 100"), QStringLiteral("1234.pdf"));
    EXPECT_EQ(missing.status, FtpStatus::FolderNotFound) << missing.error.toStdString();

    ASSERT_TRUE(ftp.makeFolder(QStringLiteral("L 100")).ok());
    EXPECT_TRUE(ftp.folderExists(QStringLiteral("L 100")).ok());
    std::vector<int> progress;
    const FtpResult sent =
        ftp.upload(first, QStringLiteral("L 100"), QStringLiteral("1234.pdf"), [&](int p) { progress.push_back(p); });
    ASSERT_TRUE(sent.ok()) << sent.error.toStdString();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_GE(progress.front(), 0);

    ASSERT_TRUE(ftp.upload(second, QStringLiteral("L 100"), QStringLiteral("1235.PDF")).ok());
    ftp.close();

    EXPECT_EQ(readAll(root() + QStringLiteral("/L 100/1234.pdf")), document);
    EXPECT_EQ(readAll(root() + QStringLiteral("/L 100/1235.PDF")), readAll(second));
    EXPECT_EQ(QDir(root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("L 100")});
    // The folder check after the session ended starts a new one.
    EXPECT_TRUE(ftp.folderExists(QStringLiteral("L 100")).ok());
}

TEST_F(FtpServerTest, WrongPasswordIsRefusedAndWritesNothing)
{
    // The server makes a refused login wait, so the test tries once: the upload logs in first.
    const QString file = local(QStringLiteral("x.pdf"), "%PDF");
    FtpSession ftp(account(QStringLiteral("otra")), shortTimeouts());
    const FtpResult result = ftp.upload(file, QStringLiteral("P9"), QStringLiteral("1.pdf"));
    EXPECT_EQ(result.status, FtpStatus::LoginRefused);
    EXPECT_EQ(result.error, QStringLiteral("El servidor rechazó el usuario o la contraseña."));
    EXPECT_FALSE(result.error.contains(QLatin1String("otra"))) << result.error.toStdString();
    EXPECT_TRUE(QDir(root()).entryList({QStringLiteral("P9")}, QDir::AllEntries).isEmpty());
}

TEST_F(FtpServerTest, BadLocalFileOrNamesFailBeforeConnecting)
{
    const QString file = local(QStringLiteral("ok.pdf"), "%PDF");
    const struct {
        QString local, folder, name;
        const char *inError;
    } cases[] = {
        {dir->filePath(QStringLiteral("no-existe.pdf")), QStringLiteral("F1"), QStringLiteral("1.pdf"),
         "no-existe.pdf"},
        {dir->path(), QStringLiteral("F1"), QStringLiteral("1.pdf"), "No se puede leer"},
        {file, QStringLiteral(".."), QStringLiteral("1.pdf"), "\"..\""},
        {file, QStringLiteral("F1/../.."), QStringLiteral("1.pdf"), "F1/../.."},
        {file, QStringLiteral("F1"), QStringLiteral("1.pdf\r\nDELE x"), "no es un nombre"},
        {file, QStringLiteral("F1"), QString(), "no es un nombre"},
    };
    const int before = sessionsOpened();
    for (const auto &c : cases) {
        FtpSession ftp(account(), shortTimeouts());
        const FtpResult result = ftp.upload(c.local, c.folder, c.name);
        EXPECT_EQ(result.status, FtpStatus::Failed);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.inError))) << result.error.toStdString();
    }
    EXPECT_EQ(sessionsOpened(), before);
}

} // namespace
