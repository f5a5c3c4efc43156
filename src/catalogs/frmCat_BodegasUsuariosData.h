#pragma once

#include <array>

#include "catalogs/CatalogEdit.h"
#include "catalogs/ChangeLog.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}

class AuditBlock;

// The nine rights of one user at one warehouse ("Usuarios por Bodega") and,
// on the second tab, the warehouses the user may transfer to from it. The
// users window opens it for a new rights row (the user id typed, or chosen
// with F1 or a double-click) or for its current user, whose row is read once,
// when the window first becomes active. The warehouse is the users window's
// label IdBodega.
//
// A new row becomes an existing one when the typed user already has rights
// here (the server's check answers RCode 2: the row is loaded) or once it is
// saved (the window stays open for the destinations); its rights are then
// the base of the next change text. Saving an existing row sends the change
// text and closes. Every write is checked: a failure is shown and the step
// abandoned. Enter moves on, Esc moves back.
class frmCat_BodegasUsuariosData final : public CatalogEdit {
    Q_OBJECT
public:
    frmCat_BodegasUsuariosData();

    QLabel *lblBodega() const { return m_lblBodega; }
    QLineEdit *IdUsuario() const { return m_IdUsuario; }
    QLineEdit *Nombre() const { return m_Nombre; }
    QCheckBox *right(int index) const;
    QTabWidget *SSTab1() const { return m_tabs; }
    ui::Grid *destinations() const { return m_vsData; }
    bool isNewRow() const { return m_isNew; }
    // The change text a save would send now.
    QString changeText() const;

protected:
    void onLoad() override;
    void onUnload() override {}
    bool readRecord() override;
    void grabar() override;
    QString insertStatement() override;
    QString modifyStatement() override;
    void clearForAnother() override {}

private:
    QString warehouse() const;
    // Fills the window from the answer of the user's check; the row is then an existing one.
    void showRow(const db::Recordset &answer);
    // The server's check of the user at this warehouse, which also reads its rights row.
    QString userStatement() const;
    // The server's check of a typed user; false keeps the focus in the box.
    bool onUserLeft();
    void openUserLookup();
    QString saveStatement(const QString &option, const QString &log) const;
    void loadDestinations();
    void onDestinationEdited(int row, int col, const QString &oldText, const QString &newText);

    QLabel *m_lblBodega;
    QLineEdit *m_IdUsuario;
    QLineEdit *m_Nombre;
    std::array<QCheckBox *, 9> m_rights{};
    QTabWidget *m_tabs;
    ui::Grid *m_vsData;
    AuditBlock *m_audit;
    ChangeLog m_log;
    bool m_isNew = true;
};

} // namespace qinv
