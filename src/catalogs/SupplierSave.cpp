/*
 * Asks for a new supplier's code and runs a supplier's save, either on the central connection and
 * then locally, or locally only, depending on the route's atAgency flag. m_centralSaved records a
 * central acceptance, so a later save call on the same route runs only the local step.
 */
#include "catalogs/SupplierSave.h"

#include <stdexcept>

#include "platform/db/Recordset.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv {

namespace {

db::Recordset runCentral(const QString &sql)
{
    CentralDbScope scope;
    gDb.gSqlText = sql;
    return gDb.gCentralConnection->execute(sql);
}

QString errorOf(const db::Recordset &answer)
{
    return AnswerError(answer);
}

} // namespace

QString SupplierSaveRoute::requestCode() const
{
    const QString sql = QStringLiteral("Exec vekSetProveedores @Opcion='06'");
    const db::Recordset answer = m_atAgency ? runCentral(sql) : RunSql(sql);
    // An empty answer counts as no code, the same as a blank IdProveedor.
    const QString code = answer.eof() ? QString() : answer[QStringLiteral("IdProveedor")].textOr(QString());
    if (code.trimmed().isEmpty())
        throw std::runtime_error("El servidor no dio un codigo para el nuevo proveedor; no se grabo nada.");
    return code;
}

QString SupplierSaveRoute::save(const QString &saveSql, const QString &accountsSql)
{
    if (m_atAgency && !m_centralSaved) {
        const QString refused = errorOf(runCentral(saveSql));
        if (!refused.isEmpty())
            return refused;
        // This is set only after the central server accepts the save. A later local refusal leaves
        // it true, so a retry goes to the local database only.
        m_centralSaved = true;
    }
    DbScope scope;
    gDb.gSqlText = saveSql;
    const QString refused = errorOf(Execute(saveSql));
    if (!refused.isEmpty())
        return refused;
    // The accounts only of a supplier the local database holds.
    gDb.gSqlText = accountsSql;
    // The accounts statement's answer is not checked; only the save's refusal text comes back.
    Execute(accountsSql);
    return {};
}

} // namespace qinv
