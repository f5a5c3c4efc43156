#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class ListView;
}

// The older chooser of a movement type: the user's types in a list; choosing
// one shows the movement document list under that type's name.
class frmMov_Seleccion final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Seleccion();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void choose(int row);

    ui::ListView *m_lvData;
};

} // namespace qinv
