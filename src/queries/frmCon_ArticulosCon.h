#pragma once

#include "queries/ItemQueryForm.h"

namespace qinv {

// The price and availability query over the item master: one search text,
// the matching presentations with code, EAN, description, brand and price,
// and for the row under the cursor the reserved and available quantity per
// warehouse. From the row it opens reservations, transit, the cost and
// sale-price history (permission X12), uses, pictures and item documents.
class frmCon_ArticulosCon final : public ItemQueryForm {
    Q_OBJECT
public:
    frmCon_ArticulosCon();

    QLineEdit *Consulta() const { return searchBox(); }
    ui::Grid *vsArticulos() const { return m_vsArticulos; }

protected:
    void onLoad() override;
    bool onSearchKey(QKeyEvent *event) override;
    void showTransit() override;

private:
    void FindArticulos();
    void LoadDisponible();
    void ShowReservas();
    void ShowCostoVenta();
    void ShowUsos();
    void showPictures();
    void showItemDocuments();
    void onItemKeyDown(QKeyEvent *event);
    void onStockKeyDown(QKeyEvent *event);
    // F10, F5, F8 and F3 of the found list; true when the key was one of them.
    bool onFunctionKey(int key);

    ui::Grid *m_vsArticulos;
};

} // namespace qinv
