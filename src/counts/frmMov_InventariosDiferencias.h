#pragma once

#include <array>

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qinv {

// The difference reports of the selected count: the kinds of difference
// ticked (their tags summed), one of seven orders and an item range; the
// order chooses the statement and the layout. The cost columns show only to
// users with the permission "cos". The window stays open between prints.
class frmMov_InventariosDiferencias final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventariosDiferencias();

    void imprimir();

private:
    QLineEdit *m_artInicial;
    QLineEdit *m_artFinal;
    std::array<QCheckBox *, 3> m_chkTipo{};
    QComboBox *m_cbOrder;
};

} // namespace qinv
