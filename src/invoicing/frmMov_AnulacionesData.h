#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// "Solicitud de Anulacion de Factura": one cancellation request, its invoice
// (series and number set by the list) with header and lines, read again on
// every activation; the user authorises or rejects it. The decisions stay
// disabled while no request is shown.
class frmMov_AnulacionesData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_AnulacionesData();

    QLineEdit *Serie() const { return m_serie; }
    QLineEdit *Numero() const { return m_numero; }
    ui::ListView *lvData() const { return m_lvData; }

    void Numero_Validate();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void decide(const char *option);
    void setDecisionsEnabled(bool on);

    QLineEdit *m_serie;
    QLineEdit *m_numero;
    QLineEdit *m_tCliente;
    QLineEdit *m_tNit;
    QLineEdit *m_tNombre;
    QLineEdit *m_fecha;
    QLineEdit *m_vendedor;
    QLineEdit *m_motivo;
    QPlainTextEdit *m_observaciones;
    QCheckBox *m_chkPed;
    ui::ListView *m_lvData;
    QLineEdit *m_total;
    QPushButton *m_cAutorizar;
    QPushButton *m_cRechazar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
