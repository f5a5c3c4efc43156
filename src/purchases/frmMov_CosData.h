#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// "Movimientos de Inventario": one purchase receipt - its header as the
// server holds it, its lines with the values the server derived, and the
// totals. While the receipt is pending ("P") lines are added (Ins), changed
// (Enter) and deleted (Del). The opener writes the key into the labels
// IDMovimiento and Numero and sets gNewRecord, which here means "read the
// header at the next activation".
class frmMov_CosData final : public ui::Form {
    Q_OBJECT
public:
    // Columns of lvData.
    enum Column {
        ColIdTabla,
        ColCodigo,
        ColArticulo,
        ColPresentacion,
        ColCantidad,
        ColPrecio,
        ColImpuesto,
        ColNeto,
        ColTasa,
        ColCosto,
        ColTotal,
        ColLote,
        ColBodega
    };

    frmMov_CosData();

    QLabel *IDMovimiento() const { return m_idMovimiento; }
    QLabel *Numero() const { return m_numero; }
    QLabel *TIPOPRECIO() const { return m_tipoPrecio; }
    QLabel *TASA() const { return m_tasa; }
    QLabel *IdMoneda() const { return m_idMoneda; }
    ui::ListView *lvData() const { return m_lvData; }
    QLabel *tCompra() const { return m_tCompra; }
    QLabel *cCompra() const { return m_cCompra; }
    const QString &estado() const { return m_estado; }

    // The line's quantity and price as the server gave them, unrounded.
    static QString rawValues(double cantidad, double precio);

    void LoadLines();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void loadHeader();
    bool pending() const { return m_estado == QLatin1String("P"); }
    void addLine();
    void changeLine();
    void deleteLine();
    void importFromCompany();
    void importInvoice();

    QLabel *m_idMovimiento;
    QLabel *m_numero;
    QLabel *m_descripcion;
    QLabel *m_fecha;
    QLabel *m_idProveedor;
    QLabel *m_nombre;
    QLabel *m_usuario;
    QLabel *m_notas;
    QLabel *m_idMoneda;
    QLabel *m_moneda;
    QLabel *m_tasa;
    QLabel *m_tipoPrecio;
    ui::ListView *m_lvData;
    QLabel *m_ltCompra;
    QLabel *m_tCompra;
    QLabel *m_lcCompra;
    QLabel *m_cCompra;
    QLabel *m_importLegend;
    QString m_estado;
};

// "Importar Factura ": a series and a number, and buttons that do nothing
// but close; opened by F10 at the agency that imports invoices.
class frmMov_CosImportar final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosImportar();

protected:
    void onUnload() override;
};

} // namespace qinv
