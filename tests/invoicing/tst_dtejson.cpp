/*
 * Checks how BuildDteJson turns a document's header and line rows into its JSON, type by type.
 * Each test scripts the server's answers to the exact statement texts the builder must send,
 * through script or taxCredit, then builds the document and reads it back by json::text paths or
 * as whole text. The tests cover the byte layout against stored goldens, the members each type's
 * summary keeps, item VAT codes, half-to-even rounding, unrounded totals, payment terms, quoting
 * of the key, and the inputs that must end in an exception.
 */
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "DteRows.h"
#include "invoicing/dte/DteJson.h"
#include "platform/db/DbError.h"
#include "platform/net/Json.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;
using namespace qinv::test::dterows;
namespace json = qinv::net::json;

namespace {

// The top-level members in order, a null one marked ":null".
QString rootKeys(const json::Json &doc)
{
    // Items are walked in the order the Json holds them, so the result pins member order as well
    // as presence.
    QStringList keys;
    for (const auto &[key, value] : doc.items())
        keys << QString::fromStdString(key) + (value.is_null() ? QStringLiteral(":null") : QString());
    return keys.join(QLatin1Char(' '));
}

class DteJsonTest : public WindowTest {
protected:
    // Every test builds while signed in, with gFesvAmbiente set to "00" before any document is
    // built, so the goldens see one fixed value.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn();
        gFesvAmbiente = QStringLiteral("00");
    }

    // The header answer and, for the types that have them, the line answer,
    // each only to the statement text it must arrive as.
    void script(const QString &header, const Cols &row, const QString &lines = {},
                const std::vector<Cols> &lineRows = dteLines())
    {
        // The header statement always answers with exactly one row.
        rows(server.onText(header), {row});
        if (!lines.isEmpty()) {
            // An empty lineRows still answers the line statement, but with its six column names
            // and no rows, which is how a document without lines is scripted. Types "07" and "14"
            // pass no line text, so no line answer is set up at all.
            if (lineRows.empty())
                server.onText(lines).rows(
                    {"tipoItem", "Cantidad", "Descripcion", "Precio_Final", "Precio", "Impuesto"});
            else
                rows(server.onText(lines), lineRows);
        }
    }

    // A credit-type document ("03") over the given lines.
    json::Json taxCredit(const std::vector<Cols> &lineRows, const Cols &header = dteHeader("03"))
    {
        // The credit type reads its header with @TipoDTE='03' and its lines with a second
        // statement on the same series and number.
        script("Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='03'", header,
               "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15", lineRows);
        return BuildDteJson("B", 15, "03");
    }
};

