#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class ListView;
}

// "Detalle de Presentaciones Afectas": the presentations of an item whose
// cost and sale price follow one of them when it is purchased. Each tick or
// untick is stored at once; the list is read again on every activation.
// Opened by the item grid at the central agency.
class frmCat_ArticulosGridHijos final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridHijos();

    // Caption: code and description; Tag: the item code.
    QLabel *IdArticulo() const { return m_idArticulo; }
    // Caption: the purchased presentation; Tag: its id.
    QLabel *IdPresentacion() const { return m_idPresentacion; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void load();
    void store(int row, bool linked);

    QLabel *m_idArticulo;
    QLabel *m_idPresentacion;
    ui::ListView *m_lvData;
};

} // namespace qinv
