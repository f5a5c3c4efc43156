#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include "support/TestPaths.h"

// The golden documents are what the program writes from the test rows. When
// the rows change (or the program does, on purpose), run the tests once with
// QINV_REGENERATE_GOLDENS=1: each golden is rewritten from the program's own
// output, the comparisons then run against the new files, and the change is
// reviewed in the diff. Never edit a golden by hand.
namespace qinv::test::goldens {

inline bool regenerating()
{
    return qEnvironmentVariableIntValue("QINV_REGENERATE_GOLDENS") == 1;
}

inline QString path(const QString &folder, const QString &name)
{
    return sourceDir() + QStringLiteral("/data/") + folder + QLatin1Char('/') + name;
}

// Writes the golden when regenerating; false when it could not be written.
inline bool regenerate(const QString &folder, const QString &name, const QByteArray &content)
{
    if (!regenerating())
        return true;
    QFile f(path(folder, name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

} // namespace qinv::test::goldens
