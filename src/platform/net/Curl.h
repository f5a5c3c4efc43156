#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <curl/curl.h>

// What the libcurl transports share. Not for windows: they use Http.h and Ftp.h.
namespace qinv::net::curl {

// curl_global_init, once, before the first handle.
void initialize();

struct EasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
// A fresh handle; null when libcurl cannot make one.
Easy makeEasy();

struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;
// Appends one line; raises std::bad_alloc when libcurl cannot.
void append(List &list, const QByteArray &line);

// libcurl's own description of a failure: its error buffer, or the code's text
// when the buffer stayed empty.
QString describe(CURLcode code, const char *errorBuffer);

} // namespace qinv::net::curl

namespace qinv::net {

// An address as an error text may show it: without user, password, query and
// fragment, which may carry credentials.
QString shownAddress(const QString &url);

} // namespace qinv::net
