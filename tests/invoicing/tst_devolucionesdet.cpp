// The lines of a return: editing, the inventory and finance approvals, the
// denial, and the credit notes the finance approval issues.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <optional>

#include "DteRows.h"
#include "FelRows.h"
#include "ServiceTest.h"
#include "invoicing/Register.h"
#include "invoicing/dte/DteJson.h"
#include "invoicing/fel/FelCertification.h"
#include "invoicing/fel/FelServices.h"
#include "invoicing/print/CreditNotes.h"
#include "invoicing/returns/frmMov_DevolucionesDet.h"
#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/Scanner.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::test::felrows;

namespace {

// A signing answer whose resultado is false. It is the only HTTP answer queued in the refused FEL
// case, so certification stops after one request.
const QByteArray signingRefusedDevolucionesdet = R"({"resultado":"false","descripcion":"NIT no autorizado"})";

// These are the exact texts the lines window sends for return 311 and the signed-in user. Tests
// compare whole strings, so spacing and quoting are kept as each statement is written: finishSql
// has no space before @IdUsuario, and the two note reads put spaces around the first =.
const QString linesSql = QStringLiteral("Exec vekGetDevoluciones @Opcion='05', @IdDevolucion=311");
const QString preCheckSql = QStringLiteral("Exec vekGetDevoluciones @Opcion='10', @IdDevolucion=311");
// Option 14 gives the series of the credit note. An empty or null series stops the finance
// approval with a message.
const QString seriesSql = QStringLiteral("Exec vekGetDevoluciones @Opcion='14', @IdDevolucion=311");
// Finalizes the return. The finance tests count this text to prove finalization happens once or
// not at all.
const QString finishSql = QStringLiteral("Exec vekSetDevoluciones @Opcion='12', @IdDevolucion=311,@IdUsuario='ANA'");
const QString felHeaderSql = QStringLiteral("Exec vekGetDevoluciones @Opcion = '11', @IdDevolucion=311");
const QString felLinesSql = QStringLiteral("Exec vekGetDevoluciones @Opcion = '12', @IdDevolucion=311");
// Asks whether the note is already certified: Existe 1 skips the certifying requests, Existe 0
// leads to them.
const QString felStatusSql = QStringLiteral("Exec vekGetFel @Opcion='07', @IdNCR=311");
// The Salvadoran state of the note for series NC and number 311. It is sent only when FESV is on
// and the series read succeeded.
const QString dteStateSql =
    QStringLiteral("Exec vekGetFESalvador @Opcion=5, @IdUsuario='ANA', @Serie='NC', @Numero=311,@TipoDTE='05'");
const QString svNoteSql = QStringLiteral("Exec vekGetFESalvador @Opcion=12, @Numero=311");
const QString clockSql = QStringLiteral("SELECT GETDATE() AS FECHA");
// The document code every Salvadoran note row carries. It must come back unchanged in the note's
// fCodigo field and in the QR address.
const QString codGen = QStringLiteral("5E7B1C2A-9D3F-4A6B-8C1E-2F4D6A8B0C1D");

// Collects visible previews that hold a report from all top-level widgets. Hidden previews and
// previews without a report are left out.
std::vector<report::ReportPreview *> previews()
{
    std::vector<report::ReportPreview *> found;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<report::ReportPreview *>(top); p && p->isVisible() && p->report())
            found.push_back(p);
    return found;
}

// Sorted, so expected lists have a fixed order whatever order the previews opened in, e.g.
// arNotaCreditoFEL before arNotaCreditoSV.
QStringList previewNames()
{
    QStringList names;
    for (report::ReportPreview *p : previews())
        names << p->report()->name();
    names.sort();
    return names;
}

// Returns the document of the first visible preview whose report has this name, or nullptr when
// there is none. The pointer points into that preview's report.
const report::Document *previewOf(const char *layout)
{
    for (report::ReportPreview *p : previews())
        if (p->report()->name() == QLatin1String(layout))
            return &p->report()->document();
    return nullptr;
}

