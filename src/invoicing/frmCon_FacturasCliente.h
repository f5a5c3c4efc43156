#pragma once

#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
class KeyCombo;
} // namespace ui

// The invoices issued ('I') in a date range, of every customer or of one,
// read straight from the invoice headers. The customer and the item are
// looked up as they are typed; the item and its types only inform, the query
// does not filter by them. It is opened by the return entry window, which
// waits disabled until it closes.
class frmCon_FacturasCliente final : public ui::Form {
    Q_OBJECT
public:
    frmCon_FacturasCliente();

    QLineEdit *IdCliente() const { return m_idCliente; }
    QLineEdit *Cliente() const { return m_cliente; }
    QLineEdit *IdArticulo() const { return m_idArticulo; }
    QLineEdit *Articulo() const { return m_articulo; }
    ui::KeyCombo *Tipo() const { return m_tipo; }
    QDateEdit *Inicial() const { return m_inicial; }
    QDateEdit *Final() const { return m_final; }
    ui::Grid *vsData() const { return m_vsData; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadCliente();
    void LoadArticulo();
    void validateArticulo();
    void filtrar();
    void lookUp(QLineEdit *code, QLineEdit *text, qint16 kind);

    QLineEdit *m_idCliente;
    QLineEdit *m_cliente;
    QLineEdit *m_idArticulo;
    QLineEdit *m_articulo;
    ui::KeyCombo *m_tipo;
    QDateEdit *m_inicial;
    QDateEdit *m_final;
    QPushButton *m_filtrar;
    ui::Grid *m_vsData;
    bool m_articuloLooked = false;
};

// The return entry: an invoice's series and number, and the button that
// finds an invoice with the query above.
class frmMov_Devoluciones final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Devoluciones();
};

// The returns toolbar: its buttons are placed and labelled; only "Salida"
// acts, closing the window.
class frmMov_DevolucionesCon final : public ui::Form {
    Q_OBJECT
public:
    frmMov_DevolucionesCon();
};

} // namespace qinv
