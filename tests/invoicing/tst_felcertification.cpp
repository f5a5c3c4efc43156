#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FelRows.h"
#include "ServiceTest.h"
#include "invoicing/fel/FelCertification.h"
#include "invoicing/fel/FelJournal.h"
#include "invoicing/fel/FelServices.h"
#include "invoicing/fel/FelXml.h"
#include "invoicing/print/zJSON.h"
#include "platform/db/DbError.h"
#include "platform/net/Json.h"
#include "platform/net/Wait.h"
#include "platform/sys/Sys.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/VersionCheck.h"
#include "shell/zCommon.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "support/ShareOnADesk.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;
namespace json = qinv::net::json;

namespace {

const QString signingUrl = QStringLiteral("https://firma.test/sign_solicitud_firmas/firma_xml");
const QString certificationUrl = QStringLiteral("https://certifica.test/fel/certificacion/v2/dte/");
const QString signingRefused = QStringLiteral("No se logro certificacion del FACE InFile");

// The settings every call reads first, in their order.
QStringList settingReads()
{
    return {setting("FelUsuario1"),  setting("FelUsuario2"), setting("FelPassword1"),
            setting("FelPassword2"), setting("FelMail1"),    setting("corpNIT")};
}

// One document of each kind, with the statements the server must receive for
// it, written out as the server has always received them.
struct Doc {
    QString kind;
    QString serie;
    int numero;
    QString status;
    QString header;
    QString lines; // the phrases come before the lines where the kind has them
    bool phrases;
    QString storedHead; // the start of its stored result, before ",@Serie"
};

const Doc fac{"FAC",
              "A",
              15,
              "Exec vekGetFel @Opcion='02', @Serie='A', @Numero=15",
              "Exec vekGetFelV2 @Query=1, @Serie='A', @Numero=15",
              "Exec vekGetFelV2 @Query=2, @Serie='A', @Numero=15",
              true,
              "Exec vekSetFEL @Opcion='01'"};
const Doc ncda{"NCDA",
               "",
               311,
               "Exec vekGetFel @Opcion='07', @IdNCR=311",
               "Exec vekGetFELV2 @Query=5, @Numero=311",
               "Exec vekGetFelV2 @Query=6, @Numero=311",
               true,
               "Exec vekSetFEL @Opcion='03',@IdNCR=311"};
const Doc fesp{"FESP",
               "FE",
               3,
               "Exec vekGetFel @OPcion='02', @Serie='FE', @Numero=3",
               "Exec vekGetFelV2 @Query=8, @Serie='FE', @Numero=3",
               "Exec vekGetFelV2 @Query=8, @Serie='FE', @Numero=3",
               false,
               "Exec vekSetFEL @Opcion='04'"};

struct Rows {
    Cols header;
    std::vector<Cols> lines;
};

Rows rowsOf(const Doc &doc)
{
    if (doc.kind == QLatin1String("FESP"))
        return {specialHeader(), {specialHeader()}};
    if (doc.kind == QLatin1String("NCDA"))
        return {creditNoteHeader(), {line(1, "DEVOLUCION ACEITE DE OLIVA", 56, 56, 50, 6)}};
    return {invoiceHeader(),
            {line(2, "ACEITE DE OLIVA 500 ML", 56, 112, 100, 12), line(1.5, "QUESO FRESCO LB", 29, 43.5, 38.84, 4.66)}};
}

// Whole stored-result statements: the head of the kind, then the values.
QString stored(const Doc &doc, const QString &resultado, const QString &descripcion, const QString &idSat = {},
               const QString &idSerieSat = {}, const QString &cae = {}, const QString &b64 = {})
{
    auto q = [](QString s) -> QString {
        return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + '\'';
    };
    return doc.storedHead + QStringLiteral(",@Serie=") + q(doc.serie) + QStringLiteral(",@Numero=") +
           QString::number(doc.numero) + QStringLiteral(",@Resultado=") + q(resultado) +
           QStringLiteral(",@Descripcion=") + q(descripcion) + QStringLiteral(",@IdSat=") + q(idSat) +
           QStringLiteral(",@IdSerieSat=") + q(idSerieSat) + QStringLiteral(",@cae=") + q(cae) +
           QStringLiteral(",@IdUsuario='ANA',@RespuestaB64=") + q(b64);
}

QString failureRow(const Doc &doc, const QString &descripcion)
{
    return stored(doc, QStringLiteral("false"), descripcion);
}

class FelCertificationTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ANA"));
        sys::setProgramFolder(dir.path());
        setFelServicesForTests(&testServices);
        gIdFel.clear();
        const std::pair<const char *, const char *> settings[] = {
            {"FelUsuario1", "USUARIO1"}, {"FelUsuario2", "USUARIO2"},          {"FelPassword1", "CLAVE1"},
            {"FelPassword2", "CLAVE2"},  {"FelMail1", "copias@prueba.com.gt"}, {"corpNIT", "1234567K"},
            {"FelAdendas", "0"}};
        for (const auto &[name, value] : settings)
            server.onText(setting(name)).row({"Valor"}, {QString::fromLatin1(value)});
        setDebug(0);
        server.on(QStringLiteral("vekSetFEL")).rows({});
    }
    void TearDown() override
    {
        setFelServicesForTests(nullptr);
        sys::setProgramFolder({});
        WindowTest::TearDown();
    }

    void setDebug(int value)
    {
        const QString path = dir.filePath(QStringLiteral("qOne.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[FEL]\r\nDEBUG=%1\r\n").arg(value).toLatin1());
        gConnections.gIniFile = path;
    }

    void status(const Doc &doc, const QVariant &existe, const QVariant &idFel = QStringLiteral("FEL-77"))
    {
        server.onText(doc.status).row({"Existe", "idFel"}, {existe, idFel});
    }

    void document(const Doc &doc)
    {
        const Rows r = rowsOf(doc);
        rows(server.onText(doc.header), {r.header});
        if (doc.phrases)
            server.onText(QStringLiteral("Exec vekGetFelV2 @Query=3")).row({"Valor"}, {"1,1"});
        if (doc.lines != doc.header)
            rows(server.onText(doc.lines), r.lines);
    }

    // An invoice waiting for its certification, and no viewer open.
    void freshInvoice(int debug)
    {
        ui::FormRegistry::destroyAll();
        setDebug(debug);
        status(fac, 0);
        document(fac);
    }

    // The next request gets this body, or no answer when there is none.
    void answerOrTimeOut(const std::optional<QByteArray> &body)
    {
        if (body)
            http.answer(*body);
        else
            http.timesOut();
    }

    // The entries of the journal of granted certifications, in the file's order.
    static std::vector<json::Json> journalEntries()
    {
        std::vector<json::Json> entries;
        QFile file(fel::journalFile());
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    entries.push_back(json::parse(line));
        return entries;
    }

    // With debug 1 the failing exchange is in the viewer; else no viewer opens.
    void expectViewer(int debug, const QString &sent, const std::optional<QByteArray> &received)
    {
        if (debug != 1) {
            EXPECT_EQ(viewer(), nullptr);
            return;
        }
        ASSERT_NE(viewer(), nullptr);
        EXPECT_EQ(viewer()->Referencia()->text(), QLatin1String("FEL-77"));
        EXPECT_EQ(viewer()->txtXML()->toPlainText(), expectedXml(fac).replace(QStringLiteral("\r\n"), "\n"));
        EXPECT_EQ(viewer()->jsonE()->toPlainText(), sent);
        EXPECT_EQ(viewer()->jsonR()->toPlainText(), QString::fromUtf8(received.value_or(QByteArray())));
    }

    // The document as the XML builder makes it from the same rows.
    QString expectedXml(const Doc &doc)
    {
        const Rows r = rowsOf(doc);
        return BuildFelXml(doc.kind, answer({r.header}), phrases({"1,1"}), answer(r.lines));
    }

    // Every statement up to the complete document, in order.
    QStringList documentStatements(const Doc &doc)
    {
        QStringList out = settingReads();
        out << doc.status << doc.header << setting("FelAdendas");
        if (doc.phrases)
            out << QStringLiteral("Exec vekGetFelV2 @Query=3");
        out << doc.lines;
        for (size_t i = 0; i < rowsOf(doc).lines.size(); ++i)
            out << setting("FelAdendas");
        return out;
    }

    QString signingBody(const Doc &doc, const QString &llave = QStringLiteral("CLAVE2"))
    {
        return QStringLiteral(
                   R"({"llave":"%1","archivo":"%2","codigo":"FEL-77","alias":"USUARIO2","es_anulacion":"N"})")
            .arg(llave, QString::fromLatin1(expectedXml(doc).toLatin1().toBase64()));
    }

    static QString certificationBody()
    {
        return QStringLiteral(
            R"({"nit_emisor":"1234567K","correo_copia":"copias@prueba.com.gt","xml_dte":"RklSTUFETw=="})");
    }

    // Runs one certification and gives the statements it sent.
    QStringList certify(const Doc &doc, bool &result, bool preview = false)
    {
        const size_t from = server.statements().size();
        result = CertifyFelDocument(doc.kind, doc.serie, doc.numero, preview);
        return server.textsSince(from);
    }

    void expectSigningRequest(const net::HttpRequest &r, const Doc &doc)
    {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.url, signingUrl);
        EXPECT_EQ(r.contentType, std::optional<QByteArray>("application/json"));
        EXPECT_TRUE(r.headers.empty());
        EXPECT_EQ(QString::fromUtf8(r.body), signingBody(doc));
        EXPECT_EQ(r.timeouts.total, std::chrono::seconds(120));
    }

    static void expectCertificationRequest(const net::HttpRequest &r)
    {
        EXPECT_EQ(r.url, certificationUrl);
        EXPECT_EQ(r.contentType, std::optional<QByteArray>("application/json"));
        EXPECT_EQ(FakeHttp::headerNames(r), (QList<QByteArray>{"usuario", "llave", "identificador"}));
        EXPECT_EQ(FakeHttp::header(r, "usuario"), "USUARIO1");
        EXPECT_EQ(FakeHttp::header(r, "llave"), "CLAVE1");
        EXPECT_EQ(FakeHttp::header(r, "identificador"), "FEL-77");
        EXPECT_EQ(QString::fromUtf8(r.body), certificationBody());
        EXPECT_EQ(r.timeouts.total, std::chrono::seconds(120));
    }

    QStringList errorBoxes() { return m_boxes.take(); }

    static zJSON *viewer() { return ui::FormRegistry::find<zJSON>(); }

    QTemporaryDir dir;
    ErrorBoxes m_boxes{dialogs};
};

