#pragma once

#include "catalogs/GridCatalog.h"

namespace qinv {

// The brand names shared by all items ("Administrador de Marcas"), where the
// items' code structure keeps brands by name. The names are read from the
// table when the window loads and after each change made here; adding,
// renaming and deleting a name are left to the server. The item list opens
// it and is enabled and focused again when it closes.
class frmCat_ArtMarcas final : public GridCatalog {
    Q_OBJECT
public:
    frmCat_ArtMarcas();

    // Reads the names again into the grid.
    void LoadNombresMarcas();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void nueva();
    void modificar();
    void eliminar();
    // The name typed into the input box, ready to send; empty when it is too short.
    static QString askName(const QString &proposed);
};

} // namespace qinv
