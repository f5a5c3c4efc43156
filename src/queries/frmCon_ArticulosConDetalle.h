#pragma once

#include "queries/ItemDetailWindow.h"

namespace qinv {

// The stock of one presentation in every warehouse, a row per warehouse and
// lot, with its reserved and available quantity. The caller writes the labels
// IdArticulo and IdPresentacion and the caption, then shows it; it stays
// enabled.
class frmCon_ArticulosConDetalle final : public ItemDetailWindow {
    Q_OBJECT
public:
    frmCon_ArticulosConDetalle();

    QLabel *IdArticulo() const { return m_idArticulo; }
    QLabel *IdPresentacion() const { return m_idPresentacion; }
    ui::Grid *vsData() const { return m_vsData; }

protected:
    QString statement() const override;

private:
    QLabel *m_idArticulo;
    QLabel *m_idPresentacion;
    ui::Grid *m_vsData;
};

} // namespace qinv
