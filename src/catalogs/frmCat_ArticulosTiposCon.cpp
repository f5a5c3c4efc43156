/*
 * Lists the item types of the item in IDARTICULO through vekGetArticulos option D, and deletes one
 * through vekSetArticulos option C using the row's IDTIPOARTICULO key. Editing is done by
 * frmCat_ArticulosTiposData, with IdTipoArticulo as the key field.
 */
#include "catalogs/frmCat_ArticulosTiposCon.h"

#include <QLabel>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"

namespace qinv {

namespace {

CatalogList::Design designArticulosTiposCon()
{
    CatalogList::Design d;
    d.name = "frmCat_ArticulosTiposCon";
    d.caption = QStringLiteral("Tipos de Articulos");
    d.title = QStringLiteral("Tipos de Articulos");
    // Unlike in the brands list, the code column is shown here, 1200 twips wide.
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDTIPOARTICULO"), 1200},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    return d;
}

} // namespace

frmCat_ArticulosTiposCon::frmCat_ArticulosTiposCon()
    : ItemCatalogList(designArticulosTiposCon(), QStringLiteral("frmCat_ArticulosTiposData"), QStringLiteral("IdTipoArticulo"))
{
}

QString frmCat_ArticulosTiposCon::listStatement()
{
    return db::Exec(QStringLiteral("EXEC vekGetArticulos"))
        .text(QStringLiteral("IDARTICULO"), IDARTICULO()->text())
        .text(QStringLiteral("OPCION"), QStringLiteral("D"));
}

QString frmCat_ArticulosTiposCon::deleteStatement(int row)
{
    // Only the key and the option are sent; the item and the user are not part of the statement.
    return db::Exec(QStringLiteral("EXEC vekSetArticulos"), QStringLiteral(","))
        .num(QStringLiteral("IDTIPOARTICULO"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("C"));
}

} // namespace qinv
