/*
 * Tests the reprint of invoice A-15 through the frmSys_Facturacion window. It is called by name
 * and by direct invocation, so the work and any exception stay on the caller. The stored FORMATO
 * picks the path. Formats 249 and 302 first make sure the document is certified, calling the
 * services only when the stored status is 0. 249 and 10000 print layout A, 302 prints layout B,
 * and other values print nothing. Each print sends three copies to the series' printer from the
 * INI file. A PrintSink captures the copies, so the tests can check the printer, each control's
 * text, the pages, the watermark and the statements in their order.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "FelRows.h"
#include "ServiceTest.h"
#include "invoicing/Register.h"
#include "invoicing/print/InvoicePrint.h"
#include "invoicing/print/arQuismoMultiLocalFEL.h"
#include "invoicing/print/frmSys_Facturacion.h"
#include "platform/db/DbError.h"
#include "platform/report/PrintSink.h"
#include "platform/sys/Sys.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;

namespace {

// Print settings for series A; its FORMATO column decides certification and layout, and it is
// always the first statement of a reprint.
const QString settingsSql = QStringLiteral("Exec vekGetFacturas @OPCION='A', @SERIE='A'");
const QString headerSql = QStringLiteral("Exec vekGetEDocumento @Opcion = '01', @Serie='A', @Numero=15");
// The invoice lines, read once for every copy printed.
const QString linesSqlFacturacion = QStringLiteral("Exec vekGetFacturas @Opcion = '33', @Serie='A', @Numero=15");
// Server clock, printed as the time of this printing.
const QString clockSqlFacturacion = QStringLiteral("SELECT GETDATE() AS FECHA");
// Company texts in INI form with CRLF endings; keys ending in _B serve layout B and the others
// layout A.
const QString companySection = QStringLiteral("[FACTURA_EMPRESA]\r\n"
                                              "GIRO=DISTRIBUCIÓN DE ABARROTES Y PRODUCTOS DE CONSUMO\r\n"
                                              "TELEFONOS=PBX: (502) 2300-1111   FAX: (502) 2300-1112\r\n"
                                              "WEB=www.distribuidora.test\r\n"
                                              "MAIL=ventas@distribuidora.test\r\n"
                                              "WEB_B=www.grupo.test\r\n"
                                              "MAIL_B=facturas@grupo.test\r\n"
                                              "NOMBRE_CORTO_B=GRUPO PRUEBA\r\n");

// Every job with a copy of its pages: what the printer was sent.
class PaperSink final : public report::PrintSink {
public:
    // One captured job: the printer named in the request and the document as it was printed.
    struct Job {
        QString printer;
        report::Document doc;
        // Joins every text of the named control with '|', so a control on two pages or two lines
        // reads "a|b", and a missing one reads empty.
        QString of(const char *control) const { return doc.textsOf(QLatin1String(control)).join(QLatin1Char('|')); }
    };
    std::vector<Job> jobs;
    // Keeps every job in print order, so jobs[0] is the original and the next are the copies.
    void print(const report::Document &doc, const report::PrintRequest &request) override
    {
        jobs.push_back({request.printerName, doc});
    }
};

// Header row of A-15; Estado "I" leaves it unannulled, and the NULL tests override single columns
// of it through with().
Cols invoiceHead()
{
    return {{"NombreComercial", "DISTRIBUIDORA CENTRAL"},
            {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A."},
            {"Direccion", "6a. Avenida 10-20, Zona 1"},
            {"Nit", "1234567-8"},
            {"IdSerieSat", "5F1A2B3C"},
            {"IdSat", "1234567890"},
            {"Municipio", "MIXCO"},
            {"Departamento", "GUATEMALA"},
            {"Signo", "Q"},
            {"Fecha", QDateTime(QDate(2025, 3, 2), QTime(15, 4, 5))},
            {"Vence", QDateTime(QDate(2025, 4, 1), QTime(0, 0))},
            {"Total", 1297.25},
            {"DMoneda", "QUETZALES"},
            {"Usuario", "VENTAS1"},
            {"Estado", "I"}};
}

// One line of A-15; most columns repeat the customer and order on every line, and only the item,
// price and line total change with n.
Cols invoiceLine(int n, double precio, double tlinea)
{
    return {{"PED_ID", 7781},
            {"TIPOPAGO", "CREDITO 30 DIAS"},
            {"VENDEDOR", "JUAN LOPEZ"},
            {"NIF", "CF"},
            {"tNit", "7654321"},
            {"tCliente", "COMERCIAL LA ESQUINA"},
            {"tDireccion", "Calzada Roosevelt 22-43, Zona 11"},
            {"Telefono", "2233-4455"},
            {"IdCliente", "C-0042"},
            {"CAE", "5F1A2B3C-1D2E-4F5A-9B8C-7D6E5F4A3B2C"},
            {"FECHACERT", QDateTime(QDate(2025, 3, 2), QTime(15, 6, 30))},
            {"REFERENCIA", QDateTime(QDate(2025, 3, 2), QTime(15, 4, 5))},
            {"CANTIDAD", 1},
            {"IdArticulo", QStringLiteral("ART-%1").arg(n)},
            {"Articulo", QStringLiteral("ARTICULO DE PRUEBA %1").arg(n)},
            {"Precio", precio},
            {"TLinea", tlinea},
            {"Total", 1297.25},
            {"Instrucciones", "Entregar en bodega 3"},
            {"Entrega", "Km 14.5 Carretera a El Salvador"}};
}

class FacturacionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The current user is the one printed after the server clock.
        signIn(QStringLiteral("ANA"));
        // The journal of certifications lives beside the program: here, in the test's folder.
        sys::setProgramFolder(dir.path());
        // Registers the invoicing windows so Window() can find frmSys_Facturacion by name.
        RegisterInvoicingWindows();
        // Sends every print to the capturing sink instead of a printer; TearDown removes it.
        report::setPrintSink(&sink);
        // The INI names FACTURAS-A for series A, while "Oficina" is the default that an empty
        // setting falls back to.
        dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral("FACTURAS-A")};
        dialogs.defaultPrinter = QStringLiteral("Oficina");
        writeIni(QStringLiteral("FACTURAS-A"));
        gSys.gLogoIndex = 5;
        // Fixed values for the FEL settings the certification path reads, so any answer will do.
        for (const char *name : {"FelUsuario1", "FelUsuario2", "FelPassword1", "FelPassword2", "FelMail1", "corpNIT"})
            server.onText(setting(name)).row({"Valor"}, {QStringLiteral("V")});
        // FELFactura "0" keeps the company texts and the retention notice shown; the NULL test
        // sets it to "1".
        server.onText(setting("FelAdendas")).row({"Valor"}, {"0"});
        server.onText(setting("FELFactura")).row({"Valor"}, {"0"});
        server.onText(clockSqlFacturacion).row({"FECHA"}, {QDateTime(QDate(2025, 6, 5), QTime(9, 15, 0))});
        // Any vekSetFEL write succeeds with an empty result.
        server.on(QStringLiteral("vekSetFEL")).rows({});
        rows(server.onText(headerSql), {invoiceHead()});
        // The two line totals add up to 1,247.00, while the printed total is the header's 1297.25,
        // so the total is read and not summed.
        rows(server.onText(linesSqlFacturacion), {invoiceLine(1, 12.5, 12.5), invoiceLine(2, 1234.5, 1234.5)});
    }
    void TearDown() override
    {
        // The sink is cleared and every report closed before the program folder is reset and the
        // base fixture ends.
        report::setPrintSink(nullptr);
        report::Registry::closeAll();
        sys::setProgramFolder({});
        WindowTest::TearDown();
    }

    // The printer of series A and the company's texts (all of them, unless told).
    void writeIni(const QString &printer, const QString &company = companySection)
    {
        // Overwrites the same file on each call, so a test can swap the company section or printer
        // midway.
        const QString path = dir.filePath(QStringLiteral("qOne.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Windows-1252, as the program's INI files are.
        ini.write((QStringLiteral("[FEL]\r\nDEBUG=0\r\n[A]\r\nPRNFACTURAS=%1\r\n").arg(printer) + company).toLatin1());
        // Points the program at this file for the next reprint.
        gConnections.gIniFile = path;
    }

    // LARGO and CHECKLIST stay fixed; only FORMATO varies between cases.
    void format(int formato) { server.onText(settingsSql).row({"FORMATO", "LARGO", "CHECKLIST"}, {formato, 33, 0}); }

    // The electronic document of invoice A-15 as the certification reads it.
    void felDocument(int existe)
    {
        // Existe is the stored certification status: 0 makes the reprint certify first, and 1 or 2
        // skip the services.
        server.onText("Exec vekGetFel @Opcion='02', @Serie='A', @Numero=15")
            .row({"Existe", "idFel"}, {existe, "FEL-15"});
        rows(server.onText("Exec vekGetFelV2 @Query=1, @Serie='A', @Numero=15"), {invoiceHeader()});
        server.onText("Exec vekGetFelV2 @Query=3").row({"Valor"}, {"1,1"});
        rows(server.onText("Exec vekGetFelV2 @Query=2, @Serie='A', @Numero=15"),
             {line(1, "ACEITE", 12.5, 12.5, 11.16, 1.34)});
    }

    // Prints invoice A-15 through the window's name, as another folder does.
    static bool invokeReprint()
    {
        // DirectConnection runs the slot on this thread before returning, so printed jobs and
        // thrown exceptions are seen right here; the call returns false if no such slot exists.
        return QMetaObject::invokeMethod(&Window(QStringLiteral("frmSys_Facturacion")), "reImprimirFactura",
                                         Qt::DirectConnection, Q_ARG(QString, QStringLiteral("A")), Q_ARG(int, 15));
    }
    // ASSERT stops the test if the slot could not be called.
    void reprint() { ASSERT_TRUE(invokeReprint()); }

    // Prints with layout A and gives its first job.
    PaperSink::Job printA()
    {
        // FORMATO 10000 prints layout A without certification, so no FEL rows or HTTP answers are
        // needed.
        format(10000);
        reprint();
        // An empty Job when nothing printed lets the text checks fail instead of reading past the
        // end.
        return sink.jobs.empty() ? PaperSink::Job{} : sink.jobs.front();
    }

    PaperSink sink;
    QTemporaryDir dir;
    ErrorBoxes boxes{dialogs};
};

TEST_F(FacturacionTest, PrintFormatDecidesCertificationAndLayout)
{
    // The services answer in order: first the signed file, then the certification.
    const QString signedOk = R"({"resultado":"true","archivo":"RklSTUFETw=="})";
    const QString certifiedOk = R"({"resultado":"true","descripcion":"OK","serie":"S","numero":"1","uuid":"U",)"
                                R"("xml_certificado":"X"})";
    const struct {
        const char *name;
        int formato;
        // Set only for the certifying formats; other formats never query the certification.
        std::optional<int> existe; // the certification's status; none: no certification
        QStringList answers;       // of the services, in order
        int requests;
        const char *layout; // "A", "B" or "" (nothing printed)
        QStringList boxes;
    } cases[] = {
        {"249 certified now", 249, 0, {signedOk, certifiedOk}, 2, "A", {}},
        {"249 refused", 249, 0, {R"({"resultado":"false"})"}, 1, "", {"No se logro certificacion del FACE InFile"}},
        {"249 certified before", 249, 1, {}, 0, "A", {}},
        {"302 certified now", 302, 0, {signedOk, certifiedOk}, 2, "B", {}},
        {"302 certified before", 302, 2, {}, 0, "B", {}},
        {"10000", 10000, std::nullopt, {}, 0, "A", {}},
        {"7", 7, std::nullopt, {}, 0, "", {}},
    };
    for (const auto &c : cases) {
        // Each pass starts from the jobs of no earlier pass.
        SCOPED_TRACE(c.name);
        sink.jobs.clear();
        format(c.formato);
        if (c.existe)
            felDocument(*c.existe);
        // Queues the service answers of this case in the order they are requested.
        for (const QString &a : c.answers)
            http.answer(a.toUtf8());
        const size_t sent = http.requests().size();
        const size_t from = server.statements().size();

        reprint();

        // Counts only this pass's requests: 2 when certified now, 1 when the signature is refused,
        // 0 when already certified.
        EXPECT_EQ(int(http.requests().size() - sent), c.requests);
        EXPECT_EQ(boxes.take(), c.boxes);
        const QStringList statements = server.textsSince(from);
        const QString layout = QLatin1String(c.layout);
        // When nothing prints, the header is never read, so a refused certification stops before
        // printing.
        if (layout.isEmpty()) {
            EXPECT_TRUE(sink.jobs.empty());
            EXPECT_FALSE(statements.contains(headerSql));
            continue;
        }
        // An original and two copies for each print.
        ASSERT_EQ(sink.jobs.size(), 3u);
        // Layout A reads FELFactura, B never does; each copy reads the lines again.
        QStringList printing{headerSql};
        if (layout == QLatin1String("A"))
            printing << setting("FELFactura");
        printing << clockSqlFacturacion << linesSqlFacturacion << linesSqlFacturacion << linesSqlFacturacion;
        // From the header onwards the statements are identical for both layouts, except that
        // layout A also reads FELFactura; what comes before the header differs with certification.
        EXPECT_EQ(statements.mid(statements.indexOf(headerSql)), printing);
        // Whatever the path, the print settings are read first.
        EXPECT_EQ(statements.first(), settingsSql);
        const QStringList captions{"ORIGINAL", "COPIA #1", "COPIA #2"};
        for (size_t i = 0; i < 3; ++i) {
            const PaperSink::Job &job = sink.jobs[i];
            EXPECT_EQ(job.printer, QLatin1String("FACTURAS-A"));
            EXPECT_EQ(job.of("lblOriginal"), captions[int(i)]);
            // Layout B takes WEB_B, MAIL_B and NOMBRE_CORTO_B and drops the retention notice;
            // layout A uses the plain keys and the company name.
            const bool b = layout == QLatin1String("B");
            EXPECT_EQ(job.of("lWeb"), b ? QStringLiteral("www.grupo.test") : QStringLiteral("www.distribuidora.test"));
            EXPECT_EQ(job.of("lMail"),
                      b ? QStringLiteral("facturas@grupo.test") : QStringLiteral("ventas@distribuidora.test"));
            EXPECT_EQ(job.of("lPieFirma"), b ? QStringLiteral("GRUPO PRUEBA") : gSys.gNomCorp);
            EXPECT_EQ(job.of("lblRetenedor"),
                      b ? QString() : QStringLiteral("** AGENTE RETENEDOR DE IVA, NO EFECTUAR RETENCION **"));
        }
    }
}

TEST_F(FacturacionTest, PageShowsTheInvoiceAsDesigned)
{
    // The first job is the original; all the checks below are on its single page.
    const PaperSink::Job job = printA();
    ASSERT_EQ(job.doc.pageCount(), 1);
    const struct {
        const char *control;
        QString text;
    } expected[] = {
        {"NombreComercial", "DISTRIBUIDORA CENTRAL"},
        {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A."},
        {"Direccion1", "6a. Avenida 10-20, Zona 1"},
        {"tNit", "NIT: 1234567-8"},
        {"txSerie", "5F1A2B3C"},
        {"txNumero", "1234567890"},
        {"Direccion2", "MIXCO, GUATEMALA"},
        {"lblFecha", "Guatemala, Domingo 2 de Marzo del 2025"},
        {"lblTLetras", "UN MIL DOSCIENTOS NOVENTA Y SIETE CON 25/100 QUETZALES"},
        {"lblOInicial", "VENTAS1  02-mar-2025 03:04:05 PM"},
        {"lblOActual", "ANA  05-jun-2025 09:15:00 AM"},
        {"lblProtesto", "AL DIA MARTES 1 DE ABRIL DEL 2025 SE SERVIRA(N) USTED(ES) PAGAR POR ESTA UNICA FACTURA "
                        "CAMBIARIA GIRADA LIBRE DE PROTESTO A LA ORDEN DE DISTRIBUIDORA DE PRUEBA, S.A. EL VALOR "
                        "TOTAL POR EL QUE ESTA EXTENDIDA O POR EL ULTIMO SALDO INSOLUTO QUE APAREZCA, VALOR "
                        "RECIBIDO QUE ACEPTARA(N) USTED(ES) A CUENTA SEGUN NUESTRO AVISO."},
        {"fPrecio", "Q 12.5000|Q 1,234.5000"},
        {"fTlinea", "Q 12.50|Q 1,234.50"},
        {"fTotal", "Q 1,297.25"},
        {"Field10", "1.00|1.00"},
        {"lblOtros", "NIT / NIF"},
        {"fOtros", "CF"},
        {"txRecargo", "** SE HARA UN RECARGO DE Q.250.00 POR CHEQUE RECHAZADO **"},
        {"Field23", "02/03/2025 3:06:30 PM"},
        {"Field26", "02/03/2025 3:06:30 PM"},
        {"Label49", "INFILE, S.A. NIT: 12521337"},
        {"Label54", "INFILE, S.A. NIT: 12521337"},
        {"Label7", "FACTURA ELECTRONICA"},
        {"CodigoSat", "CAMBIARIA"},
        {"Label9", "** SUJETO A PAGOS TRIMESTRALES **"},
        {"Label56", "***La entrega y recepción de productos se realiza exclusivamente en el área de descarga. "
                    "Nuestros colaboradores tienen prohibido ingresar a las instalaciones del cliente. Cualquier "
                    "situación o problema que ocurra dentro de las instalaciones del cliente es ajena a la empresa "
                    "y responsabilidad exclusiva del cliente.***"},
        {"Label57", "POR PARTE DEL CLIENTE Y/O TERCEROS. EL CLIENTE ES EL ÚNICO RESPONSABLE DE OBTENER LAS "
                    "AUTORIZACIONES, LICENCIAS Y PERMISOS QUE CORRESPONDAN. EL CLIENTE NO TIENE AUTORIZACIÓN PARA"},
        {"Label43", "PAGINA:"},
        {"Field21", "1"},
        {"Field22", "1"},
        {"Exported", ""},
        {"lCondiciones", ""},
    };
    for (const auto &e : expected)
        EXPECT_EQ(job.of(e.control), e.text) << e.control;
    // A negative watermark means none; only an annulled invoice gets one.
    EXPECT_LT(job.doc.watermark, 0);
    EXPECT_EQ(job.doc.setup.topMargin, 720);
    // With this total, left and right margins together equal the 720 top margin.
    EXPECT_EQ(job.doc.setup.leftMargin + job.doc.setup.rightMargin + 10890, 11610);
    // The corporate logo control carries an image.
    EXPECT_FALSE(job.doc.find(0, QStringLiteral("LogCorp"))->image < 0);

    // One page as the printer gets it, to look at.
    const QString shots = qEnvironmentVariable("QINV_SHOTS");
    // Set QINV_SHOTS to a folder to get the original as a PDF; without it nothing is written.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        report::writePdf(job.doc, QDir(shots).filePath(QStringLiteral("FacturacionTest-invoice.pdf")));
    }
}

TEST_F(FacturacionTest, CompanyTextsComeFromTheIniAndAKeyNotSetPrintsNothing)
{
    const QString giro = QStringLiteral("DISTRIBUCIÓN DE ABARROTES Y PRODUCTOS DE CONSUMO");
    // A section with only GIRO and WEB_B, so the layouts show which keys each reads.
    const QString some = QStringLiteral("[FACTURA_EMPRESA]\r\nGIRO=DISTRIBUCIÓN DE ABARROTES Y PRODUCTOS DE CONSUMO\r\n"
                                        "WEB_B=www.grupo.test\r\n");
    const struct {
        const char *name;
        QString section;
        int formato;
        // A key not set prints empty; layout A's signature line falls back to the company name,
        // layout B's does not.
        QStringList texts; // Label3, Telefonos, lWeb, lMail, lPieFirma
    } cases[] = {
        {"all set, layout A",
         companySection,
         10000,
         {giro, "PBX: (502) 2300-1111   FAX: (502) 2300-1112", "www.distribuidora.test", "ventas@distribuidora.test",
          "DISTRIBUIDORA DE PRUEBA, S.A."}},
        {"all set, layout B",
         companySection,
         302,
         {giro, "PBX: (502) 2300-1111   FAX: (502) 2300-1112", "www.grupo.test", "facturas@grupo.test",
          "GRUPO PRUEBA"}},
        {"some set, layout A", some, 10000, {giro, "", "", "", "DISTRIBUIDORA DE PRUEBA, S.A."}},
        {"some set, layout B", some, 302, {giro, "", "www.grupo.test", "", ""}},
        {"no section, layout A", QString(), 10000, {"", "", "", "", "DISTRIBUIDORA DE PRUEBA, S.A."}},
        {"no section, layout B", QString(), 302, {"", "", "", "", ""}},
    };
    // Layout A's signature line prints gNomCorp, which must match the header's legal name for the
    // table to hold.
    ASSERT_EQ(gSys.gNomCorp, QLatin1String("DISTRIBUIDORA DE PRUEBA, S.A."));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sink.jobs.clear();
        writeIni(QStringLiteral("FACTURAS-A"), c.section);
        format(c.formato);
        // Format 302 needs a certified document (Existe 1) so it prints without calling the
        // services.
        if (c.formato == 302)
            felDocument(1);
        reprint();
        ASSERT_EQ(sink.jobs.size(), 3u);
        // Every copy prints the same texts.
        for (const PaperSink::Job &job : sink.jobs) {
            QStringList printed;
            for (const char *control : {"Label3", "Telefonos", "lWeb", "lMail", "lPieFirma"})
                printed << job.of(control);
            EXPECT_EQ(printed, c.texts);
        }
    }
}

TEST_F(FacturacionTest, NullsSettingsAndAnnulmentChangeOnlyTheirOwnInvoice)
{
    // Annulled, FELFactura "1" and the Null optional columns.
    server.onText(setting("FELFactura")).row({"Valor"}, {"1"});
    // Annulled with Estado "A", and with NULL in columns that feed a prefix or a suffix.
    rows(server.onText(headerSql), {with(invoiceHead(), {{"Estado", "A"},
                                                         {"Nit", QVariant()},
                                                         {"Signo", QVariant()},
                                                         {"DMoneda", QVariant()},
                                                         {"Municipio", QVariant()}})});
    const PaperSink::Job annulled = printA();
    ASSERT_EQ(sink.jobs.size(), 3u);
    for (const PaperSink::Job &job : sink.jobs)
        EXPECT_GE(job.doc.watermark, 0);
    EXPECT_EQ(annulled.of("tNit"), QLatin1String("NIT: "));
    EXPECT_EQ(annulled.of("Direccion2"), QLatin1String(", GUATEMALA"));
    // A NULL Signo prints an empty sign, and the space after it remains; a NULL DMoneda likewise
    // leaves the words ending in a space.
    EXPECT_EQ(annulled.of("fPrecio"), QLatin1String(" 12.5000| 1,234.5000"));
    EXPECT_EQ(annulled.of("lblTLetras"), QLatin1String("UN MIL DOSCIENTOS NOVENTA Y SIETE CON 25/100 "));
    // With this invoice these four controls print nothing.
    for (const char *hidden : {"Telefonos", "lWeb", "lMail", "lblRetenedor"})
        EXPECT_EQ(annulled.of(hidden), QString()) << hidden;

    // The next invoice starts from the design: no watermark, nothing hidden.
    sink.jobs.clear();
    // Replacing both answers makes the next reprint read them afresh.
    server.onText(setting("FELFactura")).row({"Valor"}, {"0"});
    // Lowercase "a" does not annul: the check is case-sensitive.
    rows(server.onText(headerSql), {with(invoiceHead(), {{"Estado", "a"}})});
    const PaperSink::Job next = printA();
    EXPECT_LT(next.doc.watermark, 0);
    EXPECT_EQ(next.of("Telefonos"), QStringLiteral("PBX: (502) 2300-1111   FAX: (502) 2300-1112"));
    EXPECT_EQ(next.of("lblRetenedor"), QLatin1String("** AGENTE RETENEDOR DE IVA, NO EFECTUAR RETENCION **"));

    // An empty printer setting prints on the default printer.
    writeIni(QString());
    sink.jobs.clear();
    EXPECT_EQ(printA().printer, QLatin1String("Oficina"));
}

TEST_F(FacturacionTest, LongInvoiceRepeatsHeaderAndFooterOnEveryPage)
{
    std::vector<Cols> lines;
    // Thirty lines of 10.00 each, enough to need a second page.
    for (int n = 1; n <= 30; ++n)
        lines.push_back(invoiceLine(n, 10, 10));
    rows(server.onText(linesSqlFacturacion), lines);
    const PaperSink::Job job = printA();
    // Field21 is the page number and Field22 the page count; the header fields print again on page
    // 2.
    ASSERT_EQ(job.doc.pageCount(), 2);
    EXPECT_EQ(job.of("Field21"), QLatin1String("1|2"));
    EXPECT_EQ(job.of("Field22"), QLatin1String("2|2"));
    EXPECT_EQ(job.of("lblOriginal"), QLatin1String("ORIGINAL|ORIGINAL"));
    EXPECT_EQ(job.of("lblProtesto").count(QLatin1String("AL DIA ")), 2);
    EXPECT_EQ(job.of("Field2"), QLatin1String("COMERCIAL LA ESQUINA|COMERCIAL LA ESQUINA"));
    // Field12 prints once per line, 30 times over both pages.
    EXPECT_EQ(job.doc.textsOf(QStringLiteral("Field12")).size(), 30);
}

TEST_F(FacturacionTest, FailuresReachTheCallerAndStopThePrinting)
{
    const struct {
        const char *name;
        std::function<void()> script;
        size_t jobs;
    } cases[] = {
        {"no print settings", [&] { server.onText(settingsSql).rows({"FORMATO"}); }, 0},
        {"no invoice header",
         [&] {
             format(10000);
             server.onText(headerSql).rows({"RazonSocial"});
         },
         0},
        {"Null legal name",
         [&] {
             format(10000);
             rows(server.onText(headerSql), {with(invoiceHead(), {{"RazonSocial", QVariant()}})});
         },
         0},
        {"lines fail on the second copy",
         [&] {
             format(10000);
             rows(server.onText(headerSql), {invoiceHead()});
             // The first lines read answers and the next fails, so the original prints and the
             // first copy stops the run.
             rows(server.onText(linesSqlFacturacion), {invoiceLine(1, 1, 1)}).fails("Timeout expired");
         },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sink.jobs.clear();
        c.script();
        // The failure leaves the window by exception rather than by a box.
        EXPECT_THROW(invokeReprint(), std::exception);
        EXPECT_EQ(sink.jobs.size(), c.jobs);
    }
    // After every failure the window is left hidden.
    EXPECT_FALSE(Window(QStringLiteral("frmSys_Facturacion")).isVisible());
}

} // namespace
