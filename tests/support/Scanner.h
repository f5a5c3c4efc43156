#pragma once

#include <QProcess>
#include <QString>

namespace qinv::test {

// What a scanner reads from an image file: zbarimg's raw output, "" when it
// reads nothing in time.
inline QString scannedText(const QString &file)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbar.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace qinv::test