// One header row of the Guatemalan note. Its values come back formatted on the note: Nit gains a
// NIT: prefix, Municipio and Departamento are joined with a comma, and Total 1400.56 is written in
// words as ... CUATROCIENTOS CON 56/100 QUETZALES.
Cols felNoteHead()
{
    return {{"NombreComercial", "DISTRIBUIDORA CENTRAL"},
            {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A."},
            {"Direccion", "6a. Avenida 10-20, Zona 1"},
            {"Nit", "1234567-8"},
            {"IdSerieSat", "9A8B7C6D"},
            {"IdSat", "2233445566"},
            {"Municipio", "MIXCO"},
            {"Departamento", "GUATEMALA"},
            {"Documento", "FACTURA A-1200 DEL 14/02/2025"},
            {"cae", "9A8B7C6D-1111-2222-3333-444455556666"},
            {"FechaCert", QDateTime(QDate(2025, 6, 5), QTime(16, 7, 8))},
            {"Referencia", "311"},
            {"Signo", "Q"},
            {"Fecha", QDateTime(QDate(2025, 6, 5), QTime(16, 5, 0))},
            {"Total", 1400.56},
            {"DMoneda", "QUETZALES"},
            {"Usuario", "FINANZAS1"}};
}

// TLinea is qty times price, so 2 × 625.25 becomes the 1,250.50 line total on the note. Total
// repeats the whole note's total on every line.
Cols felNoteLine(const char *code, const char *name, double qty, double price)
{
    return {{"CANTIDAD", qty}, {"IdArticulo", code},    {"Articulo", name},
            {"Precio", price}, {"TLinea", qty * price}, {"Total", 1400.56}};
}

// One Salvadoran note line. The header fields repeat on every row; TOTAL 1297.25 is written out in
// words on the note, and the row's time becomes the original print stamp.
Cols svNoteRow(const char *description, double qty, double price)
{
    return {{"Fecha", QDateTime(QDate(2025, 6, 5), QTime(14, 30, 25))},
            {"IdDocumento", codGen},
            {"TOTAL", 1297.25},
            {"Usuario", "CAJA2"},
            {"Cantidad", qty},
            {"Descripcion", description},
            {"Precio", price},
            {"TLinea", qty * price}};
}

// Each test starts signed in, with the invoicing windows registered and a temporary program folder
// holding the ini file. Every setting the finance approval reads is answered, the list and lines
// of return 311 are scripted, and all three credit-note schemes are off.
class DevolucionesDetTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ANA"));
        RegisterInvoicingWindows();
        // Certification requests go through the test services until TearDown removes them.
        setFelServicesForTests(&testServices);
        // The program folder is the temporary dir, and the Salvadoran note writes its QR bitmap
        // there under qr/uno.bmp.
        sys::setProgramFolder(programDir.path());
        gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
        // Logo index 5 is compared with picture 5 of the icon list in the Salvadoran note test.
        gSys.gLogoIndex = 5;
        // Both start empty, so values set by an earlier test do not reach this one.
        gFesvAmbiente.clear();
        gIdFel.clear();
        writeIni();
        // The FEL credentials, company NIT and Salvadoran signer settings all get fixed answers.
        // The Guatemalan order test checks which of them are read and in what order.
        const std::pair<const char *, const char *> settings[] = {
            {"FelUsuario1", "USUARIO1"},
            {"FelUsuario2", "USUARIO2"},
            {"FelPassword1", "CLAVE1"},
            {"FelPassword2", "CLAVE2"},
            {"FelMail1", "copias@prueba.com.gt"},
            {"corpNIT", "1234567K"},
            {"FelAdendas", "0"},
            {"FESVFirmador", "https://firmador.test/firmardocumento/"},
            {"FESVAmbiente", "01"},
            {"FESVUsuario", "06142803901121"},
            {"FESVPassword", "Privada-1"}};
        for (const auto &[name, value] : settings)
            server.onText(setting(name)).row({"Valor"}, {QString::fromLatin1(value)});
        // Every list stage answers the single return 311, so the list and its lines window always
        // agree on the id.
        for (const char *option : {"01", "08", "09"})
            server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", option}})
                .row({"IdDevolucion", "Fecha", "TNombre", "IdFactura", "FechaFactura", "IdMoneda", "Valor", "Impuesto",
                      "Total", "Estado", "Observaciones"},
                     {311, QDate(2025, 6, 2), "TIENDA O'NEIL", "A-1200", QDate(2025, 5, 28), "GTQ", 1250.5, 150.06,
                      1400.56, "AUC", ""});
        server.onText(linesSql).rows(
            {"IdTabla", "IdPresentacion", "Producto", "Cantidad", "Precio", "Impuesto", "Total"},
            {{9001, 4512, "ACEITE DE OLIVA 500 ML", 2, 625.25, 150.06, 1400.56},
             {9002, 4513, "QUESO FRESCO LB", 1, 12, 1.44, 13.44}});
        // By default the pre-check, the series, the finalize and the clock all succeed, so each
        // test scripts only what it changes.
        server.onText(preCheckSql).row({"Error"}, {""});
        server.onText(seriesSql).row({"Serie"}, {"NC"});
        server.onText(finishSql).row({"Error"}, {""});
        // The clock answer becomes the current-print stamp on the Salvadoran note (lblOActual).
        server.onText(clockSql).row({"FECHA"}, {QDateTime(QDate(2025, 6, 6), QTime(8, 1, 2))});
        rows(server.onText(felHeaderSql), {felNoteHead()});
        rows(server.onText(felLinesSql), {felNoteLine("ART-1", "ACEITE DE OLIVA 500 ML", 2, 625.25),
                                          felNoteLine("ART-2", "QUESO FRESCO LB", 1, 150.06)});
        rows(server.onText(svNoteSql), {svNoteRow("ACEITE DE OLIVA 500 ML", 2, 600), svNoteRow("SAL", 1, 97.25)});
        // vekSetFEL calls get an empty answer; tests only count them.
        server.on(QStringLiteral("vekSetFEL")).rows({});
        // With all schemes off, a finance approval prints nothing and finalizes nothing, as the
        // none case shows.
        scheme(false, false, false);
    }
    // Undoes SetUp's global changes and closes any report previews before the base teardown runs.
    void TearDown() override
    {
        setFelServicesForTests(nullptr);
        report::Registry::closeAll();
        sys::setProgramFolder(QString());
        WindowTest::TearDown();
    }

    void writeIni()
    {
        // Writes a minimal ini with FEL debugging off into the program folder, using CRLF line
        // ends, and points the connection settings at it.
        const QString path = programDir.filePath(QStringLiteral("qOne.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[FEL]\r\nDEBUG=0\r\n");
        gConnections.gIniFile = path;
    }

    // Answers the three scheme switches with S or N. Calling it again gives new answers, which is
    // how each test picks its combination after SetUp turned all three off.
    void scheme(bool fesv, bool fel, bool autoImpresor)
    {
        auto flag = [](bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); };
        server.onText(setting("FESV")).row({"Valor"}, {flag(fesv)});
        server.onText(setting("FEL")).row({"Valor"}, {flag(fel)});
        server.onText(setting("AutoImpresorHN")).row({"Valor"}, {flag(autoImpresor)});
    }

    // The Guatemalan certification: certified before, or certified now with
    // the services' answers.
    void felCertifiedBefore() { server.onText(felStatusSql).row({"Existe", "idFel"}, {1, "FEL-311"}); }
    // Marks the note as not yet certified and scripts the reads certification makes, then queues
    // one HTTP answer per given body, in order. An empty list queues none, leaving the caller to
    // queue its own.
    void felToCertify(const QList<QByteArray> &answers)
    {
        server.onText(felStatusSql).row({"Existe", "idFel"}, {0, "FEL-311"});
        // The header of the note to certify and its single line.
        rows(server.onText(QStringLiteral("Exec vekGetFELV2 @Query=5, @Numero=311")), {creditNoteHeader()});
        server.onText(QStringLiteral("Exec vekGetFelV2 @Query=3")).row({"Valor"}, {"1,1"});
        rows(server.onText(QStringLiteral("Exec vekGetFelV2 @Query=6, @Numero=311")),
             {line(1, "DEVOLUCION ACEITE DE OLIVA", 56, 56, 50, 6)});
        for (const QByteArray &a : answers)
            http.answer(a);
    }
    // The Salvadoran processing: done already (state 4) or refused (state 1).
    void dteState(int fError, const QString &error = {})
    {
        server.onText(dteStateSql).row({"fError", "Error"}, {fError, error});
    }

    // The list at `stage` (disabled, as its lines window leaves it) and the
    // lines window of return 311 opened from it.
    frmMov_DevolucionesDet &openLines(const char *stage)
    {
        auto &list = ui::form<frmMov_DevolucionesEnc>();
        // An empty stage, which is the editing mode of the lines window, still opens the list at
        // SOL.
        list.setTag(*stage ? QLatin1String(stage) : QStringLiteral("SOL"));
        list.showForm();
        // The list is disabled by hand, as it is while its lines window is open, so tests can
        // check that it is enabled again.
        list.setEnabled(false);
        auto &w = ui::form<frmMov_DevolucionesDet>();
        // Opcion and the Tag are set before showForm, which reads the lines of 311 (option 05).
        w.Opcion()->setText(QLatin1String(stage));
        w.setTag(QStringLiteral("311"));
        w.showForm();
        ui::activate(&w);
        return w;
    }
    static void press(QWidget &w, const char *key) { child<QAction>(w, key)->trigger(); }
    // nullptr once the list has been unloaded.
    static frmMov_DevolucionesEnc *list() { return ui::FormRegistry::find<frmMov_DevolucionesEnc>(); }
    // Runs pending events first, so a window that has just closed is no longer found.
    static bool linesOpen()
    {
        processEvents();
        return ui::FormRegistry::find<frmMov_DevolucionesDet>() != nullptr;
    }
    // Texts of the message boxes shown from index from onward, in the order they appeared.
    QStringList boxTexts(size_t from)
    {
        QStringList texts;
        const std::vector<Box> &shown = dialogs.shown();
        for (size_t i = from; i < shown.size(); ++i)
            texts << shown[i].text;
        return texts;
    }

    QTemporaryDir programDir;
};

