#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// The lots of an item: an item is found by text, its lots narrowed by a lot
// text, and a lot's documents opened by double-click or Enter. "Nuevo Lote",
// shown only with X05, creates a lot of the selected item in the lot window,
// which calls GLotesExt when it closes. The window itself writes nothing.
class frmCon_LotesCon final : public ui::Form {
    Q_OBJECT
public:
    frmCon_LotesCon();

    QLineEdit *Articulo() const { return m_articulo; }
    QLineEdit *Lote() const { return m_lote; }
    ui::ListView *lvArticulos() const { return m_lvArticulos; }
    ui::ListView *lvLotes() const { return m_lvLotes; }
    QPushButton *cNuevoLote() const { return m_cNuevoLote; }

    void FindArticulos();
    void LoadLotes();
    // The lot window's way back: the lots again, for the same item and lot text.
    void GLotesExt() { LoadLotes(); }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool articuloKey(int key);
    bool loteKey(int key);
    void nuevoLote();
    void openDocuments();
    int selectedItem() const;

    QLineEdit *m_articulo;
    QLineEdit *m_lote;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvLotes;
    QPushButton *m_cNuevoLote;
};

} // namespace qinv
