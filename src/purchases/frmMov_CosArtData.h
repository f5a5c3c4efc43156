#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// "Ingrese cantidad a operar": the receiving warehouse, quantity and price of
// one receipt line. gNewRecord tells an added line (item, presentation and
// lot from the line search) from a changed one (the selected line of the
// receipt). Everything stored is read, at store time, from the windows
// around it: the receipt's key, price type and rate from the document.
class frmMov_CosArtData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosArtData();

    ui::ListView *lvBodegas() const { return m_lvBodegas; }
    QLineEdit *Cantidad() const { return m_cantidad; }
    QLineEdit *Precio() const { return m_precio; }
    QLabel *IdArticulo() const { return m_idArticulo; }
    QLabel *Descripcion() const { return m_descripcion; }
    QLabel *Presentacion() const { return m_presentacion; }
    QLabel *Lote() const { return m_lote; }

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadBodegas();
    void store();
    void leave();
    void rewrite(QLineEdit *box);

    bool m_adding = true;
    ui::ListView *m_lvBodegas;
    QLineEdit *m_cantidad;
    QLineEdit *m_precio;
    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    QLabel *m_presentacion;
    QLabel *m_lote;
};

} // namespace qinv
