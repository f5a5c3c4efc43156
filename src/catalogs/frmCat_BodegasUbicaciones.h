#pragma once

#include "catalogs/GridCatalog.h"

namespace qinv {

// The locations of one warehouse for the physical inventory. The warehouse
// list writes the warehouse code into the window's Tag and "[code] [name]"
// into its caption. The names (at most 20 characters: a longer one is cut,
// after a notice) are written into the table with plain statements; the
// grid is read again whenever the window becomes active and after every
// change. Closing gives the warehouse list back.
class frmCat_BodegasUbicaciones final : public GridCatalog {
    Q_OBJECT
public:
    frmCat_BodegasUbicaciones();

    void LoadUbicaciones();

protected:
    void onActivate() override;

private:
    void nuevo();
    void modificar();
    void eliminar();
    // Runs a write, then reads the grid again.
    void write(const QString &sql);
    // The name typed into the input box, cut to 20 characters; empty when
    // nothing was typed or the box was cancelled.
    static QString askName(const QString &proposed);
};

} // namespace qinv
