#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
class KeyCombo;
} // namespace ui

// "Importar desde Facutras de Central": the invoices a related company issued
// in the receipt's currency; every line of the ticked invoices becomes a line
// of the open receipt, in the one warehouse chosen here, with the receipt's
// price type and rate. The receipt window copies its currency into IdMoneda
// and waits disabled.
class frmMov_OrdenesImpFiltro final : public ui::Form {
    Q_OBJECT
public:
    frmMov_OrdenesImpFiltro();

    ui::KeyCombo *IdEmpresa() const { return m_idEmpresa; }
    ui::KeyCombo *IdBodega() const { return m_idBodega; }
    QLineEdit *fInicial() const { return m_fInicial; }
    QLineEdit *fFinal() const { return m_fFinal; }
    QLabel *IdMoneda() const { return m_idMoneda; }
    ui::Grid *vsData() const { return m_vsData; }

protected:
    void onLoad() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void filtrar();
    void importar();

    ui::KeyCombo *m_idEmpresa;
    ui::KeyCombo *m_idBodega;
    QLineEdit *m_fInicial;
    QLineEdit *m_fFinal;
    QLabel *m_idMoneda;
    ui::Grid *m_vsData;
};

} // namespace qinv