// Only editing, the empty stage, shows the line buttons N, E, C and D. Both approval stages hide
// them, and every mode shows A, R and S.
TEST_F(DevolucionesDetTest, LinesAndButtonsOfEachMode)
{
    const struct {
        const char *stage;
        bool lineButtons;
    } cases[] = {{"", true}, {"AUI", false}, {"AUC", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        auto &w = openLines(c.stage);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Articulos en Devolución"));
        EXPECT_EQ(server.last().text, linesSql);
        EXPECT_EQ(w.Opcion()->text(), QLatin1String(c.stage));
        const ui::Grid &grid = *w.vsData();
        ASSERT_EQ(grid.dataRows(), 2);
        EXPECT_TRUE(grid.colHidden(1));
        const QStringList headers{"IdTabla", "SKU", "Producto", "Cantidad", "Precio", "Impuesto", "Total"};
        // Quantity 2 shows as "2." with a trailing point, price 625.25 keeps its decimals, and
        // 1400.56 gains a thousands separator.
        const QStringList first{"9001", "4512", "ACEITE DE OLIVA 500 ML", "2.", "625.25", "150.06", "1,400.56"};
        for (int col = 1; col <= 7; ++col) {
            EXPECT_EQ(grid.text(0, col), headers[col - 1]);
            EXPECT_EQ(grid.text(1, col), first[col - 1]) << col;
        }
        for (const char *key : {"N", "E", "C", "D"})
            EXPECT_EQ(child<QAction>(w, key)->isVisible(), c.lineButtons) << key;
        for (const char *key : {"A", "R", "S"})
            EXPECT_TRUE(child<QAction>(w, key)->isVisible()) << key;
        EXPECT_EQ(child<QAction>(w, "C")->toolTip(), QStringLiteral("Adicionar Factura Completa"));
        processEvents();
        // The shot is named after the stage, with SOL for the empty editing stage.
        shot(w, QStringLiteral("frmMov_DevolucionesDet-") + (*c.stage ? QLatin1String(c.stage) : QLatin1String("SOL")));
        w.unload();
        list()->unload();
        processEvents();
    }
}

// The dot key deletes the current line only while editing. A null error means nothing may be sent,
// which holds for the Delete key and for the dot key in an approval stage.
TEST_F(DevolucionesDetTest, DotDeletesTheCurrentLineOnlyWhileEditing)
{
    const struct {
        const char *name;
        const char *stage;
        Qt::Key key;
        const char *error; // nullptr: nothing is sent
    } cases[] = {
        {"dot while editing", "", Qt::Key_Period, ""},
        {"refused", "", Qt::Key_Period, "LA LINEA YA FUE AUTORIZADA"},
        {"dot while approving", "AUI", Qt::Key_Period, nullptr},
        {"Delete key", "", Qt::Key_Delete, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openLines(c.stage);
        if (c.error)
            server.onText(QStringLiteral("Exec vekSetDevoluciones @Opcion='06', @IdTabla=9002"))
                .row({"Error"}, {QLatin1String(c.error)});
        w.vsData()->setCurrentCell(2, 3);
        const size_t from = server.statements().size();
        const size_t shown = dialogs.shown().size();
        QTest::keyClick(w.vsData(), c.key, Qt::NoModifier);
        QStringList expected;
        if (c.error)
            expected << QStringLiteral("Exec vekSetDevoluciones @Opcion='06', @IdTabla=9002");
        // Only a successful delete reloads the lines. A refusal shows its text and reloads
        // nothing, and the window stays open either way.
        if (c.error && !*c.error)
            expected << linesSql;
        EXPECT_EQ(server.textsSince(from), expected);
        EXPECT_EQ(boxTexts(shown), c.error && *c.error ? QStringList{QLatin1String(c.error)} : QStringList());
        EXPECT_TRUE(linesOpen());
        w.unload();
        list()->unload();
        processEvents();
    }
}

// With no lines, neither E nor the dot key sends anything.
TEST_F(DevolucionesDetTest, WithoutLinesNothingIsDeleted)
{
    server.onText(linesSql).rows({"IdTabla", "IdPresentacion", "Producto", "Cantidad", "Precio", "Impuesto", "Total"});
    auto &w = openLines("");
    const size_t from = server.statements().size();
    press(w, "E");
    QTest::keyClick(w.vsData(), Qt::Key_Period);
    EXPECT_TRUE(server.textsSince(from).isEmpty());
}

// C, whole invoice (option 07), reloads the lines after its answer whether that answer is empty or
// a refusal. A refusal also shows its text.
TEST_F(DevolucionesDetTest, WholeInvoiceReloadsTheLinesEvenWhenRefused)
{
    auto &w = openLines("");
    for (const char *error : {"", "LA FACTURA YA ESTA COMPLETA"}) {
        SCOPED_TRACE(error);
        server.onText(QStringLiteral("Exec vekSetDevoluciones @Opcion='07', @IdDevolucion=311"))
            .row({"Error"}, {QLatin1String(error)});
        const size_t from = server.statements().size();
        const size_t shown = dialogs.shown().size();
        press(w, "C");
        EXPECT_EQ(server.textsSince(from),
                  QStringList({QStringLiteral("Exec vekSetDevoluciones @Opcion='07', @IdDevolucion=311"), linesSql}));
        EXPECT_EQ(boxTexts(shown), *error ? QStringList{QLatin1String(error)} : QStringList());
        EXPECT_TRUE(linesOpen());
    }
}

TEST_F(DevolucionesDetTest, DetalleOpensTheHeaderToModifyAndComesBack)
{
    // These are the reasons and saved header that the request window reads when D opens it in
    // modify mode.
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "03"}})
        .rows({"IdMotivoDevolucion", "Motivo"}, {{1, "PRODUCTO DAÑADO"}});
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "07"}})
        .row({"Serie", "SerieN", "Numero", "tNombre", "IdMotivoDevolucion", "Motivo", "Inventario", "Observaciones"},
             {"A", "SERIE A", 1200, "TIENDA O'NEIL", 1, "PRODUCTO DAÑADO", "S", ""});
    auto &w = openLines("");
    // D opens the request for 311 in modify mode, with M in Parametro1, and disables the lines
    // window until the request closes.
    press(w, "D");
    auto *request = ui::FormRegistry::find<frmMov_DevolucionesNew>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Parametro1()->text(), QStringLiteral("M"));
    EXPECT_EQ(request->tag(), QStringLiteral("311"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='07', @IdDevolucion=311"));
    const size_t from = server.statements().size();
    request->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    // Closing the request enables the lines window and reads its lines again.
    EXPECT_TRUE(server.textsSince(from).contains(linesSql)) << "the lines are read again";
}

// Inventory approval (option 11). A refusal shows an Error box and leaves both windows as they
// were. Success shows an Info box, closes the lines and enables the list.
TEST_F(DevolucionesDetTest, InventoryApprovalInformsOrShowsTheRefusal)
{
    const QString approvalSql =
        QStringLiteral("Exec vekSetDevoluciones @Opcion='11', @IdDevolucion=311, @IdUsuario='ANA'");
    // Option 08 is the AUI list read.
    const QString listSql = QStringLiteral("Exec vekGetDevoluciones @Opcion='08', @IdUsuario='ANA'");
    for (const char *error : {"NO HAY EXISTENCIA EN BODEGA", ""}) {
        SCOPED_TRACE(error);
        server.onText(approvalSql).row({"Error"}, {QLatin1String(error)});
        auto &w = openLines("AUI");
        const size_t from = server.statements().size();
        press(w, "A");
        if (*error) {
            EXPECT_EQ(server.textsSince(from), QStringList{approvalSql});
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QLatin1String(error));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
            EXPECT_TRUE(linesOpen());
            EXPECT_FALSE(list()->isEnabled());
            w.unload();
            list()->unload();
            processEvents();
            // The refused case closes its own windows; in the successful case the approval closes
            // them.
            continue;
        }
        // Reloaded before the window closes, and again as it closes.
        EXPECT_EQ(server.textsSince(from), QStringList({approvalSql, listSql, listSql}));
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Devolucion aprobada, informar a Finanzas para la siguiente autorizacion"));
        EXPECT_EQ(box.title, QStringLiteral("Info"));
        EXPECT_FALSE(linesOpen());
        EXPECT_TRUE(list()->isEnabled());
    }
}

