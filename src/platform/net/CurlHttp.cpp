#include "platform/net/Curl.h"
#include "platform/net/Http.h"
#include "platform/sys/Sys.h"

#include <stdexcept>

namespace qinv::net {

namespace curl {

// The count libcurl keeps includes the CONNECT that asks a proxy for a tunnel,
// which the service never sees: when the proxy refuses the tunnel, leaves it
// unanswered, or the TLS handshake through it never completes, nothing of the
// request itself left the machine. An https request goes only through a TLS
// session with the service, so without a completed handshake it never left,
// whatever the proxy answered or not. What libcurl cannot tell (a library
// older than the information asked for) counts as sent: a request counted
// as not sent may be sent again, and a certifier would certify twice.
bool requestLeft(const Info &info, const QByteArray &url)
{
    long sent = 0;
    if (info(CURLINFO_REQUEST_SIZE, &sent) != CURLE_OK)
        return true;
    if (sent <= 0)
        return false;
    long tunnel = 0;
    if (info(CURLINFO_HTTP_CONNECTCODE, &tunnel) == CURLE_OK && tunnel != 0 && tunnel / 100 != 2)
        return false;
    if (!url.toLower().startsWith("https:"))
        return true;
    curl_off_t handshake = 0;
    if (info(CURLINFO_APPCONNECT_TIME_T, &handshake) != CURLE_OK)
        return true;
    return handshake > 0;
}

} // namespace curl

namespace {

size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

class CurlHttpTransport final : public HttpTransport {
public:
    HttpAnswer send(const HttpRequest &request) override
    {
        try {
            return perform(request);
        } catch (const std::exception &e) {
            return HttpAnswer::none(
                QStringLiteral("No hubo respuesta de %1: %2").arg(shownAddress(request.url), sys::errorText(e)));
        }
    }

private:
    static HttpAnswer perform(const HttpRequest &request)
    {
        curl::Easy easy = curl::makeEasy();
        if (!easy)
            throw std::runtime_error("No se pudo iniciar la biblioteca libcurl.");
        CURL *h = easy.get();
        char errorBuffer[CURL_ERROR_SIZE] = {};
        QByteArray received;
        const QByteArray url = request.url.toUtf8();

        curl::setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
        curl::setopt(h, CURLOPT_URL, url.constData());
        curl::setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl::setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
        // Each exchange on a connection of its own: a certifier must never see a
        // request again because a kept-alive connection closed under it.
        curl::setopt(h, CURLOPT_FRESH_CONNECT, 1L);
        curl::setopt(h, CURLOPT_FORBID_REUSE, 1L);
        curl::setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl::setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl::setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl::setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.timeouts.connect.count()));
        curl::setopt(h, CURLOPT_TIMEOUT_MS, long(request.timeouts.total.count()));
        curl::setopt(h, CURLOPT_WRITEFUNCTION, collect);
        curl::setopt(h, CURLOPT_WRITEDATA, &received);

        if (request.method == "GET") {
            curl::setopt(h, CURLOPT_HTTPGET, 1L);
        } else {
            curl::setopt(h, CURLOPT_POST, 1L);
            curl::setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl::setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        }

        curl::List headers;
        for (const auto &[name, value] : request.headers) {
            // "Name:" alone would tell libcurl to leave the header out; an empty
            // token still goes as an empty header.
            curl::append(headers, value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value));
        }
        if (request.contentType)
            curl::append(headers, "Content-Type: " + *request.contentType);
        else if (request.method != "GET")
            curl::append(headers, "Content-Type:"); // libcurl would add a form type of its own
        // No waiting for a go-ahead before large bodies.
        curl::append(headers, "Expect:");
        curl::setopt(h, CURLOPT_HTTPHEADER, headers.get());

        const CURLcode code = curl::api().easy_perform(h);
        if (code != CURLE_OK) {
            QString why = curl::describe(code, errorBuffer);
            why[0] = why[0].toLower();
            const QString error = QStringLiteral("No hubo respuesta de %1: %2").arg(shownAddress(request.url), why);
            const curl::Info info = [h](CURLINFO what, void *value) {
                return curl::api().easy_getinfo(h, what, value);
            };
            return curl::requestLeft(info, url) ? HttpAnswer::lost(error) : HttpAnswer::none(error);
        }
        long status = 0;
        curl::api().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        return HttpAnswer::received(int(status), received);
    }
};

} // namespace

HttpTransport &curlHttpTransport()
{
    static CurlHttpTransport transport;
    return transport;
}

} // namespace qinv::net
