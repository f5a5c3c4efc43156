/*
 * Builds the text of each statement about a physical count by plain string joining: a procedure
 * prefix, an option code and named parameters. Text values pass through sqlText, numbers through
 * sqlNum, and dates through day inside hand-written single quotes. Nothing here runs a statement;
 * callers send the returned text and may hand the answering recordset to readRefusal or
 * readErrorText. Many of the two-digit options go through byNumero or byIdTabla, while the rest
 * keep their own capitals and spacing. differencesSql is the only builder that can return an empty
 * string.
 */
#include "counts/InventarioFisicoSql.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

namespace qinv::inventario {

using db::sqlNum;
using db::sqlText;

namespace {

// Both prefixes end in a space, so each builder appends its first parameter right after them;
// every builder below shares these strings, so changing one changes every statement of that
// procedure.
const QString getProcInventarioFisicoSql = QStringLiteral("Exec vekGetInventarioFisico ");
const QString setProcInventarioFisicoSql = QStringLiteral("Exec vekSetInventarioFisico ");

// Digits only, four for the year and two each for month and day, joined by dashes; callers add the
// surrounding quotes themselves.
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The newer options of both procedures share one shape.
QString byNumero(const QString &proc, const char *opcion, qint64 numero)
{
    // For the read prefix, opcion "09" and numero 42, this gives the prefix, then @Opcion='09',
    // @Numero= and sqlNum(42). opcion is taken as Latin-1 and never goes through sqlText, so only
    // a short code literal belongs there.
    return proc + QStringLiteral("@Opcion='") + QLatin1String(opcion) + QStringLiteral("', @Numero=") + sqlNum(numero);
}

// Same shape as byNumero but with @IdTabla; gridLineLocationsSql builds its own text because it
// sends spaces around that equals sign.
QString byIdTabla(const QString &proc, const char *opcion, qint64 idTabla)
{
    return proc + QStringLiteral("@Opcion='") + QLatin1String(opcion) + QStringLiteral("', @IdTabla=") +
           sqlNum(idTabla);
}

// Looks only at the current row, which on a fresh recordset is the first; with no row, or without
// the column, it returns "" without touching the field, and otherwise textOr supplies "" as its
// fallback.
QString firstRowText(const db::Recordset &rs, const QString &column)
{
    if (rs.eof() || !rs.hasColumn(column))
        return {};
    return rs[column].textOr(QString());
}

} // namespace

// Warehouse bounds and state go through sqlText, while the dates are quoted by hand through day;
// the separator after each date is "' ," rather than ", ".
QString listSql(const QString &bodegaInicial, const QString &bodegaFinal, const QDate &fechaInicial,
                const QDate &fechaFinal, const QString &estado)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION='B', ") + QStringLiteral("@BODEGAINICIAL=") + sqlText(bodegaInicial) +
           QStringLiteral(", ") + QStringLiteral("@BODEGAFINAL=") + sqlText(bodegaFinal) + QStringLiteral(", ") +
           QStringLiteral("@FECHAINICIAL='") + day(fechaInicial) + QStringLiteral("' ,") +
           QStringLiteral("@FECHAFINAL='") + day(fechaFinal) + QStringLiteral("' ,") + QStringLiteral("@ESTADO=") +
           sqlText(estado);
}

// The factor bounds are doubles handed to sqlNum, unlike the item bounds, which are texts handed
// to sqlText.
QString sheetsSql(qint64 numero, const QString &artInicial, const QString &artFinal, double facInicial, double facFinal)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION='A', @NUMERO=") + sqlNum(numero) + QStringLiteral(", @ARTINICIAL=") +
           sqlText(artInicial) + QStringLiteral(", @ARTFINAL=") + sqlText(artFinal) + QStringLiteral(", @FACINICIAL=") +
           sqlNum(facInicial) + QStringLiteral(" ,@FACFINAL=") + sqlNum(facFinal);
}