// R always asks first. Yes sends the denial with the stage as @Opcion2, and No sends nothing. Only
// a Yes answered without an error closes the lines and enables the list.
TEST_F(DevolucionesDetTest, DenialAsksThenSendsTheStageOrShowsTheRefusal)
{
    const struct {
        const char *name;
        const char *user;
        const char *stage;
        bool yes;
        const char *error;
        const char *statement; // nullptr: nothing is sent
    } cases[] = {
        {"approval", "ANA", "AUI", true, "",
         "Exec vekSetDevoluciones @Opcion='13', @IdUsuario='ANA', @Opcion2='AUI', @IdDevolucion=311"},
        {"editing", "O'NEIL", "", true, "",
         "Exec vekSetDevoluciones @Opcion='13', @IdUsuario='O''NEIL', @Opcion2='', @IdDevolucion=311"},
        {"refused", "ANA", "AUC", true, "LA DEVOLUCION YA FUE FINALIZADA",
         "Exec vekSetDevoluciones @Opcion='13', @IdUsuario='ANA', @Opcion2='AUC', @IdDevolucion=311"},
        {"no", "ANA", "AUC", false, "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A user id with a quote must appear doubled in @IdUsuario, as the editing case shows.
        gLogin.gIdUsuario = QLatin1String(c.user);
        server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", "13"}}).row({"Error"}, {QLatin1String(c.error)});
        auto &w = openLines(c.stage);
        // The answer is queued before R is pressed, so the Yes/No box takes it.
        dialogs.answer(c.yes ? ui::Answer::Yes : ui::Answer::No);
        const size_t from = server.statements().size();
        press(w, "R");
        // With an error, the refusal box follows the question, so the question is the box before
        // last.
        const Box question = dialogs.shown().at(dialogs.shown().size() - (*c.error ? 2 : 1));
        EXPECT_EQ(question.text, QStringLiteral("Desea Rechazar la Solicitud?, este proceso no tiene reversion!"));
        EXPECT_EQ(question.title, QStringLiteral("Denegar?"));
        EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
        const QStringList sent = server.textsSince(from);
        if (!c.statement) {
            EXPECT_TRUE(sent.isEmpty());
        } else {
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.first(), QLatin1String(c.statement));
        }
        if (*c.error) {
            EXPECT_EQ(dialogs.shown().back().text, QLatin1String(c.error));
        }
        const bool closes = c.yes && !*c.error;
        EXPECT_EQ(linesOpen(), !closes);
        EXPECT_EQ(list()->isEnabled(), closes);
        if (!closes)
            ui::FormRegistry::find<frmMov_DevolucionesDet>()->unload();
        list()->unload();
        processEvents();
    }
}

