/*
 * Runs writes on the central server and on the agency's database through AgencyWrite::run. A
 * statement the central server accepted but the agency's database refused is kept until a later
 * run succeeds. gDb.gSqlText is set to each statement before it runs.
 */
#include "lots/AgencyWrite.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv {

bool AtAgency()
{
    return gSys.gIdCentral != gSys.gIdAgencia;
}

db::Recordset RunCentralSql(const QString &sql)
{
    CentralDbScope scope;
    return gDb.gCentralConnection->execute(sql);
}

db::Recordset RunNumberingSql(const QString &sql)
{
    gDb.gSqlText = sql;
    return AtAgency() ? RunCentralSql(sql) : RunSql(sql);
}

AgencyWrite::Outcome AgencyWrite::run(const QString &sql)
{
    if (!isPending()) {
        gDb.gSqlText = sql;
        if (!AtAgency())
            return {m_refusal(RunSql(sql)), false};
        if (QString refusal = m_refusal(RunCentralSql(sql)); !refusal.isEmpty())
            return {refusal, false};
        // The statement is kept only once the central server has accepted it.
        m_pending = sql;
    }
    gDb.gSqlText = m_pending;
    QString refusal;
    try {
        refusal = m_refusal(RunSql(m_pending));
    } catch (const db::DbError &e) {
        // A connection that could not be opened has been reported already.
        refusal =
            e.alreadyReported() ? QStringLiteral("NO SE PUDO GRABAR EN LA BASE DE DATOS DE LA AGENCIA") : e.text();
    }
    // A refusal keeps the pending statement. The next run then skips the central step and ignores
    // its own sql argument.
    if (refusal.isEmpty())
        m_pending.clear();
    return {refusal, isPending()};
}

} // namespace qinv
