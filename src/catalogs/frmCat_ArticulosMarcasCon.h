#pragma once

#include "catalogs/ItemCatalog.h"

namespace qinv {

// The brands of the item in IDARTICULO, read at every activation; the key
// column is there but not seen. Brands are entered in frmCat_ArticulosMarcasData.
class frmCat_ArticulosMarcasCon final : public ItemCatalogList {
    Q_OBJECT
public:
    frmCat_ArticulosMarcasCon();

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
};

} // namespace qinv
