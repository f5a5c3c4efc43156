/*
 * Lists the brands of the item in IDARTICULO through vekGetArticulos option E, and deletes one
 * through vekSetArticulos option D using the row's key. The rest of the list's behaviour comes
 * from ItemCatalogList, which is given the edit window's name and its key field.
 */
#include "catalogs/frmCat_ArticulosMarcasCon.h"

#include <QLabel>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"

namespace qinv {

namespace {

CatalogList::Design design()
{
    CatalogList::Design d;
    d.name = "frmCat_ArticulosMarcasCon";
    d.caption = QStringLiteral("Marcas");
    d.title = QStringLiteral("Marcas");
    // A width of 0 keeps the code column out of sight; its text still gives the key that
    // deleteStatement reads.
    d.columns = {{QStringLiteral("CODIGO"), QStringLiteral("IDMarcaARTICULO"), 0},
                 {QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"), 5000}};
    return d;
}

} // namespace

frmCat_ArticulosMarcasCon::frmCat_ArticulosMarcasCon()
    : ItemCatalogList(design(), QStringLiteral("frmCat_ArticulosMarcasData"), QStringLiteral("idMarcaArticulo"))
{
}

QString frmCat_ArticulosMarcasCon::listStatement()
{
    return db::Exec(QStringLiteral("EXEC vekGetArticulos"))
        .text(QStringLiteral("IDARTICULO"), IDARTICULO()->text())
        .text(QStringLiteral("OPCION"), QStringLiteral("E"));
}

QString frmCat_ArticulosMarcasCon::deleteStatement(int row)
{
    // The brand's key alone names it: no item, no user.
    return db::Exec(QStringLiteral("EXEC vekSetArticulos"), QStringLiteral(","))
        .num(QStringLiteral("IDMarcaARTICULO"), CatalogKey(list()->text(row)))
        .text(QStringLiteral("OPCION"), QStringLiteral("D"));
}

} // namespace qinv
