/*
 * Sets up a PickList of suppliers with search box tConsulta, sorted at load and by header clicks.
 * Its statement is vekGetProveedores with the search text and OPCION 'B', stored in gDb.gSqlText
 * before it is returned.
 */
#include "lookups/frmCon_Proveedores.h"

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designProveedores()
{
    PickList::Design d;
    d.name = "frmCon_Proveedores";
    d.caption = QStringLiteral("Consulta de Proveedores");
    // NOMBRE is given 5500 here, wider than the 5000 used for the second column of the other
    // two-column lists.
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("idPROVEEDOR"), 1500},
                 {QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), 5500}};
    d.searchBox = "tConsulta";
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_Proveedores::frmCon_Proveedores() : PickList(designProveedores()) {}

QString frmCon_Proveedores::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetProveedores"))
                       .text(QStringLiteral("CONSULTA"), searchText())
                       .text(QStringLiteral("OPCION"), QStringLiteral("B"));
    return gDb.gSqlText;
}

} // namespace qinv
