#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The suppliers matching the search; a label as description receiver gets the name as its caption.
class frmCon_Proveedores final : public PickList {
    Q_OBJECT
public:
    frmCon_Proveedores();

protected:
    QString statement() override;
};

} // namespace qinv
