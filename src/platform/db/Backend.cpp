#include "platform/db/Backend.h"

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"

namespace qinv::db {

namespace {
std::shared_ptr<Backend> &installed()
{
    static std::shared_ptr<Backend> backend;
    return backend;
}
} // namespace

Backend &backend()
{
    if (!installed())
        throw DbError(QStringLiteral("No hay acceso a datos configurado."));
    return *installed();
}

void setBackend(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

QString renderProcedureCall(const QString &procedure, const std::vector<ProcParam> &params)
{
    Exec exec(QStringLiteral("EXEC ") + procedure);
    for (const ProcParam &p : params)
        exec.text(p.name, p.value);
    return exec;
}

} // namespace qinv::db
