#pragma once

#include "platform/ui/Form.h"

class QComboBox;

namespace qinv {

// A plain list of the installed printers. No window of the program opens it;
// it would be opened with ui::form<zPrinters>().showForm().
class zPrinters final : public ui::Form {
    Q_OBJECT
public:
    zPrinters();

protected:
    void onLoad() override;

private:
    QComboBox *m_impresoras;
};

} // namespace qinv