// For each combination of schemes, the finance approval runs the pre-check first. The series read
// happens only with FESV, and FEL is not asked when the Salvadoran state is processed. Finalize
// runs once when a scheme accepts, and layouts lists the note previews expected. FESV refused with
// FEL on still certifies and finalizes through FEL and prints both notes.
TEST_F(DevolucionesDetTest, FinanceApprovalFinalizesOnceInTheFirstSchemeThatAccepts)
{
    const QString dteRefusal = QStringLiteral("EL DOCUMENTO TIENE ERRORES DE VALIDACION");
    const struct {
        const char *name;
        bool fesv, fel, autoImpresor;
        std::optional<int> dte;                // the Salvadoran state; none: not asked
        std::optional<QList<QByteArray>> fel_; // none: certified before
        bool felAsked;
        QStringList boxes;
        int finishes;
        QStringList layouts;
    } cases[] = {
        {"none", false, false, false, {}, {}, false, {}, 0, {}},
        {"FESV processed", true, false, false, 4, {}, false, {}, 1, {"arNotaCreditoSV"}},
        {"FESV refused", true, false, false, 1, {}, false, {dteRefusal}, 0, {}},
        {"FEL certified now",
         false,
         true,
         false,
         {},
         QList<QByteArray>{signedOk, certifiedOk},
         true,
         {},
         1,
         {"arNotaCreditoFEL"}},
        {"FEL certified before", false, true, false, {}, {}, true, {}, 1, {"arNotaCreditoFEL"}},
        {"FEL refused",
         false,
         true,
         false,
         {},
         QList<QByteArray>{signingRefusedDevolucionesdet},
         true,
         {"No se logro certificacion del FACE InFile"},
         0,
         {}},
        {"automatic printer", false, false, true, {}, {}, false, {}, 1, {}},
        {"FESV and FEL", true, true, false, 4, {}, false, {}, 1, {"arNotaCreditoFEL", "arNotaCreditoSV"}},
        {"FESV refused, FEL", true, true, false, 1, {}, true, {dteRefusal}, 1, {"arNotaCreditoFEL", "arNotaCreditoSV"}},
        {"FEL and automatic printer", false, true, true, {}, {}, true, {}, 1, {"arNotaCreditoFEL"}},
        {"all three", true, true, true, 4, {}, false, {}, 1, {"arNotaCreditoFEL", "arNotaCreditoSV"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scheme(c.fesv, c.fel, c.autoImpresor);
        // Only cases that consult the Salvadoran state script it, with the refusal text that boxes
        // expects.
        if (c.dte)
            dteState(*c.dte, dteRefusal);
        // A given fel_ means not yet certified, with these HTTP answers queued; none means
        // certified before.
        if (c.fel_)
            felToCertify(*c.fel_);
        else
            felCertifiedBefore();
        auto &w = openLines("AUC");
        const size_t from = server.statements().size();
        const size_t shown = dialogs.shown().size();
        const size_t requests = http.requests().size();
        press(w, "A");
        const QStringList sent = server.textsSince(from);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), preCheckSql);
        EXPECT_EQ(sent.contains(seriesSql), c.fesv);
        EXPECT_EQ(sent.contains(dteStateSql), c.dte.has_value());
        EXPECT_EQ(sent.contains(felStatusSql), c.felAsked);
        EXPECT_EQ(int(sent.count(finishSql)), c.finishes);
        // HTTP requests happen only when FEL is asked and the note was not certified before, one
        // per queued answer. That is 2 when signing and certifying succeed, and 1 when signing is
        // refused.
        EXPECT_EQ(int(http.requests().size() - requests), c.fel_ && c.felAsked ? int(c.fel_->size()) : 0);
        // Each note's data is read only when its preview is expected.
        EXPECT_EQ(sent.contains(felHeaderSql), c.layouts.contains(QStringLiteral("arNotaCreditoFEL")));
        EXPECT_EQ(sent.contains(svNoteSql), c.layouts.contains(QStringLiteral("arNotaCreditoSV")));
        EXPECT_EQ(boxTexts(shown), c.boxes);
        EXPECT_EQ(previewNames(), c.layouts);
        // An approval that printed a note closes the lines and enables the list. Otherwise the
        // lines stay open, even in the automatic printer case, which finalizes without a preview.
        const bool printed = !c.layouts.isEmpty();
        EXPECT_EQ(linesOpen(), !printed);
        EXPECT_EQ(list()->isEnabled(), printed);
        if (!printed)
            ui::FormRegistry::find<frmMov_DevolucionesDet>()->unload();
        list()->unload();
        report::Registry::closeAll();
        processEvents();
    }
}

