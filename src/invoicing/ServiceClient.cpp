#include "invoicing/ServiceClient.h"

#include <chrono>

namespace qinv {

net::HttpClient ServiceClient()
{
    net::HttpClient client;
    client.setTimeouts({std::chrono::seconds(30), std::chrono::seconds(120)});
    return client;
}

net::HttpAnswer PostJson(net::HttpClient &client, const QString &url, const net::json::Json &body)
{
    return client.post(url, net::json::toUtf8(body), QStringLiteral("application/json"));
}

} // namespace qinv
