/*
 * Tests the FEL XML builder by feeding it canned recordsets (a one-row header, phrase rows and
 * line rows made with the felrows helpers) and checking the text it returns in three ways. It
 * compares the text with golden files, picks out single lines with their exact indentation, and
 * parses the text back with pugixml as Latin-1 to read elements and attributes. The fixture signs
 * in and primes the fake server's answer to the addenda setting before each test. It wraps
 * BuildFelXml so that a failing build becomes the text of its DbError, which lets tests check
 * which column or value the error names. Most tests are tables of cases, each run under
 * SCOPED_TRACE so a failure shows its case.
 */
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "FelRows.h"
#include "Goldens.h"
#include "invoicing/fel/FelXml.h"
#include "platform/db/DbError.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;

namespace {

// The exact statement the fake server is primed to answer. Tests compare the server's recorded
// statement texts with it to count how often the builder reads the addenda setting.
const QString kAddendaSetting = QStringLiteral("Select Valor From Parametros Where Parametro='FelAdendas'");

// ---------------------------------------------------------------- reading back

QString goldenText(const QString &name)
{
    // Goldens live under the "fel" group, and the same group is given to goldens::regenerate.
    QFile f(goldens::path(QStringLiteral("fel"), name));
    // An unreadable golden yields a marker text instead of throwing, so the EXPECT_EQ against it
    // fails and shows which file is absent.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden file ") + name + QLatin1Char(')');
    // Read back as Latin-1 to match the build output, which the tests store with toLatin1.
    return QString::fromLatin1(f.readAll());
}

// The document as the certifier gets it: one byte per character, parsed by
// an XML reader of its own.
struct Parsed {
    // Owns the parsed tree; the nodes returned by root() and find() point into it, so they are
    // valid only while this object lives.
    pugi::xml_document doc;
    // Converts to true only when parsing succeeded; tests print description() when it did not.
    pugi::xml_parse_result result;

    explicit Parsed(const QString &xml)
    {
        // Each QChar becomes one byte, so the parser sees the same bytes the certifier would. The
        // encoding_latin1 flag has pugixml convert them, and parse_declaration keeps the <?xml?>
        // line as a node without changing document_element().
        const QByteArray bytes = xml.toLatin1();
        result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration,
                                 pugi::encoding_latin1);
    }
    pugi::xml_node root() const { return doc.document_element(); }
    // Depth-first search for the first node whose qualified name, prefix included, matches
    // exactly. It returns a null node when none matches, and textOf/attrOf on a null node give
    // empty strings.
    pugi::xml_node find(const char *name) const
    {
        return doc.find_node([name](pugi::xml_node n) { return std::strcmp(n.name(), name) == 0; });
    }
    // Counts every descendant with that name at any depth, not only direct children of the root.
    int count(const char *name) const
    {
        int n = 0;
        // Held in std::function so the lambda can call itself through the captured reference.
        std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
            for (pugi::xml_node c : node.children()) {
                if (std::strcmp(c.name(), name) == 0)
                    ++n;
                walk(c);
            }
        };
        walk(doc);
        return n;
    }
};

// The text of an element, all its character and CDATA pieces joined.
QString textOf(pugi::xml_node node)
{
    // Only direct text children are joined. A CDATA section split around "]]>" yields two CDATA
    // pieces, and joining them rebuilds the original string.
    QString s;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += QString::fromLatin1(c.value());
    return s;
}

QString attrOf(pugi::xml_node node, const char *name)
{
    // A missing attribute and an empty one both give ""; a test that must tell them apart checks
    // the attribute itself.
    return QString::fromLatin1(node.attribute(name).value());
}

// The lines of the document that hold `part`, each whole with its blanks.
QStringList linesWith(const QString &xml, const QString &part)
{
    // The builder ends lines with CRLF, so splitting on "\r\n" yields whole lines. They keep their
    // leading blanks, which lets tests check indentation as well as content.
    QStringList out;
    for (const QString &l : xml.split(QStringLiteral("\r\n")))
        if (l.contains(part))
            out << l;
    return out;
}

class FelXmlTest : public WindowTest {
protected:
    // Order matters: the base setup comes first, then sign-in, then the addenda answer is primed
    // to "0", so every test starts with addenda off unless it calls addenda(true).
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn();
        addenda(false);
    }

    // Primes the setting query with one row whose Valor column is "1" when on and "0" when off.
    void addenda(bool on) { server.onText(kAddendaSetting).row({"Valor"}, {on ? "1" : "0"}); }

    // The header becomes a one-row answer and each Cols in lines becomes one row of a second
    // answer; the phrase rows pass through unchanged.
    QString build(const QString &kind, const Cols &header, const db::Recordset &phraseRows,
                  const std::vector<Cols> &lines)
    {
        return BuildFelXml(kind, answer({header}), phraseRows, answer(lines));
    }
    // Defaults to a single phrase row "1,1", which is enough for most invoices to build.
    QString build(const QString &kind, const Cols &header, const std::vector<Cols> &lines)
    {
        return build(kind, header, phrases({"1,1"}), lines);
    }

    // The text of the error a build raises, or "" when it succeeds.
    QString failure(const std::function<void()> &step)
    {
        // Only db::DbError is caught; any other exception escapes and fails the test as an error.
        try {
            step();
        } catch (const db::DbError &e) {
            return e.text();
        }
        return QString();
    }
};

