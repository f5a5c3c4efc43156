#pragma once

#include "catalogs/ItemCatalog.h"

namespace qinv {

// The item types of the item in IDARTICULO, read at every activation.
class frmCat_ArticulosTiposCon final : public ItemCatalogList {
    Q_OBJECT
public:
    frmCat_ArticulosTiposCon();

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
};

} // namespace qinv
