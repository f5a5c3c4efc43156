#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class Grid;
}

// The entry costs of a pending document before it is posted: its lines with
// the average cost the server proposes now, and the cost the user sets for a
// line instead (Enter or a double-click on it), which posting then keeps. The
// opener writes type-warehouse-number into the Tag and waits, disabled, in
// gCallerForm; every activation reads the lines again, and closing gives the
// opener back, which posts only when asked again.
class frmMov_CosValida final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosValida();

    void LoadCostos();
    // Asks the cost of the current line and writes it.
    void changeCost();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    ui::Grid *m_vsData;
};

} // namespace qinv
