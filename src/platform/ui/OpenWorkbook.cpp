/*
 * Hands workbooks to the user. A built workbook is saved to a temporary file and opened in the
 * desktop spreadsheet application. A marked workbook is saved over its source, and the user is
 * told when a legacy file went to a new workbook or when the save failed.
 */
#include "platform/ui/OpenWorkbook.h"

#include <QDir>

#include "platform/sheet/Workbook.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"

namespace qinv::ui {

QString ShowWorkbook(sheet::Workbook &workbook, const QString &fileName)
{
    const QString path = workbook.saveToTemp(fileName);
    // A failed open throws SheetError naming the temporary path, which was already written.
    if (!dialogs().openWithApplication(path)) {
        throw sheet::SheetError(QStringLiteral("No se pudo abrir el libro %1 con la hoja de cálculo del equipo")
                                    .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

std::optional<QString> SaveMarkedWorkbook(sheet::Workbook &workbook)
{
    // legacy is read before saving, and it chooses both the failure text and the notice given
    // after a successful save.
    const bool legacy = workbook.isLegacy();
    QString path;
    try {
        path = workbook.save();
    } catch (const std::exception &e) {
        const QString where =
            legacy ? QStringLiteral("en un libro nuevo junto a %1").arg(QDir::toNativeSeparators(workbook.path()))
                   : QStringLiteral("en el libro");
        MsgBox(QStringLiteral("Las filas se cargaron; solo las marcas no se pudieron escribir %1.\r\n%2")
                   .arg(where, sys::errorText(e)),
               Buttons::Ok, QStringLiteral("Error"), Icon::Critical);
        return std::nullopt;
    }
    if (legacy) {
        MsgBox(QStringLiteral("El archivo de Excel se guardó con las marcas en un libro nuevo:\n%1")
                   .arg(QDir::toNativeSeparators(path)),
               Buttons::Ok, QStringLiteral("Info"), Icon::Information);
    }
    return path;
}

} // namespace qinv::ui
