/*
 * Builds the statement texts for presentation and lot change requests and reads the answers of the
 * writes. Each builder appends its option and parameters to the read or write procedure call.
 * runWrite stores the statement in gDb.gSqlText, runs it and passes the answer to errorOf, which
 * yields the server's refusal text or an empty string. keyOf turns the texts that grids hold into
 * request keys.
 */
#include "transfers/TraPreLotSql.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv::traprelot {

namespace {

// The common head of every read or write. It leaves the option's quote open, so each builder
// closes it: kGet + "01'" gives @Opcion='01'.
const QString kGet = QStringLiteral("Exec vekGetInvTraPreLot @Opcion='");
const QString kSet = QStringLiteral("Exec vekSetTraPreLot @Opcion='");

QString num(qint64 value)
{
    return db::sqlNum(value);
}

} // namespace

QString listOfUserSql(const QString &idUsuario)
{
    return kGet + QStringLiteral("01', @IdUsuario=") + db::sqlText(idUsuario);
}

QString listOfAllSql()
{
    return kGet + QStringLiteral("04'");
}

QString linesSql(qint64 request)
{
    return kGet + QStringLiteral("03', @IdTraPreLot=") + num(request);
}

QString notesSql(qint64 request)
{
    return kGet + QStringLiteral("05', @IdTraPreLot=") + num(request);
}

QString openCheckSql(qint64 request)
{
    return kGet + QStringLiteral("08', @IdTraPreLot=") + num(request);
}

QString originSearchSql(const QString &text, qint64 request)
{
    // The search text gets % on both sides before it is quoted, so "ab" is sent as %ab%.
    return kGet + QStringLiteral("07', @Consulta=") + db::sqlText(u'%' + text + u'%') +
           QStringLiteral(", @IdTraPreLot=") + num(request);
}

QString destinationSearchSql(const QString &text, qint64 request, const QString &idArticulo)
{
    return kGet + QStringLiteral("09', @Consulta=") + db::sqlText(u'%' + text + u'%') +
           QStringLiteral(", @IdTraPreLot=") + num(request) + QStringLiteral(",@IdArticulo=") + db::sqlText(idArticulo);
}

QString originLotsSql(qint64 request, qint64 idPresentacion)
{
    return QStringLiteral("Exec vekGetExistencias2 @Opcion='01', @IdTraPreLot=") + num(request) +
           QStringLiteral(",@IdPresentacion=") + num(idPresentacion);
}

QString destinationLotsSql(qint64 idPresentacion, const QString &text)
{
    // Unlike the presentation searches, the lot filter text is sent as given, with no % added.
    return QStringLiteral("Exec vekGetLotes @Opcion='06', @IdPresentacion=") + num(idPresentacion) +
           QStringLiteral(", @Consulta=") + db::sqlText(text);
}

QString createSql(const QString &idBodega, const QString &observaciones, const QString &idUsuario)
{
    return kSet + QStringLiteral("01'") + QStringLiteral(",@IdBodega=") + db::sqlText(idBodega) +
           QStringLiteral(",@Observaciones=") + db::sqlText(observaciones) + QStringLiteral(",@IdUsuario=") +
           db::sqlText(idUsuario);
}

QString addLineSql(const Line &line)
{
    return kSet + QStringLiteral("02'") + QStringLiteral(",@IdTraPreLot=") + num(line.request) +
           QStringLiteral(",@IdPresentacionO=") + num(line.presentacionO) + QStringLiteral(",@IdPresentacionD=") +
           num(line.presentacionD) + QStringLiteral(",@IdLoteO=") + num(line.loteO) + QStringLiteral(",@IdLoteD=") +
           num(line.loteD) + QStringLiteral(",@CantidadO=") + db::sqlNum(line.cantidadO) +
           QStringLiteral(",@CantidadD=") + db::sqlNum(line.cantidadD);
}

QString requestSql(qint64 request)
{
    return kSet + QStringLiteral("03', @IdTraPreLot=") + num(request);
}

QString deleteLineSql(qint64 idTabla)
{
    return kSet + QStringLiteral("04', @IdTabla=") + num(idTabla);
}

namespace {
// Builds the three writes that carry the acting user and the request. The option goes inside the
// quote the head opened, so "06" gives @Opcion='06'.
QString byUser(const char *option, const QString &idUsuario, qint64 request)
{
    return kSet + QLatin1String(option) + QStringLiteral("', @IdUsuario=") + db::sqlText(idUsuario) +
           QStringLiteral(", @IdTraPreLot=") + num(request);
}
} // namespace

QString rejectSql(const QString &idUsuario, qint64 request)
{
    return byUser("06", idUsuario, request);
}

QString authorizeSql(const QString &idUsuario, qint64 request)
{
    return byUser("07", idUsuario, request);
}

QString deleteRequestSql(const QString &idUsuario, qint64 request)
{
    return byUser("08", idUsuario, request);
}

QString errorOf(const db::Recordset &answer)
{
    RequireAnswerRow(answer);
    // An answer without an Error column counts as agreement, the same as an empty one.
    if (!answer.hasColumn(QStringLiteral("Error")))
        return {};
    const QString error = answer[QStringLiteral("Error")].textOr(QString());
    // Blanks alone are no refusal; a refusal is shown as the server wrote it.
    return error.trimmed().isEmpty() ? QString() : error;
}

bool runWrite(const QString &sql)
{
    // The statement is kept in the shared gDb.gSqlText and run from there, so the slot still holds
    // the last write after the call.
    gDb.gSqlText = sql;
    const db::Recordset answer = RunSql(gDb.gSqlText);
    const QString error = errorOf(answer);
    // An empty or blank Error means the server agreed. Otherwise the refusal is shown and false
    // tells the caller the write did not happen.
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

qint64 keyOf(const QString &text)
{
    // The text is read as an amount and then converted to a whole number for the statement.
    return qint64(ParseAmount(QVariant(text)));
}

} // namespace qinv::traprelot
