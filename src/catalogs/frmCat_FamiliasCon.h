#pragma once

#include "catalogs/CatalogList.h"

namespace qinv {

// The families ("CATALOGO DE FAMILIAS"), found by the search box tConsulta
// (capitals as typed) and read again on Enter there and whenever the window
// becomes active, always with the box's current text. The list keeps the
// order of the user codes ("Codigo", "N/A" for a family without one).
// "Nuevo" and "Modificar" disable the list until the edit window closes; the
// edit window reads the family itself. "Sub Familias" opens the subfamilies
// of the selected family.
class frmCat_FamiliasCon final : public CatalogList {
    Q_OBJECT
public:
    frmCat_FamiliasCon();

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
    void openNew() override;
    void openSelected(int row) override;

private:
    void openSubFamilias(int row);
};

} // namespace qinv
