#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// "Modificacion Manual de Costo": the cost of the presentation behind one
// price row, overwritten by hand in the name of the user. Opened by the price
// window, whose row it names in its Tag; closing gives that window back,
// which then reads its row again.
class frmCat_ListasPreciosCos final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ListasPreciosCos();

    // Caption: the item code; Tag: the presentation, as the load gives it.
    QLabel *IdArticulo() const { return m_idArticulo; }
    QLabel *Descripcion() const { return m_descripcion; }
    QLabel *Presentacion() const { return m_presentacion; }
    QLabel *lWarn() const { return m_lWarn; }
    QLineEdit *Costo() const { return m_costo; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void load();
    void save();

    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    QLabel *m_presentacion;
    QLabel *m_lWarn;
    QLineEdit *m_costo;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
