#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
}

// The filter of the count list: a warehouse range (typed, or picked from the
// user's warehouses), a date range and a state. "Aplicar Filtro" writes the
// list statement into the list, reads the list and closes; the window starts
// from its defaults every time it opens.
class frmMov_InventarioFisicoCon final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioFisicoCon();

    void aplicarFiltro();

protected:
    void onLoad() override;

private:
    QLineEdit *m_bodegaDel;
    QLineEdit *m_bodegaAl;
    ui::DateBox *m_fechaDel;
    ui::DateBox *m_fechaAl;
    QComboBox *m_estado;
};

} // namespace qinv
