#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace qinv::test {

// The source folder of the running test program. The build names it relative to the program's
// own folder, never by absolute path, so that the objects compiled for one clone serve another.
inline QString sourceDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" QINV_TEST_SOURCE_DIR));
}

// A file the build puts beside the running test program.
inline QString besideProgram(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

} // namespace qinv::test
