#pragma once

#include <QDate>

#include "reports/FrameLayout.h"
#include "reports/ReportFilter.h"

class QCheckBox;
class QComboBox;

namespace qinv {

namespace ui {
class DateBox;
class Grid;
} // namespace ui

// The movements of a date range over the warehouses and movement types chosen
// under the window's key, in four kinds: summed per presentation, line by
// line, summed with costs, or the last number used per type and warehouse.
// The first two also go to a workbook. The server does all the selecting and
// summing; the window only builds the statements.
class frmRep_DetMov final : public ReportFilter {
    Q_OBJECT
public:
    frmRep_DetMov();

    // The first two characters of the chosen kind.
    QString kindCode() const;
    // The preview statement of the chosen kind.
    QString statement() const;

    void print();
    void exportToExcel();

protected:
    void loadDefaults() override;
    QStringList closingDrops(const QString &key) const override;

private:
    QString dateRangeText() const;
    // Costs of kinds 01 and 02: the right and the box; of kind 03: the right.
    bool costsShown() const;
    void ExportDetalleToExcel(const QString &statement);

    ui::DateBox *m_fInicial;
    ui::DateBox *m_fFinal;
    QComboBox *m_cbTipo;
    QCheckBox *m_chkCosto;
    ui::Grid *m_vsData;
};

// Kind 01: the totals of each presentation.
class arRep_DetMov final : public FrameLayout {
    Q_OBJECT
public:
    arRep_DetMov();
};

// Kind 02: one row per movement line.
class arRep_DetMov2 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_DetMov2();
};

// Kind 03: the costed summary.
class arRep_DetMov3 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_DetMov3();
};

// Kind 04: the last number used per movement type, by warehouse.
class arRep_DetMov4 final : public FrameLayout {
    Q_OBJECT
public:
    arRep_DetMov4();
};

} // namespace qinv