// ---------------------------------------------------------------- certified

TEST_F(FelCertificationTest, EachKindIsSignedCertifiedAndStored)
{
    for (const Doc *doc : {&fac, &ncda, &fesp}) {
        SCOPED_TRACE(doc->kind.toStdString());
        // Debug mode changes nothing after a success.
        setDebug(doc == &fesp ? 1 : 0);
        status(*doc, 0);
        document(*doc);
        http.answer(signedOk).answer(certifiedOk);
        const size_t sent = http.requests().size();

        bool result = false;
        const QStringList statements = certify(*doc, result);

        EXPECT_TRUE(result);
        EXPECT_EQ(statements, documentStatements(*doc) << stored(*doc, "true", "Documento certificado", "1234567890",
                                                                 "5F1A2B3C", "5F1A2B3C-1D2E-4F5A", "PGR0ZT4="));
        ASSERT_EQ(http.requests().size(), sent + 2);
        expectSigningRequest(http.requests()[sent], *doc);
        expectCertificationRequest(http.requests()[sent + 1]);
        EXPECT_EQ(gIdFel, QLatin1String("FEL-77"));
        EXPECT_TRUE(errorBoxes().isEmpty());
        EXPECT_EQ(viewer(), nullptr);
    }
}

TEST_F(FelCertificationTest, AnswerWithQuotesIsStoredAndTheNextCallSendsNothing)
{
    status(fac, 0);
    document(fac);
    http.answer(signedOk).answer(
        R"({"resultado":"true","descripcion":"Documento 'certificado'","serie":"S","numero":"9","uuid":"U",)"
        R"("xml_certificado":"<dte:GTDocumento Version='0.1'/>"})");
    bool result = false;
    const QStringList first = certify(fac, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(first.last(),
              stored(fac, "true", "Documento 'certificado'", "9", "S", "U", "<dte:GTDocumento Version='0.1'/>"));
    const Statement &row = server.last();
    EXPECT_EQ(row.param("Descripcion"), QLatin1String("Documento 'certificado'"));
    EXPECT_EQ(row.param("RespuestaB64"), QLatin1String("<dte:GTDocumento Version='0.1'/>"));
    EXPECT_EQ(row.paramNames(), (QStringList{"Opcion", "Serie", "Numero", "Resultado", "Descripcion", "IdSat",
                                             "IdSerieSat", "cae", "IdUsuario", "RespuestaB64"}));

    // The server now knows the document: "Autorizar" again certifies nothing.
    status(fac, 1, QStringLiteral("FEL-78"));
    const QStringList second = certify(fac, result);
    EXPECT_TRUE(result);
    EXPECT_EQ(second, settingReads() << fac.status);
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(gIdFel, QLatin1String("FEL-78"));
}

TEST_F(FelCertificationTest, DocumentNeedingNoCertificationSendsAndStoresNothing)
{
    const struct {
        const Doc *doc;
        int existe;
    } cases[] = {{&fac, 1}, {&fac, 2}, {&ncda, 2}, {&fesp, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.doc->kind.toStdString() + " " + std::to_string(c.existe));
        status(*c.doc, c.existe, QStringLiteral("FEL-%1").arg(c.existe));
        bool result = false;
        EXPECT_EQ(certify(*c.doc, result), settingReads() << c.doc->status);
        EXPECT_TRUE(result);
        EXPECT_EQ(gIdFel, QStringLiteral("FEL-%1").arg(c.existe));
    }
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(FelCertificationTest, PreviewShowsTheDocumentAndTheMaskedRequestAndSendsNothing)
{
    zJSON::ShowExchange({.received = QStringLiteral("respuesta anterior")});
    status(ncda, 1);
    document(ncda);

    bool result = true;
    const QStringList statements = certify(ncda, result, true);

    EXPECT_FALSE(result);
    EXPECT_EQ(statements, documentStatements(ncda));
    EXPECT_TRUE(http.requests().empty());
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(viewer()->Referencia()->text(), QLatin1String("FEL-77"));
    EXPECT_EQ(viewer()->txtXML()->toPlainText(), expectedXml(ncda).replace(QStringLiteral("\r\n"), "\n"));
    EXPECT_EQ(viewer()->jsonE()->toPlainText(), signingBody(ncda, QStringLiteral("********")));
    EXPECT_EQ(viewer()->jsonR()->toPlainText(), QLatin1String("respuesta anterior"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// ---------------------------------------------------------------- refused

TEST_F(FelCertificationTest, SigningRefusalIsShownOnceAndStored)
{
    const struct {
        const char *name;
        std::optional<QByteArray> body; // none: the service did not answer in time
        int debug;
    } cases[] = {
        {"not JSON", QByteArray("<html>502 Bad Gateway</html>"), 1},
        {"empty", QByteArray(), 0},
        {"refused", QByteArray(R"({"resultado":"false","descripcion":"Llave invalida"})"), 1},
        {"time-out", std::nullopt, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        freshInvoice(c.debug);
        answerOrTimeOut(c.body);
        const size_t sent = http.requests().size();

        bool result = true;
        const QStringList statements = certify(fac, result);

        EXPECT_FALSE(result);
        EXPECT_EQ(statements, documentStatements(fac) << failureRow(fac, signingRefused));
        // Without an answer the user also learns that the service was silent.
        EXPECT_EQ(errorBoxes(), QStringList{c.body ? signingRefused
                                                   : signingRefused + "\n\nEl servicio de firma no respondió.\n"
                                                                      "Operation timed out after 120000 milliseconds"});
        ASSERT_EQ(http.requests().size(), sent + 1);
        expectSigningRequest(http.last(), fac);
        expectViewer(c.debug, signingBody(fac, QStringLiteral("********")), c.body);
    }
}

TEST_F(FelCertificationTest, CertificationRefusalShowsEachErrorAndStoresTheDescription)
{
    const QByteArray threeErrors =
        R"({"resultado":"false","descripcion":"Documento con errores","descripcion_errores":[)"
        R"({"mensaje_error":"NIT del receptor invalido"},{"mensaje_error":"Fecha fuera de rango"},)"
        R"({"mensaje_error":"Total no cuadra"}]})";
    const struct {
        const char *name;
        std::optional<QByteArray> body;
        QStringList boxes;
        QString descripcion;
        int debug;
    } cases[] = {
        {"three errors",
         threeErrors,
         {"NIT del receptor invalido", "Fecha fuera de rango", "Total no cuadra"},
         "Documento con errores",
         1},
        {"no error list",
         QByteArray(R"({"resultado":"false","descripcion":"Servicio en mantenimiento"})"),
         {},
         "Servicio en mantenimiento",
         0},
        // Not known whether the certifier certified: the user is told so.
        {"time-out",
         std::nullopt,
         {"El certificador no respondió: no se sabe si el documento quedó certificado. Al intentarlo de nuevo se "
          "envía el mismo identificador (FEL-77)."},
         "",
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        freshInvoice(c.debug);
        http.answer(signedOk);
        answerOrTimeOut(c.body);

        bool result = true;
        const QStringList statements = certify(fac, result);

        EXPECT_FALSE(result);
        EXPECT_EQ(statements, documentStatements(fac) << failureRow(fac, c.descripcion));
        EXPECT_EQ(errorBoxes(), c.boxes);
        expectCertificationRequest(http.last());
        expectViewer(c.debug, certificationBody(), c.body);
    }
}

TEST_F(FelCertificationTest, SigningServiceThatDoesNotAnswerIsToldApartFromARefusalAndLogged)
{
    const struct {
        const char *name;
        bool listening; // takes the request and keeps silent; else refuses the connection
        const char *cause;
    } cases[] = {
        {"silent", true, ": se agotó el tiempo de espera."},
        {"refused", false, ": no se pudo conectar con el servidor."},
    };
    ShortServiceWaits shortWaits;
    ServiceLog log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SilentPort signer(c.listening);
        ASSERT_TRUE(signer.ready);
        const FelServices local{signer.url(), testServices.certificationHost, testServices.soapListener};
        setFelServicesForTests(&local);
        const auto back = qScopeGuard([] { setFelServicesForTests(&testServices); });
        freshInvoice(0);
        http.throughNetwork();

        bool result = true;
        const QStringList statements = certify(fac, result);

        EXPECT_FALSE(result);
        // Stored as a refusal, as ever: nothing was certified at this step.
        EXPECT_EQ(statements, documentStatements(fac) << failureRow(fac, signingRefused));
        const QStringList boxes = errorBoxes();
        ASSERT_EQ(boxes.size(), 1);
        const QString lead = signingRefused +
                             QStringLiteral("\n\nEl servicio de firma no respondió.\nNo hubo "
                                            "respuesta de ") +
                             signer.url() + FelSigningPath + QStringLiteral(": ");
        EXPECT_TRUE(boxes[0].startsWith(lead)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(c.cause))) << boxes[0].toStdString();
        const QStringList logged = log.take();
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("El servicio de firma no respondió: No hubo respuesta de ")))
            << logged[0].toStdString();
        EXPECT_TRUE(logged[0].contains(QString::fromUtf8(c.cause))) << logged[0].toStdString();
    }
}

TEST_F(FelCertificationTest, CertificationWithoutTheCertifiersAnswerSaysWhatHappened)
{
    const QByteArray gatewayPage = "<html><head><title>502 Bad Gateway</title></head><body><center><h1>502 Bad "
                                   "Gateway</h1></center></body></html>";
    const QByteArray refusal = R"({"resultado":"false","descripcion":"Documento con errores","descripcion_errores":[)"
                               R"({"mensaje_error":"NIT del receptor invalido"}]})";
    const QString again = QStringLiteral(" Al intentarlo de nuevo se envía el mismo identificador (FEL-77).");
    const struct {
        const char *name;
        int status; // 0: the connection is refused before anything is sent
        QByteArray body;
        QString box; // the box, or how it begins
        QString descripcion;
        QString logged; // how the log line begins; empty: nothing logged
    } cases[] = {
        {"502 with a proxy's page", 502, gatewayPage,
         "El certificador respondió con un error (HTTP 502) y sin su respuesta; el documento no se dio por "
         "certificado." +
             again,
         "", "El certificador respondió HTTP 502 con el cuerpo: " + QString::fromUtf8(gatewayPage)},
        {"500 empty", 500, QByteArray(),
         "El certificador respondió con un error (HTTP 500) y sin su respuesta; el documento no se dio por "
         "certificado." +
             again,
         "", "El certificador respondió HTTP 500 con el cuerpo: "},
        {"connection refused", 0, QByteArray(),
         "No se pudo conectar con el certificador; el documento no se envió.\nNo hubo respuesta de ", "",
         "El certificador no respondió: No hubo respuesta de "},
        // The certifier's own refusal keeps its boxes, whatever the status.
        {"refusal", 400, refusal, "NIT del receptor invalido", "Documento con errores", ""},
    };
    ServiceLog log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SilentPort refusing(false);
        ASSERT_TRUE(refusing.ready);
        const FelServices local{testServices.signingHost, refusing.url(), testServices.soapListener};
        setFelServicesForTests(&local);
        const auto back = qScopeGuard([] { setFelServicesForTests(&testServices); });
        freshInvoice(1);
        http.answer(signedOk);
        if (c.status)
            http.answer(c.status, c.body);
        else
            http.throughNetwork();

        bool result = true;
        const QStringList statements = certify(fac, result);

        EXPECT_FALSE(result);
        EXPECT_EQ(statements, documentStatements(fac) << failureRow(fac, c.descripcion));
        const QStringList boxes = errorBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(c.box)) << boxes[0].toStdString();
        if (c.status) {
            EXPECT_EQ(boxes[0], c.box);
        } else {
            EXPECT_TRUE(boxes[0].contains(refusing.url() + FelCertificationPath)) << boxes[0].toStdString();
        }
        // The viewer of debug mode shows what came back, as it came.
        ASSERT_NE(viewer(), nullptr);
        EXPECT_EQ(viewer()->jsonR()->toPlainText(), QString::fromUtf8(c.body));
        const QStringList logged = log.take();
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
        } else {
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged[0].startsWith(c.logged)) << logged[0].toStdString();
            if (c.status) {
                EXPECT_EQ(logged[0], c.logged);
            }
        }
    }
}

