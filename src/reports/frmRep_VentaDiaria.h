#pragma once

#include "reports/ReportFilter.h"

class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
}

// The daily sales of a period, items, warehouses and invoice series, handed
// over whole as a new workbook. The warehouses and series chosen are kept in
// the two buttons' tags and travel in the statement; nothing is kept on the
// server.
class frmRep_VentaDiaria final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_VentaDiaria();

    QString statement() const;
    void generate();

protected:
    void loadDefaults() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    bool checkDate(QLineEdit *box);

    QLineEdit *m_fInicial;
    QLineEdit *m_fFinal;
    QLineEdit *m_cInicial;
    QLineEdit *m_cFinal;
    QPushButton *m_cBodegas;
    QPushButton *m_cSeries;
    ui::Grid *m_vsData;
};

} // namespace qinv
