/*
 * Carries one electronic document from its state on the server through signing and reception.
 * ProcessDte loads the gFesv settings and asks the server (option 5) for the document's state.
 * Depending on that state, it stops, builds and signs, or goes straight to SendDte. SendDte gets a
 * token, reads the stored signed answer (option 8), wraps it in an envelope and posts it. Each
 * result is stored through SaveDteStep before the next call is made. SendDte reads gFesvAmbiente,
 * which ProcessDte sets first.
 */
#include "invoicing/dte/DteProcess.h"

#include <optional>

#include <QDateTime>

#include "invoicing/ServiceClient.h"
#include "invoicing/WriteRefusal.h"
#include "invoicing/dte/DteJson.h"
#include "invoicing/print/zJSON.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/net/Http.h"
#include "platform/net/Json.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/SystemData.h"

namespace qinv {

namespace {

namespace json = net::json;
using json::Json;

const QString UserAgent = QStringLiteral("Quorvantela");
const QString NoSignedDocument = QStringLiteral("EL FIRMADOR NO DEVOLVIO EL DOCUMENTO FIRMADO");
const QString NoToken = QStringLiteral("NO SE PUDO OBTENER EL TOKEN DEL SERVICIO DE RECEPCION");
constexpr int ReceivedTab = 2;

// The first row of an answer the step cannot go on without.
db::Recordset requiredRow(const QString &sql)
{
    // An empty answer becomes a thrown DbError that quotes the statement, so the steps read the
    // row's fields without checking for eof.
    db::Recordset rs = RunSql(sql);
    if (rs.eof())
        throw db::DbError(QStringLiteral("El servidor no devolvió datos del documento electrónico (%1).").arg(sql));
    return rs;
}

// The documents with the later layout travel as version 3.
int versionOf(const QString &tipo)
{
    // For example, tipo "04" gives 3, while "01" or any other code gives 1.
    return tipo == QLatin1String("03") || tipo == QLatin1String("04") || tipo == QLatin1String("05") ? 3 : 1;
}

// The reception's answer as the viewer shows it: a JSON answer as the program
// writes JSON, anything else (a gateway's HTML page, an empty body) as it
// came, and the transport's reason when nothing came at all.
QString shownReceptionAnswer(const net::HttpAnswer &answer)
{
    // Nothing came back, so the transport's error text is all there is to show.
    if (!answer.answered)
        return answer.error;
    // tryParse gives no value for a body that is not JSON, so that body falls through to the raw
    // text below.
    if (const std::optional<Json> parsed = json::tryParse(answer.body))
        return json::toText(*parsed);
    return QString::fromUtf8(answer.body);
}

} // namespace

bool SaveDteStep(int step, const QString &serie, int numero, const QString &tipo, const QString &a, const QString &b,
                 const QString &c, const QString &d)
{
    // Every step sends the same key: text goes through sqlText and numbers through sqlNum. The
    // switch then adds the one column that the step stores.
    QString sql = QStringLiteral("Exec vekSetFESalvador @Opcion=") + db::sqlNum(step) + QStringLiteral(", @TipoDTE=") +
                  db::sqlText(tipo) + QStringLiteral(", @Serie=") + db::sqlText(serie) + QStringLiteral(",@Numero=") +
                  db::sqlNum(numero);
    switch (step) {
    case 1:
        sql += QStringLiteral(",@JSonRespuesta=") + db::sqlText(b);
        break;
    case 2:
        sql += QStringLiteral(",@JSonFirmado=") + db::sqlText(c);
        break;
    case 3:
        sql += QStringLiteral(",@JSonRespuesta=") + db::sqlText(b) + QStringLiteral(", @Respuesta=") + db::sqlText(a) +
               QStringLiteral(", @Recibido=") + db::sqlText(d);
        break;
    case 4:
        sql += QStringLiteral(",@JSonEnviado=") + db::sqlText(a);
        break;
    case 5:
        sql += QStringLiteral(",@JSonDTE=") + db::sqlText(a);
        break;
    default:
        // An unknown step throws before anything is sent, so the server never receives a row
        // without its payload.
        throw db::DbError(QStringLiteral("El paso %1 del documento electrónico no existe.").arg(step));
    }
    return RunWrite(sql);
}

bool SendDte(const QString &serie, int numero, const QString &tipo)
{
    const QString tokenUrl = GetParameter(QStringLiteral("FESVToken"));
    const QString receptionUrl = GetParameter(QStringLiteral("FESVRecepcion"));

    net::HttpClient tokenClient = ServiceClient();
    tokenClient.setHeader(QStringLiteral("User-Agent"), UserAgent);
    const Json tokenAnswer = json::parse(tokenClient.post(tokenUrl, QByteArray()).body);
    // Without an OK status nothing has been stored or sent yet, so the step can be retried from
    // the same state.
    if (json::text(tokenAnswer, "status") != QLatin1String("OK")) {
        ShowError(NoToken);
        return false;
    }
    const QString token = json::text(tokenAnswer, "body.token");

    const QString number = db::sqlNum(numero);
    const db::Recordset row =
        requiredRow(QStringLiteral("Exec vekGetFESalvador @Opcion=8, @Serie=") + db::sqlText(serie) +
                    QStringLiteral(", @Numero=") + number + QStringLiteral(",@TipoDte=") + db::sqlText(tipo));
    // Step 2 stored the signer's whole answer, and its "body" field is the signed document.
    const QString signedDoc = json::text(json::parse(row[QStringLiteral("JSonFirmado")].toText()), "body");
    const QDateTime fecha = row[QStringLiteral("Fecha")].toDateTime();
    Json envelope = Json::object();
    envelope["ambiente"] = gFesvAmbiente;
    // The send id is the document's date as fourteen digits (year down to second), read as one
    // integer.
    envelope["idEnvio"] = fecha.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong();
    envelope["version"] = versionOf(tipo);
    envelope["tipoDte"] = row[QStringLiteral("Tipo")].toText();
    envelope["documento"] = signedDoc;
    envelope["codigoGeneracion"] = row[QStringLiteral("IdDocumento")].toText();
    const QString envelopeText = json::toText(envelope);
    // Stored before it goes: what the authority may have received is on record.
    if (!SaveDteStep(4, serie, numero, tipo, envelopeText, {}, {}, {}))
        return false;

    net::HttpClient reception = ServiceClient();
    reception.setHeader(QStringLiteral("Authorization"), token);
    reception.setHeader(QStringLiteral("User-Agent"), UserAgent);
    const net::HttpAnswer answer = PostJson(reception, receptionUrl, envelope);
    const QString body = QString::fromUtf8(answer.body);
    const Json received = json::parse(answer.body);
    const QString estado = json::text(received, "estado");
    // Only PROCESADO stores the seal, and the result of that write becomes the call's result.
    if (estado == QLatin1String("PROCESADO"))
        return SaveDteStep(3, serie, numero, tipo, estado, body, {}, json::text(received, "selloRecibido"));

    // Any other estado, including an empty one from a non-JSON answer, opens the viewer on its
    // received tab.
    zJSON::ShowExchange({.sent = envelopeText, .received = shownReceptionAnswer(answer), .tab = ReceivedTab});
    // The refusal is stored without a seal. Its write result is not used because the call fails
    // either way.
    SaveDteStep(3, serie, numero, tipo, estado, body, {}, {});
    return false;
}

bool ProcessDte(const QString &serie, int numero, const QString &tipo)
{
    // These are reloaded on every call, so a changed parameter takes effect at the next document.
    gFesvFirmador = GetParameter(QStringLiteral("FESVFirmador"));
    gFesvAmbiente = GetParameter(QStringLiteral("FESVAmbiente"));
    gFesvUsuario = GetParameter(QStringLiteral("FESVUsuario"));
    gFesvPassword = GetParameter(QStringLiteral("FESVPassword"));

    const db::Recordset state =
        requiredRow(QStringLiteral("Exec vekGetFESalvador @Opcion=5, @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
                    QStringLiteral(", @Serie=") + db::sqlText(serie) + QStringLiteral(", @Numero=") +
                    db::sqlNum(numero) + QStringLiteral(",@TipoDTE=") + db::sqlText(tipo));
    // 1 shows the server's message, 2 builds and signs, 3 resends the stored signed document, and
    // 4 is already accepted. Any other value fails without a message.
    switch (state[QStringLiteral("fError")].toInt()) {
    case 1:
        ShowError(state[QStringLiteral("Error")].textOr(QString()));
        return false;
    case 2:
        break;
    case 3:
        return SendDte(serie, numero, tipo);
    case 4:
        return true;
    default:
        return false;
    }

    const Json document = BuildDteJson(serie, numero, tipo);
    Json request = Json::object();
    request["nit"] = gFesvUsuario;
    request["activo"] = true;
    request["passwordPri"] = gFesvPassword;
    request["dteJson"] = document;
    // The built JSON is stored (step 5) before the signer sees it.
    if (!SaveDteStep(5, serie, numero, tipo, json::toText(document), {}, {}, {}))
        return false;

    net::HttpClient signer = ServiceClient();
    const net::HttpAnswer answer = PostJson(signer, gFesvFirmador, request);
    // No answer is stored as a refused signature (step 1) carrying the transport's error text.
    if (!answer.answered) {
        ShowError(answer.error);
        SaveDteStep(1, serie, numero, tipo, {}, answer.error, {}, {});
        return false;
    }
    // Stored as the signed document, an answer without one would be resent
    // for ever; kept as a refused signature, the next approval signs again.
    const QString body = QString::fromUtf8(answer.body);
    // A signer answer whose "body" field is empty or missing counts as no signed document.
    if (json::text(json::parse(answer.body), "body").isEmpty()) {
        ShowError(NoSignedDocument);
        SaveDteStep(1, serie, numero, tipo, {}, body, {}, {});
        return false;
    }
    // The whole answer is stored, not just its "body"; SendDte extracts that field when it reads
    // the row back.
    if (!SaveDteStep(2, serie, numero, tipo, {}, {}, body, {}))
        return false;
    return SendDte(serie, numero, tipo);
}

} // namespace qinv
