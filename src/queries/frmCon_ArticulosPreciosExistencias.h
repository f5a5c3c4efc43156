#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}

// The everyday item query: presentations found by a search text; for the one
// of the current row its prices by zone, its stock per warehouse and lot with
// totals, and its quantity in transit, read again at every move of the
// current cell. From the row it opens pictures, uses, reservations, transit
// orders and the documents of the item or of a lot. It only reads.
class frmCon_ArticulosPreciosExistencias final : public ui::Form {
    Q_OBJECT
public:
    frmCon_ArticulosPreciosExistencias();

    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsArticulos() const { return m_vsArticulos; }
    ui::Grid *vsPrecios() const { return m_vsPrecios; }
    ui::Grid *vsData() const { return m_vsData; }
    QLabel *lTransito() const { return m_lTransito; }
    QLabel *Label5() const { return m_label5; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // "N" by the search text, "P" by the supplier's description, "E" only with stock.
    void FindArticulos(const QString &mode);
    void onCellMoved(int row);
    void LoadPrecios(const QString &sku);
    void LoadExistencias(const QString &sku);
    void fillStock(db::Recordset answer);

    // The current data row of the item list, or -1.
    int currentItemRow() const;
    QString itemCell(int col) const;
    void ShowFotos();
    void ShowUsos();
    void ShowReservas();
    void ShowTransito();
    void showItemDocuments();
    void showLotDocuments();

    bool onSearchKey(QKeyEvent *event);
    void onItemKeyDown(QKeyEvent *event);
    void onItemKeyUp(QKeyEvent *event);

    QLineEdit *m_consulta;
    ui::Grid *m_vsArticulos;
    ui::Grid *m_vsPrecios;
    ui::Grid *m_vsData;
    QLabel *m_lTransito;
    QLabel *m_label5;
};

} // namespace qinv
