#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The brands of the item in gPickIdArticulo.
class frmCon_ArticulosMarcas final : public PickList {
    Q_OBJECT
public:
    frmCon_ArticulosMarcas();

protected:
    QString statement() override;
};

} // namespace qinv
