#pragma once

#include <QString>

#include <array>
#include <optional>

#include "counts/CountReports.h"
#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

// The count selected in the count list, as the report headers show it; none
// when the list is closed, empty or has no selection.
std::optional<CountBand> SelectedCount();

// The report menu of the selected count: four links, the sheets and the
// differences in windows of their own, the counted and not-counted lists at
// once. The pointer changes over a link.
class frmMov_InventariosPrn final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventariosPrn();

    QLabel *link(int index) const { return m_lReportes.at(size_t(index)); }
    void clickLink(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void printCounted(bool counted);

    std::array<QLabel *, 4> m_lReportes{};
};

} // namespace qinv
