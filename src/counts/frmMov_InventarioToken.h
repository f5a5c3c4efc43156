#pragma once

#include "platform/ui/Form.h"

namespace qinv {

namespace ui {
class Grid;
}

// The counting tokens of one count in process (its number in the window's
// Tag): four-digit numbers, each given to one user. "+" hands the user pick
// list the candidates and the store statement of this count; the pick list
// asks for the token, stores it and calls GetTokens back. "-" takes the
// token of the current row back.
class frmMov_InventarioToken final : public ui::Form {
    Q_OBJECT
public:
    frmMov_InventarioToken();

    // Lists the tokens of the count again.
    Q_INVOKABLE void GetTokens();

    void addToken();
    void removeToken();

protected:
    void onActivate() override;

private:
    qint64 numero() const;

    ui::Grid *m_vsData;
};

} // namespace qinv
