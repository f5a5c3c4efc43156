#pragma once

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class DateBox;
class Grid;
} // namespace ui

// The entry documents of a period and a range of suppliers with their cost,
// previewed by movement type with totals or handed over as a new workbook.
class frmRep_MovCos final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_MovCos();

    QString statement() const;
    void print();
    void generate();

protected:
    void loadDefaults() override;
    void loadLists() override;

private:
    // The supplier's name into its label; an unknown code empties both.
    void showSupplier(QLineEdit *box, QLabel *name);

    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;
    QLineEdit *m_pInicial;
    QLineEdit *m_pFinal;
    QLabel *m_pnInicial;
    QLabel *m_pnFinal;
    QComboBox *m_cbTipo;
    ui::Grid *m_vsData;
};

class arRep_MovCos final : public FrameLayout {
    Q_OBJECT
public:
    arRep_MovCos();
};

} // namespace qinv
