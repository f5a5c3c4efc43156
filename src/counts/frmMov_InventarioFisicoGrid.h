#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// The lines of a count in process (its number in the window's Tag), one per
// item, presentation and lot, with the quantity counted so far; a line with
// a count is bold. From here entries are added for any item through the item
// search (context 3), a quantity at a location is added to the selected line
// (frmMov_InventarioFisicoAData), and the entries of the selected line by
// location are corrected or removed (frmMov_InventarioFisicoGridDet). The
// totals are always the server's.
class frmMov_InventarioFisicoGrid final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColIdTabla = 1, ColCodigo, ColArticulo, ColPresentacion, ColProveedor, ColLote, ColCantidad };

    frmMov_InventarioFisicoGrid();

    qint64 numero() const { return tag().toLongLong(); }
    // The key of the selected line, or 0 when no line is selected.
    qint64 selectedLine() const;

    // Reads every line again.
    Q_INVOKABLE void GetConteos();
    // Reads the total of the selected line again.
    Q_INVOKABLE void GetConteoLinea();

    void nuevo();
    void agregar();
    void conteos();

protected:
    void onActivate() override;

private:
    void layOutColumns();
    void setBold(int row, bool bold);
    void onGridKey(QKeyEvent *event);

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
    QLabel *m_idBodega;
    bool m_firstActivation = true;
};

} // namespace qinv
