#pragma once

#include "catalogs/CatalogList.h"

namespace qinv {

// The packages: the whole catalog, read again at every activation. "Modificar"
// hands the row's values to the edit window and leaves this list enabled, so
// a further "Modificar" refills the open edit window.
class frmCat_EmpaquesCon final : public CatalogList {
    Q_OBJECT
public:
    frmCat_EmpaquesCon();

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
    void openNew() override;
    void openSelected(int row) override;
};

} // namespace qinv
