// The purchase lookup as its openers meet it: a receiving window with the
// controls the kinds write into, the fake server, and for kind 44 a FoxPro
// supplier table made in the test.
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "lookups/frmConsultas.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"
#include "platform/tst_dbf_fixture.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Every control a kind of this test writes into: text boxes, and labels for
// the names that are captions in the real windows.
class frmPrueba_Compra final : public ui::Form {
    Q_OBJECT
public:
    // Each child gets the listed name as its object name, and value() and tagOf() find the
    // children again by that name. A kind whose expected control is missing from these lists
    // therefore fails in its expectations rather than in the lookup.
    frmPrueba_Compra()
    {
        setObjectName(QStringLiteral("frmPrueba_Compra"));
        setCaption(QStringLiteral("Compra"));
        auto *layout = new QFormLayout(this);
        for (const char *name : {"IdProveedor", "IdTc", "IdTp", "idPAIS", "IdFamilia", "BodegaSalida", "cAnterior",
                                 "IdCliente", "Cliente", "IdPresentacion", "IdLote", "Codigo", "vFinal"})
            ui::addNamedRow<QLineEdit>(layout, QLatin1String(name), name);
        for (const char *name : {"PROVEEDORNOMBRE", "cAntDesc", "Nombre"})
            ui::addNamedRow<QLabel>(layout, QLatin1String(name), name);
        // Nuevo starts disabled so that the kind 31 test can see the lookup enable it.
        Nuevo = ui::addNamedRow<QPushButton>(layout, QString(), "Nuevo", QStringLiteral("Nuevo"));
        Nuevo->setEnabled(false);
    }
    // A line edit with the name is looked for first. Any other name falls through to
    // child<QLabel>, which covers the three names that are captions.
    QString value(const char *name)
    {
        if (auto *box = findChild<QLineEdit *>(QLatin1String(name)))
            return box->text();
        return child<QLabel>(*this, name)->text();
    }
    // Reads the Tag of any named control. The kinds that show a name but keep a code put that code
    // in the Tag.
    QString tagOf(const char *name) { return ControlTag(child<QWidget>(*this, name)); }
    QPushButton *Nuevo;
};

using Receiver = frmPrueba_Compra;

// Collects the titles of the visible columns, left to right, so hidden key columns drop out. Kind
// 28 answers IDTC, DESCRIPCION, INICIALES and is expected to show only DESCRIPCION and INICIALES.
QStringList shownTitles(ui::ListView *list)
{
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            titles << list->columnTitle(c);
    return titles;
}

// Every test signs in as "ana" and opens one receiving window before it opens any lookup from that
// window.
class PurchaseLookupTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        receiver = &open<Receiver>();
    }
    // Points at the window opened in SetUp. It is null until SetUp has run.
    Receiver *receiver = nullptr;
};

// ---------------------------------------------------------------------------

struct KindCase {
    // The kind passed to openConsultasCompra.
    int kind;
    // The exact window title expected.
    const char *caption;
    QStringList titles;    // the columns that show
    // Decides how the answer is scripted. A name scripts by procedure; an empty string scripts by
    // the exact statement in sent.
    const char *procedure; // empty for a plain statement
    // The answer's column names. Their count also cuts the scripted rows to that many values.
    QStringList fields;
    // True when opening alone is expected to send one query; false when nothing may be sent until
    // Enter.
    bool atOnce;
    // Compared character for character, spacing around "=" included, so each kind's own spacing
    // must match.
    const char *sent; // for the typed text "a'b"
};

// GoogleTest prints a parameter through this overload. Only the kind is written, so a failing case
// is named by its number.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << "kind " << c.kind;
}

class PurchaseKindTest : public PurchaseLookupTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PurchaseKindTest, LaysOutAndQueriesAsItsKindSays)
{
    // The answer has three values per row, and each row is cut to the case's field count. A
    // two-field kind gets {K1, UNO} and {K2, DOS}.
    const KindCase &c = GetParam();
    const std::vector<QVariantList> answer{{"K1", "UNO", "U"}, {"K2", "DOS", "D"}};
    std::vector<QVariantList> rows;
    for (const QVariantList &r : answer)
        rows.push_back(r.mid(0, c.fields.size()));
    // Kind 41 has no procedure: its answer is tied to the exact SELECT text instead.
    if (*c.procedure)
        server.on(QLatin1String(c.procedure)).rows(c.fields, rows);
    else
        server.onText(QLatin1String(c.sent)).rows(c.fields, rows);

