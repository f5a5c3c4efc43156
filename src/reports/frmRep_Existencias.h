#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QLineEdit;

namespace qinv {

// The stock of one item: every presentation with its stock per warehouse and
// lot, grouped with the item's type, brand and supplier.
class arRep_Existencias final : public FrameLayout {
    Q_OBJECT
public:
    arRep_Existencias();
};

// The stock layout of an item, ready to run: the statement, the logo and
// company, the title and the item's line "code - description". Every caller
// prints it this way, the item list of the item master too.
arRep_Existencias &PrepareExistencias(const QString &code, const QString &description);

class frmRep_Existencias final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_Existencias();

    void print();

private:
    QLineEdit *m_IDArticulo;
    QLineEdit *m_Descripcion;
};

} // namespace qinv
