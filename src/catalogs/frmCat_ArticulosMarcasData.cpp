/*
 * The brand edit window of an item. Only its design and its key names are set here: code box
 * idMarcaArticulo, key IDMarcaARTICULO, and options F and G; the rest comes from ItemCatalogEdit.
 */
#include "catalogs/frmCat_ArticulosMarcasData.h"

namespace qinv {

namespace {

CatalogEdit::Design designArticulosMarcasData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_ArticulosMarcasData";
    d.caption = QStringLiteral("Marcas - Informacion General");
    d.insertedQuestion = QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?");
    d.modifiedInfo = QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE");
    d.quickAdd = {QStringLiteral("IDMARCAARTICULO"), QStringLiteral("idMarcaArticulo"),
                  QStringLiteral("MarcaDescripcion")};
    // 2700 twips is 1.875 inches, at 1440 twips per inch.
    d.heightTwips = 2700;
    return d;
}

} // namespace

frmCat_ArticulosMarcasData::frmCat_ArticulosMarcasData()
    : ItemCatalogEdit(designArticulosMarcasData(), "idMarcaArticulo",
                      {QStringLiteral("IDMarcaARTICULO"), QStringLiteral("F"), QStringLiteral("G")})
{
}

} // namespace qinv
