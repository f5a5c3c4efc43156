#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The packages matching the search.
class frmCon_Empaques final : public PickList {
    Q_OBJECT
public:
    frmCon_Empaques();

protected:
    QString statement() override;
};

} // namespace qinv
