#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// The new lot and quantity of one transfer line (its row id in Tag): the lots
// of the line's item, read again on every activation so that a lot made in
// the lot window is there on return; "Grabar" moves the quantity to the
// chosen lot. Closing gives the transfer lines back, which read them again.
class frmMov_TrasladosLotData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TrasladosLotData();

    QLineEdit *Cantidad() const { return m_cantidad; }

    void GetLotes();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void agregarLote();
    void grabar();

    QLineEdit *m_cantidad;
    ui::ListView *m_lvData;
    QPushButton *m_cAgregar;
    QPushButton *m_cGrabar;
    QPushButton *m_cSalida;
};

} // namespace qinv
