#pragma once

#include "queries/ItemQueryForm.h"

namespace qinv {

namespace db {
class Recordset;
}

// The everyday item query: presentations found by a search text; for the one
// of the current row its prices by zone, its stock per warehouse and lot with
// totals, and its quantity in transit, read again at every move of the
// current cell. From the row it opens pictures, uses, reservations, transit
// orders and the documents of the item or of a lot. It only reads.
class frmCon_ArticulosPreciosExistencias final : public ItemQueryForm {
    Q_OBJECT
public:
    frmCon_ArticulosPreciosExistencias();

    QLineEdit *Consulta() const { return searchBox(); }
    ui::Grid *vsArticulos() const { return m_vsArticulos; }
    ui::Grid *vsPrecios() const { return m_vsPrecios; }

protected:
    void onLoad() override;
    bool onSearchKey(QKeyEvent *event) override;
    void showTransit() override;

private:
    // "N" by the search text, "P" by the supplier's description, "E" only with stock.
    void FindArticulos(const QString &mode);
    void onCellMoved(int row);
    void LoadPrecios(const QString &sku);
    void LoadExistencias(const QString &sku);

    void ShowFotos();
    void ShowUsos();
    void ShowReservas();
    void showItemDocuments();
    void showLotDocuments();
    void onItemKeyDown(QKeyEvent *event);
    void onItemKeyUp(QKeyEvent *event);

    ui::Grid *m_vsArticulos;
    ui::Grid *m_vsPrecios;
};

} // namespace qinv
