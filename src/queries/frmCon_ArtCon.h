#pragma once

#include "queries/ItemQueryForm.h"

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class KeyCombo;
class ListView;
} // namespace ui

// The older price and stock query: items found by a part of their code or
// description, by the supplier's description or, in installation profile 23,
// by a chosen field; the presentations of the chosen item with their prices
// (columns by profile and agency); the lots of the chosen presentation with
// totals and the quantity in transit. F9 anywhere shows the competitors'
// prices of the item. It only reads.
class frmCon_ArtCon final : public ItemQueryForm {
    Q_OBJECT
public:
    frmCon_ArtCon();

    QLineEdit *Articulo() const { return searchBox(); }
    ui::KeyCombo *IdCampoBusca() const { return m_idCampoBusca; }
    ui::ListView *lvArticulos() const { return m_lvArticulos; }
    ui::ListView *lvPresentaciones() const { return m_lvPresentaciones; }

protected:
    void onLoad() override;
    bool onSearchKey(QKeyEvent *event) override;
    bool onKeyPreview(QKeyEvent *event) override;
    void showTransit() override;

private:
    enum class Search { Text, Supplier, Field };
    void search(Search kind);
    void fillItems(db::Recordset answer, bool withSupplier);
    void LoadPresentaciones();
    void LoadLotes();
    void clearLots();

    // The selected item and presentation, or empty texts.
    QString itemCode() const;
    QString itemDescription() const;
    QString presentationId() const;
    QString presentationDescription() const;

    void ShowReservas();
    void ShowUsos();
    void showPictures();
    void showCompetitors();
    void showItemDocuments();
    void showLotDocuments();

    void onItemKeyDown(QKeyEvent *event);
    void onPresentationKeyDown(QKeyEvent *event);
    void onLotKeyDown(QKeyEvent *event);

    ui::KeyCombo *m_idCampoBusca;
    QLabel *m_lblBuscar;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvPresentaciones;
};

} // namespace qinv
