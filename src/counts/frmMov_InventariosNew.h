#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class DateBox;
class KeyCombo;
} // namespace ui

// A new physical count for one of the user's warehouses. The server first
// says whether the warehouse can be counted: pending transfers stop the
// creation, order reservations stop it unless the user has them deleted;
// the obstacles are listed in frmMov_NoCostoInv. The count always covers
// every item: the family and item ranges are shown for reference only.
// Once created, the count list is read again and this window closes.
class frmMov_InventariosNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventariosNew();

    void grabar();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The warehouse must exist: its name is shown, or the refusal is.
    bool checkBodega();
    void create();
    void lookUpRange(QLineEdit *box);
    // Lists the '04' obstacles in frmMov_NoCostoInv, the message shown between
    // setting the list up and filling it.
    void showObstacles(const QString &caption, const QString &message, const db::Recordset &answer);

    QLabel *m_numero;
    ui::DateBox *m_fecha;
    QLineEdit *m_idBodega;
    QLineEdit *m_bodega;
    ui::KeyCombo *m_cbTipo;
    ui::KeyCombo *m_cbArticulos;
    QLineEdit *m_descripcion;
    QLineEdit *m_famInicial;
    QLineEdit *m_famFinal;
    QLineEdit *m_artInicial;
    QLineEdit *m_artFinal;
    QPushButton *m_cGrabar;
    QPushButton *m_cSalida;
    bool m_valid = true;
};

} // namespace qinv