    // While the lookup is open, the receiving window is expected to stay disabled.
    frmConsultas &w = openConsultasCompra(receiver, qint16(c.kind));
    EXPECT_FALSE(receiver->isEnabled());
    EXPECT_EQ(w.windowTitle(), QLatin1String(c.caption));
    EXPECT_EQ(shownTitles(w.list()), c.titles);
    EXPECT_TRUE(w.searchBox()->isVisibleTo(&w));
    // An at-once kind must have sent exactly one query before any typing. That query either ends
    // in an empty '' search value or is the plain statement, which has none.
    if (c.atOnce) {
        ASSERT_EQ(server.texts().size(), 1);
        EXPECT_TRUE(server.last().text.endsWith(QLatin1String("''")) || !*c.procedure)
            << "the first activation searches with the empty box";
    } else {
        EXPECT_TRUE(server.texts().isEmpty());
    }

    // The lower-case text is typed key by key, and the box is expected to show it upper-cased.
    QTest::keyClicks(w.searchBox(), QStringLiteral("a'b"));
    EXPECT_EQ(w.searchBox()->text(), QStringLiteral("A'B"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // The single quote typed reaches the statement doubled, as 'A''B'.
    EXPECT_EQ(server.last().text, QLatin1String(c.sent));
    // Column 0 shows the first field (the key), and column 1 shows the second.
    ASSERT_EQ(w.list()->count(), 2);
    EXPECT_EQ(w.list()->text(1), QStringLiteral("K2"));
    EXPECT_EQ(w.list()->subItem(1, 1), QStringLiteral("DOS"));
    // Only three-field kinds have a third column to check.
    if (c.fields.size() == 3) {
        EXPECT_EQ(w.list()->subItem(1, 2), QStringLiteral("D"));
    }
}

// Each case names its test after the kind, for example Kind28. Kind 41's single title is
// "Documento", with a capital D and lower-case letters.
INSTANTIATE_TEST_SUITE_P(Kinds, PurchaseKindTest,
                         ::testing::Values(KindCase{3,
                                                    "Consulta de Proveedores",
                                                    {"CODIGO", "NOMBRE"},
                                                    "vekGetProveedores",
                                                    {"IDPROVEEDOR", "NOMBRE"},
                                                    false,
                                                    "Exec vekGetProveedores @OPCION='B', @CONSULTA='A''B'"},
                                           KindCase{28,
                                                    "Tipo de Precio",
                                                    {"DESCRIPCION", "INICIALES"},
                                                    "vekGetTCCompra",
                                                    {"IDTC", "DESCRIPCION", "INICIALES"},
                                                    true,
                                                    "Exec vekGetTCCompra @OPCION='B', @CONSULTA='A''B'"},
                                           KindCase{37,
                                                    "Forma de Pago",
                                                    {"DESCRIPCION", "INICIALES"},
                                                    "vekGetTPCompra",
                                                    {"IDTP", "DESCRIPCION", "INICIALES"},
                                                    true,
                                                    "Exec vekGetTPCompra @OPCION='B', @CONSULTA='A''B'"},
                                           KindCase{30,
                                                    "Consulta de Paises",
                                                    {"PAIS"},
                                                    "vekGetPaises",
                                                    {"IDPAIS", "NOMBRE"},
                                                    false,
                                                    "Exec vekGetPaises @OPCION='C', @CONSULTA='A''B'"},
                                           KindCase{7,
                                                    "Consulta de Familias",
                                                    {"CODIGO", "FAMILIA"},
                                                    "vekGetFamilias",
                                                    {"IDFAMILIA", "DESCRIPCION"},
                                                    false,
                                                    "Exec vekGetFamilias @OPCION = 'C', @CONSULTA = 'A''B'"},
                                           KindCase{9,
                                                    "Consulta de Bodegas",
                                                    {"CODIGO", "BODEGA"},
                                                    "vekGetBodegas",
                                                    {"IDBODEGA", "NOMBRE"},
                                                    true,
                                                    "Exec vekGetBodegas @OPCION = 'F', @CONSULTA = 'A''B'"},
                                           KindCase{10,
                                                    "Consulta de Codigos sistema anterior",
                                                    {"CODIGO", "DESCRIPCION"},
                                                    "vekGetArticulos",
                                                    {"CODIGO", "DESCRIPCION"},
                                                    false,
                                                    "Exec vekGetArticulos @OPCION = 'Y', @CONSULTA='A''B'"},
                                           KindCase{43,
                                                    "Consulta de Documentos de Compra",
                                                    {"DOCUMENTO"},
                                                    "vekGetDocumentosCompra",
                                                    {"IDDOCUMENTO", "DESCRIPCION"},
                                                    true,
                                                    "Exec vekGetDocumentosCompra @OPCION = 'B', @CONSULTA = 'A''B'"},
                                           KindCase{12,
                                                    "Consulta Transportes",
                                                    {"TRANSPORTE"},
                                                    "vekGetTransportesCompra",
                                                    {"IDTRANSPORTE", "NOMBRE"},
                                                    true,
                                                    "Exec vekGetTransportesCompra @OPCION = 'C', @CONSULTA = 'A''B'"},
                                           KindCase{39,
                                                    "Consulta de Medidas",
                                                    {"MEDIDA"},
                                                    "vekGetMedidas",
                                                    {"IDMEDIDA", "DESCRIPCION"},
                                                    false,
                                                    "Exec vekGetMedidas @OPCION = 'A', @CONSULTA = 'A''B'"},
                                           KindCase{40,
                                                    "Consulta de Gastos",
                                                    {"GASTOS"},
                                                    "vekGetGastosCompra",
                                                    {"IDGASTO", "DESCRIPCION"},
                                                    true,
                                                    "Exec vekGetGastosCompra @OPCION = 'B', @CONSULTA = 'A''B'"},
                                           KindCase{41,
                                                    "Documento",
                                                    {"Documento"},
                                                    "",
                                                    {"IDDOCGASTO", "DESCRIPCION"},
                                                    true,
                                                    "SELECT * FROM DOCUMENTOS_GASTOS ORDER BY DESCRIPCION"},
                                           KindCase{49,
                                                    "Clientes",
                                                    {"CODIGO", "CLIENTE"},
                                                    "vekGetClientes",
                                                    {"CODIGO", "NOMBRE"},
                                                    false,
                                                    "Exec vekGetClientes @OPCION = 'E', @CONSULTA = 'A''B'"},
                                           KindCase{38,
                                                    "Consulta de Empaques",
                                                    {"EMPAQUE"},
                                                    "vekGetEmpaques",
                                                    {"IDEMPAQUE", "DESCRIPCION"},
                                                    true,
                                                    "Exec vekGetEmpaques @OPCION = 'A', @CONSULTA = 'A''B'"},
                                           KindCase{46,
                                                    "Consulta de Venedores",
                                                    {"Codigo", "Vendedor"},
                                                    "vekGetVendedores",
                                                    {"IDVENDEDOR", "NOMBRE"},
                                                    false,
                                                    "Exec vekGetVendedores @OPCION='B', @CONSULTA = 'A''B'"}),
                         [](const auto &info) { return "Kind" + std::to_string(info.param.kind); });

// ---------------------------------------------------------------------------

TEST_F(PurchaseLookupTest, EnterWritesTheKindsControlsOfTheReceivingWindow)
{
    // One row of the table: the kind, the procedure to script, the answer's columns, and the
    // controls to check afterwards.
    struct Case {
        int kind;
        const char *procedure;
        QStringList fields;
        // control → (value, Tag) after the return; Tag "-" is not looked at
        std::vector<std::tuple<const char *, QString, QString>> expected;
    };
    // The answer row P1, ACME, AC is cut to the field count. Kind 4 has three fields and is
    // expected to put "AC" in IdTc with Tag "P1". Kind 36 puts "ACME" in IdTp, and kind 49 leaves
    // both client controls empty.
    const std::vector<Case> cases{
        {1,
         "vekGetProveedores",
         {"IDPROVEEDOR", "NOMBRE"},
         {{"IdProveedor", "P1", "-"}, {"PROVEEDORNOMBRE", "ACME", "-"}}},
        {4, "vekGetTCCompra", {"IDTC", "DESCRIPCION", "INICIALES"}, {{"IdTc", "AC", "P1"}}},
        {36, "vekGetTPCompra", {"IDTP", "DESCRIPCION", "INICIALES"}, {{"IdTp", "ACME", "P1"}}},
        {6, "vekGetPaises", {"IDPAIS", "NOMBRE"}, {{"idPAIS", "ACME", "P1"}}},
        {7, "vekGetFamilias", {"IDFAMILIA", "DESCRIPCION"}, {{"IdFamilia", "P1", "-"}}},
        {8, "vekGetBodegas", {"IDBODEGA", "NOMBRE"}, {{"BodegaSalida", "ACME", "P1"}}},
        {10, "vekGetArticulos", {"CODIGO", "DESCRIPCION"}, {{"cAnterior", "P1", "-"}, {"cAntDesc", "ACME", "-"}}},
        {33, "vekGetClientes", {"CODIGO", "NOMBRE"}, {{"Cliente", "ACME", "P1"}}},
        {46, "vekGetVendedores", {"IDVENDEDOR", "NOMBRE"}, {{"vFinal", "P1", "-"}}},
        {49, "vekGetClientes", {"CODIGO", "NOMBRE"}, {{"IdCliente", "", "-"}, {"Cliente", "", ""}}},
    };
    // Every box's text and Tag are cleared before each kind, so a value left by an earlier kind
    // cannot satisfy a later one. Labels are not cleared.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        for (QLineEdit *box : receiver->findChildren<QLineEdit *>()) {
            box->clear();
            SetControlTag(box, {});
        }
        // For a two-field kind this row is {P1, ACME}.
        const QVariantList row = QVariantList{"P1", "ACME", "AC"}.mid(0, c.fields.size());
        server.on(QLatin1String(c.procedure)).rows(c.fields, {row});
        frmConsultas &w = openConsultasCompra(receiver, qint16(c.kind));
        // Enter in the search box runs the query. Enter in the list then chooses its current row.
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        QTest::keyClick(w.list(), Qt::Key_Return);
        // Lets the close finish before the test asks whether the lookup is still loaded.
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmConsultas>());
        EXPECT_TRUE(receiver->isEnabled());
        for (const auto &[name, value, tag] : c.expected) {
            EXPECT_EQ(receiver->value(name), value) << name;
            // A Tag of "-" in the table means the Tag is not checked.
            if (tag != QLatin1String("-")) {
                EXPECT_EQ(receiver->tagOf(name), tag) << name;
            }
        }
    }
}

