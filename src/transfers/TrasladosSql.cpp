/*
 * Builds the SQL statements of the transfer procedures as text and reads their answers. Numbers go
 * in through sqlNum, texts through sqlText and dates as text in the one sentDate pattern. The
 * vekGetTraslados and vekSetTraslados calls serve the first flow, the calls ending in 2 the
 * second; stock searches, the template line and the owner query sit beside them. The read
 * functions turn the answer's current row into small result values and fall back to empty text
 * where a column holds none.
 */
#include "transfers/TrasladosSql.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"

namespace qinv::traslados {

namespace {

using db::sqlNum;
using db::sqlText;

// Every date sent uses this one pattern, so the list queries of both flows send dates alike.
QString sentDate(const QDate &d)
{
    return format::VbFormat(d, format::patterns::SentDate);
}

// The writes on one transfer by one user: `head` ends where the number goes,
// `userPiece` joins the user's literal after it.
QString numberAndUser(const QString &head, int numero, const QString &userPiece, const QString &usuario)
{
    return head + sqlNum(numero) + userPiece + sqlText(usuario);
}

} // namespace

// Option 'A' lists transfers filtered by both warehouses, the date range and the state, all sent
// as text.
QString listSql(const QString &saleDe, const QString &entraEn, const QDate &fechaDel, const QDate &fechaAl,
                const QString &estado)
{
    // The blank before the comma after each date is what the server has always received.
    return QStringLiteral("Exec vekGetTraslados @OPCION='A', ") + QStringLiteral("@SALEDE=") + sqlText(saleDe) +
           QStringLiteral(", ") + QStringLiteral("@ENTRAEN=") + sqlText(entraEn) + QStringLiteral(", ") +
           QStringLiteral("@FECHA_DEL=") + sqlText(sentDate(fechaDel)) + QStringLiteral(" ,") +
           QStringLiteral("@FECHA_AL=") + sqlText(sentDate(fechaAl)) + QStringLiteral(" ,") +
           QStringLiteral("@ESTADO=") + sqlText(estado);
}

// Options 'B', 'C' and 'D' read one transfer's header, lines and voucher data; '01' and '03' check
// it.
QString headerSql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados @OPCION = 'B', @NUMERO=") + sqlNum(numero);
}
QString linesSql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=") + sqlNum(numero);
}
// Its answer feeds TrasladoVoucher::prepare.
QString voucherDataSql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados @OPCION='D', @NUMERO=") + sqlNum(numero);
}
QString dispatchCheckSql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados @Opcion='01', @Numero=") + sqlNum(numero);
}
QString editableCheckSql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=") + sqlNum(numero);
}

// Req1 and Req2 go as numbers, every other value as text; readCreation reads the answer.
QString createSql(const NewTraslado &t)
{
    return QStringLiteral("Exec vekSetTraslados @OPCION='A'") + QStringLiteral(",@USUARIO=") + sqlText(t.usuario) +
           QStringLiteral(",@BODEGA_SALIDA=") + sqlText(t.bodegaSalida) + QStringLiteral(",@BODEGA_ENTRADA=") +
           sqlText(t.bodegaEntrada) + QStringLiteral(",@NOTAS=") + sqlText(t.notas) + QStringLiteral(",@Tipo=") +
           sqlText(t.tipo) + QStringLiteral(",@Req1=") + sqlNum(t.req1) + QStringLiteral(",@Req2=") + sqlNum(t.req2);
}

// Without item or customs data the statement ends at @CANTIDAD.
QString addLineSql(const NewLine &l)
{
    QString sql = QStringLiteral("Exec vekSetTraslados @OPCION='B', ") + QStringLiteral("@NUMERO = ") +
                  sqlNum(l.numero) + QStringLiteral(", ");
    // The item, when sent, sits between @NUMERO and @IDPRESENTACION.
    if (l.withItem)
        sql += QStringLiteral("@IDARTICULO = ") + sqlText(l.idArticulo) + QStringLiteral(", ");
    sql += QStringLiteral("@IDPRESENTACION = ") + sqlNum(l.idPresentacion) + QStringLiteral(", ") +
           QStringLiteral("@IDLOTE = ") + sqlNum(l.idLote) + QStringLiteral(", ") +
           QStringLiteral("@BODEGA_SALIDA = ") + sqlText(l.bodegaSalida) + QStringLiteral(", ") +
           QStringLiteral("@CANTIDAD = ") + sqlNum(l.cantidad);
    // The customs declaration and its line are appended last.
    if (l.withDua)
        sql += QStringLiteral(",@IdDua = ") + sqlNum(l.idDua) + QStringLiteral(",@LineaDua = ") + sqlNum(l.lineaDua);
    return sql;
}

