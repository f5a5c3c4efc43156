#pragma once

#include <vector>

#include "platform/ui/Form.h"
#include "shell/Conexiones.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

// The first window: the user signs in with user id, password and one of the
// named connections of qOne.ini. A successful sign-in sets the login values,
// loads the system data, runs the update check and the version gate, shows
// the main window and unloads this one. With user, password and connection on
// the command line it signs in by itself when it is activated.
class fLogin final : public ui::Form {
    Q_OBJECT
public:
    fLogin();

    QLineEdit *tUsuario() const { return m_tUsuario; }
    QLineEdit *tClave() const { return m_tClave; }
    QComboBox *IdConexion() const { return m_idConexion; }
    QLabel *Modulo() const { return m_modulo; }

    // Empties the connection list and fills it from qOne.ini, first row current.
    // A file that is there but cannot be read whole is said, and lists nothing.
    void CargarConexiones();
    // The connections as listed, and the current one's row (-1 when none).
    const std::vector<Conexion> &conexiones() const { return m_conexiones; }
    int connectionNumber() const;

    // The direct sign-in against SERVER of the current row.
    void OpenSession();
    // The sign-in through a web service, which this program does not offer.
    void LoginWebService();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void ingresar();
    void signInFromCommandLine();
    void openConnectionEditor();

    QLabel *m_modulo;
    QLineEdit *m_tUsuario;
    QLineEdit *m_tClave;
    QComboBox *m_idConexion;
    QPushButton *m_cLogIn;
    QPushButton *m_cSalir;
    QPushButton *m_cEmpresas;
    std::vector<Conexion> m_conexiones;
    bool m_autoLoginRunning = false;
};

} // namespace qinv
