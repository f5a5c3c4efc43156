// The header of a new purchase receipt and the receipt document window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskedDate.h"
#include "purchases/frmMov_CosArtCon.h"
#include "purchases/frmMov_CosArtData.h"
#include "purchases/frmMov_CosCon.h"
#include "purchases/frmMov_CosData.h"
#include "purchases/frmMov_CosNew.h"
#include "purchases/frmMov_CosSeleccion.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/HeldKey.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names of the purchase header row. headerRow() fills them in this order, so the two lists
// must stay in step.
const QStringList kHeaderColumns{"MOVIMIENTO", "FECHA",  "IDPROVEEDOR", "PROVEEDOR",   "USUARIO", "NOTAS",
                                 "IDMONEDA",   "MONEDA", "TASA",        "TIPO_PRECIO", "ESTADO"};
// Column names of the document's line rows. The line rows scripted in SetUp give one value per
// name, in this order.
const QStringList kLineColumns{"IDTABLA", "IDARTICULO", "ARTICULO",     "PRESENTACION", "CANTIDAD",
                               "PRECIO",  "IMPUESTO",   "PRECIO_FINAL", "TASA",         "COSTO",
                               "TOTAL",   "LOTE",       "BODEGA"};

// Builds one header row. The status is the last value, so a test can read the same receipt as
// pending ("P") or operated ("O"). The currency code is padded to five characters, as the header
// write below also pads it.
QVariantList headerRow(const char *estado, const char *moneda = "USD  ")
{
    return {"COMPRA LOCAL", QDate(2025, 6, 18), "P001", "LABORATORIOS ANDINOS", "ana", "URGENTE",
            moneda,         "DOLARES",          7.75,   "I - INCLUYE IMPUESTO", estado};
}

// Each test starts signed in as "ana", with the server's answers scripted for the movement types,
// the purchase list, currencies, the open month, warehouses, suppliers and the receipt's header
// and lines.
class CosNewTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Movement type 12 is the only one. Every later statement therefore carries
        // @IDMOVIMIENTO=12.
        server.on(QStringLiteral("vekGetMovInvTipos")).rows({"IDMOVIMIENTO", "DESCRIPCION"}, {{12, "COMPRA LOCAL"}});
        // One purchase, number 7, in the list. Opening it with cModificar reads header and lines
        // with @NUMERO=7.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "C"}})
            .rows({"NUMERO", "FECHA", "PROVEEDOR", "USUARIO", "ESTADO"}, {{7, QDate(2025, 6, 18), "LAB", "ana", "P"}});
        server.on(QStringLiteral("vekGetMonedas"))
            .rows({"IDMONEDA", "DESCRIPCION"}, {{"Q", "QUETZALES"}, {"USD", "DOLARES"}});
        // The open period is month 6 of 2025. A June 2025 date passes, and a May 2025 date falls
        // in a closed month.
        server.onText(QStringLiteral("SELECT MES, ANO FROM SYSDATA")).row({"MES", "ANO"}, {6, 2025});
        server.on(QStringLiteral("vekGetBodegas")).rows({"IDBODEGA", "NOMBRE"}, {{"B01", "CENTRAL  "}});
        // The general supplier read answers no rows. Only the code P'01, scripted next, is a known
        // supplier, so any other code such as NADIE finds nobody.
        server.on(QStringLiteral("vekGetProveedores")).rows({"NOMBRE"});
        server.on(QStringLiteral("vekGetProveedores"), {{"IDPROVEEDOR", "P'01"}})
            .row({"NOMBRE"}, {"LABORATORIOS O'NEIL"});
        // ERRORCODE 0 means the invoice is not yet entered. A nonzero code plus its text turns the
        // header down.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "F"}}).row({"ERRORCODE", "ERROR"}, {0, ""});
        // The next receipt number the header asks for. A header that is written takes 45 as its
        // NUMERO.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "A"}}).row({"CORRELATIVO"}, {45});
        // An answer with no Error row is taken as a successful write. Tests that want a refusal
        // script a row with the message instead.
        server.on(QStringLiteral("vekSetCompras")).rows({"Error"});
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "B"}}).row(kHeaderColumns, headerRow("P"));
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "D"}})
            .rows(kLineColumns,
                  {{101, "A-1", "ARROZ", "SACO 50 KG", 2, 10.5, 1.26, 11.76, 7.75, 12.25, 21, "L-1", "CENTRAL"},
                   {102, "A-2", "AZUCAR", "QUINTAL", 3, 1.25, 0.15, 1.4, 7.75, 1.5, 3.75, QVariant(), "NORTE"},
                   {103, "A-3", "SAL", "BOLSA", 1, 0, 0, 0, 7.75, 0, 0, "L-3", "CENTRAL"}});
    }

    // Return on the first line of the movement-type list, the only line (COMPRA LOCAL), opens the
    // purchase list for that type.
    frmMov_CosCon &openList()
    {
        auto &types = open<frmMov_CosSeleccion>();
        QTest::keyClick(types.lvData(), Qt::Key_Return);
        return ui::form<frmMov_CosCon>();
    }
    // The new-header form is looked up in the registry rather than returned by the click. A null
    // is reported through EXPECT_NE before it is dereferenced.
    frmMov_CosNew &openHeader()
    {
        child<QPushButton>(openList(), "cNuevo")->click();
        auto *header = ui::FormRegistry::find<frmMov_CosNew>();
        EXPECT_NE(header, nullptr);
        return *header;
    }
    // Fills every field with values that pass all checks. Each case then breaks only one of them.
    // The date is typed as bare digits ddMMyyyy into the masked box, and the quote in P'01 and
    // O'NEIL exercises doubling in the statements.
    static void fill(frmMov_CosNew &w)
    {
        w.Fecha()->setText(QStringLiteral("18062025"));
        w.IdProveedor()->setText(QStringLiteral("P'01"));
        w.RefSerie()->setText(QStringLiteral("A"));
        w.RefNumero()->setText(QStringLiteral("0045"));
        w.Notas()->setText(QStringLiteral("PAGO A 30 DIAS, O'NEIL"));
        // Index 1 follows the currency rows scripted in SetUp: Q first, USD second.
        w.cbMoneda()->setCurrentIndex(1); // USD
        w.TASA()->setText(QStringLiteral("7.75"));
    }
    static void grabar(frmMov_CosNew &w) { child<QPushButton>(w, "btActualizar")->click(); }
};

