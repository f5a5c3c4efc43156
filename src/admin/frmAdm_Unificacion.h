#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// The local presentations, to give each its master presentation of the
// central server (option IA3). A row opens frmAdm_Unificacion2.
class frmAdm_Unificacion final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Unificacion();

    void FindPresentaciones();
    // The stored master id, into the "ID Central" cell of the row it came from.
    void setCentralId(const QString &id);

private:
    void OpenUnificacion2();

    QLineEdit *m_Buscar;
    QCheckBox *m_chkSaldo;
    QCheckBox *m_chkMovimiento;
    QCheckBox *m_chkUnificado;
    ui::Grid *m_vsData;
    QLabel *m_lblRegistros;
    int m_sourceRow = -1;
};

// One local presentation and the central server's presentations that may be
// its master; Enter on one stores the choice.
class frmAdm_Unificacion2 final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Unificacion2();

    // The local presentation handed over by the first window.
    void handOver(const QString &idPresentacion, const QString &codigo, const QString &articulo,
                  const QString &presentacion, const QString &proveedor);
    void FindInCentral(const QString &text);

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void SaveUnificacion();

    QLineEdit *m_Buscar;
    ui::Grid *m_vsData;
    QLabel *m_IDArticulo;
    QLabel *m_Articulo;
    QLabel *m_Presentacion;
    QLabel *m_Proveedor;
    QLabel *m_P1;
    QLabel *m_P2;
    QString m_centralConnection;
    QString m_iniUnread; // why qOne.ini could not be read when the window opened
};

} // namespace qinv