QString deleteLineSql(int idTabla)
{
    return QStringLiteral("EXEC vekSetTraslados @OPCION = 'D', @IDTABLA=") + sqlNum(idTabla);
}

// Options 'E', 'F' and 'G' dispatch, receive and annul a transfer in the user's name.
QString dispatchSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("EXEC vekSetTraslados @OPCION='E', @NUMERO="), numero,
                         QStringLiteral(",@USUARIO="), usuario);
}

QString receiveSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("EXEC vekSetTraslados @OPCION='F', @NUMERO="), numero,
                         QStringLiteral(",@USUARIO="), usuario);
}

QString annulSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("Exec vekSetTraslados @OPCION = 'G', @NUMERO = "), numero,
                         QStringLiteral(",@USUARIO="), usuario);
}

// @NLOTE takes the new lot id for the line with table id idTabla.
QString changeLotSql(int idTabla, int idLote, double cantidad)
{
    return QStringLiteral("Exec vekSetTraslados @OPCION='H', @IDTABLA = ") + sqlNum(idTabla) +
           QStringLiteral(",@NLOTE = ") + sqlNum(idLote) + QStringLiteral(",@CANTIDAD=") + sqlNum(cantidad);
}

// Options '01', '02' and '03' release, mark delivered and mark received; release alone puts a
// blank before @Usuario.
QString releaseSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("Exec vekSetTraslados @Opcion='01', @Numero="), numero,
                         QStringLiteral(", @Usuario="), usuario);
}

QString markDeliveredSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("Exec vekSetTraslados @Opcion='02', @Numero="), numero,
                         QStringLiteral(",@Usuario="), usuario);
}

QString markReceivedSql(int numero, const QString &usuario)
{
    return numberAndUser(QStringLiteral("Exec vekSetTraslados @Opcion='03', @Numero="), numero,
                         QStringLiteral(",@Usuario="), usuario);
}

// One statement per template row, sent by LoadTemplate.
QString templateLineSql(const TemplateLine &l, int numero)
{
    return QStringLiteral("Exec vekSetPlantillaInv @Opcion='02'") + QStringLiteral(",@IdPresentacion=") +
           sqlNum(l.idPresentacion) + QStringLiteral(",@IdLote=") + sqlNum(l.idLote) + QStringLiteral(",@IdDua=") +
           sqlNum(l.idDua) + QStringLiteral(",@LineaDua=") + sqlNum(l.lineaDua) + QStringLiteral(",@Cantidad=") +
           sqlNum(l.cantidad) + QStringLiteral(",@Numero=") + sqlNum(numero);
}

// readOwner reads its answer.
QString ownerSql(int numero)
{
    return QStringLiteral("Select Usuario From Traslados_Enc Where Numero=") + sqlNum(numero);
}

// Mode N sends '01', P sends '05', any other mode '11'; "abc" is sent as "%abc%".
QString stockSearchSql(StockSearch mode, const QString &consulta, const QString &bodega)
{
    const QString opcion = mode == StockSearch::N   ? QStringLiteral("01")
                           : mode == StockSearch::P ? QStringLiteral("05")
                                                    : QStringLiteral("11");
    QString sql = QStringLiteral("Exec vekGetArticulosPrecios @Opcion=") + sqlText(opcion) +
                  QStringLiteral(", @Consulta=") + sqlText(QLatin1Char('%') + consulta + QLatin1Char('%'));
    // Only mode E limits the search to one warehouse.
    if (mode == StockSearch::E)
        sql += QStringLiteral(", @IdBodega=") + sqlText(bodega);
    return sql;
}

QString stockLotsSql(int idPresentacion, const QString &bodega)
{
    return QStringLiteral("Exec vekGetArticulosPrecios @Opcion='07', @IdPresentacion=") + sqlNum(idPresentacion) +
           QStringLiteral(",@IdBodega=") + sqlText(bodega);
}

