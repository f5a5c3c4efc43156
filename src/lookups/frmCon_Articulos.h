#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// Picks an item and then one of its presentations in one window. It follows
// the pick-list hand-over: the item code goes into gPickCodeBox, the item
// description into gPickTextBox, and the presentation, as its id padded to
// seven characters, " - " and its description, into the text of
// gPickComboBox. The presentations are filtered by the warehouse type in
// gTipoBodega. Closing it by any means enables gCallerForm again.
//
// Keys: in cConsulta (typed letters in capitals) Enter searches, Esc closes,
// Down (on release) moves into the item list when it holds items; the item
// list lists the presentations of its selected item whenever the user enters
// it from another control of the window or its selection changes (the window
// getting its keys back reads nothing); Enter there moves into the presentation list when
// it holds any, Esc back to the search box; Enter in the presentation list
// returns the choice, Esc goes back to the item list.
class frmCon_Articulos final : public ui::Form {
    Q_OBJECT
public:
    frmCon_Articulos();

    QLineEdit *searchBox() const { return m_cConsulta; }
    ui::ListView *itemList() const { return m_lvCab; }
    ui::ListView *presentationList() const { return m_lvDet; }

    void findArticulos();
    void findPresentaciones(const QString &idArticulo);

protected:
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onItemSelected();
    void onItemKeyDown(QKeyEvent *event);
    void onPresentationKeyDown(QKeyEvent *event);
    void onHeaderClicked(int column, const QString &title);
    void returnChoice();

    QLineEdit *m_cConsulta;
    ui::ListView *m_lvCab;
    QLabel *m_Label1;
    ui::ListView *m_lvDet;
};

} // namespace qinv
