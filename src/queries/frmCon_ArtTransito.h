#pragma once

#include "queries/ItemDetailWindow.h"

namespace qinv {

// The purchase orders on their way for one presentation (its id in the Tag).
// The caller writes the caption ("Transitos de: ..."), disables itself and
// sets gCallerForm.
class frmCon_ArtTransito final : public ItemDetailWindow {
    Q_OBJECT
public:
    frmCon_ArtTransito();

    ui::Grid *vsTransito() const { return m_vsTransito; }

protected:
    QString statement() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ui::Grid *m_vsTransito;
};

} // namespace qinv