QString countedSql(qint64 numero)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION='14', @NUMERO=") + sqlNum(numero);
}

QString notCountedSql(qint64 numero)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION='E', @NUMERO=") + sqlNum(numero);
}

QString differencesSql(int order, int tipo, qint64 numero, const QString &artInicial, const QString &artFinal)
{
    // range starts with a bare comma because it always follows kindAndCount directly.
    const QString range =
        QStringLiteral(",@ARTINICIAL=") + sqlText(artInicial) + QStringLiteral(", @ARTFINAL=") + sqlText(artFinal);
    const QString kindAndCount =
        QStringLiteral("@TIPO=") + sqlNum(tipo) + QStringLiteral(", @NUMERO=") + sqlNum(numero);
    // Order 3 gives @OPCION='F', @ORDER=3, then @TIPO, @NUMERO and the item range; order 6 gives
    // 'K' with no item range; order 7 gives 'L' with the range.
    if (order >= 1 && order <= 5)
        return getProcInventarioFisicoSql + QStringLiteral("@OPCION='F', @ORDER=") + sqlNum(order) + QStringLiteral(", ") + kindAndCount +
               range;
    if (order == 6)
        return getProcInventarioFisicoSql + QStringLiteral("@OPCION='K', ") + kindAndCount;
    if (order == 7)
        return getProcInventarioFisicoSql + QStringLiteral("@OPCION='L', ") + kindAndCount + range;
    // Any other order, such as 0 or 8, gives "", so a caller can tell it apart with isEmpty before
    // sending anything.
    return {};
}

QString headerSql(qint64 numero)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION = 'D', @NUMERO=") + sqlNum(numero);
}

QString entriesSql(const QString &consulta, qint64 numero)
{
    return getProcInventarioFisicoSql + QStringLiteral("@OPCION='C', @CONSULTA=") + sqlText(consulta) + QStringLiteral(", @NUMERO=") +
           sqlNum(numero);
}

QString gridLinesSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "01", numero);
}

QString gridLineSql(qint64 idTabla)
{
    return byIdTabla(getProcInventarioFisicoSql, "02", idTabla);
}

QString gridLineTotalSql(qint64 idTabla)
{
    return byIdTabla(getProcInventarioFisicoSql, "03", idTabla);
}

QString gridLineLocationsSql(qint64 idTabla)
{
    return getProcInventarioFisicoSql + QStringLiteral("@Opcion='04', @IdTabla = ") + sqlNum(idTabla);
}

QString exitMovementSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "06", numero);
}

QString entryMovementSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "07", numero);
}

QString transferEntrySql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "13", numero);
}

QString tokensSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "09", numero);
}

QString tokenCandidatesSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "10", numero);
}

QString webUsersSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "15", numero);
}

QString webCandidatesSql(qint64 numero)
{
    return byNumero(getProcInventarioFisicoSql, "16", numero);
}

QString precheckSql(const QString &idBodega)
{
    return setProcInventarioFisicoSql + QStringLiteral("@OPCION = '04'") + QStringLiteral(",@IDBODEGA = ") + sqlText(idBodega);
}

QString deleteReservationsSql(const QString &idBodega, const QString &idUsuario)
{
    return setProcInventarioFisicoSql + QStringLiteral("@Opcion='05', @IdBodega=") + sqlText(idBodega) + QStringLiteral(", @IdUsuario=") +
           sqlText(idUsuario);
}

QString createSql(const NewConteo &c)
{
    // The date goes through day inside quotes, not through sqlText; tipo and articulos are short
    // texts quoted by sqlText like the other text values.
    return setProcInventarioFisicoSql + QStringLiteral("@OPCION = 'N'") + QStringLiteral(",@IDBODEGA = ") + sqlText(c.idBodega) +
           QStringLiteral(",@FECHA = '") + day(c.fecha) + QStringLiteral("'") + QStringLiteral(",@DESCRIPCION = ") +
           sqlText(c.descripcion) + QStringLiteral(",@IDUSUARIO = ") + sqlText(c.idUsuario) +
           QStringLiteral(",@TIPO = ") + sqlText(c.tipo) + QStringLiteral(",@ARTICULOS = ") + sqlText(c.articulos) +
           // Every count covers every item, whatever range the window shows.
           QStringLiteral(",@ARTINICIAL = '00000000'") + QStringLiteral(",@ARTFINAL = '99999999'");
}

