#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace ui {
class ListView;
}

// The users who have access to one record (a warehouse, a movement type, the
// web counting of a count), with "Nuevo" to grant access through the user
// pick list and "Eliminar" to take it away. The window does not know the
// record: its opener writes the caption, lTitulo, lId and lDesc, and the
// statements gPickListSql (the users with access: IDUSUARIO, NOMBRE),
// gAccessDeleteSql and gAccessAddSql (prefixes completed with the user id),
// and gUserListSql when its candidates are not all users; then it sets
// gCallerForm to itself, disables itself and shows this window. Closing it
// enables, shows and focuses gCallerForm.
class frmPermisosCon final : public ui::Form {
    Q_OBJECT
public:
    frmPermisosCon();

    QLabel *lTitulo() const { return m_lTitulo; }
    QLabel *lId() const { return m_lId; }
    QLabel *lDesc() const { return m_lDesc; }

    // Lists the users with access again, ascending by name.
    void LoadPermisos();

protected:
    void onActivate() override;
    void onUnload() override;

private:
    void nuevo();
    void eliminar();

    QLabel *m_lTitulo;
    QLabel *m_lId;
    QLabel *m_lDesc;
    ui::ListView *m_lvData;
};

} // namespace qinv
