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
// A setting the user asked to save that the INI file did not take: the file was
// left as it was (sys::Saved::No), or left damaged (sys::Saved::Damaged).
void ShowIniNotSaved(const QString &iniFile, sys::Saved saved);
// An INI file that is there but could not be read whole, and why: a window that
// would write back what it read shows nothing of it and saves nothing over it.
void ShowIniUnreadable(const QString &iniFile, const QString &failure);
// Writes settings the user chose (WriteIniValues: all of them or none) and, where
// they were not written, says why with one of the two boxes above. True when
// they were written.
bool SaveIniValues(const QString &iniFile, const std::vector<IniValue> &values);
// Lets a developer copy a statement before it runs; only for the user "sys".
void ShowSqlForDebug(const QString &sql);

// Runs one step of an event handler. A failure (a DbError, any other error) is
// shown with ShowError, unless the user has already seen it, and the step is
// abandoned; a step of a window's opening that fails ends the window's
// opening (ui::noteFailedStep). Returns true when the step ran to its end.
bool Guarded(const std::function<void()> &step);

} // namespace qinv
