#pragma once

#include "platform/db/Recordset.h"

#include <QString>

#include <memory>
#include <vector>

namespace qinv::db {

enum class CursorLocation { Client, Server };

// What a connection is opened with. Time-out 0 means no limit; it is both the
// login and the statement time-out.
struct OpenOptions {
    QString connectionString; // as the program builds it (OLE DB form)
    CursorLocation cursor = CursorLocation::Client;
    int timeoutSeconds = 0;
};

// A typed positional parameter of a stored-procedure command.
struct ProcParam {
    QString name;     // e.g. "Opcion"
    int size = 0;     // declared text size
    QString value;    // text parameters only: the program passes no other kind
};

// One open session with a server, as a backend provides it.
class BackendSession {
public:
    virtual ~BackendSession() = default;
    // Runs a statement text; the answer of its first result set (empty when it has none).
    virtual Recordset execute(const QString &sql) = 0;
    // Runs a stored procedure with typed positional parameters.
    virtual Recordset callProcedure(const QString &procedure, const std::vector<ProcParam> &params) = 0;
};

// Where connections come from: the ODBC backend in the program, a fake in tests.
class Backend {
public:
    virtual ~Backend() = default;
    // Opens a session or raises DbError with the provider's text.
    virtual std::unique_ptr<BackendSession> open(const OpenOptions &options) = 0;
};

// The backend every Connection uses. The program installs the ODBC backend at
// start-up; tests install their fake.
Backend &backend();
void setBackend(std::shared_ptr<Backend> backend);

// The text form of a procedure call, for backends that take statement texts:
// EXEC name @A='x', @B='y' with every value quoted.
QString renderProcedureCall(const QString &procedure, const std::vector<ProcParam> &params);

} // namespace qinv::db
