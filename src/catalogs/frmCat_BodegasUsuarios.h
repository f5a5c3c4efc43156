#pragma once

#include <array>

#include "catalogs/GridCatalog.h"

class QLabel;

namespace qinv {

// One of the nine rights of a user at a warehouse, in the order of the list
// columns 3 to 11 and of the save: its answer column and parameter, its check
// box and label in the rights window, its list heading, and the ending of its
// change-text line.
struct WarehouseRight {
    const char *column;
    const char *box;
    const char *label;
    const char *heading;
    const char *ending;
};
const std::array<WarehouseRight, 9> &WarehouseRights();

// The users of one warehouse, as the warehouse list opens it: its Tag "A"
// lists the administrators (added through the user pick list, removed at
// once), "P" the users with their nine movement rights (edited in
// frmCat_BodegasUsuariosData). The label IdBodega holds the warehouse code
// every statement names. The list is read whenever the window becomes
// active. "M", a double-click and "E" act on a user row only.
class frmCat_BodegasUsuarios final : public GridCatalog {
    Q_OBJECT
public:
    frmCat_BodegasUsuarios();

    QLabel *IdBodega() const { return m_IdBodega; }

    // Reads the administrators again; the user pick list calls it after it
    // has added one.
    Q_INVOKABLE void GetBodAdmin();
    // Reads the users and their rights again.
    Q_INVOKABLE void GetBodUsuarios();
    // The user id of the current row; empty when no user row is current.
    QString currentUser() const;

protected:
    void onActivate() override;

private:
    bool administrators() const;
    void load(const QString &option, bool withRights);
    void nuevo();
    void modificar();
    void eliminar();
    void openRights(bool newRow);

    QLabel *m_IdBodega;
};

} // namespace qinv
