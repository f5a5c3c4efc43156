#pragma once

#include "platform/ui/Form.h"

class QKeyEvent;

namespace qinv {

namespace ui {
class Grid;
}

// The family and subfamily a new item code is built from ("Seleccione una
// Familia y Una Sub Familia"), opened by F8 in the item window, which stays
// enabled. Every activation lists the families again; the subfamilies follow
// the current family. Enter on a subfamily asks the server for the next code
// of the pair and writes code, family and subfamily into the item window,
// if it is still open, then closes. Esc in the families closes without
// writing; Esc in the subfamilies goes back to the families.
class frmCat_ArticulosSFam final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosSFam();

    ui::Grid *vsFamilias() const { return m_vsFamilias; }
    ui::Grid *vsSubFamilias() const { return m_vsSubFamilias; }

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFamilias();
    void fillSubFamilias(int familyRow);
    void onFamilyKey(QKeyEvent *event);
    void onSubFamilyKey(QKeyEvent *event);
    void chooseSubFamilia();

    ui::Grid *m_vsFamilias;
    ui::Grid *m_vsSubFamilias;
};

} // namespace qinv
