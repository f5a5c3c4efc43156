/*
 * Builds the vekSetMovInvDet call for one movement document and runs it through Execute, turning
 * the answer's Error into the Posting code and MSG into its message.
 */
#include "counts/MovimientoPosting.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "shell/Database.h"

namespace qinv::inventario {

QString postingSql(qint64 idMovimiento, const QString &idBodega, qint64 numero)
{
    return QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=") + db::sqlNum(idMovimiento) +
           QStringLiteral(", @IDBODEGA=") + db::sqlText(idBodega) + QStringLiteral(", @NUMERO=") + db::sqlNum(numero);
}

Posting PostMovement(qint64 idMovimiento, const QString &idBodega, qint64 numero)
{
    const db::Recordset rs = Execute(postingSql(idMovimiento, idBodega, numero));
    // Any non-zero Error means not posted; MSG falls back to "" through textOr.
    return {rs[QStringLiteral("Error")].toInt(), rs[QStringLiteral("MSG")].textOr(QString())};
}

} // namespace qinv::inventario
