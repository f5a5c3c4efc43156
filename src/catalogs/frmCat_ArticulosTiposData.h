#pragma once

#include "catalogs/ItemCatalog.h"

namespace qinv {

// One item type of an item, new or changed, as the types list or the "+" of
// the presentation window hands it over; the record is never read.
class frmCat_ArticulosTiposData final : public ItemCatalogEdit {
    Q_OBJECT
public:
    frmCat_ArticulosTiposData();

    QLineEdit *IdTipoArticulo() const { return codeBox(); }
};

} // namespace qinv
