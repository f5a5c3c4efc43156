#pragma once

#include "reports/KardexFilter.h"

class QComboBox;

namespace qinv {

// The kardex of an item. Its list of kinds holds only the grouping by
// presentation; the kind of one warehouse (drRep_Kardex_B) is kept for code
// that adds it to the list.
class frmRep_Kardex final : public KardexFilter {
    Q_OBJECT
public:
    frmRep_Kardex();

    // The kind-B statement from the boxes as they stand.
    QString warehouseStatement() const;
    void print();

protected:
    void loadLists() override;

private:
    void printWarehouseKardex();

    QComboBox *m_cbTipo;
};

} // namespace qinv
