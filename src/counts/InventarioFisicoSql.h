#pragma once

#include <QDate>
#include <QString>

namespace qinv::db {
class Recordset;
}

// Every statement the client sends about a physical count, and how the
// answers that matter are read. The server matches these texts as they have
// always been sent, so each builder joins its own pieces with their own
// spacing and spelling (even "vekSEtInventarioFisico" around the posting of
// the exit movement); a text value always goes through db::sqlText and a
// number through db::sqlNum.
namespace qinv::inventario {

// --- vekGetInventarioFisico: reads -------------------------------------------

// 'B': the counts of a warehouse range, a date range and one state letter.
QString listSql(const QString &bodegaInicial, const QString &bodegaFinal, const QDate &fechaInicial,
                const QDate &fechaFinal, const QString &estado);
// 'D': the header of one count.
QString headerSql(qint64 numero);
// 'C': the counted entries of one count matching a search text.
QString entriesSql(const QString &consulta, qint64 numero);
// '01': the lines of the count grid; '02' one line's data; '03' its total;
// '04' its entries by location.
QString gridLinesSql(qint64 numero);
QString gridLineSql(qint64 idTabla);
QString gridLineTotalSql(qint64 idTabla);
QString gridLineLocationsSql(qint64 idTabla);
// '06', '07' and '13': the exit, entry and transfer-entry movements that an
// application generated; `Error` "T" when there is one to post.
QString exitMovementSql(qint64 numero);
QString entryMovementSql(qint64 numero);
QString transferEntrySql(qint64 numero);
// '09': the tokens of a count; '10': the users who may get one.
QString tokensSql(qint64 numero);
QString tokenCandidatesSql(qint64 numero);
// 'A': the rows of the count sheets of an item range and a factor range.
QString sheetsSql(qint64 numero, const QString &artInicial, const QString &artFinal, double facInicial,
                  double facFinal);
// '14': the products counted; 'E': the products not counted.
QString countedSql(qint64 numero);
QString notCountedSql(qint64 numero);
// The differences: orders 1 to 5 are option 'F' with @ORDER, 6 is 'K' (no
// item range) and 7 is 'L'; `tipo` is the sum of the kinds ticked. Empty for
// any other order.
QString differencesSql(int order, int tipo, qint64 numero, const QString &artInicial, const QString &artFinal);
// '15': the users of the web count; '16': the users who may be added.
QString webUsersSql(qint64 numero);
QString webCandidatesSql(qint64 numero);

// --- vekSetInventarioFisico: writes ------------------------------------------

// '04': may a count be opened in the warehouse; `Error` and the obstacle rows.
QString precheckSql(const QString &idBodega);
// '05': deletes the order reservations of the warehouse.
QString deleteReservationsSql(const QString &idBodega, const QString &idUsuario);

struct NewConteo {
    QString idBodega;
    QDate fecha;
    QString descripcion;
    QString idUsuario;
    QString tipo;      // the first character of the kind row, "0"
    QString articulos; // the first character of the items row, "1"
};
// 'N': creates a count in state P over every item.
QString createSql(const NewConteo &c);
// '03': annuls a count.
QString annulSql(qint64 numero, const QString &idUsuario);

struct NewEntry {
    qint64 numero = 0;
    QString idArticulo;
    qint64 idPresentacion = 0;
    qint64 idLote = 0;
    double conteo = 0;
    QString idUsuario;
    QString ubicacion;
};
// 'E' with a location: one counted quantity; text `Error`.
QString addEntrySql(const NewEntry &e);
// 'V' with a location: a counted entry changed; text `Error`.
QString changeEntrySql(qint64 idTabla, double conteo, const QString &ubicacion, const QString &idUsuario);
// 'F': deletes one counted entry.
QString deleteEntrySql(qint64 idTabla);

struct LoadRow {
    qint64 numero = 0;
    QString ean;
    QString ubicacion;
    QString idUsuario;
    double conteo = 0;
    qint64 carga = 0;
};
// '11': one row of a workbook of counted quantities; `Existe` 0 when the code is unknown.
QString loadRowSql(const LoadRow &r);
// The number of the next workbook load, `CARGA`: one above the highest of every count.
QString nextLoadSql();
// Everything one workbook load brought, of whichever count.
QString deleteLoadSql(qint64 carga);

// '01' and '02': a location entry of a grid line corrected or removed.
QString correctLocationSql(qint64 idTabla, const QString &idUsuario, double conteo);
QString removeLocationSql(qint64 idTabla);

// '09': the prefix that the user pick list completes with the user and the token.
QString grantTokenPrefixSql(qint64 numero);
// '10': takes a token back.
QString removeTokenSql(qint64 token, qint64 numero);
// '14' and '15': the prefixes that grant and revoke the web count, completed with the user.
QString grantWebPrefixSql(qint64 numero);
QString revokeWebPrefixSql(qint64 numero);

// 'U': the application generates its movements; kind 1 adjusts both ways in
// the warehouse, kind 2 moves the exit differences to `idBodegaTra`.
QString generateSql(const QString &idUsuario, qint64 numero, int tipoAjuste, const QString &idBodegaTra);
// '07' and '08': sent around the posting of the exit movement.
QString beforeExitPostingSql(qint64 numero);
QString afterExitPostingSql(qint64 numero);
// '06': the count applied, its warehouse unlocked.
QString closeSql(const QString &idUsuario, qint64 numero);

// --- the warehouses as the count windows read them ---------------------------

// 'C': one warehouse, `NOMBRE`; no row when there is none.
QString warehouseSql(const QString &idBodega);
// 'S': the locations of a warehouse; '07': the locations of a count's warehouse.
QString warehouseLocationsSql(const QString &idBodega);
QString countLocationsSql(qint64 numero);
// '24': where the exit differences may be moved.
QString transferWarehousesSql(const QString &idUsuario);

// --- answers -----------------------------------------------------------------

// A write whose answer the server may or may not send: the reason of a
// refusal in a text `Error` or in `ERRDESC` of the first row; "" when no row
// comes, or it says nothing.
QString readRefusal(const db::Recordset &rs);
// The text `Error` of the first row; "" when it is Null.
QString readErrorText(const db::Recordset &rs);

} // namespace qinv::inventario