// Kind 31 writes the same two client controls as other client kinds. It also sets the receiving
// window's own Tag to "1" and enables its Nuevo button.
TEST_F(PurchaseLookupTest, KindThirtyOneMarksTheReceiverAndEnablesItsNewButton)
{
    server.on(QStringLiteral("vekGetClientes")).rows({"CODIGO", "NOMBRE"}, {{"C7", "TIENDA"}});
    frmConsultas &w = openConsultasCompra(receiver, 31);
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_EQ(receiver->value("IdCliente"), QStringLiteral("C7"));
    EXPECT_EQ(receiver->value("Cliente"), QStringLiteral("TIENDA"));
    EXPECT_EQ(receiver->tag(), QStringLiteral("1"));
    EXPECT_TRUE(receiver->Nuevo->isEnabled());
}

// Enter over an empty list leaves the lookup open. Once a row exists, a double-click still chooses
// nothing; only Enter chooses.
TEST_F(PurchaseLookupTest, OnlyEnterChoosesAndAnEmptyListChoosesNothing)
{
    server.on(QStringLiteral("vekGetProveedores")).rows({"IDPROVEEDOR", "NOMBRE"}, {});
    frmConsultas &w = openConsultasCompra(receiver, 1);
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmConsultas>());

    server.on(QStringLiteral("vekGetProveedores")).rows({"IDPROVEEDOR", "NOMBRE"}, {{"P1", "ACME"}});
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // The centre of the first row's first cell is where the double-click lands.
    const QRect first = w.list()->visualRect(w.list()->model()->index(0, 0));
    QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmConsultas>()) << "a double-click chooses nothing";
    EXPECT_EQ(receiver->value("IdProveedor"), QString());

    // Esc walks back one step at a time: from the list to the search box, then from the box out of
    // the lookup.
    QTest::keyClick(w.list(), Qt::Key_Escape);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmConsultas>()) << "Esc in the list goes back to the search box";
    QTest::keyClick(w.searchBox(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmConsultas>());
    EXPECT_TRUE(receiver->isEnabled());
    // Leaving with Esc writes nothing into the receiving window.
    EXPECT_EQ(receiver->value("IdProveedor"), QString());
}

