#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

// The signed-in user replaces the password. The main window opens it for the
// option "ZZZ", and by force after a login whose check asked for a new
// password (gResetPassword -1): then the program cannot be used until the
// change succeeds, and leaving the window without it ends the program.
// Whoever opens it sets gCallerForm to the window it returns to.
class frmSys_Password final : public ui::Form {
    Q_OBJECT
public:
    frmSys_Password();

protected:
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    void save();

    QLineEdit *m_cAnterior;
    QLineEdit *m_cActual;
    QLineEdit *m_cActual2;
};

} // namespace qinv
