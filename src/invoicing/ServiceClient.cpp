/*
 * Builds HTTP clients for the electronic-document services, posts JSON bodies with them and writes
 * failed exchanges to the "qinv.services" log category. The test waits are a file-level pointer
 * that every ServiceClient call dereferences, so it must stay valid for as long as it is set.
 */
#include "invoicing/ServiceClient.h"

#include <QLoggingCategory>

#include <chrono>

namespace qinv {

namespace {

Q_LOGGING_CATEGORY(lcServices, "qinv.services")

const net::HttpTimeouts *testTimeouts = nullptr;

// A proxy's error page is a few kilobytes; anything longer is cut in the log.
constexpr qsizetype LoggedBodyLimit = 16 * 1024;

} // namespace

net::HttpClient ServiceClient()
{
    net::HttpClient client;
    // The stored test waits win over the program's pair of 30 and 120 seconds.
    client.setTimeouts(testTimeouts ? *testTimeouts
                                    : net::HttpTimeouts{std::chrono::seconds(30), std::chrono::seconds(120)});
    return client;
}

void setServiceTimeoutsForTests(const net::HttpTimeouts *timeouts)
{
    testTimeouts = timeouts;
}

net::HttpAnswer PostJson(net::HttpClient &client, const QString &url, const net::json::Json &body)
{
    return client.post(url, net::json::toUtf8(body), QStringLiteral("application/json"));
}

void LogServiceFailure(const QString &service, const net::HttpAnswer &answer)
{
    QString line;
    if (!answer.answered) {
        // sentUnanswered separates a request that left but got no answer from one that never left.
        line =
            QStringLiteral("%1 no respondió: %2 (%3)")
                .arg(service, answer.error,
                     answer.sentUnanswered ? QStringLiteral("la solicitud se envió") : QStringLiteral("no se envió"));
    } else {
        line = QStringLiteral("%1 respondió HTTP %2 con el cuerpo: %3")
                   .arg(service, QString::number(answer.status), QString::fromUtf8(answer.body.left(LoggedBodyLimit)));
        // A 20000-byte body logs its first 16384 bytes, then " [... 3616 bytes más]".
        if (answer.body.size() > LoggedBodyLimit)
            line += QStringLiteral(" [... %1 bytes más]").arg(answer.body.size() - LoggedBodyLimit);
    }
    qCWarning(lcServices, "%s", qUtf8Printable(line));
}

} // namespace qinv
