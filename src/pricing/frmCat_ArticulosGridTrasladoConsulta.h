#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// "Seleccione un Articulo": the destination of a presentation transfer,
// chosen among the presentations of the items found; a missing destination
// can be created here, a new presentation pre-filled from the origin.
class frmCat_ArticulosGridTrasladoConsulta final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridTrasladoConsulta();

    QLineEdit *Consulta() const { return m_consulta; }
    ui::ListView *lvArticulos() const { return m_lvArticulos; }
    ui::ListView *lvPresentaciones() const { return m_lvPresentaciones; }

    // The items found by the search text, and the first one's presentations.
    void GetArticulosTR();
    void LoadPresentaciones();

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    void newItem();
    void newPresentation();
    void PrefillPresentacion(ui::Form &presentation);

    QLineEdit *m_consulta;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvPresentaciones;
    QPushButton *m_cNuevoArticulo;
    QPushButton *m_cNuevaPresentacion;
    bool m_clickRead = false; // the row under the mouse was read when it became current
};

} // namespace qinv
