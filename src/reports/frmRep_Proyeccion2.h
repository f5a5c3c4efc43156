#pragma once

#include "reports/ProjectionFilter.h"

class QLineEdit;

namespace qinv {

// The local reorder point: the sales of a range of months over the ticked
// series, their average, the stock of the ticked warehouses and the order a
// transit time and a wanted coverage ask for.
class frmRep_Proyeccion2 final : public ProjectionFilter {
    Q_OBJECT
public:
    frmRep_Proyeccion2();

    // Checks the boxes in their order and builds the statement; a failed
    // check is shown and leaves the held statement as it was.
    bool buildConsulta();
    const QString &statement() const { return m_statement; }

    void print();

private:
    void toggleAll();

    QLineEdit *m_MesIni;
    QLineEdit *m_MesFin;
    QLineEdit *m_Transito;
    QLineEdit *m_Cobertura;
    QPushButton *m_cMarcarDesmarcar;
    QString m_statement;
};

class arRep_Proyeccion2 final : public ProjectionLayout {
    Q_OBJECT
public:
    arRep_Proyeccion2();
};

} // namespace qinv
