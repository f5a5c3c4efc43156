#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QComboBox;
class QDateEdit;

namespace qinv {

// The movement documents of one type in one warehouse dated in a period,
// pending or posted, each with its header and its lines.
class frmRep_Movimientos final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_Movimientos();

    // The statement of the report as the lists stand.
    QString statement() const;
    void print();

    // The movement type id of a list entry: its text before " - ".
    static QString movementTypeId(const QString &entry);

protected:
    void loadDefaults() override;
    void loadLists() override;

private:
    QDateEdit *m_fInicial;
    QDateEdit *m_fFinal;
    QComboBox *m_cbTran;
    QComboBox *m_cbBodega;
    QComboBox *m_cbTipo;
};

class arRep_MovimientosDet final : public FrameLayout {
    Q_OBJECT
public:
    arRep_MovimientosDet();
};

} // namespace qinv
