/*
 * Tests ProcessDte, which takes credit note NC-311 through its electronic document steps against a
 * fake database (`server`), a fake HTTP client (`http`) and recorded error boxes. Each run first
 * reads four settings and the stored state. The state's fError picks the work. With 2 the document
 * is built from its header and lines, signed, then sent with a token. With 3 the stored signed
 * document is sent again. Other values stop the run. Every step's outcome is written back through
 * vekSetFESalvador, so each test checks both the exact list of statements and the HTTP requests in
 * order.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <optional>

#include "DteRows.h"
#include "ServiceTest.h"
#include "invoicing/dte/DteProcess.h"
#include "invoicing/print/zJSON.h"
#include "platform/db/DbError.h"
#include "platform/net/Json.h"
#include "shell/Funciones.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;
using namespace qinv::test::dterows;
namespace json = qinv::net::json;

namespace {

// Values of the FESVFirmador, FESVToken and FESVRecepcion settings; the token address carries the
// user and password in its query, so the token request has no body.
const QString signerUrl = QStringLiteral("https://firmador.test/firmardocumento/");
const QString tokenUrl = QStringLiteral("https://api.test/seguridad/auth?user=06142803901121&pwd=Acceso1");
const QString receptionUrl = QStringLiteral("https://api.test/fesv/recepciondte");

// The state query names the user signed in by SetUp, so it only matches while that user is signed
// in.
const QString stateSql =
    QStringLiteral("Exec vekGetFESalvador @Opcion=5, @IdUsuario='ANA', @Serie='NC', @Numero=311,@TipoDTE='05'");
const QString dteHeaderSql = QStringLiteral("Exec vekGetFESalvador @Opcion=10, @Serie='NC', @Numero=311,@TipoDTE='05'");
const QString dteLinesSql = QStringLiteral("Exec vekGetFESalvador @Opcion=11, @Serie='NC', @Numero=311");
// Reads back the signed document that the send step turns into the reception envelope, for both a
// new and an already signed document.
const QString signedSql = QStringLiteral("Exec vekGetFESalvador @Opcion=8, @Serie='NC', @Numero=311,@TipoDte='05'");

// Its "body" is the signed document; it reappears as the envelope's "documento".
const QByteArray signerOk = R"({"status":"OK","body":"eyJhbGciOiJSUzUxMiJ9.e30.firma"})";
// The token field is sent verbatim, "Bearer " prefix included, as the Authorization header.
const QByteArray tokenOk = R"({"status":"OK","body":{"user":"06142803901121","token":"Bearer eyJ0b2tlbiI6MX0"}})";
// An "estado" of PROCESADO makes the run succeed; that estado and "selloRecibido" become the
// second and third values of step 3.
const QByteArray accepted =
    R"({"version":2,"ambiente":"00","estado":"PROCESADO","codigoGeneracion":"5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D",)"
    R"("selloRecibido":"2025A1B2C3D4E5F6","descripcionMsg":"RECIBIDO","observaciones":[]})";
// The envelope follows signedRow: idEnvio is its Fecha written as digits, tipoDte its Tipo,
// codigoGeneracion its IdDocumento, and documento the body of its stored signer answer.
const QString envelope = QStringLiteral(R"({"ambiente":"00","idEnvio":20250605143025,"version":3,"tipoDte":"05",)"
                                        R"("documento":"eyJhbGciOiJSUzUxMiJ9.e30.firma",)"
                                        R"("codigoGeneracion":"5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D"})");

// SQL-quotes a value by doubling each single quote, so O'NEIL becomes 'O''NEIL'; the parameter is
// taken by value because replace() changes it.
QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The stored steps, written out for the credit note NC-311.
QString step(int n, const QString &tail)
{
    // Options as the tests use them: 1 stores a signer refusal, 2 the signer's answer, 3 the
    // reception answer, 4 the envelope sent and 5 the built document.
    return QStringLiteral("Exec vekSetFESalvador @Opcion=%1, @TipoDTE='05', @Serie='NC',@Numero=311,").arg(n) + tail;
}
QString step1(const QString &text)
{
    return step(1, QStringLiteral("@JSonRespuesta=") + quoted(text));
}
QString step2(const QString &text)
{
    return step(2, QStringLiteral("@JSonFirmado=") + quoted(text));
}
// Step 3 stores the reception answer, its estado and its seal; all three are empty when no answer
// came.
QString step3(const QString &body, const QString &estado, const QString &seal)
{
    return step(3, QStringLiteral("@JSonRespuesta=") + quoted(body) + QStringLiteral(", @Respuesta=") + quoted(estado) +
                       QStringLiteral(", @Recibido=") + quoted(seal));
}
QString step4(const QString &text)
{
    return step(4, QStringLiteral("@JSonEnviado=") + quoted(text));
}
QString step5(const QString &text)
{
    return step(5, QStringLiteral("@JSonDTE=") + quoted(text));
}

// Statements every run starts with, in this order, whatever the stored state turns out to be.
QStringList processStart()
{
    return {setting("FESVFirmador"), setting("FESVAmbiente"), setting("FESVUsuario"), setting("FESVPassword"),
            stateSql};
}
// Settings read only when a document is about to be sent, that is, after signing or for state 3.
QStringList sendStart()
{
    return {setting("FESVToken"), setting("FESVRecepcion")};
}

class DteProcessTest : public WindowTest {
protected:
    // Every query the runs can make gets an answer here; each test then adds only the stored state
    // and the HTTP answers it needs.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ANA"));
        const std::pair<const char *, QString> settings[] = {
            {"FESVFirmador", signerUrl},   {"FESVAmbiente", "00"},  {"FESVUsuario", "06142803901121"},
            {"FESVPassword", "Privada-1"}, {"FESVToken", tokenUrl}, {"FESVRecepcion", receptionUrl}};
        // Each setting becomes a one-row, one-column "Valor" result matched by its exact query
        // text.
        for (const auto &[name, value] : settings)
            server.onText(setting(name)).row({"Valor"}, {value});
        rows(server.onText(dteHeaderSql), {dteHeader("05", 30)});
        rows(server.onText(dteLinesSql), dteLines());
        // The signed row holds the whole signer answer, just as step 2 stores it, so a resend
        // reads what a first send wrote.
        signedRow(QString::fromUtf8(signerOk));
        // Any vekSetFESalvador call gets an empty result, which the steps take as stored; a test
        // may add a narrower match that refuses one option.
        server.on(QStringLiteral("vekSetFESalvador")).rows({});
    }

    // Answers the state query with fError and its message; only some fError values show the
    // message.
    void state(int fError, const QString &error = {})
    {
        server.onText(stateSql).row({"fError", "Error"}, {fError, error});
    }
    // The IdDocumento column is the generation code that the envelope must keep across resends.
    void signedRow(const QString &stored)
    {
        server.onText(signedSql).row(
            {"JSonFirmado", "Fecha", "Tipo", "IdDocumento"},
            {stored, QDateTime(QDate(2025, 6, 5), QTime(14, 30, 25)), "05", "5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D"});
    }

    // Runs the processing of NC-311 and gives the statements it sent.
    QStringList process(bool &result)
    {
        // Marks how many statements came before, so only this run's statements are compared.
        const size_t from = server.statements().size();
        result = ProcessDte(QStringLiteral("NC"), 311, QStringLiteral("05"));
        return server.textsSince(from);
    }

    // Returns the error boxes shown since the last call and clears them, so each loop pass sees
    // only its own.
    QStringList boxes() { return m_boxes.take(); }

    // The signer gets the FESVUsuario value as nit, the FESVPassword value as passwordPri, and the
    // built document embedded as dteJson.
    static QString signerBody()
    {
        return QStringLiteral(R"({"nit":"06142803901121","activo":true,"passwordPri":"Privada-1","dteJson":)") +
               dteGolden("05") + QLatin1Char('}');
    }

    // The signer request has no extra headers, carries JSON and allows 120 seconds in total.
    static void expectSigner(const net::HttpRequest &r)
    {
        EXPECT_EQ(r.url, signerUrl);
        EXPECT_EQ(r.contentType, std::optional<QByteArray>("application/json"));
        EXPECT_TRUE(r.headers.empty());
        EXPECT_EQ(QString::fromUtf8(r.body), signerBody());
        EXPECT_EQ(r.timeouts.total, std::chrono::seconds(120));
    }
    // The token request sends only a User-Agent header and neither body nor content type.
    static void expectToken(const net::HttpRequest &r)
    {
        EXPECT_EQ(r.url, tokenUrl);
        EXPECT_EQ(r.contentType, std::nullopt);
        EXPECT_EQ(FakeHttp::headerNames(r), QList<QByteArray>{"User-Agent"});
        EXPECT_EQ(FakeHttp::header(r, "User-Agent"), "Quorvantela");
        EXPECT_TRUE(r.body.isEmpty());
    }
    // The URL can be given for the case where FESVRecepcion is overridden, including an empty
    // address.
    static void expectReception(const net::HttpRequest &r, const QString &url = receptionUrl)
    {
        EXPECT_EQ(r.url, url);
        EXPECT_EQ(r.contentType, std::optional<QByteArray>("application/json"));
        EXPECT_EQ(FakeHttp::headerNames(r), (QList<QByteArray>{"Authorization", "User-Agent"}));
        EXPECT_EQ(FakeHttp::header(r, "Authorization"), "Bearer eyJ0b2tlbiI6MX0");
        EXPECT_EQ(FakeHttp::header(r, "User-Agent"), "Quorvantela");
        EXPECT_EQ(QString::fromUtf8(r.body), envelope);
        EXPECT_EQ(r.timeouts.total, std::chrono::seconds(120));
    }

    // Null when no zJSON viewer is open; the success paths expect none, and refusals expect one to
    // be shown.
    static zJSON *viewer() { return ui::FormRegistry::find<zJSON>(); }

    // Collects the texts of the error boxes that the fake dialogs would have shown.
    ErrorBoxes m_boxes{dialogs};
};

// ---------------------------------------------------------------- state

TEST_F(DteProcessTest, StoredStateDecidesWhatIsDone)
{
    // fError 4 counts as done, 1 shows the stored message, and 0 and 7 fail silently; none of them
    // builds, signs or sends.
    const struct {
        int fError;
        bool result;
        QStringList boxes;
    } cases[] = {
        {4, true, {}},
        {0, false, {}},
        {1, false, {"EL DOCUMENTO YA FUE ANULADO"}},
        {7, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fError);
        state(c.fError, QStringLiteral("EL DOCUMENTO YA FUE ANULADO"));
        // Starts from the opposite of the expected result, so the check proves ProcessDte set it.
        bool result = !c.result;
        EXPECT_EQ(process(result), processStart());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(boxes(), c.boxes);
    }
    // No state in the table reaches the signer or the token service.
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(DteProcessTest, NewDocumentIsBuiltSignedSentAndEachStepStored)
{
    // State 2 is a document not yet built, so every step runs.
    state(2);
    // Answers are consumed in request order: signer, token, reception.
    http.answer(signerOk).answer(tokenOk).answer(accepted);

    bool result = false;
    const QStringList statements = process(result);

    EXPECT_TRUE(result);
    // Building stores the document (5) before signing and the signer answer (2) after it. Sending
    // stores the envelope (4) before the reception answer (3), so a lost answer still leaves the
    // envelope on record.
    EXPECT_EQ(statements, processStart() << dteHeaderSql << dteLinesSql << step5(dteGolden("05"))
                                         << step2(QString::fromUtf8(signerOk)) << sendStart() << signedSql
                                         << step4(envelope)
                                         << step3(QString::fromUtf8(accepted), "PROCESADO", "2025A1B2C3D4E5F6"));
    ASSERT_EQ(http.requests().size(), 3u);
    expectSigner(http.requests()[0]);
    expectToken(http.requests()[1]);
    expectReception(http.requests()[2]);
    // The customer "O'NEIL" is stored as the document holds it.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFESalvador"))
                    .front()
                    .param("JSonDTE")
                    .contains(QLatin1String("\"O'NEIL TRADING")));
    EXPECT_TRUE(boxes().isEmpty());
    // A successful reception opens no viewer.
    EXPECT_EQ(viewer(), nullptr);
}

TEST_F(DteProcessTest, SignedDocumentIsResentWithoutSigningAgain)
{
    // State 3 skips the header, the lines and the signer, going straight to the token.
    state(3);
    http.answer(tokenOk).answer(accepted);
    bool result = false;
    EXPECT_EQ(process(result), processStart() << sendStart() << signedSql << step4(envelope)
                                              << step3(QString::fromUtf8(accepted), "PROCESADO", "2025A1B2C3D4E5F6"));
    EXPECT_TRUE(result);
    ASSERT_EQ(http.requests().size(), 2u);
    expectToken(http.requests()[0]);
    expectReception(http.requests()[1]);
}

TEST_F(DteProcessTest, ReceptionThatTimesOutIsResentWithTheSameSignedDocumentAndCode)
{
    // A new document is signed, and its sending gets no answer in time.
    state(2);
    // The reception request times out after the signer and token answered.
    http.answer(signerOk).answer(tokenOk).timesOut();
    bool result = true;
    EXPECT_EQ(process(result), processStart() << dteHeaderSql << dteLinesSql << step5(dteGolden("05"))
                                              << step2(QString::fromUtf8(signerOk)) << sendStart() << signedSql
                                              << step4(envelope) << step3(QString(), QString(), QString()));
    EXPECT_FALSE(result);
    ASSERT_EQ(http.requests().size(), 3u);
    expectReception(http.requests()[2]);

    // The server now holds it as signed: the next approval sends the very same
    // document and generation code, and nothing is signed again.
    ui::FormRegistry::destroyAll();
    state(3);
    http.answer(tokenOk).answer(accepted);
    EXPECT_EQ(process(result), processStart() << sendStart() << signedSql << step4(envelope)
                                              << step3(QString::fromUtf8(accepted), "PROCESADO", "2025A1B2C3D4E5F6"));
    EXPECT_TRUE(result);
    ASSERT_EQ(http.requests().size(), 5u);
    expectToken(http.requests()[3]);
    // The resend reads the same stored row, so its envelope is byte for byte the first one,
    // generation code included.
    EXPECT_EQ(http.requests()[4].body, http.requests()[2].body);
    EXPECT_EQ(json::text(json::parse(http.requests()[4].body), "codigoGeneracion"),
              QLatin1String("5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D"));
    EXPECT_TRUE(boxes().isEmpty());
}

// ---------------------------------------------------------------- refusals

TEST_F(DteProcessTest, SignerWithoutSignedDocumentIsARefusedSignature)
{
    // With no answer, the transport's message is both shown and stored as the answer.
    const QString unreachable = QStringLiteral("No se obtuvo respuesta de https://firmador.test: tiempo agotado");
    const struct {
        const char *name;
        std::optional<QByteArray> answer; // none: no answer came
        QString box;
        QString stored;
    } cases[] = {
        {"unreachable", std::nullopt, unreachable, unreachable},
        {"no body", QByteArray(R"({"status":"ERROR","mensaje":"Clave 'privada' invalida"})"),
         "EL FIRMADOR NO DEVOLVIO EL DOCUMENTO FIRMADO", R"({"status":"ERROR","mensaje":"Clave 'privada' invalida"})"},
        {"empty body", QByteArray(R"({"status":"OK","body":""})"), "EL FIRMADOR NO DEVOLVIO EL DOCUMENTO FIRMADO",
         R"({"status":"OK","body":""})"},
        {"not JSON", QByteArray("<html>503</html>"), "EL FIRMADOR NO DEVOLVIO EL DOCUMENTO FIRMADO",
         "<html>503</html>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state(2);
        // Each case leaves one signer outcome queued, so a second signer request would find none.
        if (c.answer)
            http.answer(*c.answer);
        else
            http.noAnswer(unreachable);
        const size_t sent = http.requests().size();
        bool result = true;
        EXPECT_EQ(process(result), processStart()
                                       << dteHeaderSql << dteLinesSql << step5(dteGolden("05")) << step1(c.stored));
        EXPECT_FALSE(result);
        EXPECT_EQ(boxes(), QStringList{c.box});
        ASSERT_EQ(http.requests().size(), sent + 1);
        // Exactly one signer request was made by this pass, and it was well formed.
        expectSigner(http.last());
    }
}

TEST_F(DteProcessTest, RefusedTokenStoresNothing)
{
    // An ERROR status, an OK status in another case with no body, and no answer at all; none of
    // them yields a token.
    const std::optional<QByteArray> answers[] = {QByteArray(R"({"status":"ERROR","body":{"token":"x"}})"),
                                                 QByteArray(R"({"status":"ok"})"), std::nullopt};
    for (const auto &answer : answers) {
        state(3);
        if (answer)
            http.answer(*answer);
        else
            http.noAnswer(QStringLiteral("No se obtuvo respuesta"));
        bool result = true;
        // Without a token the run stops before reading the signed document or writing any step.
        EXPECT_EQ(process(result), processStart() << sendStart());
        EXPECT_FALSE(result);
        EXPECT_EQ(boxes(), QStringList{"NO SE PUDO OBTENER EL TOKEN DEL SERVICIO DE RECEPCION"});
        expectToken(http.last());
    }
}

TEST_F(DteProcessTest, ReceptionRefusalShowsTheExchangeAndStoresTheAnswer)
{
    // The seal in a refusal is not stored: step 3 gets an empty seal.
    const QByteArray refused =
        R"({"estado":"RECHAZADO","descripcionMsg":"NIT 'receptor' invalido","selloRecibido":"NO-DEBE-USARSE"})";
    const QByteArray gatewayPage = "<html><head><title>502 Bad Gateway</title></head>\n<body>Bad Gateway</body></html>";
    const struct {
        const char *name;
        QString url; // FESVRecepcion
        std::optional<QByteArray> answer;
        QString estado;
        QString shown; // the answer as the viewer shows it
        // HTTP status of the answer; cases that do not set it get 200.
        int status = 200;
    } cases[] = {
        {"refused", receptionUrl, refused, "RECHAZADO", QString::fromUtf8(refused)},
        {"other case", receptionUrl, QByteArray(R"({"estado":"procesado", "selloRecibido":"S"})"), "procesado",
         R"({"estado":"procesado","selloRecibido":"S"})"},
        // What the Ministry's gateway said, as it said it.
        {"gateway page", receptionUrl, gatewayPage, "", QString::fromUtf8(gatewayPage), 502},
        {"empty body", receptionUrl, QByteArray(), "", "", 500},
        {"no answer", receptionUrl, std::nullopt, "", "No se obtuvo respuesta"},
        {"no address", "", std::nullopt, "", "No se obtuvo respuesta"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the viewer from the previous pass so this pass checks a freshly shown one.
        ui::FormRegistry::destroyAll();
        // What the viewer held stays where the processing does not write.
        zJSON::ShowExchange({QStringLiteral("FEL-9"), QStringLiteral("<xml/>"), std::nullopt, std::nullopt, 0});
        // Overrides the reception address; in the last case it is empty and the request still goes
        // out with an empty URL.
        server.onText(setting("FESVRecepcion")).row({"Valor"}, {c.url});
        state(3);
        http.answer(tokenOk);
        if (c.answer)
            http.answer(c.status, *c.answer);
        else
            http.noAnswer(QStringLiteral("No se obtuvo respuesta"));

        bool result = true;
        const QStringList statements = process(result);

        EXPECT_FALSE(result);
        EXPECT_EQ(statements, processStart()
                                  << sendStart() << signedSql << step4(envelope)
                                  << step3(QString::fromUtf8(c.answer.value_or(QByteArray())), c.estado, QString()));
        expectReception(http.last(), c.url);
        EXPECT_TRUE(boxes().isEmpty());
        ASSERT_NE(viewer(), nullptr);
        EXPECT_TRUE(viewer()->isVisible());
        // The viewer opens on tab 2, showing the envelope sent and the answer received.
        EXPECT_EQ(viewer()->SSTab1()->currentIndex(), 2);
        EXPECT_EQ(viewer()->SSTab1()->tabText(2), QLatin1String("JSONRecibido"));
        EXPECT_EQ(viewer()->jsonE()->toPlainText(), envelope);
        EXPECT_EQ(viewer()->jsonR()->toPlainText(), c.shown);
        EXPECT_EQ(viewer()->Referencia()->text(), QLatin1String("FEL-9"));
        EXPECT_EQ(viewer()->txtXML()->toPlainText(), QLatin1String("<xml/>"));
    }
}

// ---------------------------------------------------------------- server and input

TEST_F(DteProcessTest, StepTheServerRefusesStopsTheRun)
{
    state(2);
    // Only option 5 is refused, with an error row that the step reports through its ERRDESC text.
    server.on(QStringLiteral("vekSetFESalvador"), {{"Opcion", "5"}})
        .row({"ERRNUM", "ERRDESC"}, {2627, "DTE duplicado"});
    bool result = true;
    // A refused step stops the run at once: signing is never attempted.
    EXPECT_EQ(process(result), processStart() << dteHeaderSql << dteLinesSql << step5(dteGolden("05")));
    EXPECT_FALSE(result);
    EXPECT_EQ(boxes(), QStringList{"DTE duplicado"});
    EXPECT_TRUE(http.requests().empty());

    // A failing statement reaches the caller.
    server.onText(stateSql).fails("Timeout expired");
    // A database failure is not turned into a box; the DbError escapes ProcessDte.
    EXPECT_THROW(ProcessDte(QStringLiteral("NC"), 311, QStringLiteral("05")), db::DbError);
}

TEST_F(DteProcessTest, ClickMadeWhileTheSignerWorksIsNotActedOn)
{
    state(2);
    // A window whose button runs ProcessDte, so the click goes through the real event loop.
    CallerWindow caller([] { ProcessDte(QStringLiteral("NC"), 311, QStringLiteral("05")); });
    ASSERT_TRUE(caller.exposed);
    // While the signer request is answered, a second click on the same button is queued, landing
    // while the first run is still inside its HTTP wait.
    http.answer(200, signerOk, [&](const net::HttpRequest &) { caller.queueClick(); }).answer(tokenOk).answer(accepted);

    QTest::mouseClick(caller.button, Qt::LeftButton);
    processEvents();

    // The queued click did not start a second run: one run, three requests, and the four steps 5,
    // 2, 4 and 3.
    EXPECT_EQ(caller.runs, 1);
    EXPECT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFESalvador")).size(), 4u);
}

} // namespace
