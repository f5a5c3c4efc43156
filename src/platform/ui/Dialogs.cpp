#include "platform/ui/Dialogs.h"

#include <QtGlobal>

namespace qinv::ui {

namespace {
Dialogs *g_dialogs = nullptr;
} // namespace

Dialogs &dialogs()
{
    Q_ASSERT_X(g_dialogs, "dialogs", "no Dialogs implementation installed");
    return *g_dialogs;
}

void setDialogs(Dialogs *dialogs)
{
    g_dialogs = dialogs;
}

void ErrorBox(const QString &text)
{
    // An error can escape before the program has installed its boxes; it is
    // then written to the log rather than lost.
    if (!g_dialogs) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    g_dialogs->message(text, QStringLiteral("Error"), Icon::Information, Buttons::Ok);
}

bool Dialogs::openUrl(const QUrl &) { return false; }

Answer MsgBox(const QString &text, Buttons buttons, const QString &title, Icon icon)
{
    return dialogs().message(text, title, icon, buttons);
}

bool AskYesNo(const QString &text, const QString &title, Icon icon)
{
    return dialogs().message(text, title, icon, Buttons::YesNo) == Answer::Yes;
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &value)
{
    return dialogs().input(prompt, title, value);
}

void EndProgram()
{
    dialogs().endProgram();
}

} // namespace qinv::ui