// One pass per type: build, compare with the golden byte for byte, check the schema patterns, the
// root members, the number of totalLetras and the statements sent.
TEST_F(DteJsonTest, EachTypeIsItsLayoutToTheByte)
{
    // A few values of the goldens that the Ministry's schemas hold to a pattern.
    const struct {
        const char *tipo;
        const char *path;
        const char *pattern;
    } schemaPatterns[] = {
        {"01", "receptor.numDocumento", "^[0-9]{8}-[0-9]$"},
        {"05", "documentoRelacionado[0].numeroDocumento",
         "^[A-F0-9]{8}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{12}$"},
        {"05", "cuerpoDocumento[0].numeroDocumento", "^[A-F0-9]{8}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{12}$"},
        {"07", "receptor.numDocumento", "^[0-9]{9}$"},
        {"11", "receptor.codPais", "^9483$"},
        {"11", "receptor.numDocumento", "^[0-9]{8}-[0-9]$"},
        {"14", "sujetoExcluido.numDocumento", "^[0-9]{9}$"},
    };
    // dias feeds the header's credit days, so "03" and "05" are built on credit while the rest are
    // built with 0 days; root lists the expected top-level members with null ones marked as
    // rootKeys marks them.
    const struct {
        const char *tipo;
        int dias;
        const char *header;
        const char *lines;
        const char *root;
    } cases[] = {
        {"01", 0, "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='01'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15",
         "identificacion documentoRelacionado:null emisor receptor otrosDocumentos:null ventaTercero:null "
         "cuerpoDocumento resumen extension:null apendice:null"},
        {"03", 30, "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='03'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15",
         "identificacion documentoRelacionado:null emisor receptor otrosDocumentos:null ventaTercero:null "
         "cuerpoDocumento resumen extension:null apendice:null"},
        {"04", 0, "Exec vekGetFESalvador @Opcion=19, @Serie='B', @Numero=15,@TipoDTE='04'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15",
         "identificacion documentoRelacionado:null emisor receptor ventaTercero:null cuerpoDocumento resumen "
         "extension:null apendice:null"},
        {"05", 30, "Exec vekGetFESalvador @Opcion=10, @Serie='B', @Numero=15,@TipoDTE='05'",
         "Exec vekGetFESalvador @Opcion=11, @Serie='B', @Numero=15",
         "identificacion documentoRelacionado emisor receptor ventaTercero:null cuerpoDocumento resumen "
         "extension:null apendice:null"},
        {"07", 0, "Exec vekGetFESalvador @Opcion=17, @Numero=15", "",
         "identificacion emisor receptor cuerpoDocumento resumen extension:null apendice:null"},
        {"11", 0, "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='11'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15",
         "identificacion emisor receptor otrosDocumentos:null ventaTercero:null cuerpoDocumento resumen "
         "apendice:null"},
        {"14", 0, "Exec vekGetFESalvador @Opcion=17, @Numero=15", "",
         "identificacion emisor sujetoExcluido cuerpoDocumento resumen apendice:null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QLatin1String(c.tipo);
        script(QLatin1String(c.header), dteHeader(tipo, c.dias), QLatin1String(c.lines));
        // Taken after scripting and before building, so textsSince(from) sees only the statements
        // BuildDteJson itself sent.
        const size_t from = server.statements().size();

        const QString text = json::toText(BuildDteJson("B", 15, tipo));

        // The text is handed to the golden helper and the call must report success before the byte
        // comparison on the next line.
        EXPECT_TRUE(regenerateDteGolden(tipo, text));
        EXPECT_EQ(text, dteGolden(tipo));
        // Only the patterns listed for the current type are checked; types without an entry, such
        // as "03" and "04", skip this loop.
        for (const auto &p : schemaPatterns) {
            if (tipo != QLatin1String(p.tipo))
                continue;
            const QString value = json::text(json::parse(text), p.path);
            EXPECT_TRUE(QRegularExpression(QLatin1String(p.pattern)).match(value).hasMatch())
                << p.path << ": " << value.toStdString();
        }
        EXPECT_EQ(rootKeys(json::parse(text)), QLatin1String(c.root));
        // Type "07" must carry no totalLetras anywhere, and every other type exactly one, so a
        // second copy nested deeper would also fail.
        EXPECT_EQ(text.count(QLatin1String("\"totalLetras")), tipo == QLatin1String("07") ? 0 : 1);
        QStringList statements{QLatin1String(c.header)};
        // An empty lines text marks a type read by a single statement, so only the header text is
        // expected then.
        if (*c.lines)
            statements << QLatin1String(c.lines);
        EXPECT_EQ(server.textsSince(from), statements);
    }
    // None of the seven builds may show a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

// Each summary member has to be one the type allows: "04" loses the payment and freight members,
// while the other types keep theirs.
TEST_F(DteJsonTest, TheRemissionNoteSummaryHoldsOnlyTheMembersItsSchemaAllows)
{
    script("Exec vekGetFESalvador @Opcion=19, @Serie='B', @Numero=15,@TipoDTE='04'", dteHeader("04"),
           "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15");
    const json::Json doc = BuildDteJson("B", 15, "04");
    QStringList members;
    // Compared as an ordered list, so an extra member, a missing one or a change of order all
    // fail.
    for (const auto &[key, value] : doc["resumen"].items())
        members << QString::fromStdString(key);
    // The schema of the remission note closes "resumen" to these thirteen.
    EXPECT_EQ(members, (QStringList{"totalNoSuj", "totalExenta", "descuNoSuj", "descuExenta", "descuGravada",
                                    "porcentajeDescuento", "totalDescu", "totalGravada", "subTotalVentas", "subTotal",
                                    "totalLetras", "montoTotalOperacion", "tributos"}));

    // The types whose schemas have them keep them.
    const struct {
        const char *tipo;
        const char *header;
        QStringList kept;
    } others[] = {
        {"01", "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='01'", {"numPagoElectronico"}},
        {"03", "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='03'", {"numPagoElectronico"}},
        {"11",
         "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='11'",
         {"flete", "numPagoElectronico", "seguro"}},
    };
    // For the other types only presence is checked, not the full member list.
    for (const auto &o : others) {
        SCOPED_TRACE(o.tipo);
        script(QLatin1String(o.header), dteHeader(QLatin1String(o.tipo)),
               "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15");
        const json::Json other = BuildDteJson("B", 15, QLatin1String(o.tipo));
        for (const QString &member : o.kept)
            EXPECT_TRUE(other["resumen"].contains(member.toStdString())) << member.toStdString();
    }
}

TEST_F(DteJsonTest, ItemWorthNothingCarriesNoVatCode)
{
    // Each line alone on a document; its "tributos" by type. The tax-credit
    // types name the VAT only on an item whose "ventaGravada", as written,
    // is above 0; the consumer and export invoices keep theirs.
    const struct {
        const char *name;
        Cols line;
        const char *vat; // "tributos" of the types "03", "04" and "05"
    } lines[] = {
        {"sold", dteLine(1, 2, "A", 11.3, 10, 1.3), R"(["20"])"},
        {"free", dteLine(1, 1, "A", 0, 0, 0), "null"},
        {"nothing delivered", dteLine(1, 0, "A", 11.3, 10, 1.3), "null"},
        {"discount below 0", dteLine(1, 1, "A", -5.65, -5, -0.65), "null"},
        {"rounds to 0", dteLine(1, 1, "A", 4e-9, 4e-9, 0), "null"},
        {"smallest amount", dteLine(1, 1, "A", 1e-8, 1e-8, 0), R"(["20"])"},
        // The tax-credit types price the item without VAT; the price with it says nothing.
        {"free before VAT", dteLine(1, 1, "A", 0.13, 0, 0.13), "null"},
    };
    const struct {
        const char *tipo;
        const char *header;
        const char *lines;
    } types[] = {
        {"01", "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='01'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15"},
        {"03", "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='03'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15"},
        {"04", "Exec vekGetFESalvador @Opcion=19, @Serie='B', @Numero=15,@TipoDTE='04'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15"},
        {"05", "Exec vekGetFESalvador @Opcion=10, @Serie='B', @Numero=15,@TipoDTE='05'",
         "Exec vekGetFESalvador @Opcion=11, @Serie='B', @Numero=15"},
        {"11", "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='11'",
         "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15"},
    };
    // Every line is built alone on every type, giving 35 builds, with each build rescripting the
    // server first.
    for (const auto &t : types) {
        const QString tipo = QLatin1String(t.tipo);
        for (const auto &l : lines) {
            SCOPED_TRACE(std::string(t.tipo) + " " + l.name);
            script(QLatin1String(t.header), dteHeader(tipo), QLatin1String(t.lines), {l.line});
            const json::Json item = BuildDteJson("B", 15, tipo)["cuerpoDocumento"][0];
            // "01" expects null and "11" expects ["C3"] whatever the line; only "03", "04" and
            // "05" take the line's own vat column. For example "rounds to 0" on "03" has a
            // ventaGravada of 4e-9, which rounds to 0 at eight places, so null is expected, while
            // 1e-8 stays above 0 and keeps ["20"].
            const char *expected = tipo == QLatin1String("01")   ? "null"
                                   : tipo == QLatin1String("11") ? R"(["C3"])"
                                                                 : l.vat;
            // The member must be present even when its value is null.
            ASSERT_TRUE(item.contains("tributos"));
            EXPECT_EQ(json::toText(item["tributos"]), QLatin1String(expected));
        }
    }
}

TEST_F(DteJsonTest, RoundingIsHalfToEvenOnTheDouble)
{
    // Ties go to the even digit: 0.125 to 2 places gives 0.12 because 2 is even, 0.375 gives 0.38
    // because 8 is even, and 2.5 to 0 places gives 2. Both 0.125 and 0.375 are exact in binary, so
    // they are true ties on the double.
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {-0.125, 2, -0.12},
        {2.5, 0, 2},
        {1e-9, 8, 0},
        {0.123456789, 8, 0.12345679},
        {294.170370367, 2, 294.17},
    };
    // Compared with EXPECT_EQ on doubles, so the result must equal the literal exactly, not merely
    // come near it.
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;

    // The same rules reach the document: a price of 1e-9 is 0 on its item.
    const json::Json doc = taxCredit({dteLine(1, 1, "MUESTRA", 1e-9, 1e-9, 0)});
    // A price of 1e-9 at eight places is below half of 1e-8, so it rounds to 0 and prints as "0".
    EXPECT_EQ(json::text(doc, "cuerpoDocumento[0].precioUni"), QLatin1String("0"));
    EXPECT_EQ(json::text(doc, "cuerpoDocumento[0].ventaGravada"), QLatin1String("0"));
}

TEST_F(DteJsonTest, TotalsAddTheUnroundedProducts)
{
    // Each item shows 0.00166667, three of which would make 0.01; the
    // products themselves add up to 0.0049999998, which is 0.00.
    const std::vector<Cols> lines(3, dteLine(1, 1, "ARANDELA", 0.0016666666, 0.0016666666, 0.0016666666));
    // Percepcion and ivaRete1 are set to 0 so that only the items feed the summary values checked
    // below.
    const json::Json doc = taxCredit(lines, with(dteHeader("03"), {{"Percepcion", 0}, {"ivaRete1", 0}}));
    // Each item rounds on its own to eight places: 0.0016666666 becomes 0.00166667.
    EXPECT_EQ(json::text(doc, "cuerpoDocumento[2].ventaGravada"), QLatin1String("0.00166667"));
    EXPECT_EQ(json::text(doc, "cuerpoDocumento[2].numItem"), QLatin1String("3"));
    // The summary adds the three unrounded products, 0.0049999998, and only then rounds to two
    // places, giving 0. Adding the shown 0.00166667 three times would give 0.01.
    EXPECT_EQ(json::text(doc, "resumen.totalGravada"), QLatin1String("0"));
    EXPECT_EQ(json::text(doc, "resumen.tributos[0].valor"), QLatin1String("0"));
    // The operation total is pinned at 0.01, and totalLetras spells that same amount as 01/100.
    EXPECT_EQ(json::text(doc, "resumen.montoTotalOperacion"), QLatin1String("0.01"));
    EXPECT_EQ(json::text(doc, "resumen.totalLetras"), QLatin1String("CERO CON 01/100"));
}

TEST_F(DteJsonTest, CreditDaysDecideTheTermsOfPayment)
{
    const struct {
        int dias;
        const char *terms;
    } cases[] = {
        {-1, R"(1 [{"codigo":"01","montoPago":293.91,"plazo":null,"referencia":null,"periodo":null}])"},
        {0, R"(1 [{"codigo":"01","montoPago":293.91,"plazo":null,"referencia":null,"periodo":null}])"},
        {1, R"(2 [{"codigo":"02","montoPago":293.91,"plazo":"01","referencia":null,"periodo":1}])"},
        {30, R"(2 [{"codigo":"02","montoPago":293.91,"plazo":"01","referencia":null,"periodo":30}])"},
    };
    // Days of 0 or below give condition 1 with a single payment "01" and null term and period. Any
    // positive count gives condition 2 with payment "02", term "01" and the days themselves as the
    // period: for 30, periodo is 30.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dias);
        script("Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='01'", dteHeader("01", c.dias),
               "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15");
        const json::Json doc = BuildDteJson("B", 15, "01");
        // Both values are read as text and joined by one space, so the JSON array's member order
        // and spacing are part of the check.
        EXPECT_EQ(json::text(doc, "resumen.condicionOperacion") + ' ' + json::text(doc, "resumen.pagos"),
                  QLatin1String(c.terms));
    }
}

