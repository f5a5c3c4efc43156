#pragma once

#include "platform/ui/Form.h"

class QComboBox;

namespace qinv {

// The printer each user chooses for the documents printed straight after
// posting, kept in the program's INI file under the user's own section. A file
// that is there but cannot be read whole is said: the window does not open on
// it, and "Grabar" saves nothing over it. The main window opens it with
//   ui::form<frmAdm_Impresora>().showFrom(menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
class frmAdm_Impresora final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Impresora();

protected:
    void onLoad() override;

private:
    void GetImpresoras();
    void save();

    QComboBox *m_prnDefault;
};

// The user's document printer as this window stored it; "" (none chosen)
// means the system's default printer.
QString UserDocumentPrinter();

} // namespace qinv
