#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qinv {

// The header of a cost revaluation: the accounting account it is booked to,
// up to four cost centres (each checked against the server as its box is
// left, with its name beside it) and the reason. New (gNewRecord) from the
// revaluation list, which then gets the lines window of the saved one; or a
// change (the number in the Tag) from the lines window, which gets the focus
// back.
class frmMov_RevalorizacionesNew final : public ui::Form {
    Q_OBJECT
public:
    frmMov_RevalorizacionesNew();

    QLineEdit *idCuentaSap() const { return m_cuenta; }
    QLineEdit *sapcc(int n) const { return m_cc[n - 1]; }
    QLabel *CuentaSap() const { return m_cuentaNombre; }
    QLabel *cc(int n) const { return m_ccNombre[n - 1]; }
    QPlainTextEdit *Notas() const { return m_notas; }

    // True when the value is invalid (each says why).
    bool ValidateCuenta();
    bool ValidateCentroCosto(QLineEdit *code, QLabel *name);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void aceptar();

    bool m_newRecord = true;
    bool m_loaded = false;
    bool m_saved = false;
    QString m_numero;
    QLineEdit *m_cuenta;
    QLabel *m_cuentaNombre;
    QLineEdit *m_cc[4];
    QLabel *m_ccNombre[4];
    QPlainTextEdit *m_notas;
    QPushButton *m_cAceptar;
    QPushButton *m_cSalida;
};

} // namespace qinv
