#pragma once

#include <QString>

namespace qinv::db {
class Recordset;
}

// The statements of a presentation and lot change request, exactly as the
// server has always received them: a text through db::sqlText, a number
// through db::sqlNum. Every write answers one row with a text `Error`, empty
// when the server agrees.
namespace qinv::traprelot {

// --- vekGetInvTraPreLot: reads ----------------------------------------------

QString listOfUserSql(const QString &idUsuario); // '01': the requests of one requester
QString listOfAllSql();                          // '04': the requests of all requesters
QString linesSql(qint64 request);                // '03'
QString notesSql(qint64 request);                // '05'
QString openCheckSql(qint64 request);            // '08': may the request be changed
// '07': origin presentations matching the text.
QString originSearchSql(const QString &text, qint64 request);
// '09': destination presentations of the origin's item.
QString destinationSearchSql(const QString &text, qint64 request, const QString &idArticulo);
// vekGetExistencias2 '01': the origin lots with their stock in the request's warehouse.
QString originLotsSql(qint64 request, qint64 idPresentacion);
// vekGetLotes '06': the lots of the destination presentation, filtered by a text.
QString destinationLotsSql(qint64 idPresentacion, const QString &text);

// --- vekSetTraPreLot: writes ------------------------------------------------

QString createSql(const QString &idBodega, const QString &observaciones, const QString &idUsuario); // '01'

struct Line {
    qint64 request = 0;
    qint64 presentacionO = 0;
    qint64 presentacionD = 0;
    qint64 loteO = 0;
    qint64 loteD = 0;
    double cantidadO = 0;
    double cantidadD = 0;
};
QString addLineSql(const Line &line);                               // '02'
QString requestSql(qint64 request);                                 // '03'
QString deleteLineSql(qint64 idTabla);                              // '04'
QString rejectSql(const QString &idUsuario, qint64 request);        // '06'
QString authorizeSql(const QString &idUsuario, qint64 request);     // '07'
QString deleteRequestSql(const QString &idUsuario, qint64 request); // '08'

// The `Error` of an answer; "" without rows, without the column or for a Null.
QString errorOf(const db::Recordset &answer);
// Runs a write and shows a non-empty `Error` with ShowError; true when it is empty.
bool runWrite(const QString &sql);

// A request number or key as the text a grid or a Tag holds it, as the whole
// number a statement carries (0 for a text that is none).
qint64 keyOf(const QString &text);

} // namespace qinv::traprelot