QString annulSql(qint64 numero, const QString &idUsuario)
{
    // Appends the user to byNumero's text, so the statement ends @Opcion='03', @Numero=, the
    // number, then ", @IdUsuario = " and the sqlText of the user.
    return byNumero(setProcInventarioFisicoSql, "03", numero) + QStringLiteral(", @IdUsuario = ") + sqlText(idUsuario);
}

QString addEntrySql(const NewEntry &e)
{
    // Parameters follow in the order numero, item, presentation, lot, quantity, user, location;
    // the lone space before ",@Ubicacion" is part of the text sent.
    return setProcInventarioFisicoSql + QStringLiteral("@OPCION='E', ") + QStringLiteral("@NUMERO = ") + sqlNum(e.numero) +
           QStringLiteral(", ") + QStringLiteral("@IDARTICULO = ") + sqlText(e.idArticulo) + QStringLiteral(", ") +
           QStringLiteral("@IDPRESENTACION = ") + sqlNum(e.idPresentacion) + QStringLiteral(", ") +
           QStringLiteral("@IDLOTE = ") + sqlNum(e.idLote) + QStringLiteral(", ") + QStringLiteral("@CONTEO = ") +
           sqlNum(e.conteo) + QStringLiteral(",@IdUsuario = ") + sqlText(e.idUsuario) + QStringLiteral(" ") +
           QStringLiteral(",@Ubicacion = ") + sqlText(e.ubicacion);
}

QString changeEntrySql(qint64 idTabla, double conteo, const QString &ubicacion, const QString &idUsuario)
{
    return setProcInventarioFisicoSql + QStringLiteral("@OPCION='V', @IDTABLA=") + sqlNum(idTabla) + QStringLiteral(", @CONTEO=") +
           sqlNum(conteo) + QStringLiteral(", @Ubicacion=") + sqlText(ubicacion) + QStringLiteral(", @IdUsuario=") +
           sqlText(idUsuario);
}

QString deleteEntrySql(qint64 idTabla)
{
    return setProcInventarioFisicoSql + QStringLiteral("@OPCION = 'F', @IDTABLA = ") + sqlNum(idTabla);
}

QString loadRowSql(const LoadRow &r)
{
    // @Carga is the load number that nextLoadSql reads, the same key deleteLoadSql deletes by;
    // each row of one workbook carries the same value.
    return setProcInventarioFisicoSql + QStringLiteral("@Opcion='11'") + QStringLiteral(",@Numero=") + sqlNum(r.numero) +
           QStringLiteral(",@EAN=") + sqlText(r.ean) + QStringLiteral(",@Ubicacion=") + sqlText(r.ubicacion) +
           QStringLiteral(",@IdUsuario=") + sqlText(r.idUsuario) + QStringLiteral(",@Conteo=") + sqlNum(r.conteo) +
           QStringLiteral(",@Carga=") + sqlNum(r.carga);
}

QString nextLoadSql()
{
    // Null CARGA values count as 0 and an empty table also gives 0, so the first load is 1; with 7
    // as the highest CARGA the answer is 8. It reads the whole table, not just one count.
    return QStringLiteral("SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON");
}

QString deleteLoadSql(qint64 carga)
{
    // With carga 0 this also deletes every row whose CARGA is Null, since IsNull maps those to 0.
    return QStringLiteral("Delete Inventario_Fisico_Con Where IsNull(Carga,0) = ") + sqlNum(carga);
}

