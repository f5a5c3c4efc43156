#pragma once

#include "counts/CiclicoPeriodForm.h"

class QCheckBox;
class QLabel;

namespace qinv {

// Creates a cycle count: the warehouse, the period (from the server's
// today), whether Saturdays and Sundays count and the holidays picked in
// frmSys_Asuetos. The server plans the days. The list is not read again.
class frmMov_InventarioCiclicoNew final : public CiclicoPeriodForm {
    Q_OBJECT
public:
    frmMov_InventarioCiclicoNew();

    // Sent even for an empty code: the server's answer decides.
    bool ValidateBodega() override;
    void seleccionarAsuetos();
    void grabar();

private:
    QCheckBox *m_sabados;
    QCheckBox *m_domingos;
    QLabel *m_lAsuetos;
};

} // namespace qinv