// ---------------------------------------------------------------- errors

TEST_F(FelCertificationTest, FailuresBeforeTheRequestsReachTheCallerAndStoreNothing)
{
    const struct {
        const char *name;
        QString kind;
        std::function<void(FakeServer &)> script;
    } cases[] = {
        {"status fails", "FAC", [](FakeServer &s) { s.onText(fac.status).fails("Timeout expired"); }},
        {"no status row", "FAC",
         [](FakeServer &s) {
             s.onText(fac.status).rows({"Existe", "idFel"});
         }},
        {"Null Existe", "FAC",
         [](FakeServer &s) {
             s.onText(fac.status).row({"Existe", "idFel"}, {QVariant(), "F"});
         }},
        {"Null idFel", "FAC",
         [](FakeServer &s) {
             s.onText(fac.status).row({"Existe", "idFel"}, {0, QVariant()});
         }},
        {"no header row", "FAC",
         [](FakeServer &s) {
             s.onText(fac.status).row({"Existe", "idFel"}, {0, "F"});
             s.onText(fac.header).rows({"Tipo"});
         }},
        {"header lacks a column", "FAC",
         [](FakeServer &s) {
             s.onText(fac.status).row({"Existe", "idFel"}, {0, "F"});
             rows(s.onText(fac.header), {without(invoiceHeader(), "Nit")});
         }},
        {"unknown kind", "FACT", [](FakeServer &) {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.script(server);
        EXPECT_THROW(CertifyFelDocument(c.kind, "A", 15, false), std::exception);
    }
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFEL")).empty());
    EXPECT_TRUE(http.requests().empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FelCertificationTest, StoringTheCertificationIsCheckedAndItsFailureReachesTheCaller)
{
    const struct {
        const char *name;
        std::function<void(Reply &)> answer;
        bool result;
        QStringList boxes;
        bool throws;
    } cases[] = {
        {"no row", [](Reply &r) { r.rows({}); }, true, {}, false},
        {"Error 0", [](Reply &r) { r.row({"Error"}, {"0"}); }, true, {}, false},
        {"Error text",
         [](Reply &r) { r.row({"Error"}, {"LA SERIE NO EXISTE"}); },
         false,
         {"LA SERIE NO EXISTE"},
         false},
        {"ERRNUM",
         [](Reply &r) {
             r.row({"ERRNUM", "ERRDESC"}, {547, "Conflicto de llave"});
         },
         false,
         {"Conflicto de llave"},
         false},
        {"statement fails", [](Reply &r) { r.fails("Deadlock victim"); }, false, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fel::journalFile());
        status(fac, 0);
        document(fac);
        c.answer(server.on(QStringLiteral("vekSetFEL")));
        http.answer(signedOk).answer(certifiedOk);
        if (c.throws) {
            EXPECT_THROW(CertifyFelDocument("FAC", "A", 15, false), db::DbError);
        } else {
            EXPECT_EQ(CertifyFelDocument("FAC", "A", 15, false), c.result);
        }
        EXPECT_EQ(errorBoxes(), c.boxes);
        // The certification stays in the journal until the server holds it.
        EXPECT_EQ(journalEntries().size(), c.result ? 0u : 1u);
    }
}

TEST_F(FelCertificationTest, CertificationTheServerDidNotStoreIsStoredFromTheJournalWithoutCertifyingAgain)
{
    const QString row =
        stored(fac, "true", "Documento certificado", "1234567890", "5F1A2B3C", "5F1A2B3C-1D2E-4F5A", "PGR0ZT4=");
    const struct {
        const char *name;
        std::function<void(Reply &)> failure;
        QStringList boxes;
    } cases[] = {
        {"row refused", [](Reply &r) { r.row({"Error"}, {"LA SERIE NO EXISTE"}); }, {"LA SERIE NO EXISTE"}},
        {"statement fails", [](Reply &r) { r.fails("Deadlock victim"); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        status(fac, 0);
        document(fac);
        c.failure(server.on(QStringLiteral("vekSetFEL")));
        http.answer(signedOk).answer(certifiedOk);
        const size_t sent = http.requests().size();
        const size_t from = server.statements().size();
        try {
            EXPECT_FALSE(CertifyFelDocument("FAC", "A", 15, false));
        } catch (const db::DbError &) {
        }
        EXPECT_EQ(server.textsSince(from).last(), row);
        EXPECT_EQ(errorBoxes(), c.boxes);

        // The journal has the answer, with the document and its identifier.
        const std::vector<json::Json> entries = journalEntries();
        ASSERT_EQ(entries.size(), 1u);
        const std::pair<const char *, const char *> expected[] = {
            {"tipo", "FAC"},
            {"serie", "A"},
            {"numero", "15"},
            {"identificador", "FEL-77"},
            {"uuid", "5F1A2B3C-1D2E-4F5A"},
            {"xml_certificado", "PGR0ZT4="},
            {"numero_sat", "1234567890"},
            {"serie_sat", "5F1A2B3C"},
        };
        for (const auto &[member, value] : expected)
            EXPECT_EQ(json::text(entries[0], member), QLatin1String(value)) << member;
        EXPECT_TRUE(QDateTime::fromString(json::text(entries[0], "recibida"), Qt::ISODateWithMs).isValid());

        // "Autorizar" again: the server still does not know the document as
        // certified, and gets the journal's answer; the certifier hears nothing.
        server.on(QStringLiteral("vekSetFEL")).rows({});
        bool result = false;
        EXPECT_EQ(certify(fac, result), settingReads() << fac.status << row);
        EXPECT_TRUE(result);
        EXPECT_EQ(http.requests().size(), sent + 2);
        EXPECT_TRUE(journalEntries().empty());
        EXPECT_TRUE(errorBoxes().isEmpty());
    }
}

TEST_F(FelCertificationTest, JournalKeepsTheEntriesOfOtherDocumentsAndLinesItCannotRead)
{
    QFile file(fel::journalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("linea danada\n"
               R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"NCDA","serie":"","numero":311,)"
               R"("identificador":"FEL-5","uuid":"U-311"})"
               "\n");
    file.close();
    status(fac, 0);
    document(fac);
    http.answer(signedOk).answer(certifiedOk);
    bool result = false;
    certify(fac, result);
    ASSERT_TRUE(result);

    // The credit note's answer is still there, and is what its next call stores.
    const std::vector<json::Json> entries = journalEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(json::text(entries[1], "uuid"), QLatin1String("U-311"));
    status(ncda, 0, QStringLiteral("FEL-5"));
    EXPECT_EQ(certify(ncda, result), settingReads() << ncda.status << stored(ncda, "true", "", "", "", "U-311"));
    EXPECT_TRUE(result);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("linea danada\n"));
}

// A journal that cannot be written whole (a full disk; here a limit on the size of the files this
// process writes, which holds for root as well) stays as it was, and the change says it failed.
TEST_F(FelCertificationTest, AJournalThatCannotBeWrittenWholeStaysAsItWas)
{
    QByteArray before;
    for (int n = 1; n <= 20; ++n)
        before += R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"NCDA","serie":"","numero":)" +
                  QByteArray::number(n) + R"(,"identificador":"FEL-)" + QByteArray::number(n) + R"(","uuid":"U"})" +
                  '\n';
    QFile file(fel::journalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    bool written = true;
    {
        const test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isSet());
        written = fel::journal({"FAC",
                                "A",
                                15,
                                "FEL-15",
                                "Documento certificado",
                                "1",
                                "S",
                                "U-15",
                                "PGR0ZT4=",
                                QDateTime::currentDateTime(),
                                {QStringLiteral("SRVTEST"), QStringLiteral("QuorvantelaOne")}});
    }

    EXPECT_FALSE(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A journal that is there but cannot be read may hold certifications the certifier granted: it is never
// taken as empty. A change of it writes nothing and says it failed, and "Autorizar" stops with a box
// naming the file before the certifier is asked for the document again.
TEST_F(FelCertificationTest, AJournalThatCannotBeReadIsNeitherReplacedNorTakenAsEmpty)
{
    constexpr uid_t owner = 1234, member = 4321;
    constexpr gid_t group = 2345;
    const QString path = fel::journalFile();
    const QByteArray name = QFile::encodeName(path);
    // A folder the group's members may write in: the lock is made there.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Another member's pending certifications, this invoice's among them.
    QByteArray pending;
    for (int n : {14, 15, 16})
        pending += R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"FAC","serie":"A","numero":)" +
                   QByteArray::number(n) + R"(,"identificador":"FEL-77","uuid":"U-)" + QByteArray::number(n) + "\"}\n";
    const fel::Certification fifteen{"FAC",
                                     "A",
                                     15,
                                     "FEL-77",
                                     {},
                                     {},
                                     {},
                                     "U-15",
                                     {},
                                     QDateTime::currentDateTime(),
                                     {QStringLiteral("SRVTEST"), QStringLiteral("QuorvantelaOne")}};
    const QString box =
        QStringLiteral("No se pudo leer %1, donde se guardan las certificaciones que el servidor aún no tiene. El "
                       "documento no se envió al certificador, para no certificarlo dos veces; inténtelo de nuevo "
                       "cuando el archivo se pueda leer.")
            .arg(path);
    const struct {
        const char *what;
        bool folder; // in the journal's place; else the journal, mode 0620
        uid_t user;  // root, or a member of the journal's group
    } cases[] = {
        {"a folder in its place", true, 0},
        {"a journal its group may write but not read", false, member},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("FELPendientes.jsonl")));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(pending);
            file.close();
            ASSERT_EQ(::chown(name.constData(), owner, group), 0);
            ASSERT_EQ(::chmod(name.constData(), 0620), 0);
        }
        struct stat old = {};
        ASSERT_EQ(::stat(name.constData(), &old), 0);
        status(fac, 0);
        document(fac);
        const size_t sent = http.requests().size();

        {
            const FileAccessAs user(c.user, c.user == 0 ? 0 : group);
            ASSERT_TRUE(user.isSet());
            fel::Certification other = fifteen;
            other.numero = 17;
            EXPECT_FALSE(fel::journal(other));
            EXPECT_FALSE(fel::forget(fifteen));
            bool result = true;
            EXPECT_EQ(certify(fac, result), settingReads() << fac.status);
            EXPECT_FALSE(result);
        }

        EXPECT_EQ(http.requests().size(), sent) << "the certifier is not asked again";
        EXPECT_EQ(errorBoxes(), QStringList{box});
        struct stat now = {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        if (c.folder) {
            EXPECT_TRUE(QDir(path).isEmpty());
            ASSERT_TRUE(QDir(path).removeRecursively());
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), pending);
            file.close();
            ASSERT_TRUE(QFile::remove(path));
        }
    }
}

