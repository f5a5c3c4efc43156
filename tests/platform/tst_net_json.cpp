#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

#include "platform/net/Json.h"

using namespace qinv::net::json;

namespace {

// A document as the electronic-document services build them: member order is
// that of the setting, not of the alphabet.
TEST(JsonTest, MixedDocumentEmitsItsGoldenText)
{
    Json doc = Json::object();
    doc["nit"] = QStringLiteral("0614-Ñandú");
    doc["activo"] = true;
    doc["monto"] = 12.5;
    doc["idEnvio"] = std::int64_t(20250605143025);
    doc["anulado"] = nullptr;
    Json inner = Json::object();
    inner["version"] = 3;
    inner["ambiente"] = "00";
    doc["dteJson"] = inner;
    doc["frases"] = Json::array({"uno", "dos"});
    doc["items"] = Json::array({Json{{"z", 1}}, Json{{"a", 0.1}}});

    EXPECT_EQ(toText(doc),
              QStringLiteral("{\"nit\":\"0614-Ñandú\",\"activo\":true,\"monto\":12.5,\"idEnvio\":20250605143025,"
                             "\"anulado\":null,\"dteJson\":{\"version\":3,\"ambiente\":\"00\"},"
                             "\"frases\":[\"uno\",\"dos\"],\"items\":[{\"z\":1},{\"a\":0.1}]}"));
    EXPECT_EQ(toUtf8(doc), toText(doc).toUtf8());
}

TEST(JsonTest, NumbersAreWrittenWithoutExponentOrTrailingZero)
{
    const struct {
        Json value;
        const char *text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {12.0, "12"},
        {1e-8, "0.00000001"},
        {-3.75, "-3.75"},
        {1234567.89, "1234567.89"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
        {std::int64_t(20250605143025), "20250605143025"},
        {std::int64_t(-9007199254740993), "-9007199254740993"},
        {std::uint64_t(18446744073709551615u), "18446744073709551615"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toText(c.value), QLatin1String(c.text));
        // The same rule when a number is read back as text.
        EXPECT_EQ(text(Json{{"n", c.value}}, "n"), QLatin1String(c.text));
    }
}

TEST(JsonTest, StringsAreEscapedOnceAndKeepTheirLetters)
{
    const struct {
        QString value;
        const char *text;
    } cases[] = {
        {QStringLiteral("dijo \"sí\""), "\"dijo \\\"sí\\\"\""},
        {QStringLiteral("C:\\qr\\uno.bmp"), "\"C:\\\\qr\\\\uno.bmp\""},
        {QStringLiteral("a\nb\tc\r") + QChar(0x01), "\"a\\nb\\tc\\r\\u0001\""},
        {QStringLiteral("O'Brien"), "\"O'Brien\""},
        {QStringLiteral("Ñandú €"), "\"Ñandú €\""},
    };
    for (const auto &c : cases) {
        Json doc = Json::object();
        doc[c.value.toStdString()] = c.value;
        const QString emitted = toText(Json(c.value));
        EXPECT_EQ(emitted, QString::fromUtf8(c.text));
        EXPECT_EQ(toText(doc), QLatin1Char('{') + emitted + QLatin1Char(':') + emitted + QLatin1Char('}'));
        // What goes out comes back unchanged, as member name and as value.
        const Json back = parse(toUtf8(doc));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(QString::fromStdString(back.begin().key()), c.value);
        EXPECT_EQ(text(Json{{"v", back.front()}}, "v"), c.value);
    }
}

TEST(JsonTest, PathsReadTextsAndCountEntries)
{
    const Json answer = parse(QByteArray(R"({"status":"OK","body":{"token":"eyJ.x","vence":3600,"ok":false},
        "descripcion_errores":[{"mensaje_error":"uno"},{"mensaje_error":"dos"},{"mensaje_error":"tres","fuente":null}],
        "a":["primero",2.50],"vacio":{},"n":"no es lista"})"));
    const struct {
        const char *path;
        int i;
        const char *text;
    } reads[] = {
        {"status", 0, "OK"},
        {"body.token", 0, "eyJ.x"},
        {"descripcion_errores[i].mensaje_error", 2, "tres"},
        {"descripcion_errores[1].mensaje_error", 0, "dos"},
        {"descripcion_errores[i].mensaje_error", 3, ""},
        {"descripcion_errores[2].fuente", 0, ""},
        {"a[0]", 0, "primero"},
        {"a[1]", 0, "2.5"},
        {"body.vence", 0, "3600"},
        {"body.ok", 0, "false"},
        {"body", 0, "{\"token\":\"eyJ.x\",\"vence\":3600,\"ok\":false}"},
        {"a", 0, "[\"primero\",2.5]"},
        {"falta", 0, ""},
        {"body.falta.mas", 0, ""},
        {"status.token", 0, ""},
        {"a[x]", 0, ""},
    };
    for (const auto &r : reads)
        EXPECT_EQ(text(answer, r.path, r.i), QString::fromUtf8(r.text)) << r.path << " i=" << r.i;

    EXPECT_EQ(count(answer, "descripcion_errores"), 3);
    EXPECT_EQ(count(answer, "falta"), 0);
    EXPECT_EQ(count(answer, "n"), 0);
    EXPECT_EQ(count(answer, "vacio"), 0);
}

TEST(JsonTest, FailedParseGivesAnEmptyObjectThatReadsEmpty)
{
    for (const QByteArray &bad :
         {QByteArray(), QByteArray("<html>502</html>"), QByteArray("{\"a\":"), QByteArray("{\"a\":\"\xff\"}")}) {
        const Json doc = parse(bad);
        EXPECT_EQ(toText(doc), QLatin1String("{}")) << bad.toStdString();
        EXPECT_EQ(text(doc, "resultado"), QString());
        EXPECT_EQ(count(doc, "descripcion_errores"), 0);
    }
}

// `levels` objects, each the member "a" of the one around it, the innermost
// holding "fondo"; or as many arrays, the innermost holding "fondo".
QByteArray nested(int levels, bool objects)
{
    const QByteArray open = objects ? QByteArray("{\"a\":") : QByteArray("[");
    const QByteArray close = objects ? QByteArray("}") : QByteArray("]");
    QByteArray inner = objects ? QByteArray("{\"a\":\"fondo\"}") : QByteArray("[\"fondo\"]");
    return open.repeated(levels - 1) + inner + close.repeated(levels - 1);
}

TEST(JsonTest, AnswersNestedDeeperThanTheLimitAreRefusedAndNeverExhaustTheStack)
{
    const QByteArray bracketsInText = "{\"t\":\"" + QByteArray("[{\\\"").repeated(50000) + "\"}";
    const struct {
        const char *name;
        QByteArray text;
        bool read; // read whole, else refused as not JSON
    } cases[] = {
        {"objects at the limit", nested(MaxDepth, true), true},
        {"arrays at the limit", nested(MaxDepth, false), true},
        {"objects one past", nested(MaxDepth + 1, true), false},
        {"arrays one past", nested(MaxDepth + 1, false), false},
        {"60,000 objects", nested(60000, true), false},
        {"100,000 arrays", nested(100000, false), false},
        {"100,000 arrays never closed", QByteArray(100000, '['), false},
        {"brackets inside a text", bracketsInText, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json doc = parse(c.text);
        EXPECT_EQ(toUtf8(doc), c.read ? c.text : QByteArray("{}"));
        EXPECT_EQ(text(doc, "a"), c.read && c.text.startsWith("{\"a\"")
                                      ? QString::fromUtf8(c.text.mid(5, c.text.size() - 6))
                                      : QString());
    }
    // A member deep down reads as any other.
    std::string path = "a";
    for (int i = 1; i < MaxDepth; ++i)
        path += ".a";
    EXPECT_EQ(text(parse(nested(MaxDepth, true)), path), QLatin1String("fondo"));
    std::string entries;
    for (int i = 0; i < MaxDepth; ++i)
        entries += "[0]";
    EXPECT_EQ(text(parse(nested(MaxDepth, false)), entries), QLatin1String("fondo"));
}

TEST(JsonTest, ReEmittedAnswerKeepsItsMemberOrder)
{
    const QByteArray received = R"({ "version" : 2, "ambiente":"00", "estado":"RECHAZADO",
        "observaciones":["b","a"], "fhProcesamiento":"05/06/2025 14:30:25", "clasificaMsg":"10",
        "montoTotal": 1.10 })";
    EXPECT_EQ(
        toText(parse(received)),
        QStringLiteral("{\"version\":2,\"ambiente\":\"00\",\"estado\":\"RECHAZADO\",\"observaciones\":[\"b\",\"a\"],"
                       "\"fhProcesamiento\":\"05/06/2025 14:30:25\",\"clasificaMsg\":\"10\",\"montoTotal\":1.1}"));
    EXPECT_EQ(toText(parse(QStringLiteral("[3,\"x\"]"))), QLatin1String("[3,\"x\"]"));
}

} // namespace
