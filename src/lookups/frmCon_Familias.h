#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The families of items.
class frmCon_Familias final : public PickList {
    Q_OBJECT
public:
    frmCon_Familias();

protected:
    QString statement() override;
};

} // namespace qinv
