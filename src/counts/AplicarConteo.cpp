#include "counts/AplicarConteo.h"

#include "counts/InventarioFisicoSql.h"
#include "counts/MovimientoPosting.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv::inventario {

namespace {

void tell(const QString &text, const char *title)
{
    ui::MsgBox(text, ui::Buttons::Ok, QString::fromLatin1(title), ui::Icon::Information);
}

// One generated movement: read, and posted when the server says there is
// one ("T"). False when its posting was refused.
bool postGenerated(const QString &readSql, const QString &name, QStringList &steps, const QString &beforePosting = {},
                   const QString &afterPosting = {})
{
    const db::Recordset movement = Execute(readSql);
    const bool generated = !movement.eof() && movement[QStringLiteral("Error")].textOr(QString()) == QLatin1String("T");
    if (!generated) {
        steps << name + QStringLiteral(" none");
        return true;
    }
    if (!beforePosting.isEmpty())
        Execute(beforePosting);
    // The exit is followed by its closing call whatever the posting answered,
    // also when the posting itself failed: the opening call was sent.
    Posting posting;
    try {
        posting = PostMovement(movement[QStringLiteral("IdMovimiento")].toInt(),
                               movement[QStringLiteral("IdBodega")].textOr(QString()),
                               movement[QStringLiteral("Numero")].toInt());
    } catch (...) {
        if (!afterPosting.isEmpty()) {
            try {
                Execute(afterPosting);
            } catch (...) {
                // The posting's own failure is the one the user must see.
            }
        }
        throw;
    }
    if (!afterPosting.isEmpty())
        Execute(afterPosting);
    if (!posting.posted()) {
        tell(posting.message, "ERROR");
        steps << name + QStringLiteral(" refused");
        return false;
    }
    tell(posting.message, "EXITO!");
    steps << name + QStringLiteral(" posted");
    return true;
}

} // namespace

Application AplicarConteo(qint64 numero, TipoAjuste tipo, const QString &idBodegaTra)
{
    Application run;
    // Every statement of one run shares one connection, without a time limit.
    DbScope scope(QString(), 0);
    const QString refusal = readRefusal(Execute(generateSql(gLogin.gIdUsuario, numero, int(tipo), idBodegaTra)));
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return run;
    }
    run.steps << QStringLiteral("generate");
    run.outcome = Application::Outcome::Stopped;
    tell(QStringLiteral("Movimientos Generados, a continuacion se procedera a actualizar la Salida de Inventario"),
         "Actualizar Salida");
    if (!postGenerated(exitMovementSql(numero), QStringLiteral("exit"), run.steps, beforeExitPostingSql(numero),
                       afterExitPostingSql(numero)))
        return run;
    tell(QStringLiteral("A continuacion se procedera a actualizar la Entrada de Inventario"), "Actualizar Entrada");
    if (!postGenerated(entryMovementSql(numero), QStringLiteral("entry"), run.steps))
        return run;
    if (tipo == TipoAjuste::Traslado) {
        tell(QStringLiteral("A continuacion se procedera a actualizar la Entrada por Traslado en la bodega Destino"),
             "Actualizar Entrada");
        if (!postGenerated(transferEntrySql(numero), QStringLiteral("transfer"), run.steps))
            return run;
    }
    Execute(closeSql(gLogin.gIdUsuario, numero));
    run.steps << QStringLiteral("close");
    tell(QStringLiteral("Inventario Fisico Actualizado exitosamente, la bodega ha sido desbloqueada"), "Exito");
    run.outcome = Application::Outcome::Done;
    return run;
}

} // namespace qinv::inventario