// ---------------------------------------------------------------- whole documents

TEST_F(FelXmlTest, DocumentsAreTheExactTextsAndParse)
{
    // Two taxed lines whose totals, 112 and 43.5, are the sums of their base and tax columns (100
    // + 12, 38.84 + 4.66).
    const std::vector<Cols> invoiceLines = {
        line(2.0, "ACEITE DE OLIVA 500 ML", 56, 112, 100, 12),
        line(1.5, "QUESO FRESCO LB", 29, 43.5, 38.84, 4.66),
    };
    // Addenda fields of an invoice; the golden for the exempt addenda case shows where each one
    // lands.
    const Cols addendaColumns = {{"Referencia", "PED-7781"},
                                 {"NumeroPedido", 7781},
                                 {"tTipoPago", "CREDITO"},
                                 {"tVendedor", "JUAN LOPEZ"},
                                 {"CodigoCliente", "C-0042"},
                                 {"TelefonoCliente", "2233-4455"},
                                 {"Instrucciones", "Entregar en bodega 3, horario de 8 a 12"},
                                 {"Usuario", "ADMIN"},
                                 {"OCCliente", "OC-2025-17"},
                                 {"Nif", "CF"}};
    struct Case {
        const char *golden;
        QString kind;
        Cols header;
        db::Recordset phraseRows;
        std::vector<Cols> lines;
        bool addenda;
    };
    // Each case names its golden, the document kind, the header, the phrase rows, the line rows
    // and whether the addenda setting is on.
    const Case cases[] = {
        {"fac_fact.xml", "FAC", invoiceHeader(), phrases({"1,1", "2,1"}), invoiceLines, false},
        {"fac_fcam_exempt.xml",
         "FAC",
         with(invoiceHeader(), {{"Tipo", "FCAM"},
                                {"TipoPrecio", "N"},
                                {"FelE", "5"},
                                {"FEIdTipoDocumento", "CUI"},
                                {"tNit", "2456789010101"}}),
         phrases({"1,1"}),
         {line(25, "ARROZ BLANCO QQ", 14.01, 350.25, 350.25, 0), line(3, "FRIJOL NEGRO LB", 33.25, 99.75, 99.75, 0)},
         false},
        // Exported: neither FelE nor the id kind is read, so both may be Null.
        {"fac_fcam_export.xml",
         "FAC",
         exportColumns(with(invoiceHeader(), {{"Tipo", "FCAM"},
                                              {"Exportacion", "SI"},
                                              {"TipoPrecio", "N"},
                                              {"Moneda", "USD"},
                                              {"Vence", QDateTime(QDate(2025, 5, 15), QTime(0, 0))},
                                              {"FEIdTipoDocumento", QVariant()},
                                              {"tNit", "US954433221"},
                                              {"tNombre", "GLOBAL FOODS INC"},
                                              {"tDireccion", "1200 Harbor Boulevard, Building 7, Suite 300, Long "
                                                             "Beach, California 90802, United States"}})),
         phrases({"1,1"}),
         {with(line(100, "ACEITE DE OLIVA 500 ML", 7.25, 725, 725, 0), {{"DescripcionP", "OLIVE OIL 500 ML"}})},
         false},
        {"fac_fact_exempt_addenda.xml",
         "FAC",
         with(with(invoiceHeader(),
                   {{"TipoPrecio", "N"}, {"FelE", "3"}, {"FEIdTipoDocumento", "EXT"}, {"tNit", "P55123987"}}),
              addendaColumns),
         phrases({"1,1", "2,1,SAT-DOC-123,2024-01-15"}),
         {with(line(4, "ACEITE DE OLIVA 500 ML", 56, 224, 224, 0), {{"Codigo", "ART-001"}}),
          with(line(1, "VINAGRE 1 LT", 18.9, 18.9, 18.9, 0), {{"Codigo", 1002}})},
         true},
        {"ncda.xml",
         "NCDA",
         with(creditNoteHeader(), {{"NitEspecial", "SI"}, {"tNit", "PA7781203"}}),
         phrases({"1,1"}),
         {line(1, "DEVOLUCION ACEITE DE OLIVA", 56, 56, 50, 6)},
         false},
        // No phrases are read: an answer without the Valor column would fail otherwise.
        {"ncda_nabn_addenda.xml",
         "NCDA",
         with(creditNoteHeader(), {{"Tipo", "NABN"},
                                   {"CodigoCliente", "C-0042"},
                                   {"TelefonoCliente", "2233-4455"},
                                   {"Referencia", "DEV-311"},
                                   {"HechoPor", "ADMIN"}}),
         db::Recordset(),
         {line(1, "DEVOLUCION ACEITE DE OLIVA", 56, 56, 50, 6),
          line(1.5, "DEVOLUCION QUESO FRESCO LB", 29, 43.5, 38.84, 4.66)},
         true},
        {"fesp.xml",
         "FESP",
         with(specialHeader(), {{"CodigoProveedor", "P-0099"},
                                {"TelefonoProveedor", "5566-7788"},
                                {"Referencia", "FE-2025-3"},
                                {"HechoPor", "ADMIN"}}),
         db::Recordset(),
         {},
         true},
    };
    // For each case the build must match its golden byte for byte, parse, have dte:GTDocumento as
    // root, carry a receptor id of letters and digits only, and hold one dte:Item per line row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        // Set per case, since an earlier case may have left it on.
        addenda(c.addenda);
        // A special invoice's one answer is its header and its lines.
        const std::vector<Cols> lines = c.kind == "FESP" ? std::vector<Cols>{c.header} : c.lines;
        const QString xml = build(c.kind, c.header, c.phraseRows, lines);
        // Must report success before the text comparison.
        EXPECT_TRUE(goldens::regenerate(QStringLiteral("fel"), QLatin1String(c.golden), xml.toLatin1()));
        EXPECT_EQ(xml, goldenText(QLatin1String(c.golden)));

        const Parsed parsed(xml);
        // Fatal, because every later check reads from the parsed tree.
        ASSERT_TRUE(parsed.result) << parsed.result.description();
        EXPECT_STREQ(parsed.root().name(), "dte:GTDocumento");
        // The tax authority's schema takes the receptor's id as letters and digits.
        const QString receptorId = attrOf(parsed.find("dte:Receptor"), "IDReceptor");
        // Anchored at both ends, so a dash, a space or an empty id fails. For example, the credit
        // note's "PA7781203" passes and "T-1" would not.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(receptorId).hasMatch())
            << receptorId.toStdString();
        // The count comes from the vector actually built, which is one for FESP.
        EXPECT_EQ(parsed.count("dte:Item"), int(lines.size()));
    }
}

