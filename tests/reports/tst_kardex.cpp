// The kardex and the simple kardex: their boxes, lookups and lists, the
// statement each print sends, and the two kardex layouts.
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lookups/frmCon_EAN.h"
#include "lookups/zConsultas2.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Grid.h"
#include "reports/drRep_Kardex.h"
#include "reports/frmRep_Kardex.h"
#include "reports/frmRep_KardexR.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Tests the full and simple kardex windows, which share box names, so one templated openKardex
// serves both. KardexTest answers the item, warehouse and lot lookups and both kardex statements.
// Each test fills boxes, leaves them or clicks print, then compares the statements sent since a
// remembered count, the boxes shown and the drRep_Kardex_A or drRep_Kardex_B document. The box
// pointers are public so the case tables' lambdas and member pointers can reach them. kColumnsA
// lists, in order, the columns of vekRepKardex2018, which feeds layout A.
const QStringList kColumnsA = {"PRESENTACION", "DESCRIPCION", "PROVEEDOR", "FECHA", "USUARIO",  "IDBODEGA",
                               "IDMOVIMIENTO", "MOVIMIENTO",  "NUMERO",    "LOTE",  "CANTIDAD", "PESO",
                               "NSALDOC",      "NSALDOP",     "REFNUMERO", "NOTAS"};

// Two presentations: 10 with two lines, 20 with one.
std::vector<QVariantList> rowsA()
{
    // Presentation 10 runs its balance from 5 to 5 − 2 = 3 and its weight from 60 to 36.
    // Presentation 20 holds 1 and 4, so the group footers expect 3.00/36.00 and 1.00/4.00.
    const QDateTime at(QDate(2025, 1, 7), QTime(14, 5, 9));
    return {
        {10, "ACEITE CAJA 12", "DISTRIBUIDORA SUR", at, "ANA", "01", 1, "ENTRADA", 100, "L-1", 5.0, 60.0, 5.0, 60.0,
         "OC-1", "PRIMERA ENTRADA"},
        {10, "ACEITE CAJA 12", "DISTRIBUIDORA SUR", at.addDays(1), "ANA", "01", 2, "SALIDA", 101, "L-1", -2.0, -24.0,
         3.0, 36.0, "", "VENTA"},
        {20, "ACEITE GALON", "ACEITES DEL NORTE", at.addDays(2), "LUIS", "02", 1, "ENTRADA", 7, "L-9", 1.0, 4.0, 1.0,
         4.0, "OC-9", ""},
    };
}

// Columns of vekRepKardex, which feeds layout B when the warehouse kind is printed.
const QStringList kColumnsB = {"IdMinoreo",   "TIPO",         "MARCA",      "PROVEEDOR", "FECHA", "USUARIO",
                               "DESCRIPCION", "IDMOVIMIENTO", "MOVIMIENTO", "NUMERO",    "LOTE",  "CANTIDAD",
                               "PESO",        "NSALDOP",      "REFNUMERO",  "NOTAS"};

std::vector<QVariantList> rowsB()
{
    // Both rows belong to one item, so layout B prints a single footer with the last weight
    // balance, 36.00.
    const QDateTime at(QDate(2025, 1, 7), QTime(14, 5, 9));
    return {
        {1, "ABARROTES", "LA FAMA", "DISTRIBUIDORA SUR", at, "ANA", "CAJA 12", 1, "ENTRADA", 100, "L-1", 5.0, 60.0,
         60.0, "OC-1", "X"},
        {1, "ABARROTES", "LA FAMA", "DISTRIBUIDORA SUR", at.addDays(1), "ANA", "CAJA 12", 2, "SALIDA", 101, "L-1", -2.0,
         -24.0, 36.0, "", ""},
    };
}

// The box is left with Tab for the next control of the window.
void leave(QLineEdit *box)
{
    // Sends a real Tab so the box loses focus to the next control. processEvents then lets the
    // focus-out handling and its lookup run.
    QTest::keyClick(box, Qt::Key_Tab);
    processEvents();
}

class KardexTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        // A broad rule answers with one row, and a narrower rule for code X9 answers with none.
        // The tests expect the narrower one to win, making X9 an unknown item and 99 an unknown
        // warehouse.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).row({"DESCRIPCION"}, {"ACEITE"});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}, {"IDARTICULO", "X9"}}).rows({"DESCRIPCION"});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}}).row({"NOMBRE"}, {"CENTRAL"});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}, {"IDBODEGA", "99"}}).rows({"NOMBRE"});
        // Lots are unknown unless their number is L-77 or L-88, which give the ids 77 and 88.
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "L"}}).rows({"IDLOTE"});
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "L"}, {"NUMERO_LOTE", "L-77"}}).row({"IDLOTE"}, {77});
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "L"}, {"NUMERO_LOTE", "L-88"}}).row({"IDLOTE"}, {88});
        server.on(QStringLiteral("vekRepKardex2018")).rows(kColumnsA, rowsA());
        server.on(QStringLiteral("vekRepKardex")).rows(kColumnsB, rowsB());
    }

    // Either window, its boxes found by name and the period set.
    template <class W> W &openKardex()
    {
        auto &w = open<W>();
        item = child<QLineEdit>(w, "IDArticulo");
        description = child<QLineEdit>(w, "Descripcion");
        presentation = child<QLineEdit>(w, "IdPresentacion");
        warehouse = child<QLineEdit>(w, "IdBodega");
        warehouseName = child<QLineEdit>(w, "Bodega");
        lot = child<QLineEdit>(w, "IdLote");
        child<ui::DateBox>(w, "fInicial")->setDate(QDate(2025, 1, 1));
        child<ui::DateBox>(w, "fFinal")->setDate(QDate(2025, 1, 31));
        return w;
    }
    // The statement of the last print.
    QString printed(QWidget &w)
    {
        child<QPushButton>(w, "cImprimir")->click();
        const auto sent = server.calls(QStringLiteral("vekRepKardex2018"));
        return sent.empty() ? QString() : sent.back().text;
    }
    drRep_Kardex_A &layoutA() { return report::instance<drRep_Kardex_A>(); }
    QStringList textsA(const char *control) { return layoutA().document().textsOf(QLatin1String(control)); }

public:
    // The case tables fill them.
    QLineEdit *item = nullptr;
    QLineEdit *description = nullptr;
    QLineEdit *presentation = nullptr;
    QLineEdit *warehouse = nullptr;
    QLineEdit *warehouseName = nullptr;
    QLineEdit *lot = nullptr;
};

// The part shared by every kardex statement with item A100 and no warehouse. It ends with a comma
// and a blank so each case appends only its presentation and lot ids.
const QString kBase = QStringLiteral("Exec vekRepKardex2018 @IDARTICULO='A100', @IDBODEGA='', "
                                     "@FECHA_INICIAL='2025-01-01', @FECHA_FINAL='2025-01-31', ");

// Presentation and lot go into the statement unquoted, as the id kept in each box's tag, and as 0
// when the box is empty. Erasing a chosen presentation drops its tag back to 0. The simple window
// appends ",@Tipo='S'" with no blank after the comma.
TEST_F(KardexTest, StatementsOfBothWindows)
{
    struct Case {
        const char *name;
        std::function<void(KardexTest &)> fill;
        const char *ids;
    };
    const std::vector<Case> cases = {
        {"all optional boxes empty", [](KardexTest &) {}, "@IDPRESENTACION=0, @IDLOTE=0"},
        {"presentation chosen",
         [](KardexTest &t) {
             SetControlTag(t.presentation, QStringLiteral("15"));
             t.presentation->setText(QStringLiteral("CAJA 12"));
         },
         "@IDPRESENTACION=15, @IDLOTE=0"},
        {"presentation chosen then erased",
         [](KardexTest &t) {
             SetControlTag(t.presentation, QStringLiteral("15"));
             t.presentation->setText(QStringLiteral("CAJA 12"));
             t.presentation->clear();
         },
         "@IDPRESENTACION=0, @IDLOTE=0"},
        {"lot chosen",
         [](KardexTest &t) {
             SetControlTag(t.lot, QStringLiteral("77"));
             t.lot->setText(QStringLiteral("L-77"));
         },
         "@IDPRESENTACION=0, @IDLOTE=77"},
    };
    for (bool simple : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (simple ? "simple: " : "full: ") << c.name);
            // Both windows are bound to one QWidget reference so the same loop body prints from
            // either.
            QWidget &w = simple ? static_cast<QWidget &>(openKardex<frmRep_KardexR>())
                                : static_cast<QWidget &>(openKardex<frmRep_Kardex>());
            item->setText(QStringLiteral("A100"));
            c.fill(*this);
            EXPECT_EQ(printed(w), kBase + QLatin1String(c.ids) + (simple ? QStringLiteral(",@Tipo='S'") : QString()));
            // The window is unloaded so the next case opens a new one and openKardex refreshes the
            // box pointers.
            static_cast<ui::Form &>(w).unload();
            processEvents();
        }
    }
}

