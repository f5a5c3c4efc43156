#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include "platform/net/Http.h"
#include "support/Loopback.h"

using qinv::net::HttpAnswer;
using qinv::net::HttpClient;
using qinv::net::HttpTimeouts;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// A request as it reached the server, headers in the order they came.
struct Received {
    std::string method;
    std::string path;
    Headers headers;
    std::string body;

    std::optional<std::string> header(const std::string &name) const
    {
        for (const auto &[key, value] : headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        return std::nullopt;
    }
};

// The server's view of one connection: a plain socket whose bytes are kept, so
// that the headers can be read in their order (the library sorts them by name).
class RecordingStream final : public httplib::Stream {
public:
    explicit RecordingStream(int socket) : m_socket(socket) {}

    bool is_readable() const override { return wait(POLLIN); }
    bool is_writable() const override { return wait(POLLOUT); }
    ssize_t read(char *ptr, size_t size) override
    {
        if (!wait(POLLIN))
            return -1;
        const ssize_t n = ::recv(m_socket, ptr, size, 0);
        if (n > 0)
            raw.append(ptr, size_t(n));
        return n;
    }
    ssize_t write(const char *ptr, size_t size) override { return ::send(m_socket, ptr, size, MSG_NOSIGNAL); }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { address(::getsockname, ip, port); }
    socket_t socket() const override { return m_socket; }

    // The header lines, up to the blank line that ends them.
    Headers headers() const
    {
        Headers out;
        const size_t end = raw.find("\r\n\r\n");
        size_t pos = raw.find("\r\n");
        while (pos != std::string::npos && pos < end) {
            const size_t next = raw.find("\r\n", pos + 2);
            const std::string line = raw.substr(pos + 2, next - pos - 2);
            const size_t colon = line.find(':');
            std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            out.emplace_back(line.substr(0, colon), value);
            pos = next;
        }
        return out;
    }

    std::string raw;

private:
    bool wait(short events) const
    {
        pollfd fd{m_socket, events, 0};
        return ::poll(&fd, 1, 5000) > 0;
    }
    template <class F> void address(F get, std::string &ip, int &port) const
    {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        get(m_socket, reinterpret_cast<sockaddr *>(&a), &length);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(a.sin_port);
    }

    int m_socket;
};

thread_local Headers headersInOrder;

// The certifier of the tests, on 127.0.0.1 and a port of its own. Every request
// is recorded before it is answered; each connection serves one request.
class RecordingServer final : public httplib::Server {
public:
    RecordingServer()
    {
        auto handle = [this](const httplib::Request &request, httplib::Response &response) {
            record(request);
            answer(request, response);
        };
        Get(".*", handle);
        Post(".*", handle);
        port = bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { listen_after_bind(); });
        // Ready once the accepting loop runs; a stop before it would be lost.
        while (!is_running())
            std::this_thread::yield();
    }

    ~RecordingServer() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        stop();
        m_thread.join();
    }

    std::vector<Received> received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    int port = 0;

private:
    bool process_and_close_socket(socket_t socket) override
    {
        RecordingStream stream(socket);
        bool closed = false;
        process_request(stream, true, closed, [&](httplib::Request &) { headersInOrder = stream.headers(); });
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return true;
    }

    void record(const httplib::Request &request)
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back({request.method, request.path, headersInOrder, request.body});
        m_changed.notify_all();
    }

    void answer(const httplib::Request &request, httplib::Response &response)
    {
        if (request.path == "/lento") {
            // Longer than any client waits: released when the test ends.
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_released; });
            response.set_content("tarde", "text/plain");
        } else if (request.path == "/estado/500") {
            response.status = 500;
            response.set_content("{\"resultado\":\"false\",\"descripcion\":\"fallo interno\"}", "application/json");
        } else if (request.path == "/estado/404") {
            response.status = 404;
            response.set_content("no existe", "text/plain");
        } else if (request.path == "/movido") {
            response.status = 302;
            response.set_header("Location", "/eco");
            response.set_content("movido a /eco", "text/plain");
        } else {
            response.set_content("{\"resultado\":\"true\"}", "application/json");
        }
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Received> m_received;
    bool m_released = false;
};

