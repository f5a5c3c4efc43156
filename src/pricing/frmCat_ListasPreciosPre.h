#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// "Precio": the sale price of one presentation in one row of the price list,
// by a margin over its cost or typed directly, with a minimum price and its
// margin and the clearance flag. It serves the item grid only: saving writes
// the price and the minimum into the grid's row, and closing gives the grid
// back and has it read its presentations again. F10 corrects the cost.
class frmCat_ListasPreciosPre final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ListasPreciosPre();

    QLabel *IDTabla() const { return m_idTabla; }
    QLineEdit *Costo() const { return m_costo; }
    QLineEdit *Margen() const { return m_margen; }
    QLineEdit *Precio() const { return m_precio; }
    QLineEdit *Margen_Minimo() const { return m_margenMinimo; }
    QLineEdit *Minimo() const { return m_minimo; }
    QComboBox *cbTipo() const { return m_cbTipo; }
    QLineEdit *Notas() const { return m_notas; }
    QCheckBox *chkLiquidacion() const { return m_chkLiquidacion; }

    // Type "D" edits the price and the minimum, type "M" the two margins.
    void ApplyTipoPrecio();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void load();
    void marginLeft();
    void minimumMarginLeft();
    void priceLeft();
    void minimumLeft();
    void save();
    void openCostCorrection();
    QString tipo() const;

    QLabel *m_idTabla;
    QLineEdit *m_idArticulo;
    QLineEdit *m_descripcionProd;
    QLineEdit *m_presentacion;
    QLineEdit *m_costo;
    QLineEdit *m_margen;
    QLineEdit *m_precio;
    QLineEdit *m_margenMinimo;
    QLineEdit *m_minimo;
    QComboBox *m_cbTipo;
    QLineEdit *m_notas;
    QCheckBox *m_chkLiquidacion;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;

    // The row as loaded, against which a save tells what changed.
    double m_precioOriginal = 0;
    double m_minimoOriginal = 0;
    QString m_tipoOriginal;
    bool m_liquidacionOriginal = false;
};

} // namespace qinv
