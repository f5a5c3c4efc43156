#include "movements/MovPosting.h"

#include "lookups/zConsultas.h"
#include "movements/MovCommon.h"
#include "movements/frmMov_CosValida.h"
#include "movements/frmMov_NoCostoInv.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/SystemData.h"

namespace qinv {

bool ShowItemsWithoutCost(qint64 idMovimiento, const QString &idBodega, qint64 numero)
{
    const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetMovInv @Opcion='01', @IdMovimiento=") +
                                        db::sqlNum(idMovimiento) + QStringLiteral(", @Numero=") + db::sqlNum(numero) +
                                        QStringLiteral(", @IdBodega=") + db::sqlText(idBodega));
    // The window is loaded only to be shown. Open, it may hold another
    // caller's list (a count creation's transfers): a document whose lines
    // all have a cost empties only its items' grid and leaves that list be.
    auto *open = ui::FormRegistry::find<frmMov_NoCostoInv>();
    if (answer.recordCount() == 0) {
        if (open)
            open->clearItemsWithoutCost();
        return false;
    }
    auto &list = ui::form<frmMov_NoCostoInv>();
    list.fillItemsWithoutCost(answer);
    list.showForm();
    return true;
}

MovementPosting::MovementPosting(ui::Form &caller, From from, MovementKey key)
    : m_caller(caller), m_from(from), m_key(std::move(key))
{
}

bool MovementPosting::permitted() const
{
    return CheckMenuPermission(QStringLiteral("X06"), gLogin.gIdUsuario, false, QStringLiteral("S"));
}

bool MovementPosting::reviewOpened() const
{
    const QString validaCosto = GetParameter(QStringLiteral("ValidaCosto"));
    if (validaCosto.isEmpty() || validaCosto != m_key.tipo)
        return false;
    if (!ui::AskYesNo(QStringLiteral("Desea validar costos antes de actualizar?"), QStringLiteral("Validar Costos?")))
        return false;
    m_caller.setEnabled(false);
    gHand.gCallerForm = &m_caller;
    auto &review = ui::form<frmMov_CosValida>();
    review.setTag(m_key.tipo + QLatin1Char('-') + m_key.bodega + QLatin1Char('-') + m_key.numero);
    review.showForm();
    return true;
}

bool MovementPosting::hasItemsWithoutCost() const
{
    return ShowItemsWithoutCost(consultas::bareInteger(m_key.tipo).toLongLong(), m_key.bodega,
                                consultas::bareInteger(m_key.numero).toLongLong());
}

QString MovementPosting::statement() const
{
    const QString tipo = consultas::bareInteger(m_key.tipo);
    const QString numero = consultas::bareInteger(m_key.numero);
    const QString usuario = QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario);
    // The list sends the bare procedure call with the number first; the lines
    // window an EXEC with the warehouse first. The server takes both.
    if (m_from == From::List)
        return QStringLiteral("vekSetMovInvDet @IDMOVIMIENTO=") + tipo + QStringLiteral(", @NUMERO=") + numero +
               QStringLiteral(", @IDBODEGA=") + db::sqlText(m_key.bodega) + usuario;
    return QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=") + tipo + QStringLiteral(", @IDBODEGA=") +
           db::sqlText(m_key.bodega) + QStringLiteral(", @NUMERO=") + numero + usuario;
}

bool MovementPosting::post() const
{
    const db::Recordset answer = RunSql(statement());
    const qint64 error = answer[QStringLiteral("Error")].intOr(0);
    const QString message = answer[QStringLiteral("MSG")].textOr(QString());
    // The list takes only a positive Error as a refusal, the lines window any but 0.
    const bool refused = m_from == From::List ? error > 0 : error != 0;
    ui::MsgBox(message, ui::Buttons::Ok, refused ? QStringLiteral("ERROR") : QStringLiteral("EXITO!"),
               ui::Icon::Information);
    return !refused;
}

} // namespace qinv
