#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The item types of the item in gPickIdArticulo. F12 in the list has the
// server prepare the item's types again (no question asked) and lists them anew.
class frmCon_ArticulosTipos final : public PickList {
    Q_OBJECT
public:
    frmCon_ArticulosTipos();

protected:
    QString statement() override;

private:
    void onListKeyUp(QKeyEvent *event);
    void refreshTypes();
};

} // namespace qinv