// A print checks the lot, then the warehouse, then the item, and sends the kardex statement last.
// The lot lookup uses X9 as typed. Because X9 proves unknown, the item is emptied while lot 77
// stays, so the statement has IDARTICULO='' and IDLOTE=77.
TEST_F(KardexTest, PrintChecksLotThenWarehouseThenItem)
{
    auto &w = openKardex<frmRep_Kardex>();
    item->setText(QStringLiteral("X9"));
    warehouse->setText(QStringLiteral("01"));
    lot->setText(QStringLiteral("L-77"));
    const size_t from = server.statements().size();
    const QString statement = printed(w);
    EXPECT_EQ(server.textsSince(from).mid(0, 4),
              QStringList({"Exec vekGetLotes @OPCION = 'L', @IDARTICULO = 'X9', @NUMERO_LOTE='L-77'",
                           "Exec vekGetBodegas @OPCION='C', @IDBODEGA = '01'",
                           "Exec vekGetArticulos @OPCION = 'C2', @IDARTICULO = 'X9'", statement}))
        << "the lot is found with the item as typed, before the item's own check";
    EXPECT_EQ(statement, QStringLiteral("Exec vekRepKardex2018 @IDARTICULO='', @IDBODEGA='01', "
                                        "@FECHA_INICIAL='2025-01-01', @FECHA_FINAL='2025-01-31', "
                                        "@IDPRESENTACION=0, @IDLOTE=77"))
        << "an unknown item is emptied before the statement is built";
    // The statement sent is also left in gDb.gSqlText.
    EXPECT_EQ(gDb.gSqlText, statement);
    // The warehouse check fills the name box from the lookup row.
    EXPECT_EQ(warehouseName->text(), QStringLiteral("CENTRAL"));
}