// Option '01' with both warehouses empty and status 0, so only the dates filter.
QString list2OpeningSql(const QDate &fechaInicial, const QDate &fechaFinal)
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='01', @SaleDe='', @EntraEn='', @IdStatus=0, @FechaInicial=") +
           sqlText(sentDate(fechaInicial)) + QStringLiteral(", @FechaFinal=") + sqlText(sentDate(fechaFinal));
}

// The same option with filters, @IdStatus last.
QString list2Sql(const QString &saleDe, const QString &entraEn, const QDate &fechaInicial, const QDate &fechaFinal,
                 int idStatus)
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='01'") + QStringLiteral(",@SaleDe=") + sqlText(saleDe) +
           QStringLiteral(",@EntraEn=") + sqlText(entraEn) + QStringLiteral(",@FechaInicial=") +
           sqlText(sentDate(fechaInicial)) + QStringLiteral(",@FechaFinal=") + sqlText(sentDate(fechaFinal)) +
           QStringLiteral(",@IdStatus=") + sqlNum(idStatus);
}

QString openCheck2Sql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion = '02', @Numero=") + sqlNum(numero);
}
QString header2Sql(int numero)
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='03', @Numero=") + sqlNum(numero);
}

QString lines2Sql(const QString &consulta, int numero)
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='04', @Consulta=") + sqlText(consulta) +
           QStringLiteral(", @Numero=") + sqlNum(numero);
}

QString deleteLine2Sql(int idTabla)
{
    return QStringLiteral("Exec vekSetTraslados2 @Opcion='04', @IdTabla=") + sqlNum(idTabla);
}

QString release2Sql(int numero, const QString &idUsuario)
{
    return numberAndUser(QStringLiteral("Exec vekSetTraslados2 @Opcion='05', @Numero="), numero,
                         QStringLiteral(",@IdUsuario="), idUsuario);
}

// The user goes before the number here.
QString slip2Sql(const QString &idUsuario, int numero)
{
    return QStringLiteral("Exec vekSetTraslados2 @Opcion='06', @IdUsuario=") + sqlText(idUsuario) +
           QStringLiteral(", @Numero=") + sqlNum(numero);
}

// Ordered by IdStatus.
QString statusesSql()
{
    return QStringLiteral("Select * From Traslados_Estados ORder by IdStatus");
}

QString readErrorText(const db::Recordset &rs)
{
    return rs[QStringLiteral("Error")].textOr(QString());
}

// Any non-zero ERROR is a refusal, negative ones included.
StateChange readStateChange(const db::Recordset &rs)
{
    return {rs[QStringLiteral("ERROR")].toDouble() != 0, rs[QStringLiteral("ERRDESC")].textOr(QString())};
}

LineAdded readLineAdded(const db::Recordset &rs)
{
    // Only a positive ERROR counts: -1 refuses a state change but not an added line.
    return {rs[QStringLiteral("ERROR")].toDouble() > 0, rs[QStringLiteral("ERRDESC")].textOr(QString())};
}

// A number of 0 means the server refused the new transfer.
Creation readCreation(const db::Recordset &rs)
{
    const int numero = int(rs[QStringLiteral("Numero")].toInt());
    // The reason only comes with a refusal.
    return {numero, numero == 0 ? rs[QStringLiteral("Error")].textOr(QString()) : QString()};
}

QString readAnnulMessage(const db::Recordset &rs)
{
    return rs[QStringLiteral("ERRDESC")].textOr(QString());
}

QString readOptionalRefusal(const db::Recordset &rs)
{
    // An empty answer is no refusal.
    if (rs.eof())
        return QString();
    // ERRDESC wins when the answer has it.
    if (rs.hasColumn(QStringLiteral("ERRDESC")))
        return rs[QStringLiteral("ERRDESC")].textOr(QString());
    // A number under that name is a code, not a reason.
    if (rs.hasColumn(QStringLiteral("Error")) && rs[QStringLiteral("Error")].value().typeId() == QMetaType::QString)
        return rs[QStringLiteral("Error")].textOr(QString());
    return QString();
}

QString readOwner(const db::Recordset &rs)
{
    if (rs.recordCount() == 0)
        return QString();
    // With several rows, the last row's Usuario is returned; a null value gives empty text.
    const QVariant &owner = rs.rows().back().at(rs.requiredColumn(QStringLiteral("Usuario")));
    return owner.isNull() ? QString() : owner.toString();
}

} // namespace qinv::traslados
