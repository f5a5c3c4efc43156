#pragma once

#include "catalogs/ItemCatalog.h"

namespace qinv {

// One brand of an item, new or changed: what the brands list and the "+" of
// the presentation window expect of the brand edit window, under its name.
// The items area's own brand window, when it lands, takes the name over.
class frmCat_ArticulosMarcasData final : public ItemCatalogEdit {
    Q_OBJECT
public:
    frmCat_ArticulosMarcasData();

    QLineEdit *idMarcaArticulo() const { return codeBox(); }
};

} // namespace qinv