// Each case gives a box focus, fills boxes, then leaves it with Tab and compares what that leaving
// sent. An empty expectedSql means nothing may be sent.
TEST_F(KardexTest, LeavingABoxLooksItUp)
{
    struct Case {
        const char *name;
        bool simple;
        std::function<void(KardexTest &)> fill;
        // A pointer to member picks the box to leave, so the same case reads the refreshed pointer
        // of whichever window openKardex just opened.
        QLineEdit *KardexTest::*left;
        const char *expectedSql; // "" when nothing is asked
        std::function<void(KardexTest &)> check;
    };
    const std::vector<Case> cases = {
        {"known item", false, [](KardexTest &t) { t.item->setText(QStringLiteral("A100")); }, &KardexTest::item,
         "Exec vekGetArticulos @OPCION = 'C2', @IDARTICULO = 'A100'",
         [](KardexTest &t) { EXPECT_EQ(t.description->text(), QStringLiteral("ACEITE")); }},
        {"unknown item", false,
         [](KardexTest &t) {
             t.item->setText(QStringLiteral("X9"));
             t.description->setText(QStringLiteral("VIEJA"));
         },
         &KardexTest::item, "Exec vekGetArticulos @OPCION = 'C2', @IDARTICULO = 'X9'",
         [](KardexTest &t) {
             EXPECT_TRUE(t.item->text().isEmpty());
             EXPECT_TRUE(t.description->text().isEmpty());
         }},
        {"unknown warehouse", false,
         [](KardexTest &t) {
             t.warehouse->setText(QStringLiteral("99"));
             t.warehouseName->setText(QStringLiteral("VIEJA"));
         },
         &KardexTest::warehouse, "Exec vekGetBodegas @OPCION='C', @IDBODEGA = '99'",
         [](KardexTest &t) {
             EXPECT_TRUE(t.warehouse->text().isEmpty());
             EXPECT_TRUE(t.warehouseName->text().isEmpty());
         }},
        {"typed lot unknown", false,
         [](KardexTest &t) {
             t.item->setText(QStringLiteral("A100"));
             t.lot->setText(QStringLiteral("L-00"));
         },
         &KardexTest::lot, "Exec vekGetLotes @OPCION = 'L', @IDARTICULO = 'A100', @NUMERO_LOTE='L-00'",
         [](KardexTest &t) {
             // An unknown typed lot empties the box and sets its tag to "0".
             EXPECT_TRUE(t.lot->text().isEmpty());
             EXPECT_EQ(ControlTag(t.lot), QStringLiteral("0"));
         }},
        {"lot chosen from the list", false,
         [](KardexTest &t) {
             SetControlTag(t.lot, QStringLiteral("5"));
             t.lot->setText(QStringLiteral("L-88"));
         },
         &KardexTest::lot, "", [](KardexTest &t) { EXPECT_EQ(ControlTag(t.lot), QStringLiteral("5")); }},
        {"chosen lot erased", false,
         [](KardexTest &t) {
             SetControlTag(t.lot, QStringLiteral("5"));
             t.lot->setText(QStringLiteral("L-88"));
             t.lot->clear();
         },
         &KardexTest::lot, "", [](KardexTest &t) { EXPECT_EQ(ControlTag(t.lot), QStringLiteral("0")); }},
        {"simple: chosen lot retyped", true,
         [](KardexTest &t) {
             t.item->setText(QStringLiteral("A100"));
             SetControlTag(t.lot, QStringLiteral("77"));
             t.lot->setText(QStringLiteral("L-88"));
         },
         &KardexTest::lot, "Exec vekGetLotes @OPCION = 'L', @IDARTICULO = 'A100', @NUMERO_LOTE='L-88'",
         [](KardexTest &t) { EXPECT_EQ(ControlTag(t.lot), QStringLiteral("88")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form &w = c.simple ? static_cast<ui::Form &>(openKardex<frmRep_KardexR>())
                               : static_cast<ui::Form &>(openKardex<frmRep_Kardex>());
        (this->*c.left)->setFocus(Qt::MouseFocusReason);
        processEvents();
        c.fill(*this);
        const size_t from = server.statements().size();
        leave(this->*c.left);
        const QStringList sent = server.textsSince(from);
        EXPECT_EQ(sent, QLatin1String(c.expectedSql).isEmpty() ? QStringList() : QStringList{c.expectedSql});
        c.check(*this);
        w.unload();
        processEvents();
    }
    // None of the unknown codes above raised a box.
    EXPECT_TRUE(dialogs.shown().empty()) << "unknown codes are emptied silently";

    // Another window taking the focus (a list, a box) is no leaving; typed lots are in capitals.
    openKardex<frmRep_Kardex>();
    // Typed letters come out in capitals, so l-5a reads L-5A.
    type(lot, QStringLiteral("l-5a"));
    EXPECT_EQ(lot->text(), QStringLiteral("L-5A"));
    const size_t from = server.statements().size();
    // A focus-out caused by another window becoming active sends no lookup.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(lot, &away);
    EXPECT_TRUE(server.textsSince(from).isEmpty());
}

// The item list opened from the item box, while a code is half typed, is no
// leaving of the box: nothing is looked up until the user goes on with Tab.
TEST_F(KardexTest, AListOpenedFromTheItemBoxLooksNothingUpUntilTheBoxIsLeft)
{
    auto &w = openKardex<frmRep_Kardex>();
    const size_t from = server.statements().size();
    // typeAndCloseList types A1 into the item box and closes the item list it opened. During that,
    // no C2 item lookup may be sent.
    ASSERT_TRUE(typeAndCloseList(w, item, QStringLiteral("A1"), QStringLiteral("frmCon_Art")));
    for (const QString &sent : server.textsSince(from))
        EXPECT_FALSE(sent.contains(QStringLiteral("'C2'"))) << sent.toStdString();
    EXPECT_EQ(item->text(), QStringLiteral("A1"));
    EXPECT_TRUE(description->text().isEmpty());

    // Typing on goes into the item box, making A100. Only the Tab after it sends the one item
    // lookup, which fills the description.
    typeOnKeyboard(QStringLiteral("00"));
    const size_t typed = server.statements().size();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(server.textsSince(typed), QStringList{"Exec vekGetArticulos @OPCION = 'C2', @IDARTICULO = 'A100'"});
    EXPECT_EQ(description->text(), QStringLiteral("ACEITE"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// With user "sys" the full kardex shows its statement in a Query box before printing, and the
// simple one does not. The shown count stays at the one box already taken.
TEST_F(KardexTest, DeveloperSeesTheStatementOfTheFullKardexOnly)
{
    gLogin.gIdUsuario = QStringLiteral("sys");
    auto &full = openKardex<frmRep_Kardex>();
    item->setText(QStringLiteral("A100"));
    // The Query box is answered with no value, and the print still sends the statement.
    dialogs.answerInput(std::nullopt);
    const QString statement = printed(full);
    const Box query = dialogs.takeOne();
    EXPECT_EQ(query.title, QStringLiteral("Query"));
    EXPECT_EQ(query.value, statement);
    full.unload();
    processEvents();

    auto &simple = openKardex<frmRep_KardexR>();
    item->setText(QStringLiteral("A100"));
    printed(simple);
    EXPECT_EQ(dialogs.shown().size(), 1U);
}

// The full window refuses the presentation and lot lists until an item is entered. It shows an
// Error box, opens no list and stays enabled.
TEST_F(KardexTest, ListsOfTheFullKardexNeedAnItem)
{
    auto &w = openKardex<frmRep_Kardex>();
    for (QLineEdit *box : {presentation, lot}) {
        QTest::mouseDClick(box, Qt::LeftButton);
        const Box refused = dialogs.takeOne();
        EXPECT_EQ(refused.text, QStringLiteral("Debe ingresar primero un articulo"));
        EXPECT_EQ(refused.title, QStringLiteral("Error"));
        EXPECT_EQ(FindOpenWindow(QStringLiteral("zConsultas2")), nullptr);
        EXPECT_TRUE(w.isEnabled());
    }

    item->setText(QStringLiteral("A100"));
    // F1 is sent as a key release. With item A100 it opens the lot list for that item and records
    // the lookup kind, the mode TAG and the lot box as the target of the pick.
    QTest::keyRelease(lot, Qt::Key_F1);
    auto *lots = qobject_cast<zConsultas2 *>(FindOpenWindow(QStringLiteral("zConsultas2")));
    ASSERT_NE(lots, nullptr);
    EXPECT_EQ(lots->caption(), QStringLiteral("Lotes del articulo: A100"));
    EXPECT_EQ(lots->param1()->text(), QStringLiteral("A100"));
    EXPECT_EQ(gHand.gLookupKind, 2);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("TAG"));
    EXPECT_EQ(gHand.gPickCodeBox, lot);
    lots->unload();
    processEvents();

    // The warehouse list needs no item. Its F1 sends the option A statement and opens the short
    // list, with the code and name boxes as targets.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "A"}})
        .rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}, {"02", "NORTE"}});
    QTest::keyRelease(warehouse, Qt::Key_F1);
    ASSERT_NE(FindOpenWindow(QStringLiteral("frmConsultasCortas")), nullptr);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmConsultasCortas"))->caption(), QStringLiteral("Consulta de Bodegas"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetBodegas @OPCION = 'A'"));
    EXPECT_EQ(gHand.gPickCodeBox, warehouse);
    EXPECT_EQ(gHand.gPickTextBox, warehouseName);
}

