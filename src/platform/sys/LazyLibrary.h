#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QString>

#include <mutex>

namespace qinv::sys {

// A shared library the program opens the first time it is used instead of at
// start: what the login does not need (HTTP and FTP, workbooks, with the TLS,
// authentication, compression and cryptography libraries they bring) then
// costs nothing until a window asks for it. Safe to use from any thread.
class LazyLibrary {
public:
    // `name` without prefix and suffix ("curl") and the version its file name
    // carries ("4"): the build takes both from the library it was built against
    // (qinv_lazy_library in cmake/QinvHelpers.cmake).
    LazyLibrary(const char *name, const char *version)
        : m_library(QString::fromLatin1(name), QString::fromLatin1(version))
    {
    }

    // The address of `symbol` as a function of type F, or null when the
    // library or the symbol is missing.
    template <class F> F *function(const char *symbol) { return reinterpret_cast<F *>(resolve(symbol)); }

private:
    QFunctionPointer resolve(const char *symbol)
    {
        std::lock_guard lock(m_mutex);
        if (!m_tried) {
            m_tried = true;
            m_library.load();
        }
        return m_library.isLoaded() ? m_library.resolve(symbol) : nullptr;
    }

    std::mutex m_mutex;
    QLibrary m_library;
    bool m_tried = false;
};

} // namespace qinv::sys
