#pragma once

#include "reports/ReportFilter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

class FrameLayout;

// The stock of a range of items in the chosen warehouses, grouped by
// warehouse: detailed or consolidated, with costs for users entitled to them,
// or as a sheet for physical counts; previewed, or exported to a workbook.
// Customs installations (gFMode "F") have a kind of their own.
class frmRep_Inventario final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_Inventario();

    // The first two characters of Tipo.
    QString kindCode() const;
    // The statement of kinds 01 and 02 and of every export.
    QString inventoryStatement() const;
    // The statement of the customs kind.
    QString customsStatement() const;

    void print();
    void exportToExcel();
    void PrintInventario();

protected:
    void loadDefaults() override;
    void loadLists() override;

private:
    void printCustoms();
    // Which columns of an inventory layout a run shows: costs only when they
    // are allowed, no quantities or amounts on a counting sheet.
    void applyVisibility(FrameLayout &layout, bool costs) const;
    // The export's cost and value cells, emptied unless costs are allowed.
    void blankCosts(ui::Grid &grid) const;

    QComboBox *m_Tipo;
    QDateEdit *m_Fecha;
    QLineEdit *m_cInicial;
    QLineEdit *m_cFinal;
    QCheckBox *m_Costo;
    QCheckBox *m_chkVerifica;
    ui::Grid *m_vsData;
};

} // namespace qinv
