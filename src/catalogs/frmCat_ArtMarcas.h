#pragma once

#include "platform/ui/Form.h"

class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// The brand names shared by all items ("Administrador de Marcas"), where the
// items' code structure keeps brands by name. The names are read from the
// table when the window loads and after each change made here; adding,
// renaming and deleting a name are left to the server. The item list opens
// it and is enabled and focused again when it closes.
class frmCat_ArtMarcas final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArtMarcas();

    ui::Grid *vsData() const { return m_vsData; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    // Reads the names again into the grid.
    void LoadNombresMarcas();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void nueva();
    void modificar();
    void eliminar();
    // The current row when it is a row of names; -1 for the heading or none.
    int currentDataRow() const;
    // The name typed into the input box, ready to send; empty when it is too short.
    static QString askName(const QString &proposed);

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
};

} // namespace qinv