// The simple window opens the general list for presentation and lot even with no item. While the
// list is open the kardex window is disabled and recorded as gCallerForm2.
TEST_F(KardexTest, ListsOfTheSimpleKardexOpenWithoutAnItem)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "T"}})
        .rows({"IDPRESENTACION", "DESCRIPCION", "Proveedor"}, {{15, "CAJA 12", "SUR"}});
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "D"}}).rows({"IDLOTE", "NUMERO_LOTE"}, {{77, "L-77"}});
    auto &w = openKardex<frmRep_KardexR>();
    for (QLineEdit *box : {presentation, lot}) {
        QTest::mouseDClick(box, Qt::LeftButton);
        ui::Form *list = FindOpenWindow(QStringLiteral("frmConsultas"));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(gHand.gCallerForm2, &w);
        list->unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The item label trims the typed code and joins it to the looked-up description with "  -  ". That
// is why "A100  " with the old text VIEJA prints "A100  -  ACEITE".
TEST_F(KardexTest, LayoutLabelsAndGroupsByPresentation)
{
    gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
    auto &w = openKardex<frmRep_Kardex>();
    item->setText(QStringLiteral("A100  "));
    description->setText(QStringLiteral("VIEJA"));
    printed(w);
    EXPECT_EQ(textsA("lArticulo"), QStringList{"A100  -  ACEITE"});
    // Each presentation group gets its own SALDO AL caption built from the final date, hence two
    // equal texts.
    EXPECT_EQ(textsA("lFinal"), QStringList({"SALDO AL 31 ENE 2025", "SALDO AL 31 ENE 2025"}));
    EXPECT_EQ(textsA("lDel"), QStringList{"01/01/2025"});
    EXPECT_EQ(textsA("lAl"), QStringList{"31/01/2025"});
    EXPECT_EQ(textsA("NomCorp"), QStringList{gSys.gNomCorp});
    // The user label shows the session user, U01 in this fixture.
    EXPECT_EQ(textsA("lUsuario"), QStringList{"U01"});

    const report::Document &doc = layoutA().document();
    EXPECT_EQ(textsA("fDescripcion"), QStringList({"ACEITE CAJA 12", "ACEITE GALON"}));
    EXPECT_EQ(textsA("fProveedor"), QStringList({"DISTRIBUIDORA SUR", "ACEITES DEL NORTE"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lcFecha")).size(), 2) << "captions with every presentation";
    // Presentation 10's balance went 5 then 3, and the footer shows 3.00, the last line's value.
    EXPECT_EQ(textsA("fSaldoC"), QStringList({"3.00", "1.00"})) << "the last line's balance, not a sum";
    EXPECT_EQ(textsA("fSaldoP"), QStringList({"36.00", "4.00"}));
    // Layout A prints the date and time as dd-MM-yy HH:mm:ss.
    EXPECT_EQ(textsA("FECHA").first(), QStringLiteral("07-01-25 14:05:09"));
    EXPECT_EQ(textsA("fNotas"), QStringList({"PRIMERA ENTRADA", "VENTA"}));
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_EQ(rows.size(), 3U);
    // Layout A starts its shading on silver.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::Silver);
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[1]->back)), report::vb::White);
    EXPECT_EQ(doc.setup.leftMargin, 360);
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    // No company logo is printed.
    EXPECT_EQ(doc.itemsOf(QStringLiteral("LogCorp")).size(), 0U);
    shot(w);
    shot(*layoutA().previewWindow(), QStringLiteral("drRep_Kardex_A"));
}

// A print from the simple window hides the notes caption and column. A later print from the full
// window shows them again, one caption per presentation group, and its shading starts over.
TEST_F(KardexTest, FullKardexShowsTheNotesTheSimpleOneHid)
{
    auto &simple = openKardex<frmRep_KardexR>();
    item->setText(QStringLiteral("A100"));
    printed(simple);
    EXPECT_TRUE(textsA("tNotas").isEmpty());
    EXPECT_TRUE(textsA("fNotas").isEmpty());
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(layoutA().document().bandsOf(QStringLiteral("Detail"))[0]->back)),
              report::vb::Silver);
    shot(simple);
    simple.unload();
    processEvents();

    auto &full = openKardex<frmRep_Kardex>();
    item->setText(QStringLiteral("A100"));
    printed(full);
    EXPECT_EQ(textsA("tNotas"), QStringList({"NOTAS", "NOTAS"}));
    EXPECT_EQ(textsA("fNotas"), QStringList({"PRIMERA ENTRADA", "VENTA"}));
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(layoutA().document().bandsOf(QStringLiteral("Detail"))[0]->back)),
              report::vb::Silver)
        << "the shading starts over";
}

