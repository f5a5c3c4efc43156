#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

// The range of the count sheets of the selected count: items (picked or
// typed, upper case) and presentation factors. "Imprimir" previews the
// sheets and leaves the window open for another range.
class frmMov_InventariosHojas final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventariosHojas();

    void imprimir();

protected:
private:
    void describe(QLineEdit *code);

    QLineEdit *m_artInicial;
    QLineEdit *m_artFinal;
    QLineEdit *m_facInicial;
    QLineEdit *m_facFinal;
};

} // namespace qinv
