/*
 * The item-type edit window. Only its design and its key names are set here: code box
 * IdTipoArticulo, key IDTIPOARTICULO, and options A and B; the rest comes from ItemCatalogEdit.
 */
#include "catalogs/frmCat_ArticulosTiposData.h"

namespace qinv {

namespace {

CatalogEdit::Design designArticulosTiposData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_ArticulosTiposData";
    d.caption = QStringLiteral("Tipos de Articulos - Informacion General");
    d.insertedQuestion = QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?");
    d.modifiedInfo = QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE");
    d.quickAdd = {QStringLiteral("IDTIPOARTICULO"), QStringLiteral("IdTipoArticulo"),
                  QStringLiteral("TipoDescripcion")};
    // The same height as the brand edit window, 2700 twips.
    d.heightTwips = 2700;
    return d;
}

} // namespace

frmCat_ArticulosTiposData::frmCat_ArticulosTiposData()
    : ItemCatalogEdit(designArticulosTiposData(), "IdTipoArticulo",
                      {QStringLiteral("IDTIPOARTICULO"), QStringLiteral("A"), QStringLiteral("B")})
{
}

} // namespace qinv
