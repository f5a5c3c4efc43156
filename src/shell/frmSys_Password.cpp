/*
 * Builds the change-password window and carries out the change on the server. Three masked boxes
 * take the current password and the new one twice, and every key first passes through onKeyPreview
 * to moveFocusOnEnterEsc. save checks the new password against the current one and against its
 * confirmation, then calls vekSetUsuarios with option 02. Only on success does it clear
 * gResetPassword and unload. onUnload then either ends the program while gResetPassword is still
 * -1, or gives the window in gCallerForm back its focus.
 */
#include "shell/frmSys_Password.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

QLineEdit *passwordBox(QFormLayout *form, const QString &label, const char *name)
{
    auto *box = ui::addNamedRow<QLineEdit>(form, label, name);
    box->setMaxLength(20);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // The login turns typed letters into small ones, so a password is kept
    // the same way, or one set with capitals could never be typed at login.
    InstallLowerCase(box);
    InstallSelectOnFocus(box);
    return box;
}

} // namespace

frmSys_Password::frmSys_Password()
{
    setObjectName(QStringLiteral("frmSys_Password"));
    setCaption(QStringLiteral("Cambiar Clave"));
    // Key preview lets onKeyPreview see each key before the focused box does.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->setVerticalSpacing(8);
    m_cAnterior = passwordBox(form, QStringLiteral("Clave actual:"), "cAnterior");
    m_cActual = passwordBox(form, QStringLiteral("Nueva clave:"), "cActual");
    m_cActual2 = passwordBox(form, QStringLiteral("Confirme la nueva clave:"), "cActual2");
    layout->addLayout(form);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    auto *grabar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    // Neither button takes Enter as an automatic default, so Enter is left to the key preview.
    grabar->setAutoDefault(false);
    salir->setAutoDefault(false);
    setTabOrder(m_cAnterior, m_cActual);
    setTabOrder(m_cActual, m_cActual2);
    setTabOrder(m_cActual2, grabar);
    setTabOrder(grabar, salir);
    resize(ui::twips(5400), ui::twips(2700));

    connect(grabar, &QPushButton::clicked, this, &frmSys_Password::save);
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
}

bool frmSys_Password::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

void frmSys_Password::save()
{
    // Surrounding blanks do not count in a password comparison; tabs and
    // other characters do.
    const QString current = m_cAnterior->text();
    const QString fresh = TrimBlanks(m_cActual->text());
    // A current password of " abc " and a new one of "abc" compare equal after trimming, so the
    // change is refused.
    if (fresh == TrimBlanks(current)) {
        ShowError(QStringLiteral("La clave no puede ser la misma que la actual"));
        return;
    }
    // The confirmation is trimmed as well, so "abc " confirms "abc".
    if (TrimBlanks(m_cActual2->text()) != fresh) {
        ui::MsgBox(QStringLiteral("LA NUEVA CLAVE NO CONCUERDA"));
        return;
    }
    // This starts false, so a failure inside Guarded before the answer is read keeps the window
    // open with nothing changed.
    bool changed = false;
    Guarded([&] {
        // The current password goes as typed, the new one without its blanks.
        const QString sql = db::Exec(QStringLiteral("Exec vekSetUsuarios"))
                                .text(QStringLiteral("IDUSUARIO"), gLogin.gIdUsuario)
                                .text(QStringLiteral("CLAVE"), current)
                                .text(QStringLiteral("NUEVA"), fresh)
                                .text(QStringLiteral("OPCION"), QStringLiteral("02"));
        // No row or a Null answer is an error of the server's, shown as such.
        changed = RunSql(sql)[QStringLiteral("ERROR")].toInt() != 0;
        // The window stays open so the current password can be typed again.
        if (!changed)
            ShowError(QStringLiteral("CLAVE ACTUAL INVALIDA"));
    });
    if (!changed)
        return;
    // It is cleared before unload because onUnload ends the program while the value is still -1.
    // After a forced change, clearing it lets the user carry on.
    gLogin.gResetPassword = 0;
    unload();
}

void frmSys_Password::onUnload()
{
    // Salir, or leaving after a failed forced change, arrives here with -1 still set.
    if (gLogin.gResetPassword == -1) {
        ui::EndProgram();
        return;
    }
    // This re-enables the window the opener disabled before showing this one. With none recorded,
    // nothing happens.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        caller->show();
        ui::activate(caller);
    }
}

} // namespace qinv
