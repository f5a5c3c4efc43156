/*
 * Reads count rows from a sheet and sends each one to the server as a statement built by
 * loadRowSql. A row the server answers as unknown gets marked on the sheet and its code collected.
 */
#include "counts/ConteoExcel.h"

#include "counts/InventarioFisicoSql.h"
#include "platform/db/Recordset.h"
#include "platform/sheet/Workbook.h"
#include "shell/Database.h"

namespace qinv::inventario {

CountLoad LoadConteos(sheet::Sheet &sheet, qint64 numero, qint64 carga, const QString &idUsuario, QString &notFound,
                      int lastRow)
{
    CountLoad load;
    for (int r = 1; r <= lastRow; ++r) {
        LoadRow row;
        row.ean = sheet.text(r, 2);
        // Returning here leaves reachedEnd false and sent at the number of rows already sent.
        if (row.ean.isEmpty())
            return load;
        row.numero = numero;
        row.ubicacion = sheet.text(r, 1);
        row.idUsuario = idUsuario;
        row.conteo = sheet.number(r, 3);
        row.carga = carga;
        const db::Recordset answer = RunSql(loadRowSql(row));
        ++load.sent;
        // A missing or unreadable Existe reads as 0 through intOr, so that row is treated as not
        // found.
        if (answer[QStringLiteral("Existe")].intOr(0) == 0) {
            sheet.fill(r, 1, r, 3, sheet::Color::palette(6));
            sheet.setText(r, 4, QStringLiteral("*"));
            notFound += row.ean + QStringLiteral("\r\n");
        }
    }
    load.reachedEnd = true;
    return load;
}

} // namespace qinv::inventario
