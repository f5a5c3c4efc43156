/*
 * Opens libcurl on first use and hands out its calls through one table, so that the rest of the
 * transports never link it directly. api() fills the table once, and empties it when any lookup is
 * missing, so callers test one member and know the others are there. initialize() runs
 * curl_global_init once before makeEasy() asks for a handle, and makeEasy() answers null when the
 * table is empty. append() grows a header or command list without losing it on failure, describe()
 * turns a failed CURLcode into a Spanish sentence while logging libcurl's own detail, and
 * shownAddress() strips credentials from an address before an error text shows it.
 */
#include "platform/net/Curl.h"

#include <mutex>
#include <new>
#include <type_traits>

#include <QLoggingCategory>
#include <QUrl>

#include "platform/sys/LazyLibrary.h"

namespace qinv::net::curl {

namespace {
Q_LOGGING_CATEGORY(lcCurl, "qinv.net")
} // namespace

const Api &api()
{
    static const Api loaded = [] {
        // Static so the library stays open for the whole program: the function pointers taken from
        // it are used long after this lambda returns.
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
        // A partial table would let a caller pass a null check on one member and then call another
        // that is null.
        return whole ? a : Api{};
    }();
    return loaded;
}

void initialize()
{
    // call_once makes concurrent first handles run global_init only once; when the library is
    // absent global_init is null and nothing runs.
    static std::once_flag once;
    std::call_once(once, [] {
        if (api().global_init)
            api().global_init(CURL_GLOBAL_DEFAULT);
    });
}

Easy makeEasy()
{
    initialize();
    // A null Easy never reaches EasyDeleter, whose easy_cleanup would be null when the library is
    // absent.
    return Easy(api().easy_init ? api().easy_init() : nullptr);
}

void append(List &list, const QByteArray &line)
{
    // A library that is not there is reported the same way as an append that failed.
    if (!api().slist_append)
        throw std::bad_alloc();
    // On failure curl_slist_append returns null and leaves the list as it was, so the List still
    // owns every earlier line.
    curl_slist *grown = api().slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    // Only an empty list takes the returned node as its head; for a list that has nodes, libcurl
    // adds to the tail and returns the head the List already owns.
    if (!list)
        list.reset(grown);
}

QString describe(CURLcode code, const char *errorBuffer)
{
    // libcurl words its errors in English: the user reads what the code means, the developer finds
    // libcurl's own detail (host, address, certificate) in the log.
    const QByteArray detail = QByteArray(errorBuffer).trimmed();
    // An error buffer that is empty or only blanks trims to nothing, and libcurl's generic text
    // for the code is logged instead.
    qCInfo(lcCurl, "libcurl %d: %s", int(code),
           detail.isEmpty() && api().easy_strerror ? api().easy_strerror(code) : detail.constData());
    switch (code) {
    case CURLE_FAILED_INIT:
        return QStringLiteral("No se pudo iniciar la biblioteca libcurl.");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("La dirección usa un protocolo que no se puede usar.");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("La dirección no es válida.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("No se encontró el servidor proxy.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encontró el servidor.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se pudo conectar con el servidor.");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("El servidor dio una respuesta que no se entiende.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("El servidor negó el acceso.");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("La respuesta llegó incompleta.");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("No se pudo guardar la respuesta.");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("El servidor no aceptó el archivo.");
    case CURLE_READ_ERROR:
        return QStringLiteral("No se pudo leer lo que se enviaba.");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("No hay memoria suficiente.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Se agotó el tiempo de espera.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("No se pudo establecer la conexión segura.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("La operación se canceló.");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("El servidor redirigió demasiadas veces.");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("El servidor cerró la conexión sin responder.");
    case CURLE_SEND_ERROR:
        return QStringLiteral("No se pudieron enviar los datos.");
    case CURLE_RECV_ERROR:
        return QStringLiteral("No se pudieron recibir los datos.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("El certificado del servidor no es válido.");
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("No se pudieron leer los certificados de la conexión segura.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor rechazó el usuario o la contraseña.");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("No existe el archivo o la carpeta en el servidor.");
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return QStringLiteral("Falló la comunicación HTTP/2 con el servidor.");
    // Codes without a sentence of their own keep their number for the developer, for example code
    // 999 gives "La comunicación falló (error 999 de libcurl)."
    default:
        return QStringLiteral("La comunicación falló (error %1 de libcurl).").arg(int(code));
    }
}

} // namespace qinv::net::curl

namespace qinv::net {

QString shownAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    // Text QUrl cannot parse, or that has no host, is cut by hand: up to the first '?', then up to
    // the first '#', then after the last '@'; "u:p@srv/x?k=1" gives "srv/x".
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        const QString bare = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
        return bare.section(QLatin1Char('@'), -1);
    }
    return parsed.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace qinv::net
