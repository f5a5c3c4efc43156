/*
 * Keeps the single installed backend and turns typed procedure parameters into one EXEC statement
 * text for backends that only take texts.
 */
#include "platform/db/Backend.h"

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"

namespace qinv::db {

namespace {
// A function-local static, empty until setBackend installs one; installing again replaces it.
std::shared_ptr<Backend> &installed()
{
    static std::shared_ptr<Backend> backend;
    return backend;
}
} // namespace

Backend &backend()
{
    // Every call throws until a backend is installed.
    if (!installed())
        throw DbError(QStringLiteral("No hay acceso a datos configurado."));
    return *installed();
}

void setBackend(std::shared_ptr<Backend> backend)
{
    installed() = std::move(backend);
}

QString renderProcedureCall(const QString &procedure, const std::vector<ProcParam> &params)
{
    QString call = QStringLiteral("EXEC ") + procedure;
    bool first = true;
    for (const ProcParam &p : params) {
        // The first parameter gets " @", the later ones ", @"; for example EXEC p @A='x', @B=12.
        call += first ? QStringLiteral(" @") : QStringLiteral(", @");
        first = false;
        call += p.name + QLatin1Char('=');
        switch (p.kind) {
        case ProcParam::Kind::Text:
            call += sqlText(p.value);
            break;
        case ProcParam::Kind::Int64:
            call += sqlNum(p.number);
            break;
        case ProcParam::Kind::Binary:
            // Bytes 0x0A,0x0B become 0x0A0B; empty bytes render as a bare "0x".
            call += QLatin1String("0x") + QString::fromLatin1(p.bytes.toHex()).toUpper();
            break;
        }
    }
    return call;
}

Recordset BackendSession::executeBound(const QString &, const std::vector<ProcParam> &)
{
    // Backends that do not override executeBound refuse every bound statement.
    throw DbError(QStringLiteral("El acceso a datos no admite parámetros en las instrucciones."));
}

} // namespace qinv::db
