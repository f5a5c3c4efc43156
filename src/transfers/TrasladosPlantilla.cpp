/*
 * Sends the rows of a transfer template sheet to the server one statement per row, keeping in load
 * the row in hand, the refused rows with the server's reasons, the count of rows added, and
 * whether the rows ran out rather than stopping at an empty id.
 */
#include "transfers/TrasladosPlantilla.h"

#include "platform/sheet/Workbook.h"
#include "shell/Database.h"
#include "transfers/TrasladosSql.h"

namespace qinv::traslados {

void LoadTemplate(sheet::Sheet &sheet, int numero, TemplateLoad &load, int lastRow)
{
    // Row 1 is skipped; lines start at row 2.
    for (int r = 2; r <= lastRow; ++r) {
        load.row = r;
        // Ids keep Basic's rounding of the cell (12.5 is sent as 12).
        TemplateLine line;
        line.idPresentacion = sheet.wholeNumber(r, 1);
        line.idLote = sheet.wholeNumber(r, 2);
        line.idDua = sheet.wholeNumber(r, 3);
        line.lineaDua = sheet.wholeNumber(r, 4);
        line.cantidad = sheet.number(r, 5);
        // All five cells are read before this check, so a cell that is not a number in B to E of
        // the closing row still stops the load.
        if (line.idPresentacion == 0)
            return;
        // An empty error text means the server took the row.
        const QString error = readErrorText(RunSql(templateLineSql(line, numero)));
        if (!error.isEmpty()) {
            sheet.fill(r, 1, r, 5, sheet::Color::palette(6));
            sheet.setText(r, 6, error);
            load.refused.push_back({r, error});
        } else {
            ++load.added;
        }
    }
    // Set only when the loop runs out; the early return at id 0 leaves it false.
    load.reachedEnd = true;
}

} // namespace qinv::traslados