// Every whole entry a line holds is read: after the NUL bytes a power cut may leave, two on one line
// whose line end was lost, after the start of one cut short, with the line ends of Windows, after a
// byte-order mark, after a megabyte of damage. The document's certification is stored from the journal
// without asking the certifier, and only it is taken out: the rest of its line stays as it was.
TEST_F(FelCertificationTest, EveryWholeEntryALineHoldsIsRead)
{
    const QByteArray ours = R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"FAC","serie":"A",)"
                            R"("numero":15,"identificador":"FEL-77","uuid":"U-15"})";
    const QByteArray theirs = R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"NCDA","serie":"",)"
                              R"("numero":311,"identificador":"FEL-5","uuid":"U-311"})";
    const QByteArray cutShort = QByteArray(R"({"servidor":"SRVTEST","base_datos":"Quorv)") + QByteArray(3, '\0');
    const struct {
        const char *what;
        QByteArray before, after;
    } cases[] = {
        {"after NUL bytes", QByteArray(4, '\0') + ours + '\n' + theirs + '\n', theirs + '\n'},
        {"after another on its line", theirs + ours + '\n', theirs + '\n'},
        {"before another on its line", ours + theirs + '\n', theirs + '\n'},
        {"after the start of one cut short", cutShort + ours + '\n' + theirs + '\n', cutShort + '\n' + theirs + '\n'},
        {"with the line ends of Windows", theirs + "\r\n" + ours + "\r\n", theirs + "\r\n"},
        {"after a byte-order mark", "\xEF\xBB\xBF" + ours + '\n' + theirs + '\n', theirs + '\n'},
        {"twice among others on its line", theirs + ours + theirs + ours + '\n', theirs + theirs + '\n'},
        {"after a megabyte of braces that never close", QByteArray(1 << 20, '{') + ours + '\n' + theirs + '\n',
         QByteArray(1 << 20, '{') + '\n' + theirs + '\n'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(fel::journalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.before);
        file.close();
        status(fac, 0);
        document(fac);
        const size_t sent = http.requests().size();
        bool result = false;
        EXPECT_EQ(certify(fac, result), settingReads() << fac.status << stored(fac, "true", "", "", "", "U-15"));
        EXPECT_TRUE(result);
        EXPECT_EQ(http.requests().size(), sent);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.after);
        file.close();
    }
}

