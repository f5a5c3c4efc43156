#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
}

// Creates a cycle count: the warehouse, the period (from the server's
// today), whether Saturdays and Sundays count and the holidays picked in
// frmSys_Asuetos. The server plans the days. The list is not read again.
class frmMov_InventarioCiclicoNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioCiclicoNew();

    bool ValidateBodega();
    bool ValidateDates();
    void seleccionarAsuetos();
    void grabar();

protected:
    void onLoad() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QLineEdit *m_idBodega;
    QLineEdit *m_bodega;
    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;
    QCheckBox *m_sabados;
    QCheckBox *m_domingos;
    QLabel *m_lAsuetos;
};

} // namespace qinv
