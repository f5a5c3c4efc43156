#pragma once

#include <QString>

namespace qinv {

// One value of an INI file, with the rules of the Windows private-profile
// functions the program's INI files were always written with: section and key
// names match without regard to case, a missing file, section or key gives the
// default, and a read returns at most 254 characters. The file is Windows-1252
// and is read on every call; nothing is cached and nothing is ever shown.
// A line ends at CR LF, at LF or at a lone CR, for reads and writes alike.
QString ReadIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue);

// Writes one value, creating the file, the section and the key when missing.
// Line breaks in the value become blanks so that it stays on its line; every
// other line of the file is kept byte for byte. A file that cannot be written
// is left as it was and false comes back: nothing is shown here, a window where
// the user saves a setting says so. The file keeps its owner, group and mode.
// One that can only be written in place (its folder may not be written in) may
// be left cut short by a full disk.
bool WriteIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &value);

} // namespace qinv