// Two connections of qOne.ini (two companies, or two databases of one server)
// each have an invoice A-15. The certification one of them was granted and
// could not store is its own: the other document never gets it, and it stays
// in the journal, untouched, until its own document stores it.
TEST_F(FelCertificationTest, CertificationIsStoredOnlyForItsDatabaseAndIdentifier)
{
    const QString north = testConnectionString();
    const QByteArray southCertified =
        R"({"resultado":"true","descripcion":"Documento certificado","serie":"9D8C7B6A","numero":"2233445566",)"
        R"("uuid":"9D8C7B6A-5F4E-4D3C","xml_certificado":"PHN1cj4="})";
    const struct {
        const char *name;
        QString connection;
        QString idFel;
    } cases[] = {
        {"another server", QString(north).replace("Data Source=SRVTEST", "Data Source=SRVSUR"), "FEL-77"},
        {"another database", QString(north).replace("Catalog=QuorvantelaOne", "Catalog=QuorvantelaSur"), "FEL-77"},
        {"another identifier", north, "FEL-78"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fel::journalFile());
        gLogin.gConnectionString = north;
        status(fac, 0);
        document(fac);
        server.on(QStringLiteral("vekSetFEL")).row({"Error"}, {"LA SERIE NO EXISTE"});
        http.answer(signedOk).answer(certifiedOk);
        EXPECT_FALSE(CertifyFelDocument("FAC", "A", 15, false));
        EXPECT_EQ(errorBoxes(), QStringList{"LA SERIE NO EXISTE"});
        QFile file(fel::journalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray northEntry = file.readAll();
        file.close();
        const std::vector<json::Json> entries = journalEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(json::text(entries[0], "servidor"), QLatin1String("SRVTEST"));
        EXPECT_EQ(json::text(entries[0], "base_datos"), QLatin1String("QuorvantelaOne"));

        // The other document is certified on its own and stores its own answer.
        gLogin.gConnectionString = c.connection;
        server.on(QStringLiteral("vekSetFEL")).rows({});
        status(fac, 0, c.idFel);
        document(fac);
        http.answer(signedOk).answer(southCertified);
        const size_t sent = http.requests().size();
        const size_t rows = server.calls(QStringLiteral("vekSetFEL")).size();
        bool result = false;
        const QStringList statements = certify(fac, result);
        EXPECT_TRUE(result);
        ASSERT_EQ(http.requests().size(), sent + 2);
        EXPECT_EQ(FakeHttp::header(http.last(), "identificador"), c.idFel.toUtf8());
        EXPECT_EQ(statements.last(), stored(fac, "true", "Documento certificado", "2233445566", "9D8C7B6A",
                                            "9D8C7B6A-5F4E-4D3C", "PHN1cj4="));
        EXPECT_EQ(server.calls(QStringLiteral("vekSetFEL")).size(), rows + 1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), northEntry);
        file.close();

        // Its own document, with the identifier it was requested with, gets it.
        gLogin.gConnectionString = north;
        status(fac, 0);
        EXPECT_EQ(certify(fac, result), settingReads() << fac.status
                                                       << stored(fac, "true", "Documento certificado", "1234567890",
                                                                 "5F1A2B3C", "5F1A2B3C-1D2E-4F5A", "PGR0ZT4="));
        EXPECT_TRUE(result);
        EXPECT_EQ(http.requests().size(), sent + 2);
        EXPECT_TRUE(journalEntries().empty());
    }
}

