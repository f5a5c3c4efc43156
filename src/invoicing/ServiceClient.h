#pragma once

#include <QString>

#include "platform/net/Http.h"
#include "platform/net/Json.h"

// Requests to the electronic-document services: each request has a client of
// its own, is sent once and waits at most two minutes, after which the
// service has not answered at all.
namespace qinv {

net::HttpClient ServiceClient();
// Tests wait less for a service that does not answer; nullptr restores the
// program's waits.
void setServiceTimeoutsForTests(const net::HttpTimeouts *timeouts);

// POSTs the object's text as "application/json".
net::HttpAnswer PostJson(net::HttpClient &client, const QString &url, const net::json::Json &body);

// Writes to the program's log an exchange the program could not use: which
// service, then the status and the body that came back, or the transport's
// reason when nothing came. The user's box says what happened; the log keeps
// what the network administrator or the certifier needs to see.
void LogServiceFailure(const QString &service, const net::HttpAnswer &answer);

} // namespace qinv
