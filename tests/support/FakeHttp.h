#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

#include "platform/net/Http.h"

namespace qinv::test {

// The web services of the tests: installed as the transport while it lives,
// it records every request and answers from a script, in order. A request
// beyond the script fails the test; so does a scripted answer left unused.
class FakeHttp final : public net::HttpTransport {
public:
    using During = std::function<void(const net::HttpRequest &)>;

    FakeHttp();
    ~FakeHttp() override;
    FakeHttp(const FakeHttp &) = delete;
    FakeHttp &operator=(const FakeHttp &) = delete;

    // The next request gets this answer; `during` runs while it is "on the wire".
    FakeHttp &answer(int status, const QByteArray &body, During during = {});
    FakeHttp &answer(const QByteArray &body) { return answer(200, body); }
    // The next request gets no answer, with this error text.
    FakeHttp &noAnswer(const QString &error, During during = {});
    // The next request goes out and times out: the service may have acted on it.
    FakeHttp &timesOut(During during = {});
    // The next request really goes out, through the transport in place before
    // this fake (libcurl): for a service on this machine that refuses the
    // connection or never answers. It is recorded like the others.
    FakeHttp &throughNetwork();

    const std::vector<net::HttpRequest> &requests() const { return m_requests; }
    const net::HttpRequest &last() const;
    // The value of a request header (any case); fails the test when absent.
    static QByteArray header(const net::HttpRequest &request, const QByteArray &name);
    static QList<QByteArray> headerNames(const net::HttpRequest &request);

    net::HttpAnswer send(const net::HttpRequest &request) override;

private:
    struct Scripted {
        net::HttpAnswer answer;
        During during;
        bool passOn = false;
    };
    std::deque<Scripted> m_script;
    std::vector<net::HttpRequest> m_requests;
    net::HttpTransport *m_previous;
};

} // namespace qinv::test
