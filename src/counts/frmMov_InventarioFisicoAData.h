#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace inventario {
class LocationBox;
}
class frmMov_InventarioFisicoGrid;

// A counted quantity at one of the warehouse's locations, added to the line
// of the count grid whose key is in the window's Tag. Every activation reads
// the line again. Storing has the grid read the line's total and closes;
// Esc in the locations gives the grid back and leaves this window open. It
// closes with the grid.
class frmMov_InventarioFisicoAData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioFisicoAData();

    // The grid served and its line.
    void serve(frmMov_InventarioFisicoGrid &grid, qint64 line);

    void LoadConteoLinea();
    void LoadUbicacion();
    void SaveConteo();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void giveGridBack();

    QLabel *m_IdArticulo;
    QLabel *m_Descripcion;
    QLabel *m_Presentacion;
    QLabel *m_Lote;
    QLabel *m_Proveedor;
    inventario::LocationBox *m_cUbicacion;
    QLineEdit *m_Cantidad;
    QString m_idBodega;
    QPointer<frmMov_InventarioFisicoGrid> m_grid;
};

} // namespace qinv
