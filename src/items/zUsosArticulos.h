#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;

namespace qinv {

namespace ui {
class ListView;
}

// The uses of one presentation, read only. The opener writes the item into
// Articulo, the presentation into Presentacion and the presentation id into
// the Tag, and shows the window beside itself; the uses are read again every
// time the window becomes active, so an opener may show it again for another
// presentation.
class zUsosArticulos final : public ui::Form {
    Q_OBJECT
public:
    zUsosArticulos();

    QLabel *Articulo() const { return m_articulo; }
    QLabel *Presentacion() const { return m_presentacion; }
    ui::ListView *lvData() const { return m_lvData; }
    QPlainTextEdit *Detalle() const { return m_detalle; }

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void loadUsos();
    void showDetail(int row);

    QLabel *m_articulo;
    QLabel *m_presentacion;
    ui::ListView *m_lvData;
    QPlainTextEdit *m_detalle;
};

} // namespace qinv
