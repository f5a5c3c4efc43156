#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class KeyCombo;
}

// "Datos para facturar Diferencias de Inventario": the customer, invoice
// series and price zone with which the inventory differences of one
// warehouse are invoiced. The warehouse list puts "[code] [name]" into the
// label IdBodega and the code into its Tag. The settings are read on the
// first activation only, so choices made in the lookups stay on screen;
// "Aceptar" stores them, "Salida" and the close box discard them.
class frmCat_BodegasFactura final : public ui::Form {
    Q_OBJECT
public:
    frmCat_BodegasFactura();

    QLabel *IdBodega() const { return m_idBodega; }
    QLineEdit *IdCliente() const { return m_idCliente; }
    QLineEdit *Cliente() const { return m_cliente; }
    QLineEdit *Serie() const { return m_serie; }
    QLineEdit *SerieFactura() const { return m_serieFactura; }
    ui::KeyCombo *IdZona() const { return m_idZona; }

    void LoadDatosFactura();
    void PickCliente();
    void PickSerie();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void pick(int kind, const QString &mode, QLineEdit *code, QLineEdit *name);
    void grabar();

    QLabel *m_idBodega;
    QLineEdit *m_idCliente;
    QLineEdit *m_cliente;
    QLineEdit *m_serie;
    QLineEdit *m_serieFactura;
    ui::KeyCombo *m_idZona;
    QLabel *m_idUsuarioModifica;
    QLabel *m_fechaModifica;
    QPushButton *m_cGrabar;
    QPushButton *m_cSalida;
    bool m_loaded = false;
};

} // namespace qinv
