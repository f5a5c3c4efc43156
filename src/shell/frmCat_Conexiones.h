#pragma once

#include <vector>

#include "platform/ui/Form.h"
#include "shell/Conexiones.h"

class QAction;
class QToolBar;

namespace qinv::ui {
class Grid;
}

namespace qinv {

// The editor of the named connections ("Empresas"), opened from the login.
// Rows are added, changed, deleted and reordered in the grid; qOne.ini is
// rewritten in full when the window closes, and only after a change. A save
// that fails is said, and the window closes only if the user then chooses to
// lose the changes: otherwise it stays open with them, and closing it again
// saves again. A file that is there but cannot be read whole is said and the
// window does not open: the list it would show, written back, would drop the
// file's connections. The login's list is reloaded on closing, unless the file
// could not be read or the changes were not saved.
class frmCat_Conexiones final : public ui::Form {
    Q_OBJECT
public:
    // Columns of vsData; column 0 is the fixed selector.
    enum Column { ColNumero = 1, ColEmpresa, ColServidor, ColWS1, ColWS2, ColWebService, ColumnCount };

    frmCat_Conexiones();

    ui::Grid *vsData() const { return m_vsData; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    // The connections as the grid holds them, top to bottom.
    std::vector<Conexion> rows() const;

    // The detail window's accepted values: mode "M" changes grid row `row`
    // ("#" stays), any other mode appends a row numbered `numero`.
    void applyDetail(const QString &mode, int row, const QString &numero, const Conexion &values);

protected:
    void onLoad() override;
    bool onQueryUnload() override;
    void onUnload() override;

private:
    void nueva();
    void modificar();
    void eliminar();
    void subir();
    void bajar();
    void exchangeWithRow(int other);
    bool hasCurrentDataRow() const;
    void setRowValues(int row, const Conexion &values);
    void markModified() { setTag(QStringLiteral("S")); }

    QToolBar *m_toolbar;
    ui::Grid *m_vsData;
    // Whether qOne.ini could be read when this window last read it.
    bool m_fileRead = false;
    // Whether the window closes with changes the file did not take.
    bool m_changesLost = false;
};

} // namespace qinv
