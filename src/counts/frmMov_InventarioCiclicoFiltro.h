#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
}

// Filter of the cycle-count list: a warehouse (empty for all) and a period,
// both dates starting at the server's today. "Filtrar" gives the list the
// option 2 statement, lists it again and closes.
class frmMov_InventarioCiclicoFiltro final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioCiclicoFiltro();

    void filtrar();
    // The warehouse check: an empty code passes and empties the name.
    bool ValidateBodega();

protected:
    void onLoad() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QLineEdit *m_idBodega;
    QLineEdit *m_bodega;
    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;
};

} // namespace qinv