// The kind list offers only kind A and is disabled. Once kind B is added and chosen, printing with
// no warehouse shows an Information box and sends nothing.
TEST_F(KardexTest, WarehouseKindNeedsAWarehouse)
{
    auto &w = openKardex<frmRep_Kardex>();
    auto *kinds = child<QComboBox>(w, "cbTipo");
    EXPECT_EQ(kinds->count(), 1);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("A - Agrupar por Presentacion"));
    EXPECT_FALSE(kinds->isEnabled());
    // Code may offer the second kind; the user never sees it.
    kinds->addItem(QStringLiteral("B - Por Bodega"));
    kinds->setCurrentIndex(1);
    item->setText(QStringLiteral("A100"));
    description->setText(QStringLiteral("ACEITE"));

    const size_t from = server.statements().size();
    child<QPushButton>(w, "cImprimir")->click();
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("Debe seleccionar una bodega para emitir este tipo de reporte"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    EXPECT_EQ(refused.icon, ui::Icon::Information);
    EXPECT_TRUE(server.textsSince(from).isEmpty());

    // With a warehouse given, kind B sends vekRepKardex with OPCION B and no lookups. The
    // warehouse text goes into the statement untrimmed, blank included.
    warehouse->setText(QStringLiteral("01 "));
    warehouseName->setText(QStringLiteral("CENTRAL"));
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(server.textsSince(from),
              QStringList{"Exec vekRepKardex @IDARTICULO='A100', @IDBODEGA='01 ', @FECHA_INICIAL='2025-01-01', "
                          "@FECHA_FINAL='2025-01-31', @OPCION='B' "})
        << "no lookups, the blank at the end";
    auto &b = report::instance<drRep_Kardex_B>();
    const report::Document &doc = b.document();
    // The label trims "01 " and joins it with "  -  ", giving "01  -  CENTRAL".
    EXPECT_EQ(doc.textsOf(QStringLiteral("lBodega")), QStringList{"01  -  CENTRAL"});
    // Layout B prints dates as dd-MMM-yyyy with a Spanish month, without the time.
    EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA")).first(), QStringLiteral("07-ene-2025"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("fSaldoP")), QStringList{"36.00"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("lFinal")), QStringList{"SALDO AL 31 ENE 2025"});
    const auto rows = doc.bandsOf(QStringLiteral("Detail"));
    ASSERT_EQ(rows.size(), 2U);
    // Unlike layout A, layout B starts its shading on white, and its left margin is 720 rather
    // than 360.
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[0]->back)), report::vb::White);
    EXPECT_EQ(report::vbColorValue(QColor::fromRgba(rows[1]->back)), report::vb::Silver);
    EXPECT_EQ(doc.setup.leftMargin, 720);
}

