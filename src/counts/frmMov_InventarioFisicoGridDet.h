#pragma once

#include <QPointer>
#include <QVariant>

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class Grid;
}
class frmMov_InventarioFisicoGrid;

// The entries of one line of the count grid by location (the line's key in
// the window's Tag): the quantity of an entry is corrected in its cell, an
// entry is removed with Del. After each change the grid reads the line's
// total. It closes with the grid.
class frmMov_InventarioFisicoGridDet final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColIdTabla = 1, ColUbicacion, ColCantidad };

    frmMov_InventarioFisicoGridDet();

    void serve(frmMov_InventarioFisicoGrid &grid, qint64 line);

    void LoadDetalle();
    void eliminar();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col);

    ui::Grid *m_vsData;
    QPointer<frmMov_InventarioFisicoGrid> m_grid;
    // The quantity the cell held when its edit started, as the server gave it.
    QVariant m_before;
};

} // namespace qinv
