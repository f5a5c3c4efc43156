#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qinv {

namespace ui {
class KeyCombo;
}

// "Nueva Devolución": the header of a sales return. New (Parametro1 empty,
// opened by the request list): the invoice by series and number, checked by
// the server, a reason, the stock flag and notes; once the server has
// created the return, closing hands over to its lines window. Modify
// (Parametro1 "M", Tag the return id, opened by the lines window): only the
// reason and the notes change, and the header is read again on every
// activation.
class frmMov_DevolucionesNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_DevolucionesNew();

    QLineEdit *Serie() const { return m_serie; }
    QLabel *SerieN() const { return m_serieN; }
    QLineEdit *Numero() const { return m_numero; }
    QLabel *Cliente() const { return m_cliente; }
    ui::KeyCombo *IdMotivoDevolucion() const { return m_motivo; }
    QCheckBox *Inventario() const { return m_inventario; }
    QPlainTextEdit *Observaciones() const { return m_observaciones; }
    QLabel *Parametro1() const { return m_parametro1; }

    bool FacturaValida() const { return m_facturaValida; }
    bool Creada() const { return m_creada; }

    // The invoice check of the number box and of "Grabar".
    bool CheckFactura();
    void grabar();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    bool modifying() const;
    void LoadDevolucion();
    void SaveDevolucion();
    void create();
    void lookUpSerie();

    QLineEdit *m_serie;
    QLabel *m_serieN;
    QLineEdit *m_numero;
    QLabel *m_cliente;
    ui::KeyCombo *m_motivo;
    QCheckBox *m_inventario;
    QPlainTextEdit *m_observaciones;
    QLabel *m_parametro1;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    bool m_facturaValida = false;
    bool m_creada = false;
    QString m_idDevolucion;
};

} // namespace qinv