TEST_F(DevolucionesDetTest, FinanceApprovalOfTheGuatemalanNoteInOrder)
{
    scheme(false, true, false);
    felCertifiedBefore();
    auto &w = openLines("AUC");
    const size_t from = server.statements().size();
    press(w, "A");
    // The full order of an FEL approval on a note already certified: pre-check, scheme flags, FEL
    // credentials and company NIT, status, finalize, the FEL note's reads, the last two flags, and
    // finally the AUC list read (option 09).
    EXPECT_EQ(
        server.textsSince(from),
        QStringList({preCheckSql, setting("FESV"), setting("FEL"), setting("FelUsuario1"), setting("FelUsuario2"),
                     setting("FelPassword1"), setting("FelPassword2"), setting("FelMail1"), setting("corpNIT"),
                     felStatusSql, finishSql, setting("FEL"), felHeaderSql, felLinesSql, setting("AutoImpresorHN"),
                     setting("FESV"), QStringLiteral("Exec vekGetDevoluciones @Opcion='09', @IdUsuario='ANA'")}));
    EXPECT_FALSE(linesOpen());
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_FALSE(QApplication::focusWidget() && QApplication::focusWidget()->window() == list())
        << "the focus stays with the preview";
}

// A pre-check refusal, or an empty or null series, stops the approval at that statement. It is the
// last one sent, and no FEL status, finalize or HTTP request follows. One box is shown and the
// lines stay open.
TEST_F(DevolucionesDetTest, RefusalsOfTheFinanceStepsStopBeforeAnythingElse)
{
    const struct {
        const char *name;
        QString statement;
        QStringList columns;
        QVariantList row;
        QString box;
    } cases[] = {
        {"pre-check", preCheckSql, {"Error"}, {"LA DEVOLUCION NO TIENE LINEAS"}, "LA DEVOLUCION NO TIENE LINEAS"},
        {"empty series",
         seriesSql,
         {"Serie"},
         {""},
         "No esta bien parametrizada la serie de facturas para operar devoluciones"},
        {"Null series",
         seriesSql,
         {"Serie"},
         {QVariant()},
         "No esta bien parametrizada la serie de facturas para operar devoluciones"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scheme(true, true, true);
        server.onText(c.statement).row(c.columns, c.row);
        auto &w = openLines("AUC");
        const size_t from = server.statements().size();
        press(w, "A");
        const QStringList sent = server.textsSince(from);
        EXPECT_EQ(sent.last(), c.statement);
        EXPECT_FALSE(sent.contains(felStatusSql));
        EXPECT_FALSE(sent.contains(finishSql));
        EXPECT_TRUE(http.requests().empty());
        EXPECT_EQ(dialogs.takeOne().text, c.box);
        EXPECT_TRUE(linesOpen());
        w.unload();
        list()->unload();
        // Restores the accepting answers of SetUp, since the case may have replaced one of them.
        server.onText(preCheckSql).row({"Error"}, {""});
        server.onText(seriesSql).row({"Serie"}, {"NC"});
        processEvents();
    }
}

// Every change and check of a return answers its Error row: an answer without it says nothing
// was done, so the step stops there with the failure shown and the window as it was.
TEST_F(DevolucionesDetTest, AnAnswerWithoutItsRowStopsTheStep)
{
    const struct {
        const char *name;
        const char *stage;
        const char *button; // nullptr: the dot key on the current line
        QString statement;
    } cases[] = {
        {"delete line", "", nullptr, QStringLiteral("Exec vekSetDevoluciones @Opcion='06', @IdTabla=9002")},
        {"whole invoice", "", "C", QStringLiteral("Exec vekSetDevoluciones @Opcion='07', @IdDevolucion=311")},
        {"inventory approval", "AUI", "A",
         QStringLiteral("Exec vekSetDevoluciones @Opcion='11', @IdDevolucion=311, @IdUsuario='ANA'")},
        {"finance pre-check", "AUC", "A", preCheckSql},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scheme(true, true, true);
        // The Error column with no row: the answer the fixed message reports, with nothing sent
        // after it.
        server.onText(c.statement).rows({"Error"});
        auto &w = openLines(c.stage);
        const size_t from = server.statements().size();
        if (c.button) {
            press(w, c.button);
        } else {
            w.vsData()->setCurrentCell(2, 3);
            QTest::keyClick(w.vsData(), Qt::Key_Period, Qt::NoModifier);
        }
        EXPECT_EQ(server.textsSince(from), QStringList{c.statement});
        EXPECT_EQ(dialogs.takeOne().text,
                  QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
        EXPECT_TRUE(linesOpen());
        EXPECT_TRUE(http.requests().empty());
        w.unload();
        list()->unload();
        // Restores the accepting pre-check for the next case.
        server.onText(preCheckSql).row({"Error"}, {""});
        processEvents();
    }
}

// The first approval certifies, with two requests and one vekSetFEL, but the finalize is refused.
// The lines then stay open with no preview. The second approval finds the note certified and sends
// no more requests or vekSetFEL calls. It finalizes once and prints the FEL note.
TEST_F(DevolucionesDetTest, ASecondApprovalAfterARefusedFinalizationCertifiesNothingAgain)
{
    scheme(false, true, false);
    felToCertify({signedOk, certifiedOk});
    server.onText(finishSql).row({"Error"}, {"PERIODO CONTABLE CERRADO"});
    auto &w = openLines("AUC");
    press(w, "A");
    EXPECT_EQ(http.requests().size(), 2u);
    // One vekSetFEL call follows the successful certification in the first approval.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFEL")).size(), 1u);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("PERIODO CONTABLE CERRADO"));
    EXPECT_TRUE(linesOpen());
    EXPECT_TRUE(previews().empty());

    // The server now holds the note as certified.
    felCertifiedBefore();
    server.onText(finishSql).row({"Error"}, {""});
    const size_t from = server.statements().size();
    press(w, "A");
    const QStringList sent = server.textsSince(from);
    EXPECT_EQ(http.requests().size(), 2u) << "no request the second time";
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFEL")).size(), 1u);
    EXPECT_EQ(sent.count(finishSql), 1);
    EXPECT_EQ(previewNames(), QStringList{"arNotaCreditoFEL"});
    EXPECT_FALSE(linesOpen());
}

// A click on A is queued while each HTTP request is answered. Neither queued click may start
// another approval, so there are exactly two requests, one vekSetFEL, one vekSetDevoluciones (the
// finalize) and one preview.
TEST_F(DevolucionesDetTest, ClickMadeWhileTheCertifierWorksIsNotActedOn)
{
    scheme(false, true, false);
    auto &w = openLines("AUC");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The toolbar's own widget for action A, so the click travels through the real button rather
    // than through trigger.
    QWidget *button = child<QToolBar>(w, "Toolbar1")->widgetForAction(child<QAction>(w, "A"));
    ASSERT_NE(button, nullptr);
    const auto clickMeanwhile = [button](const net::HttpRequest &) { queueClick(button); };
    // An empty list, since the two answers are queued on the next line together with the click
    // callback.
    felToCertify({});
    http.answer(200, signedOk, clickMeanwhile).answer(200, certifiedOk, clickMeanwhile);
    QTest::mouseClick(button, Qt::LeftButton);
    processEvents();
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFEL")).size(), 1u);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetDevoluciones")).size(), 1u);
    EXPECT_EQ(previewNames(), QStringList{"arNotaCreditoFEL"});
}

