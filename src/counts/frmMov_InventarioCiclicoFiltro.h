#pragma once

#include "counts/CiclicoPeriodForm.h"

namespace qinv {

// Filter of the cycle-count list: a warehouse (empty for all) and a period.
// "Filtrar" gives the list the option 2 statement, lists it again and closes.
class frmMov_InventarioCiclicoFiltro final : public CiclicoPeriodForm {
    Q_OBJECT
public:
    frmMov_InventarioCiclicoFiltro();

    void filtrar();
    // An empty code passes without a statement and empties the name.
    bool ValidateBodega() override;
};

} // namespace qinv
