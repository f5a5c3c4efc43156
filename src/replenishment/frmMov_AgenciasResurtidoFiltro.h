#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qinv::ui {
class KeyCombo;
}

namespace qinv {

class frmMov_AgenciasResurtido;

// Asks for the family and search text of the console's next load and starts
// it; the console waits, disabled, while this window is open.
class frmMov_AgenciasResurtidoFiltro final : public ui::Form {
    Q_OBJECT
public:
    frmMov_AgenciasResurtidoFiltro();

    void setConsole(frmMov_AgenciasResurtido *console) { m_console = console; }

    ui::KeyCombo *IdFamilia() const { return m_idFamilia; }
    QLineEdit *tFiltro() const { return m_tFiltro; }
    QPushButton *cmdFiltrar() const { return m_cmdFiltrar; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }

protected:
    void onLoad() override;

private:
    void filtrar();

    QPointer<frmMov_AgenciasResurtido> m_console;
    ui::KeyCombo *m_idFamilia;
    QLineEdit *m_tFiltro;
    QPushButton *m_cmdFiltrar;
    QPushButton *m_cmdSalir;
};

} // namespace qinv
