#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class ListView;
}

// The lots of one item, read again every time the window becomes active (so
// after the lot window closes): new and changed lots are edited in the lot
// window, a lot is deleted at once. The item list writes the item into
// IDArticulo and Descripcion and disables itself; closing this window enables
// it again.
class frmCat_ArticulosLotesCon final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosLotesCon();

    QLabel *IDArticulo() const { return m_idArticulo; }
    QLabel *Descripcion() const { return m_descripcion; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void loadLotes();
    void nuevo();
    void modificar();
    void eliminar();
    // The lot window, loaded, with the item written into it.
    ui::Form &lotWindow();

    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    ui::ListView *m_lvData;
};

} // namespace qinv
