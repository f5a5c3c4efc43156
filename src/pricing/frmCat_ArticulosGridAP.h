#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// "Presentacion a Partir de una presentacion seleccionada": the package and
// the measure of a presentation derived from another, looked up by code,
// picked from their lists or created anew, with a cost and a price. It
// checks the two required fields and stores nothing.
class frmCat_ArticulosGridAP final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridAP();

    QLineEdit *IdEmpaque() const { return m_idEmpaque; }
    QLineEdit *EmpaqueDescripcion() const { return m_empaqueDescripcion; }
    // Its Tag holds the measure's factor.
    QLineEdit *IdMedida() const { return m_idMedida; }
    QLineEdit *MedidaDescripcion() const { return m_medidaDescripcion; }

protected:
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void lookUpPackage();
    void lookUpMeasure();
    void newRecord(const QString &windowName, const QString &codeBox);
    void save();

    QLineEdit *m_idEmpaque;
    QLineEdit *m_empaqueDescripcion;
    QPushButton *m_nEmpaque;
    QLineEdit *m_idMedida;
    QLineEdit *m_medidaDescripcion;
    QPushButton *m_nMedida;
    QLineEdit *m_costo;
    QLineEdit *m_precio;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
