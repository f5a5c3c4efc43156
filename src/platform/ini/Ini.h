#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "platform/sys/Sys.h"

namespace qinv {

// One value of an INI file, with the rules of the Windows private-profile
// functions the program's INI files were always written with: section and key
// names match without regard to case, a missing file, section or key gives the
// default, and a read returns at most 254 characters. The file is Windows-1252
// and is read whole on every call; nothing is cached and nothing is ever shown.
// A file that is there but cannot be read whole gives the defaults too: a
// window that writes back what it read asks IniText whether it could.
// A line ends at CR LF, at LF or at a lone CR, for reads and writes alike.
QString ReadIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue);

// "No se pudo leer el archivo <file>: <failure>.", the program's sentence for
// an INI file that is there and could not be read whole.
QString IniNotReadText(const QString &iniFile, const QString &failure);

// As ReadIniValue, for a setting the program acts on (a printer, a folder, a
// server): a file that is there and cannot be read whole throws a
// std::runtime_error saying so in Spanish, naming the file, rather than give the
// default, which would act on something the user never chose.
QString ReadIniSetting(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue);

// An INI file read whole once, for a window that reads many of its values and
// may write them back: it tells a file that cannot be read from one that holds
// no such value, so that defaults read from the first are never saved over it.
class IniText {
public:
    explicit IniText(const QString &iniFile);

    // False where the file is there and cannot be read whole (no permission, a
    // folder in its place, an I/O error of a share): every value then reads as
    // its default. A file that is not there is read: it holds nothing.
    bool isRead() const { return m_read; }
    // Why it could not be read, as the end of a Spanish sentence.
    const QString &failure() const { return m_failure; }
    // The value as ReadIniValue gives it.
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;
    // The value as ReadIniSetting gives it: of a file not read, a std::runtime_error.
    QString setting(const QString &section, const QString &key, const QString &defaultValue) const;

    // A line of the file and its line end ("\r\n", "\n", "\r", or none on a last line without one).
    struct Line {
        QByteArray text;
        QByteArray end;
    };

private:
    QString m_file;
    std::vector<Line> m_lines; // read and split once: a window asks for many values
    bool m_read = false;
    QString m_failure;
};

// Writes one value, creating the file, the section and the key when missing.
// Line breaks in the value become blanks so that it stays on its line; every
// other line of the file is kept byte for byte. A file that cannot be read
// whole is not written. A write that fails leaves the file as it was and
// answers No, with why: nothing is shown here, a window where the user saves a
// setting says so. The file keeps its owner, group and mode. One that can only
// be written in place (its folder may not be written in) gets its old text back
// when the write fails part way; Damaged only where it then reads as neither.
// Where the new file made beside it could not be renamed over it and the file
// there is no longer as it was (a share's client deleted it), or cannot be
// looked at, the new text is kept beside it: Elsewhere, naming that file
// (sys::replaceFile).
sys::Written WriteIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &value);

struct IniValue {
    QString section;
    QString key;
    QString value;
};

// Writes many values at once, in their order, each as WriteIniValue writes it: the file is read once and
// replaced once, so that it holds all of them or none (a list written a key at a time and stopped part way
// would mix old rows with new). Where the file could not be read, `unreadable` (when given) gets why, as
// the end of a Spanish sentence, and the answer is No.
sys::Written WriteIniValues(const QString &iniFile, const std::vector<IniValue> &values, QString *unreadable = nullptr);

} // namespace qinv
