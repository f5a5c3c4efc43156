#pragma once

#include "platform/ui/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class KeyCombo;
class ListView;
} // namespace ui

// The item list ("Articulos", main-menu option IC0): the entry to the item
// master and the hub of what is kept per item. Enter in the search box lists
// the items found; the list is read only then (and after a delete), never on
// activation. For its selected item it opens the item window, the stock
// report and the windows of the item's presentations, suppliers, customers,
// lots, types and brands; "Grid" hides it behind the item grid.
//
// Where gIdCliente is 23 the search goes through the parameterised command
// with the search mode chosen in IdCampoBusca. Where gStrucAP is "1" the first
// additional code is shown and types, presentations, grid and customers are
// not offered; "Marcas" then opens the brand names shared by all items.
class frmCat_ArticulosCon final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosCon();

    QLineEdit *tConsulta() const { return m_tConsulta; }
    ui::ListView *lvData() const { return m_lvData; }

    // The option of the search command for the mode shown: by code '35', by
    // description '36', by presentation barcode '37', "" for any other.
    static QString SearchOption(const QString &modeText);

    // One button of the list (the table is in the source).
    struct ButtonDesign;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchArticulos();
    void repeatSearch();
    void fillList(const db::Recordset &answer);
    void onHeaderClicked(int column);
    void act(const ButtonDesign &button);
    void nuevo();
    void modificar();
    void eliminar();
    void saldos();
    void openForItem(const ButtonDesign &button);
    void openGrid();
    int currentRow() const;
    QString shownMode() const;

    QLineEdit *m_tConsulta;
    QGroupBox *m_fConsulta;
    ui::KeyCombo *m_IdCampoBusca;
    ui::ListView *m_lvData;
    QString m_lastSearch;
};

} // namespace qinv
