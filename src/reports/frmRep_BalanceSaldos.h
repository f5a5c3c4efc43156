#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QDateEdit;
class QLineEdit;

namespace qinv {

// The stock balance of each item of a code range in the chosen warehouses over
// a period: opening, entries and exits by kind, closing. The server computes
// every figure; the layout only shows them.
class frmRep_BalanceSaldos final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_BalanceSaldos();

    // The statement of the report as the boxes stand.
    QString statement() const;
    void print();

protected:
    void loadDefaults() override;

private:
    QDateEdit *m_Del;
    QDateEdit *m_Al;
    QLineEdit *m_cInicial;
    QLineEdit *m_cFinal;
};

class arRep_BalanceSaldos01 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_BalanceSaldos01();
};

} // namespace qinv
