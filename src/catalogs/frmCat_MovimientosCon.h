#pragma once

#include "catalogs/CatalogList.h"

namespace qinv {

// The movement types ("Tipos de Movimiento"), found by the search box
// Consulta as typed and read again on Enter there and whenever the window
// becomes active. The list keeps the server's order. A system type
// (Sistema "S") can neither be deleted nor given users here. "Permisos"
// hands the users allowed to operate the selected type to frmPermisosCon.
class frmCat_MovimientosCon final : public CatalogList {
    Q_OBJECT
public:
    frmCat_MovimientosCon();

    // Reads the list again with the current search text.
    void GetDataMovI() { LoadList(); }

protected:
    QString listStatement() override;
    QString deleteStatement(int row) override;
    bool mayDelete(int row) override;
    void openNew() override;
    void openSelected(int row) override;

private:
    bool isSystemType(int row) const;
    void permisos(int row);
};

} // namespace qinv
