#pragma once

#include "catalogs/CatalogList.h"

namespace qinv {

// The units of measure found by the search box `Consulta`: the list is read
// on Enter there and after a delete, never on activation. The edit window
// reads the selected unit itself.
class frmCat_MedidasCon final : public CatalogList {
    Q_OBJECT
public:
    frmCat_MedidasCon();

    // The key of the selected unit; empty when no row is chosen.
    QString selectedKey() const;

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
    void openNew() override;
    void openSelected(int row) override;
};

} // namespace qinv
