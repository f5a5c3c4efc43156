#pragma once

#include <QDate>
#include <QString>

namespace qinv::db {
class Recordset;
}

// Every statement the client sends about a transfer between warehouses, and
// how each answer is read. The server matches these texts as they have always
// been sent, so each builder joins its own pieces with their own spacing; a
// text value always goes through db::sqlText and a number through db::sqlNum.
//
// The answers follow four conventions, fixed per statement: a text `Error`
// that is empty when the server agrees; a number `ERROR` where 0 is a refusal
// (dispatch, receipt); a number `ERROR` where a value above 0 is a refusal
// (adding a line); and the new `Numero`, 0 when the creation was refused.
// Some writes are sent without reading any answer.
namespace qinv::traslados {

// --- vekGetTraslados: reads of the first flow -------------------------------

// 'A': the transfers for the list's filters. The warehouse keys are the first
// five characters of the filter's text ("  ***" for every warehouse), the
// state is one letter.
QString listSql(const QString &saleDe, const QString &entraEn, const QDate &fechaDel, const QDate &fechaAl,
                const QString &estado);
// 'B': header of one transfer.
QString headerSql(int numero);
// 'C': lines of one transfer.
QString linesSql(int numero);
// 'D': what the vouchers print.
QString voucherDataSql(int numero);
// '01': may the transfer be dispatched; text `Error`.
QString dispatchCheckSql(int numero);
// '03': may the transfer be changed; text `Error`.
QString editableCheckSql(int numero);

// --- vekSetTraslados: writes of the first flow ------------------------------

struct NewTraslado {
    QString usuario;
    QString bodegaSalida;
    QString bodegaEntrada;
    QString notas;
    QString tipo; // "O" ordinary, "E" extraordinary
    qint64 req1 = 0;
    qint64 req2 = 0;
};
// 'A': creates a header in state P; read with readCreation.
QString createSql(const NewTraslado &t);

struct NewLine {
    int numero = 0;
    // The stock search sends no item code, the replenishment of agencies no
    // customs declaration.
    bool withItem = true;
    QString idArticulo;
    int idPresentacion = 0;
    int idLote = 0;
    QString bodegaSalida;
    double cantidad = 0;
    bool withDua = true;
    int idDua = 0;
    int lineaDua = 0;
};
// 'B': adds one line; read with readLineAdded.
QString addLineSql(const NewLine &l);
// 'D': deletes one line; no answer.
QString deleteLineSql(int idTabla);
// 'E': dispatch, P to T; read with readStateChange.
QString dispatchSql(int numero, const QString &usuario);
// 'F': receipt, T to C; read with readStateChange.
QString receiveSql(int numero, const QString &usuario);
// 'G': annulment; `ERRDESC` is shown whatever it says.
QString annulSql(int numero, const QString &usuario);
// 'H': new lot and quantity of one line; no answer.
QString changeLotSql(int idTabla, int idLote, double cantidad);
// '01': release; no answer.
QString releaseSql(int numero, const QString &usuario);
// '02' and '03': the delivered and received marks; text `Error`.
QString markDeliveredSql(int numero, const QString &usuario);
QString markReceivedSql(int numero, const QString &usuario);

struct TemplateLine {
    int idPresentacion = 0;
    int idLote = 0;
    int idDua = 0;
    int lineaDua = 0;
    double cantidad = 0;
};
// vekSetPlantillaInv '02': one row of the Excel template; text `Error`.
QString templateLineSql(const TemplateLine &l, int numero);

// The owner of a transfer, column `Usuario`.
QString ownerSql(int numero);

// --- the stock search of the line entry -------------------------------------

// How the stock search finds presentations: by their description (N), by the
// supplier's description (P), or only those with stock in the exit warehouse (E).
enum class StockSearch { N, P, E };
// vekGetArticulosPrecios '01', '05' or '11': presentations whose text holds
// `consulta`; "%" and "_" in it keep their meaning. Only E sends the warehouse.
QString stockSearchSql(StockSearch mode, const QString &consulta, const QString &bodega);
// vekGetArticulosPrecios '07': the lots of a presentation in stock in the warehouse.
QString stockLotsSql(int idPresentacion, const QString &bodega);

// --- the second flow ---------------------------------------------------------

// vekGetTraslados2 '01' as the list opens: every warehouse and status.
QString list2OpeningSql(const QDate &fechaInicial, const QDate &fechaFinal);
// vekGetTraslados2 '01' from the filter window; status 0 is every status.
QString list2Sql(const QString &saleDe, const QString &entraEn, const QDate &fechaInicial, const QDate &fechaFinal,
                 int idStatus);
// vekGetTraslados2 '02': may the transfer be opened; text `Error`.
QString openCheck2Sql(int numero);
// vekGetTraslados2 '03': header.
QString header2Sql(int numero);
// vekGetTraslados2 '04': lines matching a search text.
QString lines2Sql(const QString &consulta, int numero);
// vekSetTraslados2 '04': deletes one line; no answer.
QString deleteLine2Sql(int idTabla);
// vekSetTraslados2 '05': release under the document lock; text `Error`.
QString release2Sql(int numero, const QString &idUsuario);
// vekSetTraslados2 '06': what the printed slip shows, asked with the printing user.
QString slip2Sql(const QString &idUsuario, int numero);
// The statuses of the second flow (`IdStatus`, `Status`).
QString statusesSql();

// --- answers -----------------------------------------------------------------

// The text `Error`: empty when the server agrees, else its reason.
QString readErrorText(const db::Recordset &rs);

// Dispatch and receipt: `ERROR` 0 is a refusal; `ERRDESC` is shown either way.
struct StateChange {
    bool done = false;
    QString message;
};
StateChange readStateChange(const db::Recordset &rs);

// Adding a line: `ERROR` above 0 is a refusal, `ERRDESC` its reason.
struct LineAdded {
    bool refused = false;
    QString reason;
};
LineAdded readLineAdded(const db::Recordset &rs);

// Creation: the new `Numero`, 0 when refused, then `Error` holds why.
struct Creation {
    int numero = 0;
    QString error;
};
Creation readCreation(const db::Recordset &rs);

// Annulment: `ERRDESC`, whatever the outcome.
QString readAnnulMessage(const db::Recordset &rs);

// Writes sent without an answer of their own (deleting a line, the release):
// a row that comes anyway may carry a refusal, as `ERRDESC` or as a text
// `Error`. "" when no row comes or the row says nothing.
QString readOptionalRefusal(const db::Recordset &rs);

// The owner: the last row's `Usuario`; no row gives "".
QString readOwner(const db::Recordset &rs);

} // namespace qinv::traslados