// A journal of the previous version names no database: its entry is the
// document's when the identifier is the one the server gives it now.
TEST_F(FelCertificationTest, EntryWithoutADatabaseIsStoredOnlyForItsIdentifier)
{
    const QByteArray entry = R"({"tipo":"FAC","serie":"A","numero":15,"identificador":"FEL-70","uuid":"U-70"})"
                             "\n";
    const struct {
        const char *idFel;
        bool fromJournal;
    } cases[] = {{"FEL-70", true}, {"FEL-71", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idFel);
        QFile file(fel::journalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(entry);
        file.close();
        status(fac, 0, QString::fromLatin1(c.idFel));
        document(fac);
        const size_t sent = http.requests().size();
        if (!c.fromJournal)
            http.answer(signedOk).answer(certifiedOk);
        bool result = false;
        const QStringList statements = certify(fac, result);
        EXPECT_TRUE(result);
        if (c.fromJournal) {
            EXPECT_EQ(statements, settingReads() << fac.status << stored(fac, "true", "", "", "", "U-70"));
            EXPECT_EQ(http.requests().size(), sent);
            EXPECT_TRUE(journalEntries().empty());
        } else {
            EXPECT_EQ(statements.last(), stored(fac, "true", "Documento certificado", "1234567890", "5F1A2B3C",
                                                "5F1A2B3C-1D2E-4F5A", "PGR0ZT4="));
            EXPECT_EQ(http.requests().size(), sent + 2);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), entry);
        }
    }
}

// Two copies of the program in one folder write at the same time; each
// change is made whole before the other reads the file.
TEST_F(FelCertificationTest, TwoWritersAtOnceKeepEveryEntry)
{
    constexpr int perWriter = 25;
    const fel::Origin origin{QStringLiteral("SRVTEST"), QStringLiteral("QuorvantelaOne")};
    std::atomic<int> failures{0};
    auto writer = [&](const QString &serie) {
        for (int n = 1; n <= perWriter; ++n)
            if (!fel::journal({"FAC", serie, n, QStringLiteral("FEL-%1").arg(n), "Documento certificado", "1", "S",
                               QStringLiteral("U-%1-%2").arg(serie).arg(n), "PGR0ZT4=", QDateTime::currentDateTime(),
                               origin}))
                ++failures;
    };
    std::thread first(writer, QStringLiteral("A"));
    std::thread second(writer, QStringLiteral("B"));
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(journalEntries().size(), size_t(2 * perWriter));
    QStringList lost;
    for (const char *serie : {"A", "B"})
        for (int n = 1; n <= perWriter; ++n)
            if (!fel::journaled(origin, "FAC", serie, n, QStringLiteral("FEL-%1").arg(n)).certification)
                lost << QStringLiteral("%1-%2").arg(QLatin1String(serie)).arg(n);
    EXPECT_EQ(lost, QStringList());
    EXPECT_FALSE(QFile::exists(fel::journalFile() + QStringLiteral(".lock")));
}

namespace {

// What the user is shown of a wait: the windows' busy wait begins and ends.
struct RecordedWaits final : net::WaitHook {
    int begun = 0;
    int ended = 0;
    void begin() override { ++begun; }
    void progress() override {}
    void end() override { ++ended; }
};

// Each look at the lock finds another: holders come and go, each writing its own lock.
struct ChangingLock final : net::WaitHook {
    std::function<void()> change;
    void begin() override { change(); }
    void progress() override { change(); }
    void end() override {}
};

int loggedMessages = 0;
void countMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++loggedMessages;
}

// The journal's lock as QLockFile writes it (process, program, computer, machine and boot).
QByteArray lockHolder(qint64 pid, const QByteArray &computer, const QByteArray &machine, const QByteArray &boot)
{
    return QByteArray::number(pid) + "\nqOne\n" + computer + '\n' + machine + '\n' + boot + '\n';
}

QByteArray otherComputersLock(qint64 pid = 4242)
{
    return lockHolder(pid, "OTRAPC", "6f7472612d6d617175696e61", "6f74726f2d6172726171756521");
}

void putLock(const QString &lockPath, const QByteArray &holder, const QDateTime &date)
{
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write(holder);
    ASSERT_TRUE(lock.flush()); // before the date is set: a later write would date it now
    ASSERT_TRUE(lock.setFileTime(date, QFileDevice::FileModificationTime));
}

// The test's waits shown through `hook`; the windows' own and the program's lock times come back after.
auto waitingOnTheLock(net::WaitHook &hook)
{
    net::WaitHook *const windowsWait = net::waitHook();
    net::setWaitHook(&hook);
    return qScopeGuard([windowsWait] {
        net::setWaitHook(windowsWait);
        fel::setJournalLockTimes(0, 0);
    });
}

const fel::Certification lockedOut{"FAC",
                                   "A",
                                   7,
                                   "FEL-7",
                                   "Documento certificado",
                                   "1",
                                   "S",
                                   "U-7",
                                   "PGR0ZT4=",
                                   QDateTime::currentDateTime(),
                                   {QStringLiteral("SRVTEST"), QStringLiteral("QuorvantelaOne")}};

} // namespace

// A lock of another computer is dated by that computer's clock (or the file server's), which says nothing
// to this one: whatever its date, it is another program's lock until this program has watched it unchanged
// for the stale time, and then it is taken away, quietly, the user seeing the program wait meanwhile. A
// lock of an ended program of this computer is taken away at once.
TEST_F(FelCertificationTest, JournalLockOfAnotherComputerIsTakenOnlyAfterTheStaleTimeOfWatching)
{
    const QString lockPath = fel::journalFile() + QStringLiteral(".lock");
    const QByteArray endedHere = lockHolder(2147483646, QSysInfo::machineHostName().toUtf8(),
                                            QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
    const struct {
        const char *what;
        bool here;    // written by an ended program of this computer
        int offsetMs; // of the lock's date from this computer's clock
        int staleMs, waitMs;
        bool taken;
        int waits; // busy waits the user sees
    } cases[] = {
        {"a minute ahead, watched less than the stale time", false, 60000, 5000, 150, false, 1},
        {"a minute ahead, watched for the stale time", false, 60000, 150, 5000, true, 1},
        {"six seconds ahead, watched for the stale time", false, 6000, 150, 5000, true, 1},
        // The clock passes the lock's date while the program watches it: still one stale time of watching.
        {"a little ahead, reached by the clock during the watch", false, 900, 1000, 1500, true, 1},
        {"a minute old but held, watched less than the stale time", false, -60000, 5000, 150, false, 1},
        {"ten seconds behind but held, watched less than the stale time", false, -10000, 5000, 150, false, 1},
        {"a minute old, watched for the stale time", false, -60000, 150, 5000, true, 1},
        {"of an ended program of this computer", true, 0, 5000, 150, true, 0},
    };
    RecordedWaits waits;
    const auto restore = waitingOnTheLock(waits);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(fel::journalFile());
        putLock(lockPath, c.here ? endedHere : otherComputersLock(), QDateTime::currentDateTime().addMSecs(c.offsetMs));
        fel::setJournalLockTimes(c.staleMs, c.waitMs);
        waits.begun = waits.ended = 0;
        loggedMessages = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countMessage);
        const bool journaled = fel::journal(lockedOut);
        qInstallMessageHandler(previous);

        EXPECT_EQ(journaled, c.taken);
        EXPECT_EQ(QFile::exists(lockPath), !c.taken);
        EXPECT_EQ(journalEntries().size(), c.taken ? 1U : 0U);
        EXPECT_LE(loggedMessages, 1) << "the wait is not logged attempt by attempt";
        EXPECT_EQ(waits.begun, c.waits);
        EXPECT_EQ(waits.ended, c.waits);
    }
    QFile::remove(lockPath);
}

