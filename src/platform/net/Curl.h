#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include <curl/curl.h>

// What the libcurl transports share. Not for windows: they use Http.h and Ftp.h.
namespace qinv::net::curl {

// libcurl's calls. The library is opened on first use: it and the TLS and
// authentication libraries it brings are not needed to start the program.
// When it cannot be opened every member is null.
struct Api {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};
const Api &api();

// curl_easy_setopt of the opened library (only on a handle it made).
template <class T> CURLcode setopt(CURL *handle, CURLoption option, T value)
{
    return api().easy_setopt(handle, option, value);
}

// curl_global_init, once, before the first handle.
void initialize();

struct EasyDeleter {
    void operator()(CURL *handle) const { api().easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
// A fresh handle; null when libcurl cannot make one.
Easy makeEasy();

struct ListDeleter {
    void operator()(curl_slist *list) const { api().slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;
// Appends one line; raises std::bad_alloc when libcurl cannot.
void append(List &list, const QByteArray &line);

// What a failure means, in a sentence of its own; libcurl's detail goes to the log.
QString describe(CURLcode code, const char *errorBuffer);

// One piece of what libcurl knows of a finished exchange: curl_easy_getinfo on its handle.
using Info = std::function<CURLcode(CURLINFO info, void *value)>;
// Whether bytes of a request to `url` went on the wire after the exchange failed: the service may then
// have it.
bool requestLeft(const Info &info, const QByteArray &url);

} // namespace qinv::net::curl

namespace qinv::net {

// An address as an error text may show it: without user, password, query and
// fragment, which may carry credentials.
QString shownAddress(const QString &url);

} // namespace qinv::net
