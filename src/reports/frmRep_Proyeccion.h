#pragma once

#include "reports/ProjectionFilter.h"

class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
}

// The sales of a period over the ticked series, raised by a percentage, beside
// the stock of the ticked warehouses: exported as a file or a workbook, or
// previewed.
class frmRep_Proyeccion final : public ProjectionFilter {
    Q_OBJECT
public:
    frmRep_Proyeccion();

    // The statement of the report as the boxes stand.
    QString statement() const;
    void print();

protected:
    void loadDefaults() override;

private:
    ui::DateBox *m_FechaInicial;
    ui::DateBox *m_FechaFinal;
    QLineEdit *m_Proyeccion;
};

class arRep_Proyeccion final : public ProjectionLayout {
    Q_OBJECT
public:
    arRep_Proyeccion();
};

} // namespace qinv