// Client profile 23 turns F1 on the item or presentation box into a barcode search. The item and
// its description come from the Articulo column, not from Descripcion. The presentation gets the
// name GALON and tag 206, and the lot already chosen is kept.
TEST_F(KardexTest, BarcodeProfileFillsItemAndPresentationAndLeavesTheLot)
{
    gSys.gIdCliente = 23;
    const QStringList columns{"IdPresentacion", "IdArticulo", "EAN",      "Descripcion",
                              "Marca",          "Precio",     "Articulo", "Presentacion"};
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "44"}})
        .rows(columns, {{206, "A100", "7402000000212", "ACEITE 5LB", "LA FAMA", 8, "ACEITE", "GALON"}});
    for (bool simple : {false, true}) {
        for (bool fromPresentation : {false, true}) {
            SCOPED_TRACE(testing::Message() << simple << fromPresentation);
            ui::Form &w = simple ? static_cast<ui::Form &>(openKardex<frmRep_KardexR>())
                                 : static_cast<ui::Form &>(openKardex<frmRep_Kardex>());
            // A lot is chosen first so the test can prove the barcode pick leaves it unchanged.
            SetControlTag(lot, QStringLiteral("5"));
            lot->setText(QStringLiteral("L-5"));
            QTest::keyRelease(fromPresentation ? presentation : item, Qt::Key_F1);
            auto *search = qobject_cast<frmCon_EAN *>(FindOpenWindow(QStringLiteral("frmCon_EAN")));
            ASSERT_NE(search, nullptr);
            // The kardex window is disabled while the barcode search is open, and enabled again
            // after the pick.
            EXPECT_FALSE(w.isEnabled());
            search->searchBox()->setText(QStringLiteral("7402000000212"));
            // Return runs the search, Down moves into the result grid, and Return in the grid
            // picks the row.
            QTest::keyClick(search->searchBox(), Qt::Key_Return);
            QTest::keyClick(search->searchBox(), Qt::Key_Down);
            QTest::keyClick(search->itemGrid(), Qt::Key_Return);
            processEvents();
            EXPECT_EQ(item->text(), QStringLiteral("A100"));
            EXPECT_EQ(description->text(), QStringLiteral("ACEITE"));
            EXPECT_EQ(presentation->text(), QStringLiteral("GALON"));
            EXPECT_EQ(ControlTag(presentation), QStringLiteral("206"));
            EXPECT_EQ(lot->text(), QStringLiteral("L-5"));
            EXPECT_EQ(ControlTag(lot), QStringLiteral("5"));
            EXPECT_TRUE(w.isEnabled());
            w.unload();
            processEvents();
        }
    }
}

} // namespace
