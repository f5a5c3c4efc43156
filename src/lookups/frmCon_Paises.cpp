/*
 * Sets up a PickList of countries with search box tConsulta, sorted at load and by header clicks.
 * Its statement is vekGetPaises with the search text and OPCION 'C', stored in gDb.gSqlText before
 * it is returned.
 */
#include "lookups/frmCon_Paises.h"

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designPaises()
{
    PickList::Design d;
    d.name = "frmCon_Paises";
    d.caption = QStringLiteral("Consulta de Paises");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("idPAIS"), 1500},
                 {QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), 5000}};
    d.searchBox = "tConsulta";
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_Paises::frmCon_Paises() : PickList(designPaises()) {}

QString frmCon_Paises::statement()
{
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetPaises"))
                       .text(QStringLiteral("CONSULTA"), searchText())
                       .text(QStringLiteral("OPCION"), QStringLiteral("C"));
    return gDb.gSqlText;
}

} // namespace qinv
