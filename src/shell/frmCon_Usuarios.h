#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// The candidate users' statement as the login leaves it: every user.
QString DefaultUserListSql();

// The user pick list: lists the candidates of gUserListSql (IdUsuario,
// Nombre) and grants access to the one chosen (double-click or Enter) with
// gAccessAddSql + " , @IDUSUARIO='id'" (or gAccessAddSqlAlt + "'id'"). Esc
// closes without a grant. Closing enables gCallerForm2 and gives it the focus.
//
// The mode is the caption of the hidden label IdTag, written by the opener
// after it touches the window ("Label1" again at every fresh opening):
// - any other caption: the grant only (frmPermisosCon lists again when it
//   becomes active);
// - "B": then the loaded window frmCat_BodegasUsuarios is called back
//   through its invokable method GetBodAdmin();
// - "Tokens": asks for a four-digit token first, sends it as ", @Token=n",
//   reads the answer's Error (shown, the list stays open, when not empty)
//   and calls back the loaded window frmMov_InventarioToken through its
//   invokable method GetTokens().
class frmCon_Usuarios final : public ui::Form {
    Q_OBJECT
public:
    frmCon_Usuarios();

    QLabel *IdTag() const { return m_idTag; }

    // Lists the candidate users again.
    void LoadUsuarios();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void grant();

    ui::Grid *m_vsData;
    QLabel *m_idTag;
};

// True for a counting token the server accepts: exactly four digits, the
// first not "0".
bool IsValidToken(const QString &token);

} // namespace qinv
