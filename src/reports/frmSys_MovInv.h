#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// The movement-type check list of a report filter. Like the warehouse list,
// it keeps nothing itself: every tick and untick is written at once under the
// report key the filter wrote into this window's Tag, and the report reads
// the chosen types from there. Each opening shows the server's ticks again.
class frmSys_MovInv final : public ui::Form {
    Q_OBJECT
public:
    frmSys_MovInv();

    ui::ListView *list() const { return m_lvData; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void loadTypes();
    void onUserTick(int row, bool ticked);
    void markEvery(bool ticked);
    // Writes the row's tick; false, with the reason shown, when the server refused it.
    bool sendTick(int row);

    ui::ListView *m_lvData;
    QPushButton *m_cMarcar;
    QPushButton *m_cDesmarcar;
    QPushButton *m_cAceptar;
    bool m_loaded = false;
};

// A filter's button "Transacciones": the filter waits, disabled, while the
// check list edits the movement types of its report key.
frmSys_MovInv &openReportMovementTypes(QWidget *filter, const QString &reportKey);

} // namespace qinv
