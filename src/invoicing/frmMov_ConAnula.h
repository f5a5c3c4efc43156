#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;

namespace qinv {

namespace ui {
class ListView;
}

// "Solicitudes Pendientes": the invoice cancellation requests waiting for a
// decision, read again every time the window becomes active. Enter or a
// double-click opens the request; Esc closes the list.
class frmMov_ConAnula final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ConAnula();

    ui::ListView *lvData() const { return m_lvData; }
    void LoadSolicitudes();

protected:
    void onActivate() override;

private:
    void openRequest();
    void listKey(QKeyEvent *event);

    ui::ListView *m_lvData;
};

} // namespace qinv
