#pragma once

#include <QString>

#include <optional>

#include "counts/CiclicoSql.h"
#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// The counting days of the user's cycle counts (menu option IM13), one row
// per day with the header of its count. The toolbar filters, creates a
// cycle count, annuls and adjusts the selected day, and opens its count grid
// and its reports; every action on a day but the annulment first asks the
// server for the day's state and follows the day-state rule.
class frmMov_InventarioCiclicoCon final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColIdInventario = 1, ColFecha, ColBodega, ColDia, ColInicial, ColFinal, ColEstado };

    frmMov_InventarioCiclicoCon();

    // Lists the days of the statement in gSQL; a failure leaves the rows.
    void getCiclicos();
    void setListSql(const QString &sql);
    QString listSql() const;

    // The selected day; none when the list is empty or nothing is selected.
    std::optional<ciclico::Day> selectedDay() const;
    QString GetDayState() const;

    void AnnulDay();
    void ApplyCiclicoAdjustment();
    void openReports();
    void openGrid();

protected:
    void onLoad() override;

private:
    void filtro();
    void nuevo();
    QString selectedText(Column column) const;

    ui::Grid *m_vsData;
    QLabel *m_gSQL;
};

} // namespace qinv
