#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class ListView;
}

// "Agregar artículos": the first step of adding a line to a pending receipt.
// An item is found by part of its code or description, then one of its
// presentations and one of its lots is chosen; Enter on the lot hands over to
// the line entry, which reads the three choices from here when it stores the
// line, so this window stays loaded, disabled, meanwhile.
class frmMov_CosArtCon final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosArtCon();

    QLineEdit *Articulo() const { return m_articulo; }
    ui::ListView *lvArticulos() const { return m_lvArticulos; }
    ui::ListView *lvPresentaciones() const { return m_lvPresentaciones; }
    ui::ListView *lvLotes() const { return m_lvLotes; }

    // The chosen item code, presentation id and lot id; "" with none chosen.
    QString itemCode() const;
    QString presentationId() const;
    QString lotId() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SearchArticulos();
    void LoadPresentaciones();
    void LoadLotes();
    void loadItem();
    void handOver();
    void back();
    void onItemKey(QKeyEvent *event);
    void onPresentationKey(QKeyEvent *event);
    void onLotKey(QKeyEvent *event);

    QLineEdit *m_articulo;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvPresentaciones;
    ui::ListView *m_lvLotes;
};

} // namespace qinv
