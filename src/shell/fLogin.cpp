/*
 * Builds the sign-in window, fills its company box from the connections INI file and runs the
 * sign-in. It checks that a user, a password and a company are given, then asks vekGetUsuarios
 * with option "03" whether the pair is valid for the module. On success it writes the session
 * globals, loads the system data, runs the update check and version gate, and hands over to the
 * main window. CargarConexiones fills the combo rows and m_conexiones together, so a combo row
 * indexes the vector directly. A command-line sign-in enters the same path from onActivate.
 */
#include "shell/fLogin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/General.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Teclas.h"
#include "shell/VersionCheck.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmMenu.h"

namespace qinv {

namespace {

constexpr int kBoxLength = 20;

// The box takes at most kBoxLength typed characters; a value set by the
// program (the command line's) is not cut.
void limitTypedLength(QLineEdit *box)
{
    // Returning 0 swallows the key. Codes below 32, such as Backspace, always pass. A printable
    // key is dropped once the text minus its selection, which typing would replace, already has 20
    // characters: with 20 typed and 3 selected, 17 remain and the key goes through.
    InstallKeyFilter(box, [box](const QString &text, int key) {
        return key >= 32 && text.size() - box->selectedText().size() >= kBoxLength ? 0 : key;
    });
}

} // namespace

fLogin::fLogin()
{
    setObjectName(QStringLiteral("fLogin"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::twips(360), ui::twips(240), ui::twips(360), ui::twips(240));
    layout->setSpacing(ui::twips(180));
    m_modulo = ui::addNamed<QLabel>(layout, "Modulo");
    QFont title = m_modulo->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    m_modulo->setFont(title);
    m_modulo->setAlignment(Qt::AlignCenter);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tUsuario = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Usuario:"), "tUsuario");
    m_tClave = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Contraseña:"), "tClave");
    m_tClave->setEchoMode(QLineEdit::Password);
    m_idConexion = ui::addNamedRow<QComboBox>(fields, QStringLiteral("Empresa:"), "IdConexion");
    m_idConexion->setFrame(false);
    layout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    m_cLogIn = ui::addNamed<QPushButton>(buttons, "cLogIn", QStringLiteral("Ingresar"));
    m_cSalir = ui::addNamed<QPushButton>(buttons, "cSalir", QStringLiteral("Salir"));
    buttons->addStretch();
    m_cEmpresas = ui::addNamed<QPushButton>(buttons, "cEmpresas", QStringLiteral("Administrar Empresas"));
    layout->addLayout(buttons);
    layout->addStretch();

    for (QLineEdit *box : {m_tUsuario, m_tClave}) {
        limitTypedLength(box);
        InstallLowerCase(box);
        InstallSelectOnFocus(box);
    }
    setTabOrder(m_tUsuario, m_tClave);
    setTabOrder(m_tClave, m_idConexion);
    setTabOrder(m_idConexion, m_cLogIn);
    setTabOrder(m_cLogIn, m_cSalir);
    setTabOrder(m_cSalir, m_cEmpresas);

    // Both the button and the automatic sign-in run ingresar inside StartupGuarded.
    connect(m_cLogIn, &QPushButton::clicked, this, [this] { StartupGuarded([this] { ingresar(); }); });
    connect(m_cSalir, &QPushButton::clicked, this, [] { ui::EndProgram(); });
    connect(m_cEmpresas, &QPushButton::clicked, this, &fLogin::openConnectionEditor);

    resize(ui::twips(8400), sizeHint().height());
}

void fLogin::onLoad()
{
    CargarConexiones();
    // The reset flag starts at 0 on every load; OpenSession sets it to -1 only when the server
    // asks for a new password.
    gLogin.gResetPassword = 0;
}

void fLogin::CargarConexiones()
{
    m_idConexion->clear();
    m_conexiones.clear();
    // Refreshed on every fill, so the other windows that read or write gConnections.gIniFile use
    // the same file.
    gConnections.gIniFile = ConexionesIniFile();
    const IniText ini(gConnections.gIniFile);
    // An empty list would read as a workstation with no connections set up.
    if (!ini.isRead())
        ShowIniUnreadable(gConnections.gIniFile, ini.failure());
    const int n = ReadConexionesCount(ini);
    // The global gConnections.gCounter is the loop variable, so afterwards it holds n + 1. With n
    // = 0 no row is added.
    for (gConnections.gCounter = 1; gConnections.gCounter <= n; ++gConnections.gCounter) {
        m_conexiones.push_back(ReadConexion(ini, gConnections.gCounter));
        m_idConexion->addItem(m_conexiones.back().nombre);
    }
    // With no connections nothing is current; connectionNumber then gives -1 and ingresar asks for
    // a company.
    m_idConexion->setCurrentIndex(m_conexiones.empty() ? -1 : 0);
}

int fLogin::connectionNumber() const
{
    const int row = m_idConexion->currentIndex();
    // Checked against the vector as well, so any result that is not -1 can index m_conexiones.
    return row >= 0 && row < int(m_conexiones.size()) ? row : -1;
}

void fLogin::onActivate()
{
    // A window the program has already hidden for good takes no more part.
    if (gStartup.gAutoLogin != 1 || m_autoLoginRunning || !isVisible())
        return;
    // Set for the length of the attempt, so an activation that arrives while it is still running
    // does not start a second one.
    m_autoLoginRunning = true;
    StartupGuarded([this] { signInFromCommandLine(); });
    m_autoLoginRunning = false;
}

bool fLogin::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

void fLogin::signInFromCommandLine()
{
    m_tUsuario->setText(gStartup.gCmdUsuario);
    m_tClave->setText(gStartup.gCmdClave);
    bool ok = false;
    // The command line gives a 0-based row: "1" picks the second listed connection. Text that is
    // not a number, or "5" with three connections, is refused.
    const int row = gStartup.gCmdConexion.trimmed().toInt(&ok);
    if (!ok || row < 0 || row >= int(m_conexiones.size())) {
        ShowError(QStringLiteral("No existe la conexion ") + gStartup.gCmdConexion);
        return;
    }
    m_idConexion->setCurrentIndex(row);
    ingresar();
}

void fLogin::ingresar()
{
    if (m_tUsuario->text().isEmpty()) {
        ShowError(QStringLiteral("Ingrese codigo de usuario"));
        m_tUsuario->setFocus();
        return;
    }
    if (m_tClave->text().isEmpty()) {
        ShowError(QStringLiteral("Ingrese su contraseña"));
        m_tClave->setFocus();
        return;
    }
    const int row = connectionNumber();
    if (row < 0) {
        ShowError(QStringLiteral("Seleccione una empresa"));
        m_idConexion->setFocus();
        return;
    }
    // The editor stores "1" or "0". Any non-zero value takes the web-service path, which only
    // reports that it is not implemented.
    if (ParseAmount(QVariant(m_conexiones[size_t(row)].webservice)) != 0)
        LoginWebService();
    else
        OpenSession();
}

void fLogin::LoginWebService()
{
    ShowError(QStringLiteral("No implementado"));
}

void fLogin::OpenSession()
{
    // OpenSession is public and may be called without ingresar, so the row is checked again.
    const int row = connectionNumber();
    if (row < 0)
        return;
    const Conexion conexion = m_conexiones[size_t(row)];
    // Written before the check: after a refusal they still name the server tried.
    gLogin.gConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("QuorvantelaOne"));
    gLogin.gSistemaConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("Sistema_Vek"));
    gLogin.gImagenesConnectionString = ConnectionStringFor(conexion.server, QStringLiteral("QuorvantelaImagenes"));

