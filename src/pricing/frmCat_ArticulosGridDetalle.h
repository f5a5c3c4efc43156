#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class ListView;
}

// "Detalle de Precios": the local prices of one presentation, one row per
// payment type, each amount with the currency sign of its row. The item grid
// sets the labels and reloads it on every presentation it selects, shown or
// not, and closes it when the grid closes.
class frmCat_ArticulosGridDetalle final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridDetalle();

    QLabel *Articulo() const { return m_articulo; }
    // Caption: the presentation; Tag: its price-list row id.
    QLabel *Presentacion() const { return m_presentacion; }
    ui::ListView *lvData() const { return m_lvData; }

    // Reads the prices of the price-list row in the Tag of Presentacion.
    void vLocal();

private:
    QLabel *m_articulo;
    QLabel *m_presentacion;
    ui::ListView *m_lvData;
};

} // namespace qinv
