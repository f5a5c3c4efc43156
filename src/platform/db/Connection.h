#pragma once

#include "platform/db/Backend.h"
#include "platform/db/Recordset.h"

#include <QString>

#include <memory>
#include <optional>

namespace qinv::db {

class DbError;

// A connection to the server. Opening and closing are cheap: the backend pools
// the real sessions under it. Closing is implicit on destruction.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Cursor mode exactly "S" selects a server-side cursor, any other text client side.
    static CursorLocation cursorFromMode(const QString &cursorMode);

    void setCursorLocation(CursorLocation cursor) { m_options.cursor = cursor; }
    CursorLocation cursorLocation() const { return m_options.cursor; }
    void setTimeout(int seconds) { m_options.timeoutSeconds = seconds; }
    int timeout() const { return m_options.timeoutSeconds; }
    const QString &connectionString() const { return m_options.connectionString; }

    // Opens or raises DbError with the provider's text. A failure is remembered:
    // every later statement on this connection raises the same text again.
    void open(const QString &connectionString);
    bool isOpen() const { return m_session != nullptr; }
    // Marks a failed open as already shown to the user.
    void markFailureReported() { m_failureReported = true; }

    Recordset execute(const QString &sql);
    Recordset callProcedure(const QString &procedure, const std::vector<ProcParam> &params);
    // A statement text with "?" markers, bound in order to `params`: for
    // values a statement text cannot carry, such as the bytes of a file.
    Recordset execute(const QString &sql, const std::vector<ProcParam> &params);

    // Never fails; safe to call twice or on a connection never opened.
    void close() noexcept;

private:
    BackendSession &session();
    OpenOptions m_options;
    std::unique_ptr<BackendSession> m_session;
    std::optional<QString> m_openFailure;
    bool m_failureReported = false;
};

} // namespace qinv::db
