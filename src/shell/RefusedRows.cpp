#include "shell/RefusedRows.h"

#include <QPlainTextEdit>
#include <QStringList>

#include "platform/db/DbError.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/zText.h"

namespace qinv {

namespace {

// The shared list of the loads, titled for the refused rows and holding them, a line a row; not shown yet.
zText &refusedRowsList(const RefusedRows &refused)
{
    QStringList lines;
    lines.reserve(qsizetype(refused.size()));
    for (const RefusedRow &r : refused)
        lines << QStringLiteral("Fila %1: %2").arg(QString::number(r.row), r.reason);
    zText &list = ui::form<zText>();
    list.setListing(zText::Listing::RefusedRows);
    list.Text1()->setPlainText(lines.join(QLatin1Char('\n')));
    return list;
}

} // namespace

void TellRefusedRows(ui::Form &loader, const RefusedRows &refused, bool marksSaved)
{
    if (refused.empty())
        return;
    if (marksSaved) {
        ui::MsgBox(QStringLiteral("Se detectaron errores en la carga, revise su plantilla"), ui::Buttons::Ok,
                   QStringLiteral("Error"), ui::Icon::Critical);
        return;
    }
    zText &list = refusedRowsList(refused);
    ui::MsgBox(QStringLiteral("Se detectaron errores en la carga; su plantilla no quedó marcada, las filas rechazadas "
                              "se listan con su motivo"),
               ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
    list.showAsBoxOf(loader);
}

void TellLoadStopped(ui::Form &loader, const std::exception &error, int row, int added, const RefusedRows &refused)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    QStringList lines;
    // A connection that could not be opened was reported when it failed.
    if (!dbError || !dbError->alreadyReported())
        lines << (dbError ? dbError->text() : sys::errorText(error));
    // Each row is its own statement: the rows before this one are in the document, but for those the server
    // refused, which the unsaved workbook holds no mark of: they are listed after the box. Where the server took
    // none of them, the document holds nothing of the load, and the user is not sent looking for rows there.
    if (row > 0) {
        QString where;
        if (added > 0 && refused.empty())
            where = QStringLiteral("LA CARGA SE DETUVO EN LA FILA %1; LAS FILAS ANTERIORES YA FUERON AGREGADAS AL "
                                   "DOCUMENTO");
        else if (added > 0)
            where = QStringLiteral("LA CARGA SE DETUVO EN LA FILA %1; LAS FILAS ANTERIORES YA FUERON AGREGADAS AL "
                                   "DOCUMENTO, SALVO LAS RECHAZADAS, QUE SE LISTAN CON SU MOTIVO");
        else if (refused.empty())
            where = QStringLiteral("LA CARGA SE DETUVO EN LA FILA %1; NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO");
        else
            where = QStringLiteral("LA CARGA SE DETUVO EN LA FILA %1; NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO: LAS "
                                   "ANTERIORES FUERON RECHAZADAS Y SE LISTAN CON SU MOTIVO");
        lines << where.arg(row);
    }
    if (!lines.isEmpty())
        ui::MsgBox(lines.join(QStringLiteral("\r\n")), ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
    if (!refused.empty())
        refusedRowsList(refused).showAsBoxOf(loader);
}

} // namespace qinv
