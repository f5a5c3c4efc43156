#pragma once

#include "reports/ReportFilter.h"

class QCheckBox;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// The documents attached to items that expire within some days, or have
// expired, handed over as a new workbook.
class frmRep_VencimientosDocumentos final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_VencimientosDocumentos();

    QString statement() const;
    void generate();

private:
    QLineEdit *m_IdArticuloIni;
    QLineEdit *m_IdArticuloFin;
    QLineEdit *m_Dias;
    QCheckBox *m_chkVencidos;
    ui::Grid *m_vsData;
};

} // namespace qinv