TEST_F(FelXmlTest, AddendaSettingIsReadWithTheHeaderAndOncePerLine)
{
    // With addenda on, the header has to carry the addenda columns given below.
    addenda(true);
    // Statements recorded before this point, including those from sign-in, are left out of the
    // counts that follow.
    const size_t start = server.statements().size();
    // Constructing the builder from the header reads the setting once.
    FelXmlBuilder builder(QStringLiteral("FAC"), answer({with(invoiceHeader(), {{"Referencia", "R"},
                                                                                {"NumeroPedido", "1"},
                                                                                {"tTipoPago", "CONTADO"},
                                                                                {"tVendedor", "V"},
                                                                                {"CodigoCliente", "C"},
                                                                                {"TelefonoCliente", "T"},
                                                                                {"Instrucciones", "I"},
                                                                                {"Usuario", "U"},
                                                                                {"OCCliente", "O"},
                                                                                {"Nif", "N"}})}));
    EXPECT_EQ(server.textsSince(start), QStringList{kAddendaSetting});
    // A FAC invoice asks for phrase rows; the test stops here if it does not.
    ASSERT_TRUE(builder.needsPhrases());
    builder.addPhrases(phrases({"1,1"}));
    // Adding phrases issues no statement; the count is still 1.
    EXPECT_EQ(server.textsSince(start).size(), 1);
    builder.addLines(answer({line(1, "A", 1, 1, 1, 0), line(1, "B", 2, 2, 2, 0), line(1, "C", 3, 3, 3, 0)}));
    // Each of the three lines reads the setting again: 1 + 3 = 4 reads in all.
    EXPECT_EQ(server.textsSince(start), QStringList(4, kAddendaSetting));
    const QString xml = builder.finish();
    // finish() writes the document without further reads.
    EXPECT_EQ(server.textsSince(start).size(), 4);
    // The sum of the line totals: 1 + 2 + 3 = 6.
    EXPECT_EQ(builder.grandTotal(), 6.0);
    EXPECT_TRUE(Parsed(xml).result);
}

// ---------------------------------------------------------------- rules

