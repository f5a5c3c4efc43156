#pragma once

#include "movements/MovPendientes.h"

namespace qinv {

// Pending entries. The slip is previewed, but a print is the movement
// document's printout, on the printer and copies the user chooses.
class frmMov_PdtEntradas final : public MovPendingList {
    Q_OBJECT
public:
    frmMov_PdtEntradas();

protected:
    bool printMarked(const MovementKey &key) override;
};

} // namespace qinv
