#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class KeyCombo;
}

// "Ingreso de Precios de la Competencia": one competitor's price of an item
// (the item code in the Tag of Presentacion), stamped with the user. The
// window's Tag is "1" when the list opened it; closing then gives the list
// back.
class frmCon_CompetenciaData final : public ui::Form {
    Q_OBJECT
public:
    frmCon_CompetenciaData();

    ui::KeyCombo *Tipo() const { return m_tipo; }
    QLineEdit *Presentacion() const { return m_presentacion; }
    QLineEdit *Precio() const { return m_precio; }
    QComboBox *Moneda() const { return m_moneda; }
    QLineEdit *Competencia() const { return m_competencia; }
    QLineEdit *Notas() const { return m_notas; }
    // The item's types, the chosen one back to none.
    void LoadTipos();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void save();

    ui::KeyCombo *m_tipo;
    QLineEdit *m_presentacion;
    QLineEdit *m_precio;
    QComboBox *m_moneda;
    QLineEdit *m_competencia;
    QLineEdit *m_notas;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