TEST_F(FelXmlTest, PhraseValuesGiveTwoOrFourAttributes)
{
    // Each phrase value is split on commas, and no part is trimmed.
    const struct {
        const char *valor;
        const char *line; // empty: the build fails
    } cases[] = {
        {"1,1", R"(          <dte:Frase CodigoEscenario="1" TipoFrase="1"></dte:Frase>)"},
        {"2,1,RES-9", R"(          <dte:Frase CodigoEscenario="2" TipoFrase="1"></dte:Frase>)"},
        {"4,2, RES 123 ,2024-01-15,sobra",
         R"(          <dte:Frase CodigoEscenario="4" TipoFrase="2" NumeroResolucion=" RES 123 " FechaResolucion="2024-01-15"></dte:Frase>)"},
        {" 5 , 1", R"(          <dte:Frase CodigoEscenario=" 5 " TipoFrase=" 1"></dte:Frase>)"},
        {"1,", R"(          <dte:Frase CodigoEscenario="1" TipoFrase=""></dte:Frase>)"},
        {"1", ""},
        {"", ""},
    };
    // An empty expected line marks a case whose build must fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.valor);
        QString xml;
        const QString error =
            failure([&] { xml = build("FAC", invoiceHeader(), phrases({c.valor}), {line(1, "A", 1, 1, 1, 0)}); });
        // The success cases show the rules. Parts 1 and 2 become CodigoEscenario and TipoFrase. A
        // third part alone is dropped, as with "2,1,RES-9". With four or more parts, parts 3 and 4
        // become NumeroResolucion and FechaResolucion, and a fifth is dropped.
        if (*c.line) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(linesWith(xml, "<dte:Frase "), QStringList{QString::fromLatin1(c.line)});
        } else {
            // The error has to quote the whole value in double quotes; for the empty value that is
            // two adjacent quote marks.
            EXPECT_TRUE(error.contains(QLatin1String("\"") + QLatin1String(c.valor) + QLatin1String("\"")))
                << qPrintable(error);
        }
    }
}

// After the phrase rows the builder may add a phrase of its own, depending on kind, export and
// price type.
TEST_F(FelXmlTest, KindsAddTheirOwnPhraseAfterTheRows)
{
    const struct {
        const char *kind;
        const char *exported;
        const char *priceKind;
        QStringList extra; // the phrases after the one row "9,9"
    } cases[] = {
        {"FAC", "NO", "N", {R"(CodigoEscenario="7" TipoFrase="4")"}},
        {"FAC", "SI", "N", {R"(CodigoEscenario="1" TipoFrase="4")"}},
        {"FAC", "NO", "G", {}},
        {"FAC", "SI", "G", {}},
        {"NCDA", "SI", "G", {R"(CodigoEscenario="1" TipoFrase="4")"}},
        {"NCDA", "NO", "N", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.exported + " " + c.priceKind);
        // FAC headers get the export columns so the exported cases can build; credit notes build
        // from their plain header.
        const Cols base = QString::fromLatin1(c.kind) == "FAC" ? exportColumns(invoiceHeader()) : creditNoteHeader();
        // FelE "7" shows where the added phrase's scenario comes from. A FAC that is not exported
        // and has price type N gets CodigoEscenario 7, TipoFrase 4. An exported FAC with price
        // type N, and an exported NCDA, get 1,4. A FAC with price type G gets no extra phrase,
        // exported or not, and neither does a credit note that is not exported.
        const QString xml =
            build(c.kind, with(base, {{"Exportacion", c.exported}, {"TipoPrecio", c.priceKind}, {"FelE", "7"}}),
                  phrases({"9,9"}), {line(1, "A", 1, 1, 1, 0)});
        QStringList expected{QStringLiteral(R"(          <dte:Frase CodigoEscenario="9" TipoFrase="9"></dte:Frase>)")};
        for (const QString &e : c.extra)
            expected << QStringLiteral("          <dte:Frase ") + e + QStringLiteral("></dte:Frase>");
        // The row phrase "9,9" must always come first, followed by the extra phrase if the case
        // has one.
        EXPECT_EQ(linesWith(xml, "<dte:Frase "), expected);
    }
}

