#include "shell/RefusedRows.h"

#include <QPlainTextEdit>
#include <QStringList>

#include "platform/ui/Dialogs.h"
#include "shell/zText.h"

namespace qinv {

void TellRefusedRows(const RefusedRows &refused, bool marksSaved)
{
    if (refused.empty())
        return;
    if (marksSaved) {
        ui::MsgBox(QStringLiteral("Se detectaron errores en la carga, revise su plantilla"), ui::Buttons::Ok,
                   QStringLiteral("Error"), ui::Icon::Critical);
        return;
    }
    QStringList lines;
    lines.reserve(qsizetype(refused.size()));
    for (const RefusedRow &r : refused)
        lines << QStringLiteral("Fila %1: %2").arg(QString::number(r.row), r.reason);
    zText &list = ui::form<zText>();
    list.Text1()->setPlainText(lines.join(QLatin1Char('\n')));
    ui::MsgBox(QStringLiteral("Se detectaron errores en la carga; su plantilla no quedó marcada, las filas rechazadas "
                              "se listan con su motivo"),
               ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
    list.showForm();
}

} // namespace qinv
