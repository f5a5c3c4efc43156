#pragma once

#include "catalogs/GridCatalog.h"

class QLineEdit;

namespace qinv {

// The warehouses ("Bodegas"), found by the search box tConsulta (capitals as
// typed): the grid is empty until Enter there, which keeps the search's
// statement, and is read again only by GetDataBodegas (the edit window after
// a save), never on activation. It is the hub of a warehouse's windows: its
// edit window, administrators, users' rights, locations and invoicing data.
//
// Access is asked of the server at every action: "Nuevo" and
// "Administradores" need the option X09 (its check shows its own refusal);
// "Modificar", a double-click, "Permisos" and "Ubicaciones" also admit an
// administrator of the selected warehouse. Every action but "Nuevo" and
// "Salir" needs a selected warehouse and otherwise does nothing. The list is
// disabled while a window opened from it is open.
class frmCat_BodegasCon final : public GridCatalog {
    Q_OBJECT
public:
    frmCat_BodegasCon();

    QLineEdit *tConsulta() const { return m_tConsulta; }

    // Reads the grid again with the kept statement of the last search.
    Q_INVOKABLE void GetDataBodegas();
    // Code and name of the selected warehouse; empty when none is.
    QString currentCode() const;
    QString currentName() const;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListStatement();
    void openEdit();
    void nuevo();
    void modificar();
    void permisos();
    void administradores();
    void ubicaciones();
    void datosFactura();
    // X09, or else an administrator of the selected warehouse; both asked
    // silently, a refusal told once.
    bool mayWorkWithSelected();
    void openChild(const QString &window, const QString &caption, const QString &tag, const QString &labelIdBodega);

    QLineEdit *m_tConsulta;
    QString m_listSql;
};

} // namespace qinv
