#pragma once

#include <QPointer>

#include <array>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class KeyCombo;
}
class OptionPair;

// One presentation of an item, new or changed ("Presentaciones - Informacion
// General"). Its opener sets gNewRecord and gPresentacionDataCaller, writes
// the item into IDARTICULOSRC and DescripcionSrc and, for a change, the
// presentation's key into IdPresentacion, then shows it. The window is
// normally the single instance; the item generator builds a copy of its own
// (registered as "frmCat_ArticulosPresentacionesData.Copia"), so everything a
// child window writes back goes to the very instance that opened it.
//
// A new window is cleared when it is built, before its opener writes into it,
// so pre-filled boxes stay as the opener left them. The mode is taken from
// gNewRecord at the first activation and given back to gNewRecord at every
// activation, since a quick-add window sets it for itself.
//
// Five classification codes (type, package, unit, brand, supplier) are looked
// up when their boxes are left, picked from a list (F1 or a double-click) or,
// but the supplier, created on the spot ("+" button or the "+" key); their
// descriptions and six V/I flags compose Descripcion and Impresion.
//
// Closing serves the opener: it is enabled and given the focus; the item
// grid's reload timer TGrid is started, the generator's GetDataGenerador is
// called.
class frmCat_ArticulosPresentacionesData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosPresentacionesData();

    QLineEdit *IdPresentacion() const { return m_IdPresentacion; }
    QLabel *IDARTICULOSRC() const { return m_IDARTICULOSRC; }
    QLabel *DescripcionSrc() const { return m_DescripcionSrc; }

    // The five classification rows, in the order of this enum.
    enum Row { Tipo, Empaque, Medida, Marca, Proveedor, RowCount };

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    struct ClassRow {
        QLineEdit *code = nullptr;
        QLineEdit *text = nullptr;
        QPushButton *add = nullptr;
    };

    // Layout (frmCat_ArticulosPresentacionesData.cpp).
    QWidget *buildClassification();
    QWidget *buildMeasures();
    void chainTabOrder();

    // Classification (frmCat_ArticulosPresentacionesClasif.cpp).
    void lookUp(Row row);
    void lookUpAll(std::initializer_list<Row> order);
    void composeDescripcion();
    void openPickList(Row row);
    void quickAdd(Row row);

    // Life and records.
    void clearPresentacion();
    void fillCountries(const QString &sql);
    void firstActivation();
    bool loadPresentacion();
    QString presentationId() const;
    void grabar();
    void saveOutsideCentral();
    QString saveStatement() const;
    void lockInModify();

    bool m_newMode = false;
    bool m_activated = false;
    QPointer<QWidget> m_caller;

    QLineEdit *m_IdPresentacion;
    QLabel *m_IDARTICULOSRC;
    QLabel *m_DescripcionSrc;
    QLineEdit *m_EAN;
    std::array<ClassRow, RowCount> m_rows;
    QCheckBox *m_chkVT;
    QCheckBox *m_chkIT;
    QCheckBox *m_chkVM;
    QCheckBox *m_chkIM;
    QCheckBox *m_chkVP;
    QCheckBox *m_chkIP;
    QLineEdit *m_Descripcion;
    QLineEdit *m_Impresion;
    QLineEdit *m_CODIGO_PROVEEDOR;
    QLineEdit *m_DESCRIPCION_PROVEEDOR;
    ui::KeyCombo *m_idPAIS;
    QLineEdit *m_Alto;
    QLineEdit *m_Ancho;
    QLineEdit *m_Profundidad;
    QLineEdit *m_Bruto;
    QLineEdit *m_Neto;
    QLabel *m_lblMaxD;
    QLineEdit *m_MaxD;
    QLineEdit *m_ItemCode;
    OptionPair *m_oVendible;
    OptionPair *m_oEstado;
    OptionPair *m_oDesc;
    QLineEdit *m_Costo;
    QLineEdit *m_Precio;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
