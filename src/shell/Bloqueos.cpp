/*
 * Asks the server for document locks and gives them back, checks whether a transfer may still be
 * edited, and checks whether a presentation has a cost. Each function runs one stored procedure
 * through RunSql and reads fixed columns of the first row. Refusals arrive as an Error text or a
 * zero id and are shown to the user, while the bool or int result tells the caller whether to go
 * on.
 */
#include "shell/Bloqueos.h"

#include <limits>

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Narrows a 64-bit field to int. A value beyond int range throws DbError naming the column instead
// of wrapping.
int toInt32(const db::Field &field)
{
    const qint64 value = field.toInt();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw db::DbError(QStringLiteral("La columna %1 está fuera de rango: %2").arg(field.name()).arg(value));
    return int(value);
}

} // namespace

int AcquireDbLock(int idLock, const QString &proceso, const QString &serie, int numero)
{
    // The server matches this request without blanks after the commas.
    const QString sql = db::Exec(QStringLiteral("Exec vekGetDBLock"), QStringLiteral(","))
                            .text(QStringLiteral("Opcion"), QStringLiteral("01"))
                            .num(QStringLiteral("IdLock"), idLock)
                            .text(QStringLiteral("Modulo"), gStartup.gModulo)
                            .text(QStringLiteral("Proceso"), proceso)
                            .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                            .text(QStringLiteral("Serie"), serie)
                            .num(QStringLiteral("Numero"), numero);
    const db::Recordset rs = RunSql(sql);
    // Read before the id, so the server's text is ready to show when the lock is refused.
    const QString error = rs[QStringLiteral("Error")].toText();
    // An id outside int range throws here instead of being shown as a refusal.
    const int granted = toInt32(rs[QStringLiteral("IdLock")]);
    if (granted == 0)
        ShowError(error);
    return granted;
}

void ReleaseDbLock(int idLock)
{
    // A window that holds no lock keeps 0, so closing it sends nothing.
    if (idLock <= 0)
        return;
    // Uses the builder's default separator, unlike the request above.
    RunSql(db::Exec(QStringLiteral("Exec vekGetDBLock"))
               .text(QStringLiteral("Opcion"), QStringLiteral("02"))
               .num(QStringLiteral("IdLock"), idLock));
}

bool CheckTrasladoEditable(int numero)
{
    const QString sql = db::Exec(QStringLiteral("Exec vekGetTraslados"))
                            .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                            .num(QStringLiteral("Numero"), numero);
    const QString error = RunSql(sql)[QStringLiteral("Error")].toText();
    // An empty Error text is the server's way of allowing the edit.
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

bool CheckPresentacionCost(int idPresentacion, int idDua, int lineaDua)
{
    // Mixed separators, as the server has always received this one.
    const QString sql = QStringLiteral("Exec vekGetArticulos @OPCION='P', @IDPRESENTACION=") +
                        db::sqlNum(idPresentacion) + QStringLiteral(",@IdDua=") + db::sqlNum(idDua) +
                        QStringLiteral(",@LineaDua=") + db::sqlNum(lineaDua);
    const db::Recordset rs = RunSql(sql);
    // A presentation without any cost may not be operated, so a Null refuses too.
    const db::Field cost = rs[QStringLiteral("COSTO")];
    // Cost above 0 is required: a Null, 0 or negative cost all show the dialog and return false.
    const bool hasCost = !cost.isNull() && cost.toDouble() > 0;
    if (!hasCost)
        ui::dialogs().message(QStringLiteral("LA PRESENTACION SELECCIONADA CARECE DE COSTO Y NO PUEDE SER OPERADA"),
                              QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
    return hasCost;
}

} // namespace qinv