    const QString usuario = m_tUsuario->text();
    const QString clave = m_tClave->text();
    QString nombreUsuario;
    bool resetPassword = false;
    // The procedure answers with no row, with a row whose Error column holds a refusal text, or
    // with a row carrying Usuario and ResetPassword.
    const db::Recordset rs = RunSql(db::Exec(QStringLiteral("Exec vekGetUsuarios"))
                                        .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                                        .text(QStringLiteral("IdUsuario"), usuario)
                                        .text(QStringLiteral("Contrasena"), clave)
                                        .text(QStringLiteral("Modulo"), gStartup.gModulo),
                                    QStringLiteral("S"), 10);
    QString refusal;
    // No row and a Null Usuario both give the same generic message. A non-empty Error is shown as
    // the server wrote it.
    if (rs.eof()) {
        refusal = QStringLiteral("USUARIO O CLAVE INCORRECTOS");
    } else {
        refusal = rs[QStringLiteral("Error")].textOr(QString());
        if (refusal.isEmpty()) {
            const db::Field name = rs[QStringLiteral("Usuario")];
            if (name.isNull()) {
                refusal = QStringLiteral("USUARIO O CLAVE INCORRECTOS");
            } else {
                nombreUsuario = name.toText();
                // Only exactly 1 asks for a password reset.
                resetPassword = ParseAmount(rs[QStringLiteral("ResetPassword")]) == 1;
            }
        }
    }
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }

    // The session globals are written only after acceptance. gNombreUsuario comes from the
    // server's Usuario column, not from the typed id.
    gLogin.gNombreUsuario = nombreUsuario;
    gLogin.gIdUsuario = usuario;
    gLogin.gServidor = conexion.server;
    gLogin.gNombreConexion = conexion.nombre;
    if (resetPassword)
        gLogin.gResetPassword = -1;

    // The system data is loaded first because CheckProgramUpdate compares SYSDATA's QZVER. A false
    // result means the program has already been ended, so nothing more may run.
    LoadSystemData();
    // The updater is started with the login's own values: the window stays
    // loaded until the checks are through.
    if (!CheckProgramUpdate({usuario, clave, row}))
        return;

    frmMenu::ShowMainWindow(gLogin.gNombreUsuario, conexion.nombre, gStartup.gVersion);
    unload();
}

void fLogin::openConnectionEditor()
{
    // The login is disabled while the editor is open and is enabled and focused again when it
    // closes. The editor's onUnload refills this window's list.
    ui::form<frmCat_Conexiones>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

} // namespace qinv
