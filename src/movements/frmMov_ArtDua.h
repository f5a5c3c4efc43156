#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace qinv {

namespace ui {
class Grid;
}

// The customs declaration line of a new entry line in customs mode: the
// declaration lines open for the presentation chosen in the item search
// (which stays disabled, and so unchanged, meanwhile), or the presentation
// added to the general declaration at its current cost. Enter on a line hands
// it to the quantity window, which opens when this window closes; leaving
// without a line gives the item search back.
class frmMov_ArtDua final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ArtDua();

    // True once a declaration line was handed over.
    bool duaElegida() const { return m_DuaElegida; }

    void LoadDuas();
    void addToGeneral();
    void chooseDua();

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    ui::Grid *m_vsData;
    QPushButton *m_cAdicionar;
    bool m_DuaElegida = false;
};

} // namespace qinv
