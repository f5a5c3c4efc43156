/*
 * Turns the id text a line window holds into a whole number, or throws a DbError quoting the text.
 */
#include "transfers/LineTarget.h"

#include "platform/db/DbError.h"

namespace qinv::traslados {

int lineId(const QString &text, const QString &what)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("El %1 no es un número: %2").arg(what, text));
    return id;
}

} // namespace qinv::traslados
