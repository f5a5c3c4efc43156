#include "invoicing/fel/FelCertification.h"

#include <optional>

#include <QDateTime>
#include <QFileInfo>

#include "invoicing/ServiceClient.h"
#include "invoicing/WriteRefusal.h"
#include "invoicing/fel/FelJournal.h"
#include "invoicing/fel/FelServices.h"
#include "invoicing/fel/FelXml.h"
#include "invoicing/print/zJSON.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/net/Http.h"
#include "platform/net/Json.h"
#include "platform/sys/Sys.h"
#include "shell/Base64.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/SystemData.h"

namespace qinv {

namespace {

namespace json = net::json;
using json::Json;

const QString SigningRefused = QStringLiteral("No se logro certificacion del FACE InFile");
const QString Certified = QStringLiteral("CER");
const QString PhrasesSql = QStringLiteral("Exec vekGetFelV2 @Query=3");

// The statements of each document kind, as the server has always received
// them (the spelling of each procedure and option name included).
struct FelKind {
    const char *docType;
    const char *status; // + the document key; a credit note by its return: ", @IdNCR=n"
    const char *header; // + the document key
    const char *lines;  // + the document key; nullptr: the header statement again
    bool bySeries;      // the key is ", @Serie='s', @Numero=n", else ", @Numero=n"
    const char *resultOption;
};

constexpr FelKind Kinds[] = {
    {"FAC", "Exec vekGetFel @Opcion='02'", "Exec vekGetFelV2 @Query=1", "Exec vekGetFelV2 @Query=2", true, "'01'"},
    {"NCDA", "Exec vekGetFel @Opcion='07'", "Exec vekGetFELV2 @Query=5", "Exec vekGetFelV2 @Query=6", false, "'03'"},
    {"FESP", "Exec vekGetFel @OPcion='02'", "Exec vekGetFelV2 @Query=8", nullptr, true, "'04'"},
};

const FelKind &kindOf(const QString &docType)
{
    for (const FelKind &k : Kinds)
        if (docType == QLatin1String(k.docType))
            return k;
    throw db::DbError(QStringLiteral("El documento electrónico \"%1\" no es FAC, NCDA ni FESP.").arg(docType));
}

struct Statements {
    QString status;
    QString header;
    QString lines;
};

Statements statementsFor(const FelKind &k, const QString &serie, int numero)
{
    const QString number = db::sqlNum(numero);
    QString key = QStringLiteral(", @Numero=") + number;
    if (k.bySeries)
        key = QStringLiteral(", @Serie=") + db::sqlText(serie) + key;
    const QString statusKey = k.bySeries ? key : QString(QStringLiteral(", @IdNCR=") + number);
    const QString header = QLatin1String(k.header) + key;
    return {QLatin1String(k.status) + statusKey, header, k.lines ? QLatin1String(k.lines) + key : header};
}

// The document's XML from its header, phrases and lines. The setting of the
// addenda is read on a connection of its own between the statements, so the
// header's connection is closed before it and a new one serves the rest.
QString buildDocument(const FelKind &k, const Statements &st)
{
    db::Recordset header;
    {
        DbScope db;
        header = Execute(st.header);
    }
    if (header.eof())
        throw db::DbError(QStringLiteral("No se encontraron los datos del documento electrónico (%1).").arg(st.header));
    FelXmlBuilder builder(QLatin1String(k.docType), header);
    db::Recordset phrases;
    db::Recordset lines;
    {
        DbScope db;
        if (builder.needsPhrases())
            phrases = Execute(PhrasesSql);
        lines = Execute(st.lines);
    }
    if (builder.needsPhrases())
        builder.addPhrases(phrases);
    builder.addLines(lines);
    return builder.finish();
}

// The signing step's refusal as the user reads it. Without an answer the
// cause is the network's, not the document's, and the user is told so.
QString signingFailureText(const net::HttpAnswer &answer)
{
    if (answer.answered)
        return SigningRefused;
    return SigningRefused + QStringLiteral("\n\nEl servicio de firma no respondió.\n") + answer.error;
}

// Whether what came back is the certifier's own answer, which always carries
// "resultado", and not something else on the way (a proxy's error page, an
// empty body) or nothing at all.
bool isCertifierAnswer(const net::HttpAnswer &answer)
{
    if (!answer.answered)
        return false;
    const std::optional<Json> parsed = json::tryParse(answer.body);
    return parsed && parsed->is_object() && parsed->contains("resultado");
}

// What the user is told when the certification step brought back no answer
// of the certifier: what happened on the way, and that trying again is safe.
QString unreadableCertificationText(const net::HttpAnswer &answer)
{
    const QString again = QStringLiteral(" Al intentarlo de nuevo se envía el mismo identificador (%1).").arg(gIdFel);
    // The request went out and nothing came back: the certifier may hold the
    // document certified, and only the same identifier lets it say so again.
    if (answer.sentUnanswered)
        return QStringLiteral("El certificador no respondió: no se sabe si el documento quedó certificado.") + again;
    if (!answer.answered)
        return QStringLiteral("No se pudo conectar con el certificador; el documento no se envió.\n") + answer.error;
    const QString what =
        answer.status >= 400
            ? QStringLiteral("El certificador respondió con un error (HTTP %1) y sin su respuesta")
            : QStringLiteral("El certificador respondió (HTTP %1) sin una respuesta que se pueda leer");
    return what.arg(answer.status) + QStringLiteral("; el documento no se dio por certificado.") + again;
}

// What the user is told when the journal of granted certifications is there but cannot be read.
QString unreadableJournalText()
{
    if (const QString kept = sys::keptBeside(fel::journalFile()); !kept.isEmpty())
        return QStringLiteral("No se encuentra %1, donde se guardan las certificaciones que el servidor aún no tiene, "
                              "pero junto a él quedó %2, que las guarda desde que un recurso compartido no lo dejó "
                              "en su lugar. El documento no se envió al certificador, para no certificarlo dos veces; "
                              "cambie el nombre de ese archivo a %3 e inténtelo de nuevo.")
            .arg(fel::journalFile(), kept, QFileInfo(fel::journalFile()).fileName());
    return QStringLiteral("No se pudo leer %1, donde se guardan las certificaciones que el servidor aún no tiene. "
                          "El documento no se envió al certificador, para no certificarlo dos veces; inténtelo de "
                          "nuevo cuando el archivo se pueda leer.")
        .arg(fel::journalFile());
}

// The signing request as the viewer shows and saves it: the signing key hidden.
QString shownRequest(const Json &request)
{
    Json shown = request;
    if (shown.contains("llave"))
        shown["llave"] = "********";
    return json::toText(shown);
}

void showExchange(const QString &xml, const QString &sent, const std::optional<QString> &received)
{
    zJSON::ShowExchange({gIdFel, xml, sent, received});
}

bool failed(const QString &docType, const QString &serie, int numero, const QString &descripcion)
{
    return SaveFelResult(Certified, docType, serie, numero, QStringLiteral("false"), descripcion, {}, {}, {}, {});
}

// The certification stored on the server; out of the journal once it is there.
bool store(const fel::Certification &c)
{
    const bool stored = SaveFelResult(Certified, c.docType, c.serie, c.numero, QStringLiteral("true"), c.descripcion,
                                      c.numeroSat, c.serieSat, c.uuid, c.xmlCertificado);
    // An entry the journal keeps after all is never used again: the server now gives the document as
    // certified, and the next call ends before the journal is read.
    if (stored)
        fel::forget(c);
    return stored;
}

// A granted certification goes into the journal before the server is asked to
// store it: if the store fails, the next call stores the journal's answer
// instead of having the document certified again.
bool keepAndStore(const fel::Certification &c)
{
    if (fel::journal(c))
        return store(c);
    // Without the journal the program keeps the answer only in the row (a copy
    // of the journal kept beside it is read by no one): if that fails too, the
    // user is the last one who can keep it.
    const QString lost = QStringLiteral("El documento quedó certificado (UUID %1, serie %2, número %3), pero la "
                                        "certificación no se pudo guardar en %4 ni en el servidor.")
                             .arg(c.uuid, c.serieSat, c.numeroSat, fel::journalFile());
    try {
        if (store(c))
            return true;
    } catch (...) {
        ShowError(lost);
        throw;
    }
    ShowError(lost);
    return false;
}

} // namespace

bool SaveFelResult(const QString &kind, const QString &docType, const QString &serie, int numero,
                   const QString &resultado, const QString &descripcion, const QString &idSat,
                   const QString &idSerieSat, const QString &cae, const QString &respuestaB64)
{
    const FelKind &k = kindOf(docType);
    const bool creditNote = !k.bySeries;
    QString sql = QStringLiteral("Exec vekSetFEL @Opcion=");
    if (kind == Certified) {
        sql += QLatin1String(k.resultOption);
        if (creditNote)
            sql += QStringLiteral(",@IdNCR=") + db::sqlNum(numero);
    } else if (creditNote) {
        return true;
    } else {
        sql += QStringLiteral("'02'");
    }
    sql += QStringLiteral(",@Serie=") + db::sqlText(serie) + QStringLiteral(",@Numero=") + db::sqlNum(numero) +
           QStringLiteral(",@Resultado=") + db::sqlText(resultado) + QStringLiteral(",@Descripcion=") +
           db::sqlText(descripcion) + QStringLiteral(",@IdSat=") + db::sqlText(idSat) +
           QStringLiteral(",@IdSerieSat=") + db::sqlText(idSerieSat) + QStringLiteral(",@cae=") + db::sqlText(cae) +
           QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@RespuestaB64=") +
           db::sqlText(respuestaB64);
    return RunWrite(sql);
}

bool CertifyFelDocument(const QString &docType, const QString &serie, int numero, bool preview)
{
    LoadFelSettings();
    const FelKind &k = kindOf(docType);
    const Statements st = statementsFor(k, serie, numero);

    const db::Recordset status = RunSql(st.status);
    if (status.eof())
        throw db::DbError(
            QStringLiteral("El servidor no devolvió el estado del documento electrónico (%1).").arg(st.status));
    const qint64 existe = status[QStringLiteral("Existe")].toInt();
    gIdFel = status[QStringLiteral("idFel")].toText();
    if (!preview && (existe == 1 || existe == 2))
        return true;
    // Only this database's answer for the identifier the document has now is
    // its certification; another entry of the same series and number is another
    // document's, and stays in the journal for it.
    if (!preview) {
        const fel::JournalLookup kept = fel::journaled(fel::sessionOrigin(), docType, serie, numero, gIdFel);
        // The journal may hold the document's certification: asked again, the
        // certifier would certify it a second time.
        if (!kept.readable) {
            ShowError(unreadableJournalText());
            return false;
        }
        if (kept.certification)
            return store(*kept.certification);
    }

    const QString xml = buildDocument(k, st);
    Json signing = Json::object();
    signing["llave"] = gSys.gFelPassword2;
    signing["archivo"] = EncodeBase64(xml);
    signing["codigo"] = gIdFel;
    signing["alias"] = gSys.gFelUsuario2;
    signing["es_anulacion"] = "N";
    if (preview) {
        showExchange(xml, shownRequest(signing), std::nullopt);
        return false;
    }

    // No answer reads as an empty body: a refusal like any other.
    net::HttpClient signer = ServiceClient();
    const net::HttpAnswer signAnswer = PostJson(signer, felServices().signingHost + FelSigningPath, signing);
    const Json signedDoc = json::parse(signAnswer.body);
    if (json::text(signedDoc, "resultado") != QLatin1String("true")) {
        if (!signAnswer.answered)
            LogServiceFailure(QStringLiteral("El servicio de firma"), signAnswer);
        ShowError(signingFailureText(signAnswer));
        failed(docType, serie, numero, SigningRefused);
        if (gSys.gFelDebug == 1)
            showExchange(xml, shownRequest(signing), QString::fromUtf8(signAnswer.body));
        return false;
    }

    net::HttpClient certifier = ServiceClient();
    certifier.setHeader(QStringLiteral("usuario"), gSys.gFelUsuario1);
    certifier.setHeader(QStringLiteral("llave"), gSys.gFelPassword1);
    certifier.setHeader(QStringLiteral("identificador"), gIdFel);
    Json certification = Json::object();
    certification["nit_emisor"] = gSys.gCorpNit;
    certification["correo_copia"] = gSys.gFelMail1;
    certification["xml_dte"] = json::text(signedDoc, "archivo");
    const net::HttpAnswer certAnswer =
        PostJson(certifier, felServices().certificationHost + FelCertificationPath, certification);
    const Json answer = json::parse(certAnswer.body);
    const QString resultado = json::text(answer, "resultado");
    const QString descripcion = json::text(answer, "descripcion");
    if (resultado == QLatin1String("true"))
        return keepAndStore({docType, serie, numero, gIdFel, descripcion, json::text(answer, "numero"),
                             json::text(answer, "serie"), json::text(answer, "uuid"),
                             json::text(answer, "xml_certificado"), QDateTime::currentDateTime(),
                             fel::sessionOrigin()});

    if (isCertifierAnswer(certAnswer)) {
        const int errors = json::count(answer, "descripcion_errores");
        for (int i = 0; i < errors; ++i)
            ShowError(json::text(answer, "descripcion_errores[i].mensaje_error", i));
    } else {
        LogServiceFailure(QStringLiteral("El certificador"), certAnswer);
        ShowError(unreadableCertificationText(certAnswer));
    }
    failed(docType, serie, numero, descripcion);
    if (gSys.gFelDebug == 1)
        showExchange(xml, json::toText(certification), QString::fromUtf8(certAnswer.body));
    return false;
}

} // namespace qinv