// A port on which nothing listens for as long as the socket lives.
class ClosedPort {
public:
    ClosedPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) { port = qinv::test::bindLoopback(m_socket); }
    ~ClosedPort() { ::close(m_socket); }
    int port = 0;

private:
    int m_socket;
};

struct HttpCase {
    const char *name;
    const char *method;
    const char *path;
    Headers headers;                        // set on the client, in this order
    std::optional<std::string> contentType; // none: the call without one
    QByteArray body;
    bool closedPort = false;
    int timeoutMs = 10000;
    // What the caller gets.
    bool answered = true;
    int status = 200;
    QByteArray answer = "{\"resultado\":\"true\"}";
    bool sentUnanswered = false; // no answer, but the request went out
};

void PrintTo(const HttpCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray largeBody()
{
    // About 2 MB of Base64-like text, as a signed document travels.
    QByteArray body = "{\"archivo\":\"";
    while (body.size() < 2 * 1024 * 1024)
        body += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrLw==";
    return body + "\"}";
}

std::vector<HttpCase> httpCases()
{
    const Headers certifier = {{"usuario", "EMISOR01"}, {"llave", "Ab$12 \"x\""}, {"identificador", "FAC-A-1001"}};
    const Headers agent = {{"User-Agent", "Quorvantela"}};
    return {
        {"CertificationHeadersAndUtf8Body", "POST", "/fel/certificacion/v2/dte/", certifier, "application/json",
         QStringLiteral("{\"nit_emisor\":\"Ñandú\",\"correo_copia\":\"a'b@x.gt\"}").toUtf8()},
        {"TwoMegabyteBody", "POST", "/sign_solicitud_firmas/firma_xml", certifier, "application/json", largeBody()},
        {"TokenRequestEmptyBodyNoContentType", "POST", "/token?user=u1&pwd=p1", agent, std::nullopt, QByteArray()},
        {"GetWithHeader", "GET", "/consulta", {{"Authorization", "tok-123"}}, std::nullopt, QByteArray()},
        {"EmptyHeaderValueIsSent",
         "POST",
         "/recepcion",
         {{"Authorization", ""}, {"User-Agent", "Quorvantela"}},
         "application/json",
         "{\"ambiente\":\"00\"}"},
        {"ServerErrorIsAnAnswer", "POST", "/estado/500", agent, "application/json", "{}", false, 10000, true, 500,
         "{\"resultado\":\"false\",\"descripcion\":\"fallo interno\"}"},
        {"NotFoundIsAnAnswer", "POST", "/estado/404", agent, "text/xml; charset=utf-8", "<a/>", false, 10000, true, 404,
         "no existe"},
        {"RedirectIsAnAnswerNotFollowed", "POST", "/movido", agent, "application/json", "{}", false, 10000, true, 302,
         "movido a /eco"},
        {"ClosedPortGivesNoAnswer", "POST", "/recepcion", agent, "application/json", "{}", true, 10000, false, 0, ""},
        {"TimeOutGivesNoAnswer", "POST", "/lento", agent, "application/json", "{}", false, 1000, false, 0, "", true},
    };
}

class HttpTest : public ::testing::TestWithParam<HttpCase> {};

TEST_P(HttpTest, ServerSeesTheRequestOnceAndTheCallerItsAnswer)
{
    const HttpCase &c = GetParam();
    RecordingServer server;
    ClosedPort closed;
    const int port = c.closedPort ? closed.port : server.port;
    const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(c.path));

    HttpClient client;
    client.setTimeouts(HttpTimeouts{std::chrono::milliseconds(c.timeoutMs), std::chrono::milliseconds(c.timeoutMs)});
    for (const auto &[name, value] : c.headers)
        client.setHeader(QString::fromStdString(name), QString::fromStdString(value));
    QElapsedTimer clock;
    clock.start();
    HttpAnswer answer;
    if (QByteArray(c.method) == "GET")
        answer = client.get(url);
    else if (c.contentType)
        answer = client.post(url, c.body, QString::fromStdString(*c.contentType));
    else
        answer = client.post(url, c.body);

    ASSERT_EQ(answer.answered, c.answered) << answer.error.toStdString();
    EXPECT_EQ(answer.sentUnanswered, c.sentUnanswered);
    if (c.answered) {
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.answer);
        EXPECT_TRUE(answer.error.isEmpty());
    } else {
        EXPECT_TRUE(answer.body.isEmpty());
        // The address without its query, and what the failure means.
        EXPECT_TRUE(answer.error.contains(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(c.path))))
            << answer.error.toStdString();
        EXPECT_GT(answer.error.size(), url.size() + 20) << answer.error.toStdString();
        EXPECT_LT(clock.elapsed(), c.timeoutMs + 5000);
    }

    const std::vector<Received> seen = server.received();
    if (c.closedPort) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    const Received &r = seen.front();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, std::string(c.path).substr(0, std::string(c.path).find('?')));
    Headers own;
    for (const auto &header : r.headers)
        for (const auto &set : c.headers)
            if (header.first == set.first)
                own.push_back(header);
    EXPECT_EQ(own, c.headers);
    EXPECT_EQ(r.header("Content-Type"), c.contentType);
    EXPECT_EQ(r.header("Expect"), std::nullopt);
    EXPECT_EQ(QByteArray::fromStdString(r.body), c.body);
}

