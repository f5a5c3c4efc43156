#include "shell/Funciones.h"

#include <exception>

#include "platform/db/DbError.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Session.h"

namespace qinv {

using ui::Buttons;
using ui::Icon;

void ShowError(const QString &message)
{
    ui::ErrorBox(message);
}

void ShowIniNotSaved(const QString &iniFile, sys::Saved saved)
{
    if (saved == sys::Saved::Damaged) {
        ShowError(QStringLiteral("No se pudo guardar la configuración en el archivo ") + iniFile +
                  QStringLiteral(" ni dejarlo como estaba: puede haber quedado incompleto. Revise su contenido "
                                 "antes de volver a usarlo."));
        return;
    }
    ShowError(QStringLiteral("No se pudo guardar la configuración en el archivo ") + iniFile +
              QStringLiteral(": revise que el archivo y su carpeta se puedan escribir."));
}

void ShowIniUnreadable(const QString &iniFile, const QString &failure)
{
    ShowError(IniNotReadText(iniFile, failure) + QStringLiteral(" El archivo se deja como está."));
}

bool SaveIniValues(const QString &iniFile, const std::vector<IniValue> &values)
{
    QString unreadable;
    const sys::Saved saved = WriteIniValues(iniFile, values, &unreadable);
    if (!unreadable.isEmpty())
        ShowIniUnreadable(iniFile, unreadable);
    else if (saved != sys::Saved::Yes)
        ShowIniNotSaved(iniFile, saved);
    return saved == sys::Saved::Yes;
}

void ShowInfo(const QString &message)
{
    ui::dialogs().message(message, QStringLiteral("Info"), Icon::Information, Buttons::Ok);
}

void ShowSqlForDebug(const QString &sql)
{
    // Case matters: "SYS" is an ordinary user. No second developer id exists.
    if (gLogin.gIdUsuario != QLatin1String("sys"))
        return;
    ui::dialogs().input(QStringLiteral("Query"), QStringLiteral("Query"), sql);
}

bool Guarded(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const db::DbError &e) {
        if (!e.alreadyReported())
            ShowError(e.text());
    } catch (const std::exception &e) {
        ShowError(sys::errorText(e));
    }
    ui::noteFailedStep();
    return false;
}

} // namespace qinv
