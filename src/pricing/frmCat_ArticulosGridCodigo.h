#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// "Sustituir Codigo": the replacement of an item's code by a new one, checked
// with the server now and written into the server's log of statements that
// run at night. While a replacement waits for that run, the window shows it
// and takes no second one. Opened by the item grid, which it gives back on
// closing.
class frmCat_ArticulosGridCodigo final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridCodigo();

    QLabel *IdActual() const { return m_idActual; }
    QLabel *Descripcion() const { return m_descripcion; }
    QLineEdit *IDArticulo() const { return m_idArticulo; }
    QLabel *lblProgramado() const { return m_lblProgramado; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPending();
    void suggestCode();
    void save();

    QLabel *m_idActual;
    QLabel *m_descripcion;
    QLineEdit *m_idArticulo;
    QLabel *m_lblProgramado;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