// The rules are tried in order. A FESP takes the id from its own header (not tNit) with
// TipoEspecial CUI. An exported document takes tNit with EXT. A credit note with NitEspecial SI
// takes EXT. Otherwise FEIdTipoDocumento decides: CUI or EXT is copied, NIT adds no TipoEspecial,
// and any other value, or Null, fails naming the column.
TEST_F(FelXmlTest, ReceptorIdFollowsTheFirstRuleThatHolds)
{
    const struct {
        const char *kind;
        const char *exported;
        QVariant nitEspecial; // a credit note's column; invoices carry it too here, to show it is ignored
        QVariant idKind;
        const char *attributes; // IDReceptor and what follows NombreReceptor; empty: the build fails
    } cases[] = {
        {"FESP", "SI", "SI", "NIT", R"(IDReceptor="2456789010101" NombreReceptor="N" TipoEspecial="CUI")"},
        {"FAC", "SI", "NO", "NIT", R"(IDReceptor="T-1" NombreReceptor="N" TipoEspecial="EXT")"},
        {"NCDA", "NO", "SI", "CUI", R"(IDReceptor="T-1" NombreReceptor="N" TipoEspecial="EXT")"},
        {"FAC", "NO", "SI", "NIT", R"(IDReceptor="T-1" NombreReceptor="N")"},
        {"NCDA", "NO", "NO", "CUI", R"(IDReceptor="T-1" NombreReceptor="N" TipoEspecial="CUI")"},
        {"FAC", "NO", "NO", "EXT", R"(IDReceptor="T-1" NombreReceptor="N" TipoEspecial="EXT")"},
        {"FAC", "NO", "NO", "NIT", R"(IDReceptor="T-1" NombreReceptor="N")"},
        {"FAC", "NO", "NO", "DPI", ""},
        {"NCDA", "NO", "NO", QVariant(), ""},
        {"FESP", "NO", QVariant(), QVariant(), R"(IDReceptor="2456789010101" NombreReceptor="N" TipoEspecial="CUI")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.exported + " " + c.idKind.toString().toStdString());
        const QString kind = QString::fromLatin1(c.kind);
        // Picks the base header by kind; the special invoice header for FESP, the credit note
        // header for NCDA, the invoice header otherwise.
        Cols header = kind == "FESP" ? specialHeader() : kind == "NCDA" ? creditNoteHeader() : invoiceHeader();
        // Every case sets the same tNit "T-1" and tNombre "N", so only the chosen rule changes the
        // line. In the last case a FESP with Null NitEspecial and Null id kind still builds,
        // because its rule comes first.
        header = with(exportColumns(header), {{"Exportacion", c.exported},
                                              {"NitEspecial", c.nitEspecial},
                                              {"FEIdTipoDocumento", c.idKind},
                                              {"tNit", "T-1"},
                                              {"tNombre", "N"}});
        QString xml;
        const QString error =
            failure([&] { xml = build(kind, header, {kind == "FESP" ? header : line(1, "A", 1, 1, 1, 0)}); });
        if (*c.attributes) {
            EXPECT_EQ(error, QString());
            // The whole line is compared: its indentation, the CorreoReceptor from the shared
            // header, then the case's attributes and the closing '>'.
            EXPECT_EQ(linesWith(xml, "<dte:Receptor "),
                      QStringList{QStringLiteral(R"(        <dte:Receptor CorreoReceptor="ventas@central.com.gt" )") +
                                  QLatin1String(c.attributes) + QLatin1Char('>')});
        } else {
            EXPECT_TRUE(error.contains(QLatin1String("FEIdTipoDocumento"))) << qPrintable(error);
        }
    }
}

// Fecha is given as a local datetime with milliseconds, a datetime tagged UTC, and a plain string.
// Under each process zone the stamp must keep the same wall-clock digits, drop the milliseconds
// and carry the fixed offset -06:00. The UTC-tagged value is not shifted either.
TEST_F(FelXmlTest, EmissionStampIsTheServerTimeWhateverTheZone)
{
    // Kept to restore the zone at the end; a null result means TZ was unset, which is restored by
    // unsetting it rather than by setting it empty.
    const QByteArray oldZone = qgetenv("TZ");
    const QVariant values[] = {
        QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7, 450)),
        QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7), QTimeZone::utc()),
        QStringLiteral("2025-03-02 09:05:07"),
    };
    for (const char *zone : {"UTC", "Pacific/Auckland", "America/Guatemala"}) {
        qputenv("TZ", zone);
        // The C library reads TZ only through tzset, so the new zone takes effect only after this
        // call.
        tzset();
        for (const QVariant &fecha : values) {
            SCOPED_TRACE(std::string(zone) + " " + fecha.toString().toStdString());
            const QString xml = build("FAC", with(invoiceHeader(), {{"Fecha", fecha}}), {line(1, "A", 1, 1, 1, 0)});
            EXPECT_EQ(attrOf(Parsed(xml).find("dte:DatosGenerales"), "FechaHoraEmision"),
                      QStringLiteral("2025-03-02T09:05:07-06:00"));
        }
    }
    // EXPECT_EQ does not end the test, so this restore runs even when a check above fails.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
}