// Kind 8 queries once on opening with an empty search value. Activating the receiver and then the
// lookup again queries once more, using the box text "NOR".
TEST_F(PurchaseLookupTest, AtOnceKindsQueryAgainWhenTheUserComesBack)
{
    server.on(QStringLiteral("vekGetBodegas")).rows({"IDBODEGA", "NOMBRE"}, {{"B1", "CENTRAL"}});
    frmConsultas &w = openConsultasCompra(receiver, 8);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @OPCION = 'F', @CONSULTA = ''"));
    w.searchBox()->setText(QStringLiteral("NOR"));
    // The lookup has to lose activation and get it back; activating it alone would not be a
    // return.
    desktopActivates(*receiver);
    desktopActivates(w);
    EXPECT_EQ(server.texts().size(), 2);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @OPCION = 'F', @CONSULTA = 'NOR'"));
}

// The kardex filter's presentation and lot boxes: the item code goes in the
// hidden search box, the code comes back in the box's Tag.
TEST_F(PurchaseLookupTest, PresentationsAndLotsOfAnItemReturnIntoTheSecondCaller)
{
    // Kinds 32 and 34 receive the item code as the third argument of openConsultasCompra. The
    // statement shows that code quoted, with the quote doubled, as 'A''10'.
    struct Case {
        qint16 kind;
        const char *procedure;
        QStringList fields;
        QVariantList row;
        const char *sent;
        const char *box;
        QStringList titles;
    };
    const Case cases[] = {
        {32,
         "vekGetArticulos",
         {"IDPRESENTACION", "DESCRIPCION", "Proveedor"},
         {"77", "CAJA X 12", "ACME"},
         "Exec vekGetArticulos @OPCION='T', @IDARTICULO='A''10'",
         "IdPresentacion",
         {"Presentacion", "Proveedor"}},
        {34,
         "vekGetLotes",
         {"IDLOTE", "NUMERO_LOTE"},
         {"9", "L-2026"},
         "Exec vekGetLotes @OPCION = 'D', @IDARTICULO = 'A''10'",
         "IdLote",
         {"LOTE"}},
    };
    // For each kind, the receiver is expected to be recorded as gCallerForm2. The search box is
    // hidden, and the query runs on opening without Enter.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        server.on(QLatin1String(c.procedure)).rows(c.fields, {c.row});
        frmConsultas &w = openConsultasCompra(receiver, c.kind, QStringLiteral("A'10"));
        EXPECT_TRUE(gHand.gCallerForm2.data() == receiver);
        EXPECT_FALSE(w.searchBox()->isVisibleTo(&w));
        EXPECT_EQ(server.last().text, QLatin1String(c.sent));
        EXPECT_EQ(shownTitles(w.list()), c.titles);
        shot(w);
        QTest::keyClick(w.list(), Qt::Key_Return);
        // The chosen row's second value is the box text and its first value is the Tag. For kind
        // 32 that is "CAJA X 12" with Tag "77".
        EXPECT_EQ(receiver->value(c.box), c.row.at(1).toString());
        EXPECT_EQ(receiver->tagOf(c.box), c.row.at(0).toString());
        EXPECT_TRUE(receiver->isEnabled());
    }

    // A last opening of kind 34 checks Esc when no search box is visible.
    server.on(QStringLiteral("vekGetLotes")).rows({"IDLOTE", "NUMERO_LOTE"}, {{"9", "L-2026"}});
    frmConsultas &w = openConsultasCompra(receiver, 34, QStringLiteral("A10"));
    QTest::keyClick(w.list(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmConsultas>()) << "without a search box, Esc in the list closes";
}

