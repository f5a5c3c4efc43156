#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;

namespace qinv {

namespace ui {
class ListView;
}

// The lines of one transfer (its number in Tag), read again on every
// activation. Enter on a line opens the choice of its new lot and quantity;
// Esc closes and gives the transfer list back.
class frmMov_TrasladosLot final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TrasladosLot();

    void GetLineas();

    // The line being changed: its row in lvData, -1 when none is selected.
    int selectedLine() const;
    QString lineItemCode(int row) const;
    QString lineItemName(int row) const;
    // The line's quantity as the server gave it, not as the list shows it.
    double lineQuantity(int row) const;

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void changeLine();

    ui::ListView *m_lvData;
};

} // namespace qinv
