#pragma once

#include "movements/MovPendientes.h"

namespace qinv {

// Pending deliveries. The slip is previewed and printed, the print on the
// user's own printer without a dialog.
class frmMov_PdtEntregas final : public MovPendingList {
    Q_OBJECT
public:
    frmMov_PdtEntregas();

protected:
    bool printMarked(const MovementKey &key) override;
};

} // namespace qinv