INSTANTIATE_TEST_SUITE_P(Requests, HttpTest, ::testing::ValuesIn(httpCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HttpClientTest, HeadersKeepTheirFirstPlaceAndBrokenOnesSendNothing)
{
    RecordingServer server;
    const QString url = QStringLiteral("http://127.0.0.1:%1/recepcion").arg(server.port);

    HttpClient client;
    client.setHeader(QStringLiteral("Authorization"), QStringLiteral("viejo"));
    client.setHeader(QStringLiteral("User-Agent"), QStringLiteral("Quorvantela"));
    client.setHeader(QStringLiteral("authorization"), QStringLiteral("nuevo"));
    // A content type set as a header counts as the content type (the SOAP request does so).
    client.setHeader(QStringLiteral("Content-Type"), QStringLiteral("text/xml; charset=utf-8"));
    ASSERT_TRUE(client.post(url, "<a/>").answered);
    ASSERT_EQ(server.received().size(), 1u);
    const Received first = server.received().front();
    EXPECT_EQ(first.header("Content-Type"), "text/xml; charset=utf-8");
    Headers own;
    for (const auto &header : first.headers)
        if (header.first == "Authorization" || header.first == "User-Agent")
            own.push_back(header);
    EXPECT_EQ(own, (Headers{{"Authorization", "nuevo"}, {"User-Agent", "Quorvantela"}}));

    // A token that would end the header line and start another is never sent.
    client.setHeader(QStringLiteral("Authorization"), QStringLiteral("tok\r\nX-Otra: 1"));
    const HttpAnswer refused = client.post(url, "{}", QStringLiteral("application/json"));
    EXPECT_FALSE(refused.answered);
    EXPECT_TRUE(refused.error.contains(QLatin1String("Authorization"))) << refused.error.toStdString();
    EXPECT_FALSE(refused.error.contains(QLatin1String("tok"))) << refused.error.toStdString();
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(HttpClientTest, ErrorTextsShowNoCredentialsOfTheAddress)
{
    ClosedPort closed;
    HttpClient client;
    const HttpAnswer answer =
        client.post(QStringLiteral("http://usr:secreto@127.0.0.1:%1/token?clave=secreta").arg(closed.port), {});
    ASSERT_FALSE(answer.answered);
    EXPECT_TRUE(answer.error.contains(QStringLiteral("127.0.0.1:%1/token").arg(closed.port)))
        << answer.error.toStdString();
    EXPECT_FALSE(answer.error.contains(QLatin1String("secret"))) << answer.error.toStdString();
    EXPECT_EQ(answer.error, QStringLiteral("No hubo respuesta de http://127.0.0.1:%1/token: no se pudo conectar con el "
                                           "servidor.")
                                .arg(closed.port));

    // An empty address (a setting left blank) fails at once, as no answer.
    const HttpAnswer empty = client.post(QString(), {});
    EXPECT_FALSE(empty.answered);
    EXPECT_TRUE(empty.error.endsWith(QStringLiteral(": la dirección no es válida."))) << empty.error.toStdString();
}

} // namespace
