#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The countries matching the search.
class frmCon_Paises final : public PickList {
    Q_OBJECT
public:
    frmCon_Paises();

protected:
    QString statement() override;
};

} // namespace qinv