// A lock that keeps changing is held by the programs that come and go, however old its date: it is never
// taken away, also when the file server's dates are too coarse to tell one holder's lock from the next.
TEST_F(FelCertificationTest, JournalLockThatChangesDuringTheWaitIsNotTaken)
{
    const QString lockPath = fel::journalFile() + QStringLiteral(".lock");
    const QDateTime aMinuteOld = QDateTime::currentDateTime().addSecs(-60);
    const struct {
        const char *what;
        bool newHolder, newDate;
    } cases[] = {
        {"another holder, dated anew", true, true},
        {"another holder, in the same second", true, false},
        {"the same holder locking again", false, true},
    };
    ChangingLock changing;
    const auto restore = waitingOnTheLock(changing);
    // A wait long enough to see the lock change more than once on a loaded machine, whose first look at it may take
    // the best part of a short one.
    fel::setJournalLockTimes(100, 1000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int changes = 0;
        auto lockNow = [&] {
            return std::pair{otherComputersLock(c.newHolder ? 4242 + changes : 4242),
                             c.newDate ? aMinuteOld.addMSecs(changes) : aMinuteOld};
        };
        changing.change = [&] {
            ++changes;
            const auto [holder, date] = lockNow();
            putLock(lockPath, holder, date);
        };
        QFile::remove(fel::journalFile());
        putLock(lockPath, otherComputersLock(), aMinuteOld);

        EXPECT_FALSE(fel::journal(lockedOut));
        EXPECT_GT(changes, 1);
        EXPECT_TRUE(journalEntries().empty());
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        EXPECT_EQ(lock.readAll(), lockNow().first) << "the last holder's lock is left alone";
    }
    QFile::remove(lockPath);
}

namespace {

// The files made under `name` in the folder `watch` watches for files made and taken away (inotify reports
// a file made again only after it was taken away in between: the same event twice in a row counts once).
int filesMade(int watch, const char *name)
{
    int made = 0;
    alignas(inotify_event) char events[65536];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            if ((event->mask & IN_CREATE) && event->len > 0 && std::strcmp(event->name, name) == 0)
                ++made;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return made;
}

} // namespace

// A lock held by a live program of this computer is never taken away, however long it stays as it is:
// nothing is logged as taken away, and the program tries again once every stale time of watching, not at
// every look at the lock (each try makes the removal's own lock beside it).
TEST_F(FelCertificationTest, JournalLockOfALiveProgramHereIsNotTakenNorLoggedAsTaken)
{
    const QString lockPath = fel::journalFile() + QStringLiteral(".lock");
    QLockFile held(lockPath);
    ASSERT_TRUE(held.tryLock(0));
    RecordedWaits waits;
    const auto restore = waitingOnTheLock(waits);
    constexpr int staleMs = 50, waitMs = 600;
    fel::setJournalLockTimes(staleMs, waitMs);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE | IN_DELETE), 0);

    loggedMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countMessage);
    const bool journaled = fel::journal(lockedOut);
    qInstallMessageHandler(previous);
    const int tries = filesMade(watch, "FELPendientes.jsonl.lock.rmlock");

    EXPECT_FALSE(journaled);
    EXPECT_TRUE(journalEntries().empty());
    EXPECT_TRUE(held.isLocked());
    EXPECT_EQ(loggedMessages, 0);
    EXPECT_GE(tries, 1);
    EXPECT_LE(tries, waitMs / staleMs + 1);
    EXPECT_EQ(waits.begun, 1);
}

