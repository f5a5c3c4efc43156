#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class KeyCombo;
class ListView;
} // namespace ui

// The items (each with one of its item types) related to one use, as a
// checklist narrowed by family, subfamily and text. Every tick the user sets
// or clears is written at once. The use id is the window's Tag, set by the
// uses list, which this window enables again as it closes.
class frmCat_ArticulosUsosRel final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosUsosRel();

    ui::KeyCombo *IdFamilia() const { return m_familia; }
    ui::KeyCombo *IdSubFamilia() const { return m_subFamilia; }
    QLineEdit *Articulo() const { return m_articulo; }
    ui::ListView *lvData() const { return m_lvData; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void familyChosen(int row);
    void applyFilter();
    void tickChanged(int row, bool checked);

    ui::KeyCombo *m_familia;
    ui::KeyCombo *m_subFamilia;
    QLineEdit *m_articulo;
    ui::ListView *m_lvData;
};

} // namespace qinv
