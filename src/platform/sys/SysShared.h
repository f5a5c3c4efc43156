#pragma once

#include <QLoggingCategory>
#include <QString>

// What the files of this folder share: their log, and the words of a failure for which the system gave none.
namespace qinv::sys {

Q_DECLARE_LOGGING_CATEGORY(lcSys)

inline const QString kSystemFailed = QStringLiteral("el sistema no pudo completar la operación");
inline const QString kCannotWrite = QStringLiteral("ocurrió un error al escribirlo");

} // namespace qinv::sys