// The journal keeps its owner, group and mode where the writer may give them. Where only the owner cannot
// be kept, it is still replaced whole, never written in place (other copies read it without the lock, and
// one cut short would lose the certifications it keeps), and stays its group's for the other members.
// Where its group cannot be kept either, it is not replaced at all: the members could no longer read it.
TEST_F(FelCertificationTest, JournalIsReplacedWholeKeepingItsOwnerWhereItCan)
{
    constexpr uid_t owner = 1234, member = 4321, outsider = 5678;
    constexpr gid_t group = 2345, membersOwn = 5432, outsidersOwn = 8765;
    const QByteArray name = QFile::encodeName(fel::journalFile());
    // A folder the group's members may write in: the lock is made there.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const struct {
        const char *what;
        uid_t writer;
        gid_t writersGroup;
        gid_t alsoIn; // another group of the writer's; 0: none
        mode_t mode;
        bool replaced, ownerKept;
    } cases[] = {
        {"root", 0, 0, 0, 0660, true, true},
        {"a member of its group, who may not give it to its owner", member, group, 0, 0660, true, false},
        {"a member whose own group is another", member, membersOwn, group, 0660, true, false},
        {"a user outside its group, who may not give it its group", outsider, outsidersOwn, 0, 0666, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(fel::journalFile());
        ASSERT_TRUE(fel::journal(lockedOut));
        ASSERT_EQ(::chown(name.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        struct stat old = {};
        ASSERT_EQ(::stat(name.constData(), &old), 0);
        const std::vector<json::Json> before = journalEntries();

        fel::Certification other = lockedOut;
        other.numero = 8;
        {
            std::optional<FileAccessAs> writer;
            if (c.alsoIn != 0)
                writer.emplace(c.writer, c.writersGroup, std::initializer_list<gid_t>{c.writersGroup, c.alsoIn});
            else
                writer.emplace(c.writer, c.writersGroup);
            ASSERT_TRUE(writer->isSet());
            EXPECT_EQ(fel::journal(other), c.replaced);
        }

        struct stat now = {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_EQ(now.st_gid, group);
        if (!c.replaced) {
            EXPECT_EQ(now.st_ino, old.st_ino);
            EXPECT_EQ(now.st_uid, owner);
            EXPECT_EQ(journalEntries(), before);
            continue;
        }
        EXPECT_EQ(journalEntries().size(), 2U);
        EXPECT_NE(now.st_ino, old.st_ino) << "replaced whole, not written in place";
        EXPECT_EQ(now.st_uid, c.ownerKept ? owner : c.writer);
    }
}

TEST_F(FelCertificationTest, CertificationKeptNowhereNamesItsUuidToTheUser)
{
    // The program's folder refuses this user a new file: neither the journal nor its lock can be made.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    status(fac, 0);
    document(fac);
    server.on(QStringLiteral("vekSetFEL")).row({"Error"}, {"LA SERIE NO EXISTE"});
    http.answer(signedOk).answer(certifiedOk);
    {
        const FileAccessAs user(4321, 2345);
        ASSERT_TRUE(user.isSet());
        EXPECT_FALSE(CertifyFelDocument("FAC", "A", 15, false));
    }
    EXPECT_FALSE(QFile::exists(fel::journalFile()));
    const QStringList boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QLatin1String("LA SERIE NO EXISTE"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("El documento quedó certificado (UUID 5F1A2B3C-1D2E-4F5A, serie "
                                                   "5F1A2B3C, número 1234567890)")))
        << boxes[1].toStdString();
}

TEST_F(FelCertificationTest, ClickMadeWhileTheServicesWorkIsNotActedOn)
{
    status(fac, 0);
    document(fac);
    CallerWindow caller([] { CertifyFelDocument("FAC", "A", 15, false); });
    ASSERT_TRUE(caller.exposed);
    http.answer(200, signedOk, [&](const net::HttpRequest &) { caller.queueClick(); })
        .answer(200, certifiedOk, [&](const net::HttpRequest &) { caller.queueClick(); });

    QTest::mouseClick(caller.button, Qt::LeftButton);
    processEvents();

    EXPECT_EQ(caller.runs, 1);
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFEL")).size(), 1u);
    EXPECT_TRUE(caller.enabled());
}

// The version gate refuses this version while an invoice is being certified.
class FelBesideTheVersionGateTest : public FelCertificationTest {
protected:
    // Certifies from a window; the refusal is answered during a box the
    // operation shows before it certifies, or falls due while the certifier's
    // answer is on its way. The program must end only once the certification
    // is journaled and stored.
    void certifyWhileRefused(bool boxBefore)
    {
        const QString refusal = QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR");
        const QString gate = QStringLiteral("vekGetVersion");
        QTimer *recheck = ui::form<zCommon>().timerVersion();
        status(fac, 0);
        document(fac);
        server.on(gate).row({"Error", "Timer"}, {QString(), 60000});
        ASSERT_TRUE(CheckAllowedVersion(gStartup.gModulo, gStartup.gVersion));
        server.on(gate).row({"Error", "Timer"}, {refusal, 60000});
        const size_t asked = server.calls(gate).size();
        const size_t from = server.statements().size();
        QStringList sentAtTheEnd;
        std::optional<size_t> journaledAtTheEnd;
        dialogs.whenProgramEnds([&] {
            sentAtTheEnd = server.textsSince(from);
            journaledAtTheEnd = journalEntries().size();
        });
        http.answer(signedOk).answer(200, certifiedOk, [&](const net::HttpRequest &) {
            if (!boxBefore)
                recheck->start(0);
        });
        if (boxBefore) {
            recheck->start(20);
            dialogs.holdNextBox(5000, [&] { return server.calls(gate).size() > asked; });
            ui::MsgBox(QStringLiteral("Se certificara el documento"));
        }
        EXPECT_TRUE(CertifyFelDocument("FAC", "A", 15, false));
        EXPECT_FALSE(dialogs.programEnded());
        // Back in the event loop: the operation is over.
        processEvents();

        ASSERT_TRUE(dialogs.programEnded());
        const QString storedRow =
            stored(fac, "true", "Documento certificado", "1234567890", "5F1A2B3C", "5F1A2B3C-1D2E-4F5A", "PGR0ZT4=");
        const QString asking = server.calls(gate).back().text;
        const qsizetype store = sentAtTheEnd.indexOf(storedRow);
        ASSERT_GE(store, 0) << "stored before the end";
        // A timer that fell due in the wait asks the gate only once the answer is stored.
        EXPECT_EQ(sentAtTheEnd.mid(store + 1), boxBefore ? QStringList() : QStringList{asking});
        EXPECT_EQ(sentAtTheEnd.count(asking), 1);
        EXPECT_EQ(journaledAtTheEnd, std::optional<size_t>(0)) << "journaled, stored, and out of the journal";
        const std::vector<Box> &shown = dialogs.shown();
        ASSERT_EQ(shown.size(), boxBefore ? 2U : 1U);
        EXPECT_EQ(shown.back().text, refusal);
        EXPECT_EQ(shown.back().title, QLatin1String("Error"));
    }
};

TEST_F(FelBesideTheVersionGateTest, RefusalDueDuringTheCertifiersWaitEndsTheProgramAfterTheJournalAndTheStore)
{
    certifyWhileRefused(false);
}

TEST_F(FelBesideTheVersionGateTest, RefusalAnsweredDuringAnEarlierBoxWaitsForTheWholeCertification)
{
    certifyWhileRefused(true);
}

// The journal on the desktop's mount of a share, another desk holding it open (another copy of the program reading it
// without the lock): the mount's client deletes it to rename the new journal over it, a delete the server keeps pending
// until that desk lets go, and the rename fails; the server then refused the certification too. The new journal, the
// certification and every entry the old one held, is kept whole beside it; the user is told, with its UUID, that the
// certification was kept neither in the journal nor on the server, and nothing says the journal stayed as it was.
// Where the holder let no one delete it, the journal is as it was, and nothing is left beside it.
TEST_F(FelCertificationTest, AJournalTheShareCouldNotReplaceIsKeptWholeBesideIt)
{
    const QByteArray before = R"({"servidor":"SRVTEST","base_datos":"QuorvantelaOne","tipo":"NCDA","serie":"",)"
                              R"("numero":311,"identificador":"FEL-5","uuid":"U-311"})"
                              "\n";
    const QDir folder(dir.path());
    const QStringList journals{QStringLiteral("FELPendientes.jsonl*")};
    for (const bool deleteRefused : {false, true}) {
        SCOPED_TRACE(deleteRefused ? "the holder lets no one delete it" : "the client deletes it");
        for (const QString &name : folder.entryList(journals, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        QFile file(fel::journalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        status(fac, 0);
        document(fac);
        server.on(QStringLiteral("vekSetFEL")).row({"Error"}, {"LA SERIE NO EXISTE"});
        http.answer(signedOk).answer(certifiedOk);
        {
            ShareOnADesk share;
            share.heldByAnotherDesk = true;
            share.deleteRefused = deleteRefused;
            EXPECT_FALSE(CertifyFelDocument("FAC", "A", 15, false));
        }
        EXPECT_EQ(errorBoxes(), (QStringList{QStringLiteral("LA SERIE NO EXISTE"),
                                             QStringLiteral("El documento quedó certificado (UUID 5F1A2B3C-1D2E-4F5A, "
                                                            "serie 5F1A2B3C, número 1234567890), pero la certificación "
                                                            "no se pudo guardar en ") +
                                                 fel::journalFile() + QStringLiteral(" ni en el servidor.")}));
        const QStringList beside = folder.entryList(journals, QDir::Files | QDir::Hidden);
        if (deleteRefused) {
            EXPECT_EQ(beside, QStringList{QStringLiteral("FELPendientes.jsonl")});
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
            continue;
        }
        EXPECT_FALSE(QFile::exists(fel::journalFile()));
        ASSERT_EQ(beside.size(), 1);
        QFile kept(folder.filePath(beside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = kept.readAll().split('\n');
        ASSERT_EQ(lines.size(), 3) << "two lines, each ended";
        EXPECT_EQ(lines[0] + '\n', before);
        const json::Json entry = json::parse(lines[1]);
        EXPECT_EQ(json::text(entry, "uuid"), QLatin1String("5F1A2B3C-1D2E-4F5A"));
        EXPECT_EQ(json::text(entry, "identificador"), QLatin1String("FEL-77"));
        EXPECT_EQ(lines[2], QByteArray());

        // The next "Autorizar" does not take the journal it cannot find for an empty one: the certifications kept
        // beside it are not known to it, and the certifier is not asked again.
        const size_t sent = http.requests().size();
        status(fac, 0);
        EXPECT_FALSE(CertifyFelDocument("FAC", "A", 15, false));
        EXPECT_EQ(http.requests().size(), sent);
        EXPECT_EQ(errorBoxes(),
                  QStringList{QStringLiteral("No se encuentra %1, donde se guardan las certificaciones que el servidor "
                                             "aún no tiene, pero junto a él quedó %2, que las guarda desde que un "
                                             "recurso compartido no lo dejó en su lugar. El documento no se envió al "
                                             "certificador, para no certificarlo dos veces; cambie el nombre de ese "
                                             "archivo a FELPendientes.jsonl e inténtelo de nuevo.")
                                  .arg(fel::journalFile(), kept.fileName())});
        EXPECT_FALSE(QFile::exists(fel::journalFile())) << "nothing is written in its place";
    }
}

} // namespace
