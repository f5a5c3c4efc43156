/*
 * Sets up a PickList of items with code and name columns, and builds its statement:
 * vekGetArticulos with the search text as CONSULTA and OPCION 'L'.
 */
#include "lookups/frmCon_Art.h"

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design design()
{
    PickList::Design d;
    d.name = "frmCon_Art";
    d.caption = QStringLiteral("Consulta de Articulos");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDARTICULO"), 1800},
                 {QStringLiteral("NOMBRE"), QStringLiteral("DESCRIPCION"), 6000}};
    d.searchBox = "tConsulta";
    d.searchCase = PickList::SearchCase::Upper;
    d.downSelectsFirstRow = true;
    d.loadOnActivate = false;
    d.sortAtLoad = 1;
    d.widthTwips = 8400;
    return d;
}

} // namespace

frmCon_Art::frmCon_Art() : PickList(design()) {}

QString frmCon_Art::statement()
{
    // The statement is stored in the shared gDb.gSqlText before it is returned, so it replaces
    // whatever statement was kept there before.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetArticulos"))
                       .text(QStringLiteral("CONSULTA"), searchText())
                       .text(QStringLiteral("OPCION"), QStringLiteral("L"));
    return gDb.gSqlText;
}

} // namespace qinv
