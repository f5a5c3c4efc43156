#pragma once

#include "reports/FrameLayout.h"

namespace qinv {

// The kardex of an item grouped by presentation: every movement line with the
// server's running balances, each group closed with the balances of its last line.
class drRep_Kardex_A final : public FrameLayout {
    Q_OBJECT
public:
    drRep_Kardex_A();
};

// The kardex of an item in one warehouse, grouped by type, brand and supplier.
class drRep_Kardex_B final : public FrameLayout {
    Q_OBJECT
public:
    drRep_Kardex_B();
};

} // namespace qinv
