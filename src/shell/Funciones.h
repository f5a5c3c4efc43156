#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"

// The shared procedures every window calls: messages and the event guard.
namespace qinv {

// The program's box for errors and refusals: information icon, title "Error".
void ShowError(const QString &message);
// Successes and notices: information icon, title "Info".
void ShowInfo(const QString &message);
// The box of a setting the user asked to save that the INI file did not take,
// and why, as the system said it: the file was left as it was (sys::Saved::No),
// may be left damaged (sys::Saved::Damaged), or holds what cannot be told
// (sys::Saved::Unconfirmed), which is said as neither saved nor left as it was;
// or the old file is no longer as it was, or could not be looked at, and the
// new settings were kept in a file beside it (sys::Saved::Elsewhere), named.
QString IniNotSavedText(const QString &iniFile, const sys::Written &written);
// An INI file that is there but could not be read whole, and why: a window that
// would write back what it read shows nothing of it and saves nothing over it.
QString IniUnreadableText(const QString &iniFile, const QString &failure);
// The box of an INI file that was not read or not written: title "Error" and
// the error icon, as an error of the user's settings file is.
void ShowIniError(const QString &message);
void ShowIniUnreadable(const QString &iniFile, const QString &failure);
// Writes settings the user chose (WriteIniValues: all of them or none). Empty
// when they were written; else the text of the box that says why not, of
// IniNotSavedText or IniUnreadableText.
QString WriteIniSettings(const QString &iniFile, const std::vector<IniValue> &values);
// WriteIniSettings, saying with ShowIniError why the settings were not written.
// True when they were.
bool SaveIniValues(const QString &iniFile, const std::vector<IniValue> &values);
// Lets a developer copy a statement before it runs; only for the user "sys".
void ShowSqlForDebug(const QString &sql);

// Runs one step of an event handler. A failure (a DbError, any other error) is
// shown with ShowError, unless the user has already seen it, and the step is
// abandoned; a step of a window's opening that fails ends the window's
// opening (ui::noteFailedStep). Returns true when the step ran to its end.
bool Guarded(const std::function<void()> &step);

} // namespace qinv