// Both totals are written with no fixed decimals and no binary tail. For example 0.1 + 0.2 must
// read "0.3", and 1120.10 + 0.2 + 0.7 must read "1121" with no ".0". No lines give "0", and a
// negative sum keeps its sign.
TEST_F(FelXmlTest, SumsAreWrittenInTheirShortestForm)
{
    const struct {
        std::vector<double> totals;
        const char *text;
    } cases[] = {
        {{0.1, 0.2}, "0.3"},
        {{1120.10, 0.2, 0.7}, "1121"},
        {{}, "0"},
        {{-5.25, 1}, "-4.25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Cols> lines;
        // Every amount column of the line is set to t, so the same sum feeds both the grand total
        // and the tax total.
        for (double t : c.totals)
            lines.push_back(line(1, "A", t, t, t, t));
        const Parsed parsed(build("FAC", invoiceHeader(), lines));
        EXPECT_EQ(textOf(parsed.find("dte:GranTotal")), QLatin1String(c.text));
        EXPECT_EQ(attrOf(parsed.find("dte:TotalImpuesto"), "TotalMontoImpuesto"), QLatin1String(c.text));
        // The empty case also checks that the document is written without any dte:Item.
        EXPECT_EQ(parsed.count("dte:Item"), int(lines.size()));
    }
}

// TotalMenosRetenciones is Precio_Final minus montoISR minus montoImpuesto, worked as decimals.
// For example 1120.10 - 50.05 - 80.01 gives 990.04, and 0.3 - 0.1 - 0.2 gives exactly "0". Text
// values work like numbers, and a retention larger than the total gives a negative result, here
// 100 - 150.5 - 0 = -50.5.
TEST_F(FelXmlTest, SpecialInvoiceSubtractsRetentionsAsDecimals)
{
    const struct {
        QVariant total, isr, vat;
        const char *left;
    } cases[] = {
        {1120.10, 50.05, 80.01, "990.04"},
        {1120, 50, 80, "990"},
        {"1120.10", "50.05", "80.01", "990.04"},
        {0.3, 0.1, 0.2, "0"},
        {100, 150.5, 0, "-50.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        const Cols header =
            with(specialHeader(), {{"Precio_Final", c.total}, {"montoISR", c.isr}, {"montoImpuesto", c.vat}});
        // The header is also the only line row, as with every FESP.
        const Parsed parsed(build("FESP", header, {header}));
        EXPECT_EQ(textOf(parsed.find("cfe:TotalMenosRetenciones")), QLatin1String(c.left));
    }
}

TEST_F(FelXmlTest, ExportAddressesKeepTheirFirstSeventyCharacters)
{
    // Lengths on both sides of 70, plus a long one, for the cut at seventy characters.
    for (const int length : {69, 70, 71, 100}) {
        SCOPED_TRACE(length);
        QString address;
        // Builds "ABC...", wrapping after Z, until the string reaches the wanted length, so any
        // cut shows up in the compared text.
        for (int i = 0; address.size() < length; ++i)
            address += QChar(u'A' + i % 26);
        const Cols header = exportColumns(with(invoiceHeader(), {{"Exportacion", "SI"}, {"tDireccion", address}}));
        const Parsed parsed(build("FAC", header, {line(1, "A", 1, 1, 1, 0)}));
        // Both export complement addresses are cut to 70 characters, while the receptor's
        // dte:Direccion keeps the whole text.
        EXPECT_EQ(textOf(parsed.find("cex:DireccionConsignatarioODestinatario")), address.left(70));
        EXPECT_EQ(textOf(parsed.find("cex:DireccionComprador")), address.left(70));
        EXPECT_EQ(textOf(parsed.find("dte:DireccionReceptor").child("dte:Direccion")), address);
    }
}

// Which complements appear depends on kind, document type and export. An FCAM has Cambiaria, plus
// Exportacion when exported. An exported FACT has only Exportacion. An NCRE has Notas and a FESP
// has Especial. FACT not exported, FPEQ even when exported, and NABN have no block.
TEST_F(FelXmlTest, ComplementsBlockByKindAndType)
{
    const struct {
        const char *kind;
        const char *tipo;
        const char *exported;
        // The expected lines carry the indentation the builder writes; for FCAM the opening and
        // closing lines differ in indentation.
        QStringList blockLines; // the lines that open and close dte:Complementos
        QStringList complements;
    } cases[] = {
        {"FAC",
         "FCAM",
         "SI",
         {"       <dte:Complementos>", "        </dte:Complementos>"},
         {"Exportacion", "Cambiaria"}},
        {"FAC", "FCAM", "NO", {"       <dte:Complementos>", "        </dte:Complementos>"}, {"Cambiaria"}},
        {"FAC", "FACT", "SI", {"       <dte:Complementos>", "       </dte:Complementos>"}, {"Exportacion"}},
        {"FAC", "FACT", "NO", {}, {}},
        {"FAC", "FPEQ", "SI", {}, {}},
        {"NCDA", "NCRE", "SI", {"        <dte:Complementos>", "        </dte:Complementos>"}, {"Notas"}},
        {"NCDA", "NABN", "NO", {}, {}},
        {"FESP", "FESP", "NO", {"        <dte:Complementos>", "        </dte:Complementos>"}, {"Especial"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.tipo + " " + c.exported);
        const QString kind = QString::fromLatin1(c.kind);
        Cols header = kind == "FESP" ? specialHeader() : kind == "NCDA" ? creditNoteHeader() : invoiceHeader();
        header = with(exportColumns(header), {{"Tipo", c.tipo}, {"Exportacion", c.exported}});
        const QString xml = build(kind, header, {kind == "FESP" ? header : line(1, "A", 1, 1, 1, 0)});
        EXPECT_EQ(linesWith(xml, "dte:Complementos>"), c.blockLines);
        QStringList ids;
        for (const QString &l : linesWith(xml, "<dte:Complemento "))
            ids << l.section(QLatin1Char('"'), 1, 1);
        EXPECT_EQ(ids, c.complements);
        EXPECT_TRUE(Parsed(xml).result);
    }
}

// With addenda on, a FAC item reads "Codigo|Descripcion" whether exported or not. An exported FAC
// without addenda uses DescripcionP. Every other case, including credit notes and FESP with
// addenda on, keeps the plain Descripcion.
TEST_F(FelXmlTest, ItemDescriptionByAddendaKindAndExport)
{
    const struct {
        const char *kind;
        const char *exported;
        bool addenda;
        const char *description;
    } cases[] = {
        {"FAC", "NO", true, "A-1|ACEITE"}, {"FAC", "SI", true, "A-1|ACEITE"}, {"FAC", "SI", false, "OLIVE OIL"},
        {"FAC", "NO", false, "ACEITE"},    {"NCDA", "SI", false, "ACEITE"},   {"NCDA", "NO", true, "ACEITE"},
        {"FESP", "SI", true, "ACEITE"},
    };
    // Holds both the customer and the supplier addenda fields, so the header of every kind carries
    // whichever set its build reads.
    const Cols addendaColumns = {{"Referencia", "R"},    {"NumeroPedido", "1"},    {"tTipoPago", "P"},
                                 {"tVendedor", "V"},     {"CodigoCliente", "C"},   {"TelefonoCliente", "T"},
                                 {"Instrucciones", "I"}, {"Usuario", "U"},         {"OCCliente", "O"},
                                 {"HechoPor", "H"},      {"CodigoProveedor", "P"}, {"TelefonoProveedor", "T"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.exported + (c.addenda ? " addenda" : ""));
        addenda(c.addenda);
        const QString kind = QString::fromLatin1(c.kind);
        Cols header = kind == "FESP" ? specialHeader() : kind == "NCDA" ? creditNoteHeader() : invoiceHeader();
        header = with(exportColumns(with(header, addendaColumns)), {{"Exportacion", c.exported}});
        const Cols item = with(line(1, "ACEITE", 1, 1, 1, 0), {{"DescripcionP", "OLIVE OIL"}, {"Codigo", "A-1"}});
        // For FESP the item columns are merged into the header row, since that row is its only
        // line.
        const QString xml = build(kind, header, {kind == "FESP" ? with(header, item) : item});
        EXPECT_EQ(textOf(Parsed(xml).find("dte:Descripcion")), QLatin1String(c.description));
    }
}

// Each case nulls or drops one column that decides what the builder writes, and the build must
// fail with an error naming that column.
TEST_F(FelXmlTest, NullOrMissingColumnsThatSteerTheBuildFailNamingThem)
{
    const Cols fcam = with(invoiceHeader(), {{"Tipo", "FCAM"}});
    const Cols exempt = with(invoiceHeader(), {{"TipoPrecio", "N"}});
    const Cols goodLine = line(1, "A", 1, 1, 1, 0);
    const struct {
        const char *column;
        const char *kind;
        Cols header;
        QVariant phrase;
        Cols lineRow;
    } cases[] = {
        {"Tipo", "FAC", with(invoiceHeader(), {{"Tipo", QVariant()}}), "1,1", goodLine},
        {"Exportacion", "FAC", with(invoiceHeader(), {{"Exportacion", QVariant()}}), "1,1", goodLine},
        {"TipoPrecio", "NCDA", with(creditNoteHeader(), {{"TipoPrecio", QVariant()}}), "1,1", goodLine},
        {"NitEspecial", "NCDA", with(creditNoteHeader(), {{"NitEspecial", QVariant()}}), "1,1", goodLine},
        // The exemption phrase of every exempt, not exported invoice needs its scenario.
        {"FelE", "FAC", exempt, "1,1", goodLine},
        {"FelE", "FAC", with(fcam, {{"TipoPrecio", "N"}}), "1,1", goodLine},
        {"Vence", "FAC", with(fcam, {{"Vence", QVariant()}}), "1,1", goodLine},
        {"Valor", "FAC", invoiceHeader(), QVariant(), goodLine},
        {"montoImpuesto", "FAC", invoiceHeader(), "1,1", with(goodLine, {{"montoImpuesto", QVariant()}})},
        {"Total", "NCDA", with(creditNoteHeader(), {{"Tipo", "NABN"}}), "1,1", with(goodLine, {{"Total", QVariant()}})},
        {"montoISR", "FESP", with(specialHeader(), {{"montoISR", QVariant()}}), "1,1", {}},
        // Missing columns.
        {"Moneda", "FAC", without(invoiceHeader(), "Moneda"), "1,1", goodLine},
        {"Cae", "NCDA", without(creditNoteHeader(), "Cae"), "1,1", goodLine},
        {"Nif", "FAC", without(exportColumns(with(invoiceHeader(), {{"Exportacion", "SI"}})), "Nif"), "1,1", goodLine},
        {"Cantidad", "FAC", invoiceHeader(), "1,1", without(goodLine, "Cantidad")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QString kind = QString::fromLatin1(c.kind);
        const QString error =
            failure([&] { build(kind, c.header, phrases({c.phrase}), {kind == "FESP" ? c.header : c.lineRow}); });
        EXPECT_TRUE(error.contains(QLatin1String(c.column))) << qPrintable(error);
    }
    // A value that is only written reads as empty when Null.
    const Parsed parsed(build("FAC", with(invoiceHeader(), {{"tNombre", QVariant()}, {"Direccion", QVariant()}}),
                              {line(QVariant(), "A", 1, 1, 1, 0)}));
    // A Null tNombre still writes the NombreReceptor attribute, with an empty value.
    EXPECT_EQ(attrOf(parsed.find("dte:Receptor"), "NombreReceptor"), QString());
    // Needed because attrOf gives "" for a missing attribute as well.
    EXPECT_TRUE(parsed.find("dte:Receptor").attribute("NombreReceptor"));
    EXPECT_EQ(textOf(parsed.find("dte:Cantidad")), QString());
}

// Names, codes, phrase values and addenda texts containing &, <, >, quotes and "]]>" must parse
// back unchanged.
TEST_F(FelXmlTest, ReservedCharactersKeepTheDocumentWellFormed)
{
    addenda(true);
    const QString name = QStringLiteral("PEREZ & CIA \"EL <SOL>\"");
    const QString description = QStringLiteral("CAJA ]]> GRANDE & <CHICA>");
    const Cols header = with(exportColumns(invoiceHeader()), {{"Tipo", "FCAM"},
                                                              {"Exportacion", "SI"},
                                                              {"RazonSocial", name},
                                                              {"NombreComercial", name},
                                                              {"tNombre", name},
                                                              {"Intcoterm", "C&F"},
                                                              {"Referencia", "A<B"},
                                                              {"NumeroPedido", "1"},
                                                              {"tTipoPago", "P"},
                                                              {"tVendedor", "V"},
                                                              {"CodigoCliente", "C"},
                                                              {"TelefonoCliente", "T"},
                                                              {"Instrucciones", "fin ]]>"},
                                                              {"Usuario", "U"},
                                                              {"OCCliente", "O"}});
    // The phrase value "1&2,<1>" still splits on its comma, giving the scenario "1&2" and the type
    // "<1>".
    const QString xml = build("FAC", header, phrases({"1&2,<1>"}),
                              {with(line(1, "X", 1, 1, 1, 0), {{"Descripcion", description}, {"Codigo", "K&1"}})});
    const Parsed parsed(xml);
    ASSERT_TRUE(parsed.result) << parsed.result.description();
    EXPECT_EQ(attrOf(parsed.find("dte:Emisor"), "NombreEmisor"), name);
    EXPECT_EQ(attrOf(parsed.find("dte:Emisor"), "NombreComercial"), name);
    EXPECT_EQ(attrOf(parsed.find("dte:Receptor"), "NombreReceptor"), name);
    EXPECT_EQ(textOf(parsed.find("cex:NombreComprador")), name);
    EXPECT_EQ(textOf(parsed.find("cex:NombreExportador")), name);
    EXPECT_EQ(textOf(parsed.find("cex:INCOTERM")), QStringLiteral("C&F"));
    EXPECT_EQ(attrOf(parsed.find("dte:Frase"), "CodigoEscenario"), QStringLiteral("1&2"));
    EXPECT_EQ(attrOf(parsed.find("dte:Frase"), "TipoFrase"), QStringLiteral("<1>"));
    // With addenda on, the item text is the code, a bar, then the description.
    EXPECT_EQ(textOf(parsed.find("dte:Descripcion")), QStringLiteral("K&1|") + description);
    // The addenda Referencia and Instrucciones come back as unprefixed Referencia and
    // Observaciones elements.
    EXPECT_EQ(textOf(parsed.find("Referencia")), QStringLiteral("A<B"));
    EXPECT_EQ(textOf(parsed.find("Observaciones")), QStringLiteral("fin ]]>"));
    // The escapes are the only change: the quote stays plain in element text.
    EXPECT_EQ(
        linesWith(xml, "<cex:NombreComprador>"),
        QStringList{QStringLiteral(
            "                    <cex:NombreComprador>PEREZ &amp; CIA \"EL &lt;SOL&gt;\"</cex:NombreComprador>")});
    // The description goes in CDATA. Its "]]>" is split by ending the section after "]]" and
    // opening a new one for ">", while & and < stay literal inside.
    EXPECT_EQ(linesWith(xml, "<dte:Descripcion>"),
              QStringList{QStringLiteral("           <dte:Descripcion><![CDATA[K&1|CAJA ]]]]><![CDATA[> GRANDE & "
                                         "<CHICA>]]></dte:Descripcion>")});
}

TEST_F(FelXmlTest, UnknownKindFails)
{
    // "NCRE" is a document type, not one of the kinds FAC, NCDA and FESP, so the build fails and
    // the error names it.
    EXPECT_TRUE(failure([&] { build("NCRE", invoiceHeader(), {line(1, "A", 1, 1, 1, 0)}); }).contains("NCRE"));
}

} // namespace
