#pragma once

#include "queries/ItemDetailWindow.h"

namespace qinv {

// The open reservations of one presentation (its id in the Tag), the
// documents whose quantities make up its reserved stock. The caller writes
// the label Producto, disables itself and sets gCallerForm.
class frmCon_Reservas final : public ItemDetailWindow {
    Q_OBJECT
public:
    frmCon_Reservas();

    QLabel *Producto() const { return m_producto; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    QString statement() const override;

private:
    QLabel *m_producto;
    ui::ListView *m_lvData;
};

} // namespace qinv
