#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace db {
class Recordset;
}

namespace ui {
class Grid;
class KeyCombo;
class ListView;
} // namespace ui

struct PickContext;

// Where a new line of a movement document or a physical count is chosen:
// the item by a typed text, then one of its presentations, then a lot. The
// chosen lot goes to the quantity window of the document that opened the
// search (gItemPickContext: 1 movement document, 2 count capture, 3 count
// grid), or first to the customs declaration picker for an entry in customs
// mode. The window stays open for the next line; every activation reads the
// presentations and lots again, so they show what the last line changed.
//
// An exit document (a type whose description begins with "S") lists per lot
// what is reserved and available in the document's warehouse; entries and
// counts list every lot of the item. A presentation held by a cycle count of
// the warehouse cannot be chosen.
//
// Installation profile 23 searches items by a chosen field (code,
// description, presentation barcode) through a command with typed parameters.
class frmMov_ArtCon final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ArtCon();

    // "S" exit or "E" entry, fixed when the window loads.
    QString modo() const { return m_modo; }

    // The current choice, as the quantity windows and the customs picker read it.
    QString selectedItemCode() const;
    QString selectedItemDescription() const;
    // Column 1 of the current presentation and lot rows; "" when none.
    QString currentPresentationId() const;
    QString currentLotId() const;

    // Enter in the search box (and a change of the search field).
    void searchItems();
    // The presentations of the selected item, then its lots.
    void loadItem();
    void LoadPresentaciones();
    void GetLotes();
    // Enter in the lot grid.
    void chooseLot();
    // F10 in the search box.
    void newItem();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const PickContext *context() const;
    bool fieldSearch() const;
    QString searchField() const;
    bool searchKey(QKeyEvent *event);
    void FindArticulos();
    void FindArticuloByField();
    void fillItems(const db::Recordset &answer);
    void clearGrids();
    QString barcode() const;
    QString presentationsStatement() const;
    void GetLotesSalida();
    void GetLotesEntrada();
    QString documentWarehouse() const;
    bool IsInCiclico();
    void handOver();
    // Makes the first data row current, column 2, and gives the grid the focus.
    void enterGrid(ui::Grid *grid);

    QLineEdit *m_Articulo;
    QLabel *m_lblCampo;
    ui::KeyCombo *m_IdCampoBusca;
    ui::ListView *m_lvArticulos;
    ui::Grid *m_vsPresentaciones;
    ui::Grid *m_vsLotes;
    QString m_modo = QStringLiteral("E");
    // The item whose presentations the grid shows; "" when it is empty.
    QString m_shownItem;
    int m_presentationRow = -1;
};

} // namespace qinv
