/*
 * Each check builds an Exec statement with named text parameters and runs it through RunSql. It
 * reads one column of the answer's first row and, unless silent or the option is not restricted,
 * tells the user with a box.
 */
#include "shell/Permisos.h"

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

void refuse(const QString &text)
{
    // The title is "ERROR" in capitals, with the information icon, unlike the "Error" of
    // ShowError.
    ui::dialogs().message(text, QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
}

} // namespace

bool CheckMenuPermission(const QString &idMenu, const QString &idUsuario, bool silent, const QString &especial)
{
    const QString sql = db::Exec(QStringLiteral("Exec vekPermisos"))
                            .text(QStringLiteral("USUARIO"), idUsuario)
                            .text(QStringLiteral("IDMENU"), idMenu)
                            .text(QStringLiteral("Especial"), especial);
    // Any value but 0 grants, 1 and -1 alike; a Null is an error of the server's answer.
    const bool allowed = RunSql(sql)[QStringLiteral("ERROR")].toInt() != 0;
    if (!allowed && !silent)
        refuse(QStringLiteral("NO POSEE ACCESO A ESTA OPCION [") + idMenu +
               QStringLiteral("], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    return allowed;
}

bool CheckBodegaAccess(const QString &idBodega, const QString &idUsuario, bool silent)
{
    const QString sql = db::Exec(QStringLiteral("Exec vekGetBodegas"))
                            .text(QStringLiteral("Opcion"), QStringLiteral("13"))
                            .text(QStringLiteral("IdUsuario"), idUsuario)
                            .text(QStringLiteral("IdBodega"), idBodega);
    const db::Recordset rs = RunSql(sql);
    // A Null says nothing was granted, so it refuses like a 0.
    const db::Field error = rs[QStringLiteral("ERROR")];
    // The ERROR column decides: Null refuses, 0 refuses, 1 or -1 allows.
    const bool allowed = !error.isNull() && error.toInt() != 0;
    if (!allowed && !silent)
        refuse(QStringLiteral("NO POSEE ACCESO A ESTA OPCION, CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    return allowed;
}

bool IsOptionRestricted(const QString &idMenu)
{
    const QString sql = db::Exec(QStringLiteral("Exec vekRepRestringido")).text(QStringLiteral("IdMenu"), idMenu);
    // Any text, a single blank too, signals the restriction; the server's own words are not shown.
    const bool restricted = !RunSql(sql)[QStringLiteral("Error")].toText().isEmpty();
    if (restricted)
        ShowError(QStringLiteral("La opcion que desea utilizar causa demasiada saturacion en sistema,\n"
                                 "Esto hace que la venta de POS falle, al igual que la facturacion\n"
                                 "\n"
                                 "Acceso Restringido de Lunes a Viernes de 7am a 6pm y Sabado de 7am a 1pm"));
    return restricted;
}

} // namespace qinv
