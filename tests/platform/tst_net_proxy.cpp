// Requests through a proxy named in the environment, as a workstation behind
// one sends them: whether the request left the machine is told apart from the
// tunnel the proxy was asked for.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Curl.h"
#include "platform/net/Http.h"
#include "support/Loopback.h"

using qinv::net::HttpAnswer;
using qinv::net::HttpClient;
using qinv::net::HttpTimeouts;

namespace {

// A proxy on 127.0.0.1 that reads each request's head, answers it with
// `reply` (nothing when empty) and closes the connection.
class FakeProxy {
public:
    explicit FakeProxy(std::string reply) : m_reply(std::move(reply)), m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        port = qinv::test::bindLoopback(m_socket);
        ::listen(m_socket, 4);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeProxy()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    // The first line of every request received.
    std::vector<std::string> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    int port = 0;

private:
    void serve()
    {
        while (!m_stop) {
            pollfd listening{m_socket, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string head;
            char buffer[4096];
            pollfd readable{client, POLLIN, 0};
            while (head.find("\r\n\r\n") == std::string::npos && ::poll(&readable, 1, 5000) > 0) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                head.append(buffer, size_t(n));
            }
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(head.substr(0, head.find("\r\n")));
            }
            if (!m_reply.empty())
                ::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    std::string m_reply;
    int m_socket;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// The proxy variables libcurl reads, set for one test and restored after it.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(int port)
    {
        const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(port);
        for (const char *name : kNames) {
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("http_proxy", proxy);
        qputenv("https_proxy", proxy);
    }
    ~ProxyEnvironment()
    {
        for (const Saved &saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    static constexpr const char *kNames[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                             "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> m_saved;
};

struct ProxyCase {
    const char *name;
    const char *scheme;
    const char *reply; // the proxy's whole answer; empty: it closes without one
    bool sentUnanswered;
};

void PrintTo(const ProxyCase &c, std::ostream *os)
{
    *os << c.name;
}

const ProxyCase kProxyCases[] = {
    // The tunnel is refused: the service never saw the request.
    {"TunnelForbidden", "https", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false},
    {"TunnelNeedsProxyLogin", "https",
     "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
     "Content-Length: 0\r\nConnection: close\r\n\r\n",
     false},
    {"TunnelToAnUnreachableHost", "https", "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
     false},
    // The tunnel is asked for and never granted: the proxy reads the CONNECT and closes, or cuts its answer
    // short in the status line.
    {"TunnelAskedAndClosedUnanswered", "https", "", false},
    {"TunnelAnswerCutInItsStatusLine", "https", "HTTP/1.1 200 Conn", false},
    // The tunnel is granted, but no TLS session is made through it: the request never went.
    {"TunnelGrantedWithoutTls", "https", "HTTP/1.1 200 Connection established\r\n\r\n", false},
    // A plain request goes to the proxy whole, which may have passed it on.
    {"PlainRequestCutAtTheProxy", "http", "", true},
};

class ProxyTest : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ProxyTest, ARequestCountsAsSentOnlyWhenItLeftForTheService)
{
    const ProxyCase &c = GetParam();
    FakeProxy proxy(c.reply);
    const ProxyEnvironment environment(proxy.port);
    // The service's address: only the proxy is ever connected to.
    const QString url = QStringLiteral("%1://127.0.0.1:9/fel/certificacion").arg(QLatin1String(c.scheme));

    HttpClient client;
    client.setTimeouts(HttpTimeouts{std::chrono::milliseconds(10000), std::chrono::milliseconds(10000)});
    const HttpAnswer answer = client.post(url, "{\"documento\":\"FAC-A-1001\"}", QStringLiteral("application/json"));

    ASSERT_FALSE(answer.answered) << answer.status;
    EXPECT_EQ(answer.sentUnanswered, c.sentUnanswered) << answer.error.toStdString();
    EXPECT_TRUE(answer.error.contains(url)) << answer.error.toStdString();
    const std::string asked =
        std::string(c.scheme) == "https" ? "CONNECT 127.0.0.1:9 HTTP/1.1" : "POST " + url.toStdString() + " HTTP/1.1";
    EXPECT_EQ(proxy.requests(), std::vector<std::string>{asked}) << "the request went through the proxy once";
}

INSTANTIATE_TEST_SUITE_P(Proxies, ProxyTest, ::testing::ValuesIn(kProxyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What libcurl tells of a failed exchange, one value for each piece asked for; none where the library
// cannot tell it (older than the information asked for).
struct FailedExchange {
    const char *name;
    const char *url;
    std::optional<long> requestSize;
    std::optional<long> tunnelCode; // 0: no proxy
    std::optional<curl_off_t> handshakeMicroseconds;
    bool sent;
};

void PrintTo(const FailedExchange &c, std::ostream *os)
{
    *os << c.name;
}

constexpr FailedExchange kFailedExchanges[] = {
    // What cannot be told may have gone: a request counted as not sent would be sent again.
    {"SizeUnknown", "https://certifica.test/fel", std::nullopt, 0, 0, true},
    {"HandshakeUnknown", "https://certifica.test/fel", 612, 0, std::nullopt, true},
    {"HandshakeUnknownThroughAGrantedTunnel", "https://certifica.test/fel", 612, 200, std::nullopt, true},
    {"TunnelUnknownForAPlainRequest", "http://certifica.test/fel", 612, std::nullopt, 0, true},
    // What is told still counts: nothing went, the tunnel was refused, no TLS session was made.
    {"NothingSent", "https://certifica.test/fel", 0, std::nullopt, std::nullopt, false},
    {"TunnelRefusedHandshakeUnknown", "https://certifica.test/fel", 612, 407, std::nullopt, false},
    {"TunnelUnknownNoHandshake", "https://certifica.test/fel", 612, std::nullopt, 0, false},
};

class FailedExchangeTest : public ::testing::TestWithParam<FailedExchange> {};

TEST_P(FailedExchangeTest, ARequestCountsAsSentWhereLibcurlCannotTellItDidNot)
{
    const FailedExchange &c = GetParam();
    const qinv::net::curl::Info info = [&c](CURLINFO what, void *value) {
        auto give = [value](const auto &known) {
            if (!known)
                return CURLE_UNKNOWN_OPTION;
            *static_cast<std::remove_cvref_t<decltype(*known)> *>(value) = *known;
            return CURLE_OK;
        };
        switch (what) {
        case CURLINFO_REQUEST_SIZE:
            return give(c.requestSize);
        case CURLINFO_HTTP_CONNECTCODE:
            return give(c.tunnelCode);
        case CURLINFO_APPCONNECT_TIME_T:
            return give(c.handshakeMicroseconds);
        default:
            ADD_FAILURE() << "asked for " << what;
            return CURLE_UNKNOWN_OPTION;
        }
    };
    EXPECT_EQ(qinv::net::curl::requestLeft(info, c.url), c.sent);
}

INSTANTIATE_TEST_SUITE_P(LibcurlAnswers, FailedExchangeTest, ::testing::ValuesIn(kFailedExchanges),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
