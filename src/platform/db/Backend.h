#pragma once

#include "platform/db/Recordset.h"

#include <QByteArray>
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

// A typed positional parameter of a stored-procedure command or of a
// statement text with "?" markers. A text unless made by int64() or binary().
struct ProcParam {
    enum class Kind { Text, Int64, Binary };

    QString name;  // e.g. "Opcion"
    int size = 0;  // declared text size
    QString value; // a text parameter's value
    Kind kind = Kind::Text;
    qint64 number = 0;  // an Int64 parameter's value
    QByteArray bytes{}; // a Binary parameter's value, sent whole

    static ProcParam int64(const QString &name, qint64 value)
    {
        ProcParam p;
        p.name = name;
        p.kind = Kind::Int64;
        p.number = value;
        return p;
    }
    static ProcParam binary(const QString &name, const QByteArray &value)
    {
        ProcParam p;
        p.name = name;
        p.kind = Kind::Binary;
        p.bytes = value;
        return p;
    }
};

// One open session with a server, as a backend provides it.
class BackendSession {
public:
    virtual ~BackendSession() = default;
    // Runs a statement text; the answer of its first result set (empty when it has none).
    virtual Recordset execute(const QString &sql) = 0;
    // Runs a stored procedure with typed positional parameters.
    virtual Recordset callProcedure(const QString &procedure, const std::vector<ProcParam> &params) = 0;
    // Runs a statement text whose "?" markers take `params` in order (the
    // parameters' names are not sent). A backend without bound parameters
    // refuses it with DbError.
    virtual Recordset executeBound(const QString &sql, const std::vector<ProcParam> &params);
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
// EXEC name @A='x', @B=12, @C=0x0A0B: texts quoted, whole numbers bare,
// bytes as a binary literal.
QString renderProcedureCall(const QString &procedure, const std::vector<ProcParam> &params);

} // namespace qinv::db