// Builds the note from the header and line reads. The control texts show the formatting: price
// 625.25 as Q 625.2500, and the line total 2 × 625.25 = 1,250.50 as Q 1,250.50.
TEST_F(DevolucionesDetTest, GuatemalanNoteShowsItsHeaderAndLines)
{
    PreviewNotaCreditoFel(311);
    const report::Document *doc = previewOf("arNotaCreditoFEL");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->pageCount(), 1);
    const struct {
        const char *control;
        QString text;
    } expected[] = {
        {"NombreComercial", "DISTRIBUIDORA CENTRAL"},
        {"RazonSocial", "DISTRIBUIDORA DE PRUEBA, S.A."},
        {"Direccion1", "6a. Avenida 10-20, Zona 1"},
        {"tNit", "NIT: 1234567-8"},
        {"txSerie", "9A8B7C6D"},
        {"txNumero", "2233445566"},
        {"Direccion2", "MIXCO, GUATEMALA"},
        {"lDocumento", "FACTURA A-1200 DEL 14/02/2025"},
        {"fCae", "9A8B7C6D-1111-2222-3333-444455556666"},
        {"fFechacert", "05/06/2025 4:07:08 PM"},
        {"fReferencia", "311"},
        {"lAval", "DISTRIBUIDORA DE PRUEBA, S.A."},
        {"lblFecha", "Guatemala, Jueves 5 de Junio del 2025"},
        {"lblTLetras", "UN MIL CUATROCIENTOS CON 56/100 QUETZALES"},
        {"lblOInicial", "FINANZAS1  05-jun-2025 04:05:00 PM"},
        {"lblOActual", "FINANZAS1  05-jun-2025 04:05:00 PM"},
        {"lblOriginal", "ORIGINAL"},
        {"fPrecio", "Q 625.2500|Q 150.0600"},
        {"fTlinea", "Q 1,250.50|Q 150.06"},
        {"fTotal", "Q 1,400.56"},
        {"Field12", "ACEITE DE OLIVA 500 ML|QUESO FRESCO LB"},
    };
    // Controls that repeat per line are joined with |, one text per line.
    for (const auto &e : expected)
        EXPECT_EQ(doc->textsOf(QLatin1String(e.control)).join(QLatin1Char('|')), e.text) << e.control;
    // With QINV_SHOTS set, the note is also written as a PDF into that folder.
    const QString shots = qEnvironmentVariable("QINV_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        report::writePdf(*doc, QDir(shots).filePath(QStringLiteral("DevolucionesDet-notaFEL.pdf")));
    }
}

