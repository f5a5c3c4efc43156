#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QLineEdit;
class QRadioButton;

namespace qinv {

// The items of a code range whose stock over the chosen warehouses is at most,
// or at least, a typed quantity. The server compares and sums; the window
// sends the range, the quantity and the direction as they are.
class frmRep_MaxMin final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_MaxMin();

    // The statement of the report as the boxes stand.
    QString statement() const;
    void print();

protected:
    void loadDefaults() override;

private:
    QLineEdit *m_cInicial;
    QLineEdit *m_cFinal;
    QRadioButton *m_opMenor;
    QRadioButton *m_opMayor;
    QLineEdit *m_cMaxMin;
};

class arRep_MaxMin final : public FrameLayout {
    Q_OBJECT
public:
    arRep_MaxMin();
};

} // namespace qinv
