/*
 * Builds the plain-text tickets that the printing windows send to receipt printers, and the time
 * stamp printed at their foot. OrderTicket and DispatchTicket work alike. Each rewinds a copy of
 * the order's line recordset and writes a header from the first row's columns. It then adds one
 * block per row until end of file, and closes with a separator and the time the caller passes. The
 * callers shown pass StationServerTime(), formatted by TicketTime.
 */
#include "printing/StationTickets.h"

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/report/TextDocument.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Session.h"

namespace qinv::printing {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kIndent = QStringLiteral("    ");

// Reads a column as text, with an empty string when the field yields none.
QString text(const db::Recordset &rs, const char *column)
{
    return rs.field(QLatin1String(column)).textOr(QString());
}

} // namespace

QDateTime StationServerTime()
{
    // The scope keeps the login connection open for this one query and ends when the function
    // returns. GETDATE makes every ticket carry the server's time rather than the station
    // machine's.
    DbScope connection({}, 0, gLogin.gConnectionString);
    return Execute(QStringLiteral("SELECT GETDATE() AS FECHA")).field(QStringLiteral("FECHA")).toDateTime();
}

QString TicketTime(const QDateTime &time)
{
    return format::VbFormat(time, QStringLiteral("dd-MMM-yyyy HH:MM:SS"));
}

report::TextDocument OrderTicket(const QString &serie, qint64 numero, const db::Recordset &lines, const QDateTime &now)
{
    db::Recordset rs = lines;
    rs.moveFirst();
    report::TextDocument t;
    t.setFont(QStringLiteral("FontA22[255]"));
    t.addLine(QStringLiteral("Pedido: ") + serie + QLatin1Char('-') + QString::number(numero));
    t.setFont(QStringLiteral("FontA11[255]"));
    t.addLine(kBlank);
    t.addLine(QStringLiteral("PRODUCTOS A DESPACHAR "));
    t.addLine(QStringLiteral("TOTAL PEDIDO: ") + text(rs, "TODOS"));
    t.addLine(QStringLiteral("ESTA AREA: ") + text(rs, "ESTE"));
    t.addLine(kBlank);
    t.addLine(kBlank);
    t.addLine(QStringLiteral("CLIENTE:"));
    t.addLine(text(rs, "tNombre"));
    t.addLine(kBlank);
    t.addLine(QStringLiteral("Cantidad"));
    t.setFont(QStringLiteral("FontB11[255]"));
    t.addLine(kBlank);
    // Thirteen dashes, drawn above every item and once more after the last.
    const QString separator(13, QLatin1Char('-'));
    for (; !rs.eof(); rs.moveNext()) {
        t.addLine(separator);
        t.addLine(kBlank);
        t.addLine(PadText(text(rs, "Cantidad"), 4, QStringLiteral("D")) + TrimBlanks(text(rs, "IDArticulo")));
        t.addLine(kBlank);
        t.addLine(kIndent + text(rs, "Articulo"));
        t.addLine(kBlank);
        // Only the presentation line is bold; bold is turned off again before the next line.
        t.setBold(true);
        t.addLine(kIndent + text(rs, "Presentacion"));
        t.setBold(false);
        t.addLine(kBlank);
        t.addLine(QStringLiteral("    LOTE: ") + text(rs, "Lote"));
        t.addLine(kBlank);
        t.addLine(kIndent + TrimBlanks(text(rs, "IdBodega")) + QStringLiteral(" - ") + TrimBlanks(text(rs, "Bodega")));
        t.addLine(kBlank);
    }
    // With no rows the loop is skipped and a single separator is printed. Both callers shown
    // refuse an empty order before building a ticket.
    t.addLine(separator);
    t.addLine(kBlank);
    t.addLine(kBlank);
    t.setFont(QStringLiteral("FontB11[255]"));
    t.addLine(QString());
    t.addLine(TicketTime(now));
    t.addLine(QString());
    t.addLine(QString());
    return t;
}

report::TextDocument DispatchTicket(const QString &serie, qint64 numero, const db::Recordset &lines,
                                    const QDateTime &now)
{
    db::Recordset rs = lines;
    rs.moveFirst();
    report::TextDocument t;
    t.setFont(QStringLiteral("Arial Narrow"));
    t.setSize(24);
    t.addLine(serie + QLatin1Char('-') + QString::number(numero));
    t.setSize(10);
    t.addLine(QString());
    // The invoice series and number come from the first row, like the totals below.
    t.addLine(QStringLiteral("Factura: ") + text(rs, "SerieF") + QLatin1Char('-') + text(rs, "NumeroF"));
    t.addLine(kBlank);
    t.addLine(QStringLiteral("PRODUCTOS A DESPACHAR "));
    t.addLine(QStringLiteral("TOTAL PEDIDO: ") + text(rs, "TODOS"));
    t.addLine(QStringLiteral("ESTA AREA: ") + text(rs, "ESTE"));
    t.setSize(7.5);
    t.addLine(kBlank);
    const QString separator(47, QLatin1Char('-'));
    for (; !rs.eof(); rs.moveNext()) {
        // Each row switches sizes, 7.5 for the separator and 10 for the quantity line, because the
        // previous row ended at 7.5.
        t.setSize(7.5);
        t.addLine(separator);
        t.setSize(10);
        t.addLine(QStringLiteral("Cantidad: ") +
                  format::VbFormat(rs.field(QStringLiteral("Cantidad")).value(), QStringLiteral("##,##0.00")) +
                  QStringLiteral("  SAP: ") + text(rs, "ItemCode") + QStringLiteral("  SKU: ") +
                  text(rs, "IdPresentacion"));
        t.setSize(7.5);
        // Two lines of 50 characters at most; the rest of a long description is not printed.
        const QString description = text(rs, "Articulo") + QLatin1Char(' ') + text(rs, "Presentacion");
        // A 120-character description prints characters 0 to 49, then 50 to 99, and the last 20
        // are dropped. A 30-character one leaves an empty rest and prints one line.
        t.addLine(kIndent + description.mid(0, 50));
        if (const QString rest = description.mid(50, 50); !rest.isEmpty())
            t.addLine(kIndent + rest);
    }
    t.setSize(7.5);
    t.addLine(separator);
    t.addLine(kBlank);
    t.addLine(QString());
    t.addLine(TicketTime(now));
    t.addLine(QString());
    t.addLine(QString());
    return t;
}

} // namespace qinv::printing
