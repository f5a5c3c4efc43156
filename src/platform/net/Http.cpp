/*
 * Builds each request from the client's headers and timeouts, checks every header line before
 * anything is sent, and hands the request to the installed transport or to libcurl, with a
 * WaitScope held while it blocks. A refused header or content type returns an answer of none
 * without reaching any transport.
 */
#include "platform/net/Http.h"

#include <algorithm>

#include "platform/net/Curl.h"
#include "platform/net/Installed.h"
#include "platform/net/Wait.h"

namespace qinv::net {

HttpTransport &curlHttpTransport();

namespace {

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A header line may not be split or cut: a value from an answer (a token) must
// not be able to add headers of its own.
bool isValidHeader(const QByteArray &name, const QByteArray &value)
{
    // Names are compared and stored as given; a control byte, a space, a colon or DEL would split
    // or end the name.
    if (name.isEmpty())
        return false;
    for (const char c : name)
        if (c <= ' ' || c == ':' || c == 127)
            return false;
    // Values may hold spaces and colons; only a line break or NUL could start a new header.
    return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

} // namespace

HttpTransport &httpTransport()
{
    HttpTransport *installed = Installed<HttpTransport>::get();
    return installed ? *installed : curlHttpTransport();
}

void setHttpTransport(HttpTransport *transport)
{
    Installed<HttpTransport>::set(transport);
}

void HttpClient::setHeader(const QString &name, const QString &value)
{
    const QByteArray key = name.toUtf8();
    // Names match without regard to case, so "content-type" replaces the value of an earlier
    // "Content-Type" and keeps its place and first spelling.
    const auto it = std::find_if(m_headers.begin(), m_headers.end(),
                                 [&](const auto &header) { return sameName(header.first, key); });
    if (it != m_headers.end())
        it->second = value.toUtf8();
    else
        m_headers.emplace_back(key, value.toUtf8());
}

HttpAnswer HttpClient::post(const QString &url, const QByteArray &body, const QString &contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    // An empty argument still counts as given: the optional is set, and any "Content-Type" header
    // set on the client is then ignored.
    request.contentType = contentType.toUtf8();
    return send(std::move(request));
}

HttpAnswer HttpClient::post(const QString &url, const QByteArray &body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    return send(std::move(request));
}

HttpAnswer HttpClient::get(const QString &url)
{
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    return send(std::move(request));
}

HttpAnswer HttpClient::send(HttpRequest request)
{
    // Timeouts are read at each send, so setTimeouts applies to every later request.
    request.timeouts = m_timeouts;
    // A "Content-Type" header is the content type: sent once, the argument winning.
    for (const auto &[name, value] : m_headers) {
        // One bad header stops the whole request, e.g. a value "a\r\nX: b" taken from an answer.
        if (!isValidHeader(name, value))
            return HttpAnswer::none(QStringLiteral("No se envió la solicitud a %1: la cabecera \"%2\" no es válida.")
                                        .arg(shownAddress(request.url), QString::fromUtf8(name).simplified()));
        // Kept out of the header list so the transport sends at most one content type.
        if (sameName(name, "Content-Type")) {
            if (!request.contentType)
                request.contentType = value;
        } else {
            request.headers.emplace_back(name, value);
        }
    }
    if (request.contentType && !isValidHeader("Content-Type", *request.contentType))
        return HttpAnswer::none(QStringLiteral("No se envió la solicitud a %1: el tipo de contenido no es válido.")
                                    .arg(shownAddress(request.url)));
    WaitScope wait;
    return httpTransport().send(request);
}

} // namespace qinv::net