TEST_F(DevolucionesDetTest, SalvadoranNoteCarriesTheQrOfItsPublicQuery)
{
    // Each environment value must appear verbatim in the scanned QR address.
    for (const char *ambiente : {"00", "01"}) {
        SCOPED_TRACE(ambiente);
        gFesvAmbiente = QLatin1String(ambiente);
        SVDteNCR(311);
        const QString bitmap = programDir.filePath(QStringLiteral("qr/uno.bmp"));
        ASSERT_TRUE(QFile::exists(bitmap));
        // The QR holds the public query address with the environment, the codGen of the note row
        // and the emission day taken from the row's Fecha.
        EXPECT_EQ(scannedText(bitmap), SvPublicQueryAddress + QStringLiteral("/consultaPublica?ambiente=") +
                                           QLatin1String(ambiente) + QStringLiteral("&codGen=") + codGen +
                                           QStringLiteral("&fechaEmi=2025-06-05"));
        const report::Document *doc = previewOf("arNotaCreditoSV");
        ASSERT_NE(doc, nullptr);
        const struct {
            const char *control;
            QString text;
        } expected[] = {
            {"lLetras", "SON: UN MIL DOSCIENTOS NOVENTA Y SIETE CON 25/100 DOLARES"},
            {"lblOInicial", "CAJA2  05-jun-2025 02:30:25 PM"},
            {"lblOActual", "CAJA2  06-jun-2025 08:01:02 AM"},
            {"lblOriginal", "ORIGINAL - CLIENTE"},
            {"fCodigo", codGen},
            {"fDescripcion", "ACEITE DE OLIVA 500 ML|SAL"},
            {"fTotal", "1,297.25"},
        };
        for (const auto &e : expected)
            EXPECT_EQ(doc->textsOf(QLatin1String(e.control)).join(QLatin1Char('|')), e.text) << e.control;
        const report::PageItem *logo = doc->find(0, QStringLiteral("LogCorp"));
        ASSERT_NE(logo, nullptr);
        // The logo is picture 5 of the icon list, matching gLogoIndex from SetUp.
        EXPECT_EQ(doc->images.at(size_t(logo->image)), ui::form<zCommon>().ListaDeIconos().picture(5).toImage());
        const report::PageItem *qr = doc->find(0, QStringLiteral("QRCode"));
        ASSERT_NE(qr, nullptr);
        // The bitmap is converted to the document's image format so the comparison is pixel for
        // pixel.
        EXPECT_EQ(doc->images.at(size_t(qr->image)),
                  QImage(bitmap).convertToFormat(doc->images.at(size_t(qr->image)).format()));
        const QString shots = qEnvironmentVariable("QINV_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            report::writePdf(*doc, QDir(shots).filePath(QStringLiteral("DevolucionesDet-notaSV.pdf")));
        }
        // Previews close before the next environment, so previewOf finds the new note.
        report::Registry::closeAll();
        processEvents();
    }
}

// S closes the lines, reloads the AUI list once (option 08) and enables it.
TEST_F(DevolucionesDetTest, LeavingGivesTheListBackReloaded)
{
    auto &w = openLines("AUI");
    const size_t from = server.statements().size();
    press(w, "S");
    EXPECT_FALSE(linesOpen());
    EXPECT_EQ(server.textsSince(from),
              QStringList{QStringLiteral("Exec vekGetDevoluciones @Opcion='08', @IdUsuario='ANA'")});
    EXPECT_TRUE(list()->isEnabled());
}

} // namespace
