#pragma once

#include <QDateTime>
#include <QString>

namespace qinv {

namespace db {
class Recordset;
}
namespace report {
class TextDocument;
}

namespace printing {

// The server's clock for a ticket, read on a connection of its own whose
// failure reaches the caller instead of a box.
QDateTime StationServerTime();
// "dd-MMM-yyyy HH:MM:SS" with the program's month names.
QString TicketTime(const QDateTime &time);

// The dispatch ticket of a point-of-sale order on a receipt printer, in its
// resident fonts: `lines` is the answer of the order's lines.
report::TextDocument OrderTicket(const QString &serie, qint64 numero, const db::Recordset &lines, const QDateTime &now);
// The dispatch ticket of one printer's part of an order, in "Arial Narrow".
report::TextDocument DispatchTicket(const QString &serie, qint64 numero, const db::Recordset &lines,
                                    const QDateTime &now);

} // namespace printing
} // namespace qinv
