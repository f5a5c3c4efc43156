#pragma once

#include "platform/ui/Form.h"
#include "transfers/LineEntry.h"

class QLabel;
class QLineEdit;

namespace qinv {

// The quantity of one transfer line chosen in the barcode pick list
// (frmMov_ArticulosCon in transfer mode), which fills the labels by name:
// IdArticulo (the EAN shown, the item id in its Tag), Descripcion,
// Presentacion and Lote (ids in their Tags), Disponible, and lTag "1" for the
// pick list as the window to go back to. Enter writes the line; a quantity of
// 0 does nothing. After a written line, on Esc and on the close box the turn
// goes back to the pick list for the next item.
class frmMov_TrasladosArtData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TrasladosArtData();

    // The transfer the pick list is adding lines to: set by the transfer's
    // window before it opens the pick list, since the pick list hands over
    // only the item.
    static void setTarget(const traslados::LineTarget &target);
    static traslados::LineTarget target();

    // Enter and Esc.
    void addArticulo();
    void leave();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    QLabel *m_IdArticulo;
    QLabel *m_Descripcion;
    QLabel *m_Presentacion;
    QLabel *m_Lote;
    QLabel *m_Disponible;
    QLabel *m_IdDua;
    QLabel *m_LineaDua;
    QLabel *m_lTag;
    QLineEdit *m_Cantidad;
};

} // namespace qinv
