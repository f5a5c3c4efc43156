#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QTabWidget;

namespace qinv {

namespace ui {
class Grid;
}

// The purchase-cost and sale-price histories of one presentation (its id in
// the Tag, its description in lblArticulo), each in a tab; both are read again
// whenever the window becomes active. Closing it gives the price and stock
// query frmCon_ArticulosCon back.
class frmCon_ArtCostoVenta final : public ui::Form {
    Q_OBJECT
public:
    frmCon_ArtCostoVenta();

    // The query's side of the opening: the Tag and lblArticulo set, the query
    // disabled, this window shown modeless with the focus.
    static frmCon_ArtCostoVenta &openFrom(ui::Form &query, const QString &idPresentacion, const QString &descripcion);

    QLabel *articuloLabel() const { return m_lblArticulo; }

    void loadCostos();
    void loadPrecios();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    QString presentationStatement(const QString &head, const QString &opcion) const;

    QLabel *m_lblArticulo;
    QTabWidget *m_SSTab1;
    ui::Grid *m_vsCosto;
    ui::Grid *m_vsVenta;
};

} // namespace qinv
