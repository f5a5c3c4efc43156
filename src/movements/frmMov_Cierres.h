#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// The monthly closing of a warehouse: the warehouse is chosen (typed and
// checked on leaving the box, or found in the lookup), its current month and
// earlier closings are shown, and "Cerrar" closes the month on the server
// after its check and the user's confirmation, then shows the closing's
// report. A double-click on an earlier closing shows its report.
class frmMov_Cierres final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Cierres();

    // Checks the typed warehouse; an empty box passes. False when refused.
    bool validateBodega();
    void LoadCierres();
    void closeMonth();
    void PreviewCierre(qint64 idCierre);

private:
    void clearWarehouse();
    void openWarehouseLookup();

    QLineEdit *m_IdBodega;
    QLineEdit *m_Bodega;
    QLabel *m_MesCon;
    ui::ListView *m_lvData;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
