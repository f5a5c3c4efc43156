#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The units of measure matching the search, with their factor (shown, not returned); empty until the first search.
class frmCon_Medidas final : public PickList {
    Q_OBJECT
public:
    frmCon_Medidas();

protected:
    QString statement() override;
};

} // namespace qinv