QString correctLocationSql(qint64 idTabla, const QString &idUsuario, double conteo)
{
    return setProcInventarioFisicoSql + QStringLiteral("@Opcion='01', @Idtabla=") + sqlNum(idTabla) + QStringLiteral(",@Idusuario=") +
           sqlText(idUsuario) + QStringLiteral(", @Conteo=") + sqlNum(conteo);
}

QString removeLocationSql(qint64 idTabla)
{
    return byIdTabla(setProcInventarioFisicoSql, "02", idTabla);
}

QString grantTokenPrefixSql(qint64 numero)
{
    return byNumero(setProcInventarioFisicoSql, "09", numero);
}

QString removeTokenSql(qint64 token, qint64 numero)
{
    return setProcInventarioFisicoSql + QStringLiteral("@Opcion='10', @Token=") + sqlNum(token) + QStringLiteral(", @Numero=") +
           sqlNum(numero);
}

QString grantWebPrefixSql(qint64 numero)
{
    return byNumero(setProcInventarioFisicoSql, "14", numero);
}

QString revokeWebPrefixSql(qint64 numero)
{
    return byNumero(setProcInventarioFisicoSql, "15", numero);
}

QString generateSql(const QString &idUsuario, qint64 numero, int tipoAjuste, const QString &idBodegaTra)
{
    // Spells the procedure out in full rather than using setProcInventarioFisicoSql; the transfer
    // warehouse is sent for every tipoAjuste, including kind 1.
    return QStringLiteral("EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO=") + sqlText(idUsuario) +
           QStringLiteral(", @NUMERO=") + sqlNum(numero) + QStringLiteral(",@TipoAjuste=") + sqlNum(tipoAjuste) +
           QStringLiteral(",@IdBodegaTra=") + sqlText(idBodegaTra);
}

// The server has always received these two with this spelling.
QString beforeExitPostingSql(qint64 numero)
{
    return byNumero(QStringLiteral("Exec vekSEtInventarioFisico "), "07", numero);
}

QString afterExitPostingSql(qint64 numero)
{
    return byNumero(QStringLiteral("Exec vekSEtInventarioFisico "), "08", numero);
}

QString closeSql(const QString &idUsuario, qint64 numero)
{
    return setProcInventarioFisicoSql + QStringLiteral("@Opcion='06', @IdUsuario=") + sqlText(idUsuario) + QStringLiteral(", @Numero=") +
           sqlNum(numero);
}

QString warehouseSql(const QString &idBodega)
{
    // The vekGetBodegas options differ in spacing: 'C' and '24' have none around '=', while 'S'
    // and '07' have spaces around every '='.
    return QStringLiteral("Exec vekGetBodegas @OPCION='C', @IDBODEGA=") + sqlText(idBodega);
}

QString warehouseLocationsSql(const QString &idBodega)
{
    return QStringLiteral("Exec vekGetBodegas @Opcion = 'S', @IdBodega = ") + sqlText(idBodega);
}

QString countLocationsSql(qint64 numero)
{
    return QStringLiteral("Exec vekGetBodegas @Opcion = '07', @Numero = ") + sqlNum(numero);
}

QString transferWarehousesSql(const QString &idUsuario)
{
    return QStringLiteral("Exec vekGetBodegas @Opcion='24', @IdUsuario=") + sqlText(idUsuario);
}

QString readRefusal(const db::Recordset &rs)
{
    // Error takes precedence: ERRDESC is read only when Error is missing, absent from the row, or
    // empty. A row with Error "" and ERRDESC "x" gives "x".
    const QString error = firstRowText(rs, QStringLiteral("Error"));
    return error.isEmpty() ? firstRowText(rs, QStringLiteral("ERRDESC")) : error;
}

QString readErrorText(const db::Recordset &rs)
{
    // Reads the field directly, without firstRowText's checks for a row and for the column.
    return rs[QStringLiteral("Error")].textOr(QString());
}

} // namespace qinv::inventario