// ---------------------------------------------------------------------------
// Kind 44: the accounting system's suppliers.

class AccountingSuppliersTest : public PurchaseLookupTest {
protected:
    // The temporary folder becomes the program folder, holding Conta/CC02.DBF written from the
    // fixture's supplier table. The asserts end the test if the folder or the file cannot be made.
    void SetUp() override
    {
        PurchaseLookupTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        sys::setProgramFolder(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("Conta"));
        ASSERT_TRUE(qinv::test::dbf::suppliers().write(dir.filePath(QStringLiteral("Conta/CC02.DBF"))));
    }
    // Clears the program folder, so no later test runs with this test's temporary folder still
    // set.
    void TearDown() override
    {
        sys::setProgramFolder({});
        PurchaseLookupTest::TearDown();
    }
    // Writes DB_PATH under the CONTA_DB section of qOne.ini in the temporary folder. Each test
    // calls it before opening kind 44, which is expected to read the folder from there.
    void pointIniAt(const QString &folder)
    {
        WriteIniValue(dir.filePath(QStringLiteral("qOne.ini")), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"),
                      folder);
    }
    QTemporaryDir dir;
};

// Typing "ab" is expected to list the three names that contain AB in any letter case, ordered by
// name, without one statement sent to the server.
TEST_F(AccountingSuppliersTest, NamesContainingTheTextInAnyCaseByNameWithoutTheServer)
{
    pointIniAt(dir.filePath(QStringLiteral("Conta")));
    frmConsultas &w = openConsultasCompra(receiver, 44);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de proveedores sistema contable"));
    EXPECT_TRUE(w.accountingTableOpen());
    QTest::keyClicks(w.searchBox(), QStringLiteral("ab"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    EXPECT_TRUE(server.texts().isEmpty());

    QStringList names;
    for (int r = 0; r < w.list()->count(); ++r)
        names << w.list()->subItem(r, 1);
    EXPECT_EQ(names, QStringList({"ABASTOS DEL NORTE", "Cabrera y Cia", "Distribuidora Abc"}))
        << "the deleted supplier is not listed";
    // Column 0 holds the supplier's code; ABASTOS DEL NORTE is P002.
    EXPECT_EQ(w.list()->text(0), QStringLiteral("P002"));
    shot(w);

    // Down moves to the second row, so Enter writes P004 / Cabrera y Cia into the Codigo and
    // Nombre controls.
    QTest::keyClick(w.list(), Qt::Key_Down);
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_EQ(receiver->value("Codigo"), QStringLiteral("P004"));
    EXPECT_EQ(receiver->value("Nombre"), QStringLiteral("Cabrera y Cia"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmConsultas>());
}

TEST_F(AccountingSuppliersTest, TheSearchTextIsALikePattern)
{
    pointIniAt(dir.filePath(QStringLiteral("Conta")));
    // "_" matches one character and "%" any run. The dot and the parenthesis match only
    // themselves, and no name has them, so both give an empty list. "PEÑA" shows the case folding
    // reaches Ñ, and an empty text lists every supplier that is not deleted.
    const std::pair<const char *, QStringList> cases[] = {
        {"A_C", {"Distribuidora Abc"}},
        {"AB%NORTE", {"ABASTOS DEL NORTE"}},
        {"C_B%IA", {"Cabrera y Cia"}},
        {"PEÑA", {"Zacarias Peña"}},
        {"A.C", {}},
        {"(", {}},
        {"", {"ABASTOS DEL NORTE", "Cabrera y Cia", "Distribuidora Abc", "Zacarias Peña"}},
    };
    // One window serves every case; each Enter replaces the list.
    frmConsultas &w = openConsultasCompra(receiver, 44);
    for (const auto &[typed, expected] : cases) {
        SCOPED_TRACE(typed);
        w.searchBox()->setText(QString::fromUtf8(typed));
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        QStringList names;
        for (int r = 0; r < w.list()->count(); ++r)
            names << w.list()->subItem(r, 1);
        EXPECT_EQ(names, expected);
    }
}

// Esc closes the window. A second opening, pointed at a folder that does not exist, is expected to
// report an error naming cc02 and to leave the table closed.
TEST_F(AccountingSuppliersTest, TheTableIsLetGoOnEveryCloseAndAMissingFolderIsSaid)
{
    pointIniAt(dir.filePath(QStringLiteral("Conta")));
    frmConsultas &w = openConsultasCompra(receiver, 44);
    // A QPointer becomes null when its object is destroyed, which shows that the window really
    // went away.
    QPointer<frmConsultas> alive(&w);
    ASSERT_TRUE(w.accountingTableOpen());
    QTest::keyClick(w.searchBox(), Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(alive.isNull()) << "the window, and the table with it, is gone";

    pointIniAt(dir.filePath(QStringLiteral("NoExiste")));
    frmConsultas &missing = openConsultasCompra(receiver, 44);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("cc02"), Qt::CaseInsensitive)) << box.text.toStdString();
    EXPECT_FALSE(missing.accountingTableOpen());
    // A search with no table shows a second box; that box is taken without being checked, and the
    // list stays empty.
    QTest::keyClick(missing.searchBox(), Qt::Key_Return);
    dialogs.takeOne();
    EXPECT_EQ(missing.list()->count(), 0);
}

} // namespace

#include "tst_frmconsultas.moc"
