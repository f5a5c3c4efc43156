#include "platform/net/Curl.h"

#include <mutex>
#include <new>
#include <type_traits>

#include <QUrl>

#include "platform/sys/LazyLibrary.h"

namespace qinv::net::curl {

const Api &api()
{
    static const Api loaded = [] {
        static sys::LazyLibrary library(QINV_LIBCURL_NAME, QINV_LIBCURL_VERSION);
        Api a;
        a.global_init = library.function<std::remove_pointer_t<decltype(a.global_init)>>("curl_global_init");
        a.easy_init = library.function<std::remove_pointer_t<decltype(a.easy_init)>>("curl_easy_init");
        a.easy_setopt = library.function<std::remove_pointer_t<decltype(a.easy_setopt)>>("curl_easy_setopt");
        a.easy_perform = library.function<std::remove_pointer_t<decltype(a.easy_perform)>>("curl_easy_perform");
        a.easy_getinfo = library.function<std::remove_pointer_t<decltype(a.easy_getinfo)>>("curl_easy_getinfo");
        a.easy_reset = library.function<std::remove_pointer_t<decltype(a.easy_reset)>>("curl_easy_reset");
        a.easy_cleanup = library.function<std::remove_pointer_t<decltype(a.easy_cleanup)>>("curl_easy_cleanup");
        a.easy_strerror = library.function<std::remove_pointer_t<decltype(a.easy_strerror)>>("curl_easy_strerror");
        a.slist_append = library.function<std::remove_pointer_t<decltype(a.slist_append)>>("curl_slist_append");
        a.slist_free_all = library.function<std::remove_pointer_t<decltype(a.slist_free_all)>>("curl_slist_free_all");
        // All or nothing: a library lacking one call is not used at all.
        const bool whole = a.global_init && a.easy_init && a.easy_setopt && a.easy_perform && a.easy_getinfo &&
                           a.easy_reset && a.easy_cleanup && a.easy_strerror && a.slist_append && a.slist_free_all;
        return whole ? a : Api{};
    }();
    return loaded;
}

void initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (api().global_init)
            api().global_init(CURL_GLOBAL_DEFAULT);
    });
}

Easy makeEasy()
{
    initialize();
    return Easy(api().easy_init ? api().easy_init() : nullptr);
}

void append(List &list, const QByteArray &line)
{
    if (!api().slist_append)
        throw std::bad_alloc();
    curl_slist *grown = api().slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    if (!list)
        list.reset(grown);
}

QString describe(CURLcode code, const char *errorBuffer)
{
    QString text = QString::fromUtf8(errorBuffer).trimmed();
    if (text.isEmpty())
        text = api().easy_strerror ? QString::fromUtf8(api().easy_strerror(code))
                                   : QStringLiteral("No se pudo cargar la biblioteca libcurl.");
    return text;
}

} // namespace qinv::net::curl

namespace qinv::net {

QString shownAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        const QString bare = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
        return bare.section(QLatin1Char('@'), -1);
    }
    return parsed.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace qinv::net
