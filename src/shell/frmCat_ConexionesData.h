#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// One connection of the editor, new or changed ("Detalle de Conexion"). The
// list sets the mode into pTag ("N" new, "M" modify), the grid row into the
// window's Tag and the boxes before showing it; "Grabar" hands the values
// back to the list.
class frmCat_ConexionesData final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ConexionesData();

    QLineEdit *Correlativo() const { return m_correlativo; }
    QLineEdit *Descripcion() const { return m_descripcion; }
    QLineEdit *Servidor() const { return m_servidor; }
    QLineEdit *WS1() const { return m_ws1; }
    QLineEdit *WS2() const { return m_ws2; }
    QCheckBox *WebService() const { return m_webService; }
    QLabel *pTag() const { return m_pTag; }

protected:
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void grabar();

    QLineEdit *m_correlativo;
    QLineEdit *m_descripcion;
    QLineEdit *m_servidor;
    QLineEdit *m_ws1;
    QLineEdit *m_ws2;
    QCheckBox *m_webService;
    QLabel *m_pTag;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
};

} // namespace qinv
