#pragma once

#include <filesystem>

#include <QFile>
#include <QString>

namespace qinv::sys {

// A path as the system's calls and the standard library's take it: in the encoding of file names on the system.
inline std::filesystem::path systemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace qinv::sys
