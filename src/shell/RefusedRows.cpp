#include "shell/RefusedRows.h"

#include <QPlainTextEdit>
#include <QStringList>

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

void TellRefusedRows(const RefusedRows &refused, bool marksSaved)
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
    list.showForm();
}

void ListRefusedRows(const RefusedRows &refused)
{
    if (!refused.empty())
        refusedRowsList(refused).showForm();
}

} // namespace qinv
