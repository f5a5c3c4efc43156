/*
 * Sends each row of a filled-in template sheet to the server as one statement and records in a
 * TemplateLoad which rows were taken and which were refused. LoadTemplate reads a row through
 * readRow, turns it into a statement with rowStatement, and marks a refused row on the sheet
 * itself.
 */
#include "movements/MovTemplate.h"

#include "lookups/zConsultas.h"
#include "movements/MovPosting.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/sheet/Workbook.h"
#include "shell/Database.h"

namespace qinv {

namespace {

struct TemplateRow {
    qint32 idPresentacion = 0;
    qint32 idLote = 0;
    qint32 idDua = 0;
    qint32 lineaDua = 0;
    double cantidad = 0;
};

TemplateRow readRow(const sheet::Sheet &sheet, int row)
{
    return {sheet.wholeNumber(row, 1), sheet.wholeNumber(row, 2), sheet.wholeNumber(row, 3), sheet.wholeNumber(row, 4),
            sheet.number(row, 5)};
}

// Numbers go through sqlNum, the warehouse goes as quoted text, and the movement type and number
// go through bareInteger. One call with option '01' adds one line to the document that key names.
QString rowStatement(const TemplateRow &r, const MovementKey &key)
{
    return QStringLiteral("Exec vekSetPlantillaInv @Opcion='01',@IdPresentacion=") + db::sqlNum(r.idPresentacion) +
           QStringLiteral(",@IdLote=") + db::sqlNum(r.idLote) + QStringLiteral(",@IdDua=") + db::sqlNum(r.idDua) +
           QStringLiteral(",@LineaDua=") + db::sqlNum(r.lineaDua) + QStringLiteral(",@Cantidad=") +
           db::sqlNum(r.cantidad) + QStringLiteral(",@IdMovimiento=") + consultas::bareInteger(key.tipo) +
           QStringLiteral(",@IdBodega=") + db::sqlText(key.bodega) + QStringLiteral(",@Numero=") +
           consultas::bareInteger(key.numero);
}

} // namespace

void LoadTemplate(sheet::Sheet &sheet, const MovementKey &key, TemplateLoad &load, int lastRow)
{
    for (int r = 2; r <= lastRow; ++r) {
        // This is set before the cells are read, so when a read or a statement throws, load.row
        // names the row that failed.
        load.row = r;
        const TemplateRow row = readRow(sheet, r);
        // Returning here leaves reachedEnd false. It becomes true only when the loop passes
        // lastRow, which happens at once when lastRow is below 2.
        if (row.idPresentacion == 0)
            return;
        const db::Recordset answer = RunSql(rowStatement(row, key));
        const QString error = answer[QStringLiteral("Error")].textOr(QString());
        if (!error.isEmpty()) {
            sheet.fill(r, 1, r, 5, sheet::Color::palette(6));
            sheet.setText(r, 6, error);
            load.refused.push_back({r, error});
        } else {
            ++load.added;
        }
    }
    load.reachedEnd = true;
}

} // namespace qinv
