#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class ListView;
}

// The presentations of one item ("Presentaciones"), read again whenever the
// window becomes active, so a presentation saved in the edit window is listed
// as soon as the focus comes back. The item list writes the item into
// IDARTICULO and DESCRIPCION and disables itself; closing this window enables
// it again. "Nuevo" and "Modificar" (or a double-click) hand over to the
// presentation edit window, this window disabled meanwhile; "Eliminar" asks
// first, also with an empty list.
class frmCat_ArticulosPresentacionesCon final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosPresentacionesCon();

    QLabel *IDARTICULO() const { return m_IDARTICULO; }
    QLabel *DESCRIPCION() const { return m_DESCRIPCION; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void loadPresentaciones();
    void nuevo();
    void modificar();
    void eliminar();
    void openEdit(bool newRecord, const QString &id);

    QLabel *m_IDARTICULO;
    QLabel *m_DESCRIPCION;
    ui::ListView *m_lvData;
};

} // namespace qinv
