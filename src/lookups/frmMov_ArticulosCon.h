#pragma once

#include "lookups/ItemSearch.h"

namespace qinv {

// Adds lines to a pending movement document or transfer by barcode or text:
// the presentations found, the lots of the current one (with reserved and
// available quantity for exits and transfers), and the chosen lot handed to
// the document's quantity window, which writes the line and comes back here
// for the next one.
//
// Windows it works with by name (registered with RegisterWindow by the
// folders that hold them):
// - frmMov_Data (Tag 3): labels Descripcion (movement type; "S..." is an exit)
//   and IdBodega (the document's warehouse); enabled and focused on closing.
// - frmMov_TrasladosData (Tag 1): label lSale (exit warehouse); the same on closing.
// - frmMov_ArtData: labels IdArticulo, Descripcion, Presentacion, Lote.
// - frmMov_TrasladosArtData: the same labels, lTag and Disponible; its Tag.
// - frmCon_Reservas: its Tag, label Producto.
// - frmCon_ArticulosConDetalle: labels IdArticulo, IdPresentacion, its caption.
class frmMov_ArticulosCon final : public ItemSearchForm {
    Q_OBJECT
public:
    frmMov_ArticulosCon();

    // The document's side of the opening: gNewRecord true, the document
    // disabled, this window's Tag "3" (movement document) or "1" (transfer),
    // shown modeless.
    static frmMov_ArticulosCon &openFrom(ui::Form &document, const QString &tag);

    ui::Grid *lotGrid() const { return m_vsData; }
    // "S" exit, "E" entry (movement documents), "" (transfers); as of the
    // last activation.
    QString documentKind() const { return m_kind; }

    void loadLotes();
    void acceptLote();
    void showReservas();
    void showExistencias();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    void onSearchFocus() override;
    void onItemsFilled() override;
    void onItemRowChanged() override;
    bool onItemKey(QKeyEvent *event) override;

private:
    int tagNumber() const;
    QString lotesStatement() const;
    QString lotCell(const QString &heading) const;
    void onLotKeyDown(QKeyEvent *event);

    QString m_kind;
    bool m_quantitiesHidden = false;
    ui::Grid *m_vsData;
};

} // namespace qinv
