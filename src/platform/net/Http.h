#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace qinv::net {

struct HttpTimeouts {
    std::chrono::milliseconds connect{30000};
    std::chrono::milliseconds total{120000}; // the whole exchange, connection included
};

// One request as it goes out.
struct HttpRequest {
    QByteArray method; // "POST" or "GET"
    QString url;
    // Request headers in the order they were set; the content type is not among them.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> contentType; // none: no Content-Type header at all
    QByteArray body;
    HttpTimeouts timeouts;
};

// What came back. Any status, 4xx and 5xx included, is an answer; only a
// transport failure (name not found, refused, TLS, time-out, cut) is none.
struct HttpAnswer {
    bool answered = false;
    int status = 0;
    QByteArray body; // empty when no answer came
    QString error;   // why no answer came: the address and the transport's description
    // No answer came although the request went out (a time-out or a connection
    // cut while waiting): whether the service acted on it is not known.
    bool sentUnanswered = false;

    static HttpAnswer received(int status, QByteArray body) { return {true, status, std::move(body), {}}; }
    static HttpAnswer none(QString error) { return {false, 0, {}, std::move(error)}; }
    static HttpAnswer lost(QString error) { return {false, 0, {}, std::move(error), true}; }
};

// What carries requests: libcurl in the program, a scripted fake in tests. It
// sends each request once: no retry, no redirect followed.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpAnswer send(const HttpRequest &request) = 0;
};

HttpTransport &httpTransport();
void setHttpTransport(HttpTransport *transport); // not owned; nullptr restores libcurl

// One exchange partner: headers set on it go with each later request, in the
// order first set. The call blocks the calling thread until the answer is in.
class HttpClient {
public:
    // Setting a header again replaces its value in its place. Names and values
    // with line breaks are refused at the request, which then gets no answer.
    void setHeader(const QString &name, const QString &value);
    void setTimeouts(HttpTimeouts timeouts) { m_timeouts = timeouts; }

    HttpAnswer post(const QString &url, const QByteArray &body, const QString &contentType);
    // Without a content type: none is sent unless a "Content-Type" header was set.
    HttpAnswer post(const QString &url, const QByteArray &body);
    HttpAnswer get(const QString &url);

private:
    HttpAnswer send(HttpRequest request);

    std::vector<std::pair<QByteArray, QByteArray>> m_headers;
    HttpTimeouts m_timeouts;
};

} // namespace qinv::net
