/*
 * Shows messages to the user and turns the outcome of an ini write into the text that explains it.
 * WriteIniSettings writes through WriteIniValues and returns the empty text on success, or the
 * message for an unreadable file or an unsaved write. SaveIniValues shows that message and reports
 * whether the write succeeded. Guarded runs one step, shows any DbError or standard exception that
 * escapes it, and tells the ui layer that a step failed.
 */
#include "shell/Funciones.h"

#include <exception>

#include <QDir>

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

// written.saved chooses the message: Unconfirmed has a text of its own, while Elsewhere, Damaged
// and any other value begin with notSaved and add what became of the old file. An empty failure
// falls back to a general reason.
QString IniNotSavedText(const QString &iniFile, const sys::Written &written)
{
    const QString why =
        written.failure.isEmpty() ? QStringLiteral("el sistema no pudo completar la operación") : written.failure;
    const QString file = QDir::toNativeSeparators(iniFile);
    // What a read showed was not confirmed on the disk: neither the new settings nor the old ones can be promised.
    if (written.saved == sys::Saved::Unconfirmed)
        return QStringLiteral("No se pudo confirmar que la configuración se guardara en el archivo %1: %2. Puede "
                              "haber quedado como estaba, con los cambios o dañado. Revise su contenido antes de "
                              "volver a usarlo.")
            .arg(file, why);
    const QString notSaved = QStringLiteral("No se pudo guardar la configuración en el archivo %1: %2.").arg(file, why);
    // The old settings may be lost: the user is told where the new ones are, the only copy of them.
    if (written.saved == sys::Saved::Elsewhere) {
        const QString kept = QDir::toNativeSeparators(written.kept);
        // unchecked holds why the old file could not be checked. When it is set, the message gives
        // that reason instead of stating that the old file changed.
        if (!written.unchecked.isEmpty())
            return notSaved + QStringLiteral(" No se pudo comprobar si el archivo anterior sigue como estaba: %1. La "
                                             "configuración nueva quedó en %2.")
                                  .arg(written.unchecked, kept);
        return notSaved +
               QStringLiteral(" El archivo anterior ya no está como estaba; la configuración nueva quedó en %1.")
                   .arg(kept);
    }
    if (written.saved == sys::Saved::Damaged)
        return notSaved + QStringLiteral(" Tampoco se pudo dejar como estaba: puede haber quedado dañado. Revise su "
                                         "contenido antes de volver a usarlo.");
    return notSaved + QStringLiteral(" El archivo se ha dejado como estaba.");
}

QString IniUnreadableText(const QString &iniFile, const QString &failure)
{
    return IniNotReadText(iniFile, failure) + QStringLiteral(" El archivo se deja como está.");
}

void ShowIniError(const QString &message)
{
    ui::dialogs().message(message, QStringLiteral("Error"), Icon::Critical, Buttons::Ok);
}

void ShowIniUnreadable(const QString &iniFile, const QString &failure)
{
    ShowIniError(IniUnreadableText(iniFile, failure));
}

QString WriteIniSettings(const QString &iniFile, const std::vector<IniValue> &values)
{
    QString unreadable;
    const sys::Written written = WriteIniValues(iniFile, values, &unreadable);
    // A file that could not be read takes precedence over the write result, whatever saved holds.
    if (!unreadable.isEmpty())
        return IniUnreadableText(iniFile, unreadable);
    if (written.saved != sys::Saved::Yes)
        return IniNotSavedText(iniFile, written);
    return {};
}

bool SaveIniValues(const QString &iniFile, const std::vector<IniValue> &values)
{
    // The result is true only when no message came back, that is, when the write was saved.
    const QString notSaved = WriteIniSettings(iniFile, values);
    if (!notSaved.isEmpty())
        ShowIniError(notSaved);
    return notSaved.isEmpty();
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

// A DbError already shown to the user gets no second box; other standard exceptions are shown
// through sys::errorText. An exception of any other type is not caught here and leaves before
// noteFailedStep runs.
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
