#pragma once

#include <optional>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qinv {

namespace ui {
class ListView;
}

// "Costo de Recompra": what buying a presentation again costs, in dollars,
// typed per presentation or per kilo/unit (the presentation's factor converts
// one into the other), passed on to the presentations ticked and, at the
// central agency, to the agencies ticked. Opened by the item grid (F6), which
// stays usable and reads its presentations again after a save.
class frmCat_ArticulosGridCostoRecompra final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridCostoRecompra();

    QLabel *lArticulo() const { return m_lArticulo; }
    // Caption: the presentation; Tag: its id.
    QLabel *lPresentacion() const { return m_lPresentacion; }
    QLineEdit *CostoPresentacion() const { return m_costoPresentacion; }
    QLineEdit *CostoKiloUnidad() const { return m_costoKiloUnidad; }
    QLineEdit *Notas() const { return m_notas; }
    QTabWidget *tabAfectos() const { return m_tabAfectos; }
    ui::ListView *lvPresentaciones() const { return m_lvPresentaciones; }
    ui::ListView *lvAgencias() const { return m_lvAgencias; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void load();
    bool atCentral() const;
    // The factor, when the presentation has a usable one.
    std::optional<double> factor() const;
    void leftKiloUnidad();
    void leftPresentacion();
    void save();
    void cancel();
    static void toggleAll(ui::ListView *list, QPushButton *button);

    QLabel *m_lArticulo;
    QLabel *m_lPresentacion;
    QLineEdit *m_costoPresentacion;
    QLineEdit *m_costoKiloUnidad;
    QLineEdit *m_notas;
    QTabWidget *m_tabAfectos;
    ui::ListView *m_lvPresentaciones;
    QPushButton *m_cMarcarTodoPresentaciones;
    ui::ListView *m_lvAgencias;
    QPushButton *m_cMarcarTodoAgencias;
    QPushButton *m_cAceptar;
    QPushButton *m_cCancelar;
    double m_factor = 0;
};

} // namespace qinv
