#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class ListView;
}

// An empty transaction log that belongs with the item edit window: that window
// disables itself and opens it with
//   ui::form<zSislog>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
// Closing the log enables the item edit window again, whoever opened it.
class zSislog final : public ui::Form {
    Q_OBJECT
public:
    zSislog();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    ui::ListView *m_lvData;
};

} // namespace qinv
