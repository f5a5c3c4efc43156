#pragma once

#include <QDateTime>
#include <QString>

// The key under which a report filter keeps its selections on the server
// (warehouses, movement types, invoice series). A filter builds it once when
// it loads, passes it as @IDREPORTE to every statement of its report, and
// drops what was chosen under it when it closes.
namespace qinv {

// prefix + the time as "MMDDYYYYHHMMSS" + "-" + user: "IR1-12102026153005-U01".
// The prefix is the filter's own ("IR1-", "IR4-", ...), its "-" included.
QString ReportKeyText(const QString &prefix, const QDateTime &serverTime, const QString &userId);
// The key of a filter opening now: the server's clock (GetServerDateTime) and
// the signed-in user gIdUsuario. A server that cannot be asked raises; the
// filter's load is expected to run inside Guarded.
QString NewReportKey(const QString &prefix);
// What a filter sends when it closes, to drop the warehouses ticked under its key.
QString ClearReportWarehousesSql(const QString &reportKey);

} // namespace qinv
