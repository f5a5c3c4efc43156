#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QRadioButton;

namespace qinv {

namespace ui {
class KeyCombo;
}

// The application of the count selected in the count list: the differences
// adjusted in the warehouse (kind 1), or the exit differences moved to
// another warehouse (kind 2, "oAju2" with a destination chosen in IdBodega,
// whose Tag holds its code). A run that ends well closes the window and
// reads the list again; one stopped by a posting leaves it open.
class frmMov_InventariosActu final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventariosActu();

    // "Actualizar".
    void operar();

protected:
    void onLoad() override;

private:
    qint64 numero() const;

    QLabel *m_lMes;
    QRadioButton *m_oAju1;
    QRadioButton *m_oAju2;
    ui::KeyCombo *m_idBodega;
};

} // namespace qinv
