#pragma once

#include "platform/ui/Form.h"

class QComboBox;

namespace qinv {

namespace ui {
class ListView;
}

// Assigns the active, sellable warehouses to the printers of this computer:
// the dispatch station prints each warehouse's part of an order on its printer.
class frmAdm_ImpresionPOSConfig final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_ImpresionPOSConfig();

    void inicializar();

protected:
    void onLoad() override;

private:
    void onPrinterChosen();
    void onUserCheck(int row, bool checked);

    QComboBox *m_IdImpresora;
    ui::ListView *m_lvData;
};

} // namespace qinv
