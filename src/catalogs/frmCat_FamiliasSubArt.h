#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// Which items of a family belong to one of its subfamilies: the subfamily
// list opens it for its selected subfamily, with the caption naming the
// family and the subfamily, and stays disabled meanwhile (so the family key,
// subfamily key and subfamily code read from it do not change).
//
// The filter cbFiltro chooses the view: a) items without subfamily, b) items
// of this subfamily, c) every item of the family. The list is read when a
// view is chosen and whenever the window becomes active; a row is ticked when
// the item belongs to this subfamily. A tick by the user assigns the item at
// once, an untick takes it out (subfamily 0); the row stays where it is until
// the next read. A write the server refuses is shown and the row goes back to
// what it showed.
class frmCat_FamiliasSubArt final : public ui::Form {
    Q_OBJECT
public:
    frmCat_FamiliasSubArt();

    QComboBox *cbFiltro() const { return m_cbFiltro; }
    ui::ListView *lvData() const { return m_lvData; }

    // Reads the items of the chosen view; false when it failed.
    bool LoadSubFamiliaArticulos();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void onChecked(int row, bool checked);

    QComboBox *m_cbFiltro;
    ui::ListView *m_lvData;
    QPushButton *m_btRegresar;
};

} // namespace qinv
