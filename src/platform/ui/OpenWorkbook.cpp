#include "platform/ui/OpenWorkbook.h"

#include <QDir>

#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"

namespace qinv::ui {

QString ShowWorkbook(sheet::Workbook &workbook, const QString &fileName)
{
    const QString path = workbook.saveToTemp(fileName);
    if (!dialogs().openWithApplication(path)) {
        throw sheet::SheetError(QStringLiteral("No se pudo abrir el libro %1 con la hoja de cálculo del equipo")
                                    .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

QString SaveMarkedWorkbook(sheet::Workbook &workbook)
{
    const bool legacy = workbook.isLegacy();
    const QString path = workbook.save();
    if (legacy) {
        MsgBox(QStringLiteral("El archivo de Excel se guardó con las marcas en un libro nuevo:\n%1")
                   .arg(QDir::toNativeSeparators(path)),
               Buttons::Ok, QStringLiteral("Info"), Icon::Information);
    }
    return path;
}

} // namespace qinv::ui
