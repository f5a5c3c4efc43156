/*
 * Keeps one backend session per Connection, with the options it was opened with, and remembers a
 * failed open so that later statements report the same text.
 */
#include "platform/db/Connection.h"

#include "platform/db/DbError.h"

namespace qinv::db {

Connection::~Connection()
{
    close();
}

CursorLocation Connection::cursorFromMode(const QString &cursorMode)
{
    return cursorMode == QLatin1String("S") ? CursorLocation::Server : CursorLocation::Client;
}

void Connection::open(const QString &connectionString)
{
    // Reopening first drops any current session.
    close();
    m_options.connectionString = connectionString;
    // A new attempt forgets the previous failure and whether it was shown.
    m_openFailure.reset();
    m_failureReported = false;
    try {
        m_session = backend().open(m_options);
    } catch (const DbError &e) {
        // The text is kept for session() before the error goes on to the caller.
        m_openFailure = e.text();
        throw;
    }
}

BackendSession &Connection::session()
{
    if (!m_session) {
        // Later statements rethrow the open failure, flagged as already reported once
        // markFailureReported was called.
        if (m_openFailure)
            throw DbError(*m_openFailure, m_failureReported);
        throw DbError(QStringLiteral("La conexión con la base de datos no está abierta."));
    }
    return *m_session;
}

Recordset Connection::execute(const QString &sql)
{
    return session().execute(sql);
}

Recordset Connection::callProcedure(const QString &procedure, const std::vector<ProcParam> &params)
{
    return session().callProcedure(procedure, params);
}

Recordset Connection::execute(const QString &sql, const std::vector<ProcParam> &params)
{
    return session().executeBound(sql, params);
}

void Connection::close() noexcept
{
    // Resetting an empty pointer does nothing, so a second close, or a close with no open, is
    // harmless.
    m_session.reset();
}

} // namespace qinv::db
