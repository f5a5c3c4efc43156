#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The items whose code or description matches the search; empty until the first search.
class frmCon_Art final : public PickList {
    Q_OBJECT
public:
    frmCon_Art();

protected:
    QString statement() override;
};

} // namespace qinv
