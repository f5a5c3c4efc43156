#pragma once

#include <array>

#include "platform/ui/Form.h"

class QLineEdit;
class QRadioButton;

namespace qinv {

// Where the barcode window's lines come from: a transfer, a warehouse's
// stock, a purchase order or a production order. Modeless beside the barcode
// window, which stays enabled.
class frmMov_ImpresionBarrasImp final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ImpresionBarrasImp();

    enum Source { Traslados, Existencia, OrdenCompra, OrdenProduccion };

    // The statement of the chosen source.
    QString statement() const;
    void importar();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openOrderLookup();
    void focusBarcodeWindow();

    std::array<QRadioButton *, 4> m_opImport{};
    std::array<QLineEdit *, 4> m_keys{};
    // The option selected when the window is activated.
    int m_option = Traslados;
};

} // namespace qinv