TEST_F(DteJsonTest, DocumentWithoutLinesHasZeroTotals)
{
    // ivaRete1 of 0.004 is given on purpose; with no lines, totalPagar must still come out as 0.
    const json::Json doc = taxCredit({}, with(dteHeader("03"), {{"Percepcion", 0}, {"ivaRete1", 0.004}}));
    EXPECT_EQ(json::text(doc, "cuerpoDocumento"), QLatin1String("[]"));
    EXPECT_EQ(json::text(doc, "resumen.totalGravada"), QLatin1String("0"));
    EXPECT_EQ(json::text(doc, "resumen.totalPagar"), QLatin1String("0"));
    EXPECT_EQ(json::text(doc, "resumen.totalLetras"), QLatin1String("CERO CON 00/100"));
}

TEST_F(DteJsonTest, QuotedKeyReachesTheStatementsQuoted)
{
    // The series N'C has to arrive with its quote doubled inside the statement text, or these
    // scripted answers do not match it.
    rows(server.onText("Exec vekGetFESalvador @Opcion=10, @Serie='N''C', @Numero=7,@TipoDTE='05'"), {dteHeader("05")});
    rows(server.onText("Exec vekGetFESalvador @Opcion=11, @Serie='N''C', @Numero=7"), dteLines());
    const json::Json doc = BuildDteJson("N'C", 7, "05");
    // The parsed parameter gives back the series with a single quote.
    EXPECT_EQ(server.statements().front().param("Serie"), QLatin1String("N'C"));
    EXPECT_EQ(json::text(doc, "receptor.nombre"), QLatin1String("O'NEIL TRADING, S.A. DE C.V."));
}

