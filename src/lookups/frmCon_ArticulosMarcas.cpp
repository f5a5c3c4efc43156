/*
 * Sets up a PickList of the brands of one item, sorted at load and by header clicks. Its statement
 * is vekGetArticulos with OPCION 'E' and the item id from gHand.gPickIdArticulo, stored in
 * gDb.gSqlText before it is returned.
 */
#include "lookups/frmCon_ArticulosMarcas.h"

#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designArticulosMarcas()
{
    PickList::Design d;
    d.name = "frmCon_ArticulosMarcas";
    d.caption = QStringLiteral("Consulta de Marcas de Articulos");
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDMARCAARTICULO"), 1500},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    d.sortAtLoad = 1;
    d.headerSort = true;
    return d;
}

} // namespace

frmCon_ArticulosMarcas::frmCon_ArticulosMarcas() : PickList(designArticulosMarcas()) {}

QString frmCon_ArticulosMarcas::statement()
{
    // The id is read each time the statement is built, so the caller must set gPickIdArticulo
    // before the list loads.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetArticulos"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("E"))
                       .text(QStringLiteral("IDARTICULO"), gHand.gPickIdArticulo);
    return gDb.gSqlText;
}

} // namespace qinv
