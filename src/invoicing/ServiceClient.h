#pragma once

#include <QString>

#include "platform/net/Http.h"
#include "platform/net/Json.h"

// Requests to the electronic-document services: each request has a client of
// its own, is sent once and waits at most two minutes, after which the
// service has not answered at all.
namespace qinv {

net::HttpClient ServiceClient();

// POSTs the object's text as "application/json".
net::HttpAnswer PostJson(net::HttpClient &client, const QString &url, const net::json::Json &body);

} // namespace qinv