TEST_F(DteJsonTest, WhatTheDocumentCannotBeBuiltFromReachesTheCaller)
{
    const QString header03 = "Exec vekGetFESalvador @Opcion=6, @Serie='B', @Numero=15,@TipoDTE='03'";
    const QString lines03 = "Exec vekGetFESalvador @Opcion=7, @Serie='B', @Numero=15";
    const QString header14 = "Exec vekGetFESalvador @Opcion=17, @Numero=15";
    // Each case scripts the server its own way, or not at all, and the build must then throw.
    const struct {
        const char *name;
        QString tipo;
        std::function<void()> script;
    } cases[] = {
        {"unknown type", "02", [] {}},
        {"no header row", "03", [&] { server.onText(header03).rows({"Dias"}); }},
        {"Null customer name", "03",
         [&] {
             script(header03, with(dteHeader("03"), {{"reNombre", QVariant()}}), lines03);
         }},
        {"missing line column", "03",
         [&] { script(header03, dteHeader("03"), lines03, {without(dteLine(1, 1, "A", 1, 1, 0), "Impuesto")}); }},
        {"Null quantity", "03",
         [&] { script(header03, dteHeader("03"), lines03, {dteLine(1, QVariant(), "A", 1, 1, 0)}); }},
        {"amount beyond words", "14",
         [&] {
             script(header14, with(dteHeader("14"), {{"Monto", 3e9}}));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        EXPECT_THROW(BuildDteJson("B", 15, c.tipo), std::exception);
    }
    // Failures must reach the caller as exceptions only; none of the six cases may show a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
