#include "lookups/ReportKey.h"

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv {

QString ReportKeyText(const QString &prefix, const QDateTime &serverTime, const QString &userId)
{
    return prefix + format::VbFormat(serverTime, QStringLiteral("MMDDYYYYHHMMSS")) + QLatin1Char('-') + userId;
}

QString NewReportKey(const QString &prefix)
{
    // The server's clock, not the workstation's: keys of different machines
    // then never depend on how well their clocks agree.
    return ReportKeyText(prefix, GetServerDateTime(), gLogin.gIdUsuario);
}

QString ClearReportWarehousesSql(const QString &reportKey)
{
    return db::Exec(QStringLiteral("Exec vekSetBodegas"))
        .text(QStringLiteral("IDREPORTE"), reportKey)
        .text(QStringLiteral("OPCION"), QStringLiteral("A"));
}

} // namespace qinv
