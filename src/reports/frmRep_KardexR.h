#pragma once

#include "reports/KardexFilter.h"

namespace qinv {

// The simple kardex: the same report without notes, in the server's simple form.
class frmRep_KardexR final : public KardexFilter {
    Q_OBJECT
public:
    frmRep_KardexR();
};

} // namespace qinv
