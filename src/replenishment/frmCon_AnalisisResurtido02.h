#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;

namespace qinv::ui {
class Grid;
}

namespace qinv {

// The replenishment analysis: per presentation its sales month by month, the
// average, stock, reserved quantity, coverage and the server's order quantity,
// with one column per month of the filter's range; to a workbook or a CSV file.
class frmCon_AnalisisResurtido02 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr int FirstMonthCol = 14;

    frmCon_AnalisisResurtido02();

    // One column per month from the first to the last, at most twelve.
    void AddColumnasMeses(int firstMonth, int firstYear, int lastMonth, int lastYear);
    // Runs the statement in rQuery into the grid.
    void LoadAnalisisResurtido();
    void ExportCsv();
    void ExportExcel();

    ui::Grid *vsData() const { return m_vsData; }
    QLabel *rQuery() const { return m_rQuery; }

protected:
    void onActivate() override;

private:
    ui::Grid *m_vsData;
    QLabel *m_rQuery;
    std::vector<std::pair<int, int>> m_months; // month, year of each monthly column
};

} // namespace qinv