// Each case changes one field of a good header and checks three things: the statements Grabar
// sends, the boxes it shows, and whether the header turned into the document. The expected
// statement lists show the order of reads: the month, the supplier, then the duplicate check.
TEST_F(CosNewTest, GrabarChecksInOrderAndCreatesTheHeader)
{
    // The duplicate check sends the reference number as typed ("0045"), while the write below
    // sends it as the number 45. The supplier code's quote is doubled to 'P''01'.
    const QString duplicate =
        QStringLiteral("Exec vekGetCompras @OPCION='F', @IDPROVEEDOR = 'P''01', @REFSERIE='A', @REFNUMERO=0045");
    const QString supplier = QStringLiteral("EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P''01'");
    struct Case {
        const char *name;
        std::function<void(frmMov_CosNew &)> change;
        QStringList boxes;
        QStringList statements; // after the form's own reads
        bool created;
    };
    // The bad date (31 Feb) is refused before the month is read, but the supplier and duplicate
    // reads still go out. A missing invoice number or a missing rate stops before the duplicate
    // check. An unknown supplier shows no box at all.
    const Case cases[] = {
        {"a bad date",
         [](frmMov_CosNew &w) { w.Fecha()->setText(QStringLiteral("31022025")); },
         {"INGRESE UNA FECHA VALIDA"},
         {supplier, duplicate},
         false},
        {"a closed month",
         [](frmMov_CosNew &w) { w.Fecha()->setText(QStringLiteral("18052025")); },
         {"LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON CONTABILIDAD"},
         {"SELECT MES, ANO FROM SYSDATA", supplier, duplicate},
         false},
        {"an unknown supplier",
         [](frmMov_CosNew &w) { w.IdProveedor()->setText(QStringLiteral("NADIE")); },
         {},
         {"SELECT MES, ANO FROM SYSDATA", "EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='NADIE'",
          "Exec vekGetCompras @OPCION='F', @IDPROVEEDOR = 'NADIE', @REFSERIE='A', @REFNUMERO=0045"},
         false},
        {"no invoice number",
         [](frmMov_CosNew &w) { w.RefNumero()->setText(QStringLiteral("000")); },
         {"El numero de Factura del proveedor es obligatorio"},
         {"SELECT MES, ANO FROM SYSDATA", supplier},
         false},
        {"a foreign currency without its rate",
         [](frmMov_CosNew &w) { w.TASA()->clear(); },
         {"DEBE INGRESAR UNA TASA DE CAMBIO VALIDA"},
         {"SELECT MES, ANO FROM SYSDATA", supplier},
         false},
        {"the same invoice again",
         [this](frmMov_CosNew &) {
             // Re-scripts the duplicate check so this one case finds the invoice already entered.
             // The loop puts the clean answer back before every case.
             server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "F"}})
                 .row({"ERRORCODE", "ERROR"}, {1, "LA FACTURA YA FUE INGRESADA EN LA COMPRA 12-7"});
         },
         {"LA FACTURA YA FUE INGRESADA EN LA COMPRA 12-7"},
         {"SELECT MES, ANO FROM SYSDATA", supplier, duplicate},
         false},
        {"a good header",
         [](frmMov_CosNew &) {},
         {},
         {"SELECT MES, ANO FROM SYSDATA", supplier, duplicate, "Exec vekGetCompras @OPCION='A', @IDMOVIMIENTO=12",
          "Exec vekSetCompras @OPCION = 'A',@IDMOVIMIENTO=12,@NUMERO=45,@FECHA='2025-06-18',@USUARIO='ana',"
          "@IDPROVEEDOR='P''01',@NOTAS='PAGO A 30 DIAS, O''NEIL',@IDMONEDA='USD  ',@TASA=7.75,@TIPO_PRECIO='I',"
          "@REFSERIE='A',@REFNUMERO=45"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the duplicate answer, because "the same invoice again" leaves an error answer
        // scripted that would otherwise refuse every later case.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "F"}}).row({"ERRORCODE", "ERROR"}, {0, ""});
        auto &w = openHeader();
        fill(w);
        c.change(w);
        // Marks where this Grabar starts, so only its statements and boxes are compared, not those
        // from opening the list and header.
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        grabar(w);
        QStringList sent = server.textsSince(before);
        // The document window reads its header and lines once it is shown.
        while (!sent.isEmpty() && (sent.last().startsWith(QStringLiteral("Exec vekGetCompras @OPCION = 'B'")) ||
                                   sent.last().startsWith(QStringLiteral("Exec vekGetCompras @OPCION='D'")) ||
                                   sent.last().startsWith(QStringLiteral("EXEC vekGetCompras @OPCION = 'C'"))))
            sent.removeLast();
        // The whole unfiltered text is printed on failure, which shows any trailing reads the
        // trimming above removed.
        EXPECT_EQ(sent, c.statements) << server.textsSince(before).join(QStringLiteral(" | ")).toStdString();
        QStringList shown;
        for (size_t i = boxes; i < dialogs.shown().size(); ++i)
            shown << dialogs.shown()[i].text;
        EXPECT_EQ(shown, c.boxes);
        // The header form leaves the registry only when the receipt was created; a refused header
        // stays open.
        EXPECT_EQ(ui::FormRegistry::find<frmMov_CosNew>() == nullptr, c.created);
        if (c.created) {
            auto &document = ui::form<frmMov_CosData>();
            // The new document is opened on type 12 and number 45, the number just read from the
            // CORRELATIVO answer.
            EXPECT_EQ(document.IDMovimiento()->text(), QStringLiteral("12"));
            EXPECT_EQ(document.Numero()->text(), QStringLiteral("45"));
            // The purchase list stays disabled while the document it opened is open.
            EXPECT_FALSE(ui::form<frmMov_CosCon>().isEnabled()) << "the list waits for the document";
        } else {
            // A refused header still shows "Auto...", not a number taken from the server.
            EXPECT_EQ(w.Numero()->text(), QStringLiteral("Auto..."));
        }
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// Choosing the sales currency Q overrides a typed rate of 9 with 1, both in the box (shown as
// 1.00000) and in the write. A write answered with an Error row shows that text and keeps the
// header open.
TEST_F(CosNewTest, TheBaseCurrencyGoesAtRateOneAndARefusedCreateStaysOpen)
{
    auto &w = openHeader();
    shot(w);
    fill(w);
    w.cbMoneda()->setCurrentIndex(0); // Q, the sales currency
    w.TASA()->setText(QStringLiteral("9"));
    // An Error row in the write's answer is a refusal, even though the statement itself succeeded.
    server.on(QStringLiteral("vekSetCompras")).row({"Error"}, {"EL NUMERO 45 YA EXISTE"});
    grabar(w);
    EXPECT_EQ(w.TASA()->text(), QStringLiteral("1.00000"));
    // Q is padded to five characters like USD, and the rate goes out as the integer 1.
    EXPECT_TRUE(server.last().text.contains(QStringLiteral("@IDMONEDA='Q    ',@TASA=1,")));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL NUMERO 45 YA EXISTE"));
    EXPECT_EQ(w.Numero()->text(), QStringLiteral("Auto..."));
    ASSERT_NE(ui::FormRegistry::find<frmMov_CosNew>(), nullptr);

    // The close box gives the list back.
    clickCloseBox(w);
    // The close box is handled through events, so the queue is drained before the list is checked.
    processEvents();
    EXPECT_TRUE(ui::form<frmMov_CosCon>().isEnabled());
}

// Covers a write that fails with a statement error and one that fails with a time-out. Either way
// the error is shown, the number goes back to "Auto..." and the header stays open. The next Grabar
// asks for a fresh number, 46, instead of reusing 45.
TEST_F(CosNewTest, AHeaderWriteThatFailsGivesTheNumberBackAndTheNextTryAsksAgain)
{
    const struct {
        const char *name;
        const char *error;
    } cases[] = {
        {"statement error", "Violation of PRIMARY KEY constraint 'PK_COMPRAS_ENC'. Cannot insert duplicate key."},
        {"time-out", "Query timeout expired"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Two CORRELATIVO answers, 45 then 46, so the second Grabar can be told apart from the
        // first by its NUMERO.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "A"}})
            .row({"CORRELATIVO"}, {45})
            .row({"CORRELATIVO"}, {46});
        // The header write fails with this text; the expectations below show that the retry's
        // write goes through.
        server.on(QStringLiteral("vekSetCompras")).fails(QLatin1String(c.error)).rows({"Error"});
        auto &w = openHeader();
        fill(w);

        grabar(w);
        EXPECT_EQ(server.last().param(QStringLiteral("NUMERO")), QStringLiteral("45"));
        EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.error));
        EXPECT_EQ(w.Numero()->text(), QStringLiteral("Auto..."));
        ASSERT_NE(ui::FormRegistry::find<frmMov_CosNew>(), nullptr);
        // A failed write does not give the list back, because the header is still waiting.
        EXPECT_FALSE(ui::form<frmMov_CosCon>().isEnabled()) << "the list still waits for the header";

        // "Grabar" again: a new number, and the header is written with it.
        const size_t boxes = dialogs.shown().size();
        grabar(w);
        const std::vector<Statement> writes = server.calls(QStringLiteral("vekSetCompras"));
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back().param(QStringLiteral("NUMERO")), QStringLiteral("46"));
        EXPECT_EQ(ui::FormRegistry::find<frmMov_CosNew>(), nullptr);
        EXPECT_EQ(ui::form<frmMov_CosData>().Numero()->text(), QStringLiteral("46"));
        // The successful retry shows no box at all.
        EXPECT_EQ(dialogs.shown().size(), boxes);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The date box shows dd-MMM-yyyy while another box has focus and the dd-MM-yyyy typing mask while
// it has focus. Return in the date moves on to the supplier box. text() keeps the mask's form
// whatever is displayed.
TEST_F(CosNewTest, TheDateShowsInItsDisplayFormatWhileTheUserIsElsewhere)
{
    auto &w = openHeader();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.IdProveedor()->setFocus();
    // The header opens with today's date filled in, laid out by the same display format the test
    // calls.
    EXPECT_EQ(ui::ShownDateText(w.Fecha()), format::VbFormat(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")))
        << "today, as the display format lays it out";
    w.Fecha()->setText(QStringLiteral("18062025"));
    // 18062025 typed as digits becomes 18 June 2025 in the display form.
    EXPECT_EQ(ui::ShownDateText(w.Fecha()), QStringLiteral("18-jun-2025"));

    w.Fecha()->setFocus();
    EXPECT_EQ(ui::ShownDateText(w.Fecha()), QStringLiteral("18-06-2025")) << "typed as day, month and year";
    QTest::keyClick(w.Fecha(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.IdProveedor());
    EXPECT_EQ(ui::ShownDateText(w.Fecha()), QStringLiteral("18-jun-2025"));
    EXPECT_EQ(w.Fecha()->text(), QStringLiteral("18-06-2025")) << "the box keeps what was typed";
}

// Leaving the date for another box checks it: one that is no date says so and
// keeps the keys until it is one.
TEST_F(CosNewTest, LeavingABadDateSaysSoAndKeepsTheKeysInIt)
{
    // A Tab out of an impossible date (31 February) shows one box and keeps the focus in the date.
    // Once a valid date is typed, Tab moves on with no box.
    auto &w = openHeader();
    ui::activate(w.Fecha());
    processEvents();
    ASSERT_EQ(keyboard(), w.Fecha());
    w.Fecha()->setText(QStringLiteral("31022025"));
    pressKey(Qt::Key_Tab);
    const auto &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("INGRESE UNA FECHA VALIDA"));
    EXPECT_EQ(keyboard(), w.Fecha());

    w.Fecha()->setText(QStringLiteral("18062025"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w.IdProveedor());
    EXPECT_EQ(dialogs.shown().size(), 1u) << "a good date says nothing";
}

// The supplier list opened from the supplier box, while a code is half typed,
// is no leaving of the box: the supplier is looked up when the user goes on.
TEST_F(CosNewTest, TheSupplierListOpenedFromItsBoxLooksNothingUpUntilTheBoxIsLeft)
{
    // Collects only the single-supplier lookups (option D), leaving aside the list reads the
    // supplier window makes.
    const auto supplierLookUps = [this] {
        QStringList found;
        for (const QString &text : server.texts())
            if (text.startsWith(QStringLiteral("EXEC vekGetProveedores @OPCION='D'")))
                found << text;
        return found;
    };
    auto &w = openHeader();
    // Opening and closing the supplier list with P'0 half typed sends no lookup. The lookup for
    // P'01 goes out only when Tab leaves the box, and it fills the supplier name.
    ASSERT_TRUE(typeAndCloseList(w, w.IdProveedor(), QStringLiteral("P'0"), QStringLiteral("frmCon_Proveedores")));
    EXPECT_EQ(supplierLookUps(), QStringList());

    typeOnKeyboard(QStringLiteral("1"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(supplierLookUps(), QStringList{"EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P''01'"});
    EXPECT_EQ(child<QLineEdit>(w, "Proveedor")->text(), QStringLiteral("LABORATORIOS O'NEIL"));
}

// The header opens where the user types: the date comes filled in, so the
// supplier is the first box to fill; the number is the server's and takes no
// keys, nor does Tab or Esc ever reach it.
TEST_F(CosNewTest, TheHeaderOpensWithTheKeysInTheSupplierAndTheNumberTakesNone)
{
    // The keys start in the supplier box because the date is prefilled. Typed letters come out
    // upper case (p'01 becomes P'01).
    auto &w = openHeader();
    processEvents();
    ASSERT_EQ(keyboard(), w.IdProveedor());
    typeOnKeyboard(QStringLiteral("p'01"));
    EXPECT_EQ(w.IdProveedor()->text(), QStringLiteral("P'01"));

    // Esc moves one box back: from the supplier to the date, and from the date past the number.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(keyboard(), w.Fecha());
    pressKey(Qt::Key_Escape);
    EXPECT_NE(keyboard(), w.Numero()) << "going back from the date skips the number";
    // Typing into the number leaves "Auto..." and shows no box, since the number is taken from the
    // server only when the header is written.
    type(w.Numero(), QStringLiteral("7"));
    EXPECT_EQ(w.Numero()->text(), QStringLiteral("Auto..."));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The keys given back to a box after a box was shown, as the desktop gives
// them: a date the box itself refused is selected for the next keys to
// replace, whether Tab or a click on a combo asked to leave it (the combo's
// list does not open); a code half typed when another box was shown stays as
// typed.
TEST_F(CosNewTest, AfterABoxTheNextKeysReplaceOnlyARefusedText)
{
    // Each case puts text in a box, leaves it by a key or a click that makes a box appear, then
    // types. The date's refused "1" is replaced by "05"; the half-typed supplier "P" keeps what
    // was there and gains "01".
    struct Case {
        const char *box;
        const char *before;
        // A key of 0 means the case clicks the widget named in clicked instead of pressing a key.
        int key; // or a click on `clicked`
        const char *clicked;
        const char *shown;
        const char *typed;
        const char *after;
    };
    const Case cases[] = {
        {"Fecha", "1", Qt::Key_Tab, nullptr, "INGRESE UNA FECHA VALIDA", "05", "05-__-____"},
        {"Fecha", "1", 0, "cbMoneda", "INGRESE UNA FECHA VALIDA", "05", "05-__-____"},
        {"Fecha", "1", 0, "cbTipoPrecio", "INGRESE UNA FECHA VALIDA", "05", "05-__-____"},
        {"IdProveedor", "P", Qt::Key_F1, nullptr, "Timeout expired", "01", "P01"},
    };
    // F1 in the supplier box opens the supplier list. Making its option-B read time out is what
    // shows a box in the supplier case.
    server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "B"}}).fails(QStringLiteral("Timeout expired"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicked ? c.clicked : "key");
        SCOPED_TRACE(c.box);
        auto &w = openHeader();
        processEvents();
        auto *box = child<QLineEdit>(w, c.box);
        ui::activate(box);
        processEvents();
        box->setText(QLatin1String(c.before));

        if (c.clicked)
            clickOpeningABox(dialogs, child<QWidget>(w, c.clicked));
        else
            pressKeyOpeningABox(dialogs, c.key);
        EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.shown));
        // Clicking a combo while the date is refused must not leave the combo's list open.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(keyboard(), box);
        typeOnKeyboard(QLatin1String(c.typed));
        // displayText() shows the mask's placeholders, so a replaced date reads 05-__-____.
        EXPECT_EQ(box->displayText(), QLatin1String(c.after));

        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The supplier list whose read fails at its opening shows why and closes: the
// header is enabled again with the keys in the supplier box, as the user left it.
TEST_F(CosNewTest, ASupplierListWhoseReadFailsClosesAndGivesTheKeysBackToTheHeader)
{
    // F1 with P typed opens the supplier list, whose first read fails. The error shows, the list
    // window closes, and the header is enabled, last active and keyed in the supplier box. The
    // typed P is still there for 01 to follow.
    auto &w = openHeader();
    processEvents();
    // Scripted after the header opens, so only the list's own read fails.
    server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "B"}}).fails(QStringLiteral("Timeout expired"));
    ASSERT_EQ(keyboard(), w.IdProveedor());
    typeOnKeyboard(QStringLiteral("P"));
    pressKey(Qt::Key_F1);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Timeout expired"));
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_Proveedores")), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &w);
    EXPECT_EQ(keyboard(), w.IdProveedor());
    typeOnKeyboard(QStringLiteral("01"));
    EXPECT_EQ(w.IdProveedor()->text(), QStringLiteral("P01"));
}

// A maximum of 0 on the horizontal scroll bar means every column, the last ones included, fits
// without scrolling.
TEST_F(CosNewTest, TheDocumentOpensWideEnoughForEveryColumn)
{
    auto &list = openList();
    child<QPushButton>(list, "cModificar")->click();
    auto &w = ui::form<frmMov_CosData>();
    processEvents();
    EXPECT_EQ(w.lvData()->horizontalScrollBar()->maximum(), 0) << "TOTAL, LOTE and BODEGA in view";
}

// Opening purchase 7 reads its header (option B) and then its lines (option D), in that order. The
// totals and labels are built from those rows.
TEST_F(CosNewTest, TheDocumentShowsTheServersHeaderLinesAndTotals)
{
    auto &list = openList();
    const size_t before = server.statements().size();
    child<QPushButton>(list, "cModificar")->click();
    auto &w = ui::form<frmMov_CosData>();
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec vekGetCompras @OPCION = 'B', @IDMOVIMIENTO='12', @NUMERO=7",
                                                      "Exec vekGetCompras @OPCION='D', @IDMOVIMIENTO=12, @NUMERO=7"}));
    // The labels name the header's currency, USD, for the total and Q for the cost.
    EXPECT_EQ(child<QLabel>(w, "ltCompra")->text(), QStringLiteral("TOTAL COMPRA USD.: "));
    EXPECT_EQ(child<QLabel>(w, "lcCompra")->text(), QStringLiteral("COSTO COMPRA Q.: "));
    // 2 × 10.5 + 3 × 1.25 + 1 × 0 = 24.75.
    EXPECT_EQ(w.tCompra()->text(), QStringLiteral("24.75")) << "quantity x price, not the TOTAL column";
    // 2 × 12.25 + 3 × 1.5 + 1 × 0 = 29.00, quantity times COSTO.
    EXPECT_EQ(w.cCompra()->text(), QStringLiteral("29.00"));
    EXPECT_EQ(child<QLabel>(w, "TASA")->text(), QStringLiteral("7.75000"));
    EXPECT_EQ(w.lvData()->subItem(1, frmMov_CosData::ColLote), QStringLiteral("LOTE NO EXISTE EN ESTA EMPRESA"));
    EXPECT_EQ(w.lvData()->subItem(0, frmMov_CosData::ColCosto), QStringLiteral("12.25000"));
    shot(w);

    // A change: the entry gets the raw values; only the lines come back.
    w.lvData()->setFocus();
    w.lvData()->setSelectedRow(0);
    // Return on a line opens the line entry with the raw row values; the price shows with five
    // decimals.
    QTest::keyClick(w.lvData(), Qt::Key_Return);
    auto &e = ui::form<frmMov_CosArtData>();
    EXPECT_EQ(e.Precio()->text(), QStringLiteral("10.50000"));
    EXPECT_EQ(e.IdArticulo()->text(), QStringLiteral("A-1"));
    const size_t afterChange = server.statements().size();
    QTest::keyClick(e.Precio(), Qt::Key_Escape);
    processEvents();
    // Counts this window's purchase reads of one option sent since a given point. The option
    // spacing differs ("= 'B'" against "='D'"), so each form is matched as the form sends it.
    auto reads = [this](size_t from, const char *option) {
        int n = 0;
        for (const QString &text : server.textsSince(from))
            n += text.startsWith(QStringLiteral("Exec vekGetCompras @OPCION")) && text.contains(QLatin1String(option));
        return n;
    };
    EXPECT_GE(reads(afterChange, "='D'"), 1) << "the lines come back";
    EXPECT_EQ(reads(afterChange, "= 'B'"), 0) << "a change leaves the header as it was read";

    // An add: the header is read again too.
    QTest::keyRelease(w.lvData(), Qt::Key_Insert);
    const size_t afterAdd = server.statements().size();
    // Escaping the article list after an add reads the header again once, and the lines at least
    // once.
    QTest::keyClick(ui::form<frmMov_CosArtCon>().Articulo(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(reads(afterAdd, "= 'B'"), 1);
    EXPECT_GE(reads(afterAdd, "='D'"), 1);

    // Del: the line goes and the lines are read again.
    w.lvData()->setFocus();
    w.lvData()->setSelectedRow(2);
    const size_t afterDel = server.statements().size();
    // Delete on the third line removes IDTABLA 103 and then reads the lines again, with nothing
    // else sent.
    QTest::keyRelease(w.lvData(), Qt::Key_Delete);
    EXPECT_EQ(server.textsSince(afterDel),
              QStringList({"Exec vekSetCompras @OPCION = 'F', @IDTABLA = 103",
                           "Exec vekGetCompras @OPCION='D', @IDMOVIMIENTO=12, @NUMERO=7"}));

    // Closing gives the list back, which reads itself again.
    const size_t afterClose = server.statements().size();
    // cSalida closes the document; the list is enabled again and sends at least one read of
    // itself.
    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(list.isEnabled());
    EXPECT_GE(server.textsSince(afterClose).size(), 1U) << "the list reads itself again";
}

// Del held down deletes the line it went down on, the first or another: the
// lines read again make the first current, and the repeats' releases leave it.
TEST_F(CosNewTest, AHeldDeleteDeletesOneLine)
{
    // Runs once on the first line and once on the last, with the IDTABLA each should delete.
    struct Case {
        int row;
        const char *id;
    };
    for (const Case c : {Case{0, "101"}, Case{2, "103"}}) {
        auto &list = openList();
        child<QPushButton>(list, "cModificar")->click();
        auto &w = ui::form<frmMov_CosData>();
        w.lvData()->setFocus();
        processEvents();
        w.lvData()->setSelectedRow(c.row);
        const size_t before = server.statements().size();
        // Holding Delete sends exactly one delete and one lines read. The reread lines select row
        // 0, and the repeated releases do not delete that row too.
        holdKey(w.lvData(), Qt::Key_Delete);
        EXPECT_EQ(server.textsSince(before),
                  QStringList({QStringLiteral("Exec vekSetCompras @OPCION = 'F', @IDTABLA = ") + QLatin1String(c.id),
                               QStringLiteral("Exec vekGetCompras @OPCION='D', @IDMOVIMIENTO=12, @NUMERO=7")}))
            << c.row;
        EXPECT_EQ(w.lvData()->selectedRow(), 0) << "the repeats had a line to take";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// A receipt with status O takes no Insert, Return, Delete or cImportar, sends nothing and stays
// enabled. The F10 legend (KeyMenu index 4) and F10 itself open the import window only under
// agency c2; opening it disables the document.
TEST_F(CosNewTest, AnOperatedReceiptCannotBeEditedAndF10BelongsToOneAgency)
{
    // Overrides SetUp's pending header, so purchase 7 reads as operated (O).
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "B"}}).row(kHeaderColumns, headerRow("O"));
    for (const char *agency : {"01", "c2"}) {
        SCOPED_TRACE(agency);
        // The agency is set before the list opens, so the document reads it when it is built.
        gSys.gIdAgencia = QLatin1String(agency);
        auto &list = openList();
        child<QPushButton>(list, "cModificar")->click();
        auto &w = ui::form<frmMov_CosData>();
        const size_t before = server.statements().size();
        w.lvData()->setFocus();
        QTest::keyRelease(w.lvData(), Qt::Key_Insert);
        QTest::keyClick(w.lvData(), Qt::Key_Return);
        QTest::keyRelease(w.lvData(), Qt::Key_Delete);
        child<QPushButton>(w, "cImportar")->click();
        EXPECT_EQ(server.statements().size(), before);
        EXPECT_TRUE(w.isEnabled());
        // Only agency c2 is expected to have F10.
        const bool importing = QLatin1String(agency) == QLatin1String("c2");
        QLabel *legend = nullptr;
        // The legend is found by its Index property among the KeyMenu labels, since they share one
        // object name.
        for (QLabel *l : w.findChildren<QLabel *>(QStringLiteral("KeyMenu")))
            if (l->property("Index").toInt() == 4)
                legend = l;
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(legend->isVisible(), importing);
        QTest::keyRelease(w.lvData(), Qt::Key_F10);
        EXPECT_EQ(ui::FormRegistry::find<frmMov_CosImportar>() != nullptr, importing);
        EXPECT_EQ(w.isEnabled(), !importing);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

} // namespace
