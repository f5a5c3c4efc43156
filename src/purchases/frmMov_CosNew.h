#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// "Nuevo Ingreso": the header of a new purchase receipt - supplier, the
// supplier's invoice, date, currency with its rate, price type and notes.
// "Grabar" checks it, makes sure the supplier's invoice was not entered
// before, takes the next number of the movement type, creates the header and
// hands over to the receipt document window. The receipt list opened it,
// disabled, with the type in IDMovimiento.
class frmMov_CosNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosNew();

    QLabel *lCatalogos() const { return m_lCatalogos; }
    QLineEdit *IDMovimiento() const { return m_idMovimiento; }
    QLineEdit *Numero() const { return m_numero; }
    QLineEdit *Fecha() const { return m_fecha; }
    QLineEdit *IdProveedor() const { return m_idProveedor; }
    QLineEdit *Proveedor() const { return m_proveedor; }
    QLineEdit *RefSerie() const { return m_refSerie; }
    QLineEdit *RefNumero() const { return m_refNumero; }
    QLineEdit *Notas() const { return m_notas; }
    QComboBox *cbMoneda() const { return m_cbMoneda; }
    QLineEdit *TASA() const { return m_tasa; }
    QComboBox *cbTipoPrecio() const { return m_cbTipoPrecio; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    // The date check: false (and the save flag cleared) when the date is no
    // date or lies in a closed month; the box shows why.
    bool checkFecha();
    // The supplier check: the name of the code, or an empty name and the save
    // flag cleared. It never says anything and never holds the focus.
    void checkProveedor();
    void grabar();
    void salir();
    void showRate();

    QLabel *m_lCatalogos;
    QLineEdit *m_idMovimiento;
    QLineEdit *m_numero;
    QLineEdit *m_fecha;
    QLineEdit *m_idProveedor;
    QLineEdit *m_proveedor;
    QLineEdit *m_refSerie;
    QLineEdit *m_refNumero;
    QLineEdit *m_notas;
    QComboBox *m_cbMoneda;
    QLineEdit *m_tasa;
    QComboBox *m_cbTipoPrecio;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    bool m_save = false;
    bool m_handedOver = false;
};

} // namespace qinv
