#include "platform/net/Curl.h"

#include <mutex>
#include <new>

#include <QUrl>

namespace qinv::net::curl {

void initialize()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Easy makeEasy()
{
    initialize();
    return Easy(curl_easy_init());
}

void append(List &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    if (!list)
        list.reset(grown);
}

QString describe(CURLcode code, const char *errorBuffer)
{
    QString text = QString::fromUtf8(errorBuffer).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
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
