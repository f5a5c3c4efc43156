// The second lookup window as its openers meet it: a small opener window
// opens it by kind and return mode, the fake server answers, the fake user
// types, chooses and answers the input box, and the test reads what the server
// received and what came back into the opener.
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <optional>

#include "lookups/zConsultas2.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// An opener with the three receivers the modes write into. It notes the Tag
// of the code box whenever the box's text changes, as the kardex filter reads
// the chosen id when its box changes.
class frmPrueba_Consultas2 final : public ui::Form {
    Q_OBJECT
public:
    // Builds the three receivers as form rows named after their members, then watches the code box
    // so that every change of its text records the Tag it had at that moment.
    frmPrueba_Consultas2()
    {
        setObjectName(QStringLiteral("frmPrueba_Consultas2"));
        setCaption(QStringLiteral("Abridor"));
        auto *layout = new QFormLayout(this);
        IdCodigo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Código:"), "IdCodigo");
        Descripcion = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Descripción:"), "Descripcion");
        lDescripcion = ui::addNamedRow<QLabel>(layout, QStringLiteral("Nombre:"), "lDescripcion");
        // The Tag is read inside textChanged, so this shows whether a mode set the Tag before
        // writing the text: the tag modes expect 1101 here, so the Tag must already be in place
        // when the text changes.
        connect(IdCodigo, &QLineEdit::textChanged, this, [this] { tagSeenOnChange = ControlTag(IdCodigo); });
    }
    QLineEdit *IdCodigo;
    QLineEdit *Descripcion;
    QLabel *lDescripcion;
    // Cleared by restart; it stays empty when a mode never touches the code box or leaves its Tag
    // empty.
    QString tagSeenOnChange;
};

using Opener = frmPrueba_Consultas2;

// Reads one grid row from column 1 on and skips hidden columns, so column 0 and any hidden column
// never reach the comparisons. Row 0 holds the headings and data rows start at 1.
QStringList rowTextsZconsultas2(const ui::Grid *grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->cols(); ++c)
        if (!grid->colHidden(c))
            texts << grid->text(row, c);
    return texts;
}

// Headings are the texts of row 0, read under the same column rules as data rows.
QStringList headings(const ui::Grid *grid)
{
    return rowTextsZconsultas2(grid, 0);
}

// The grid counts its fixed rows but the model does not, so row - fixedRows() gives the model row:
// with one fixed row, grid row 2 is model row 1. A plain click comes before the double click, as a
// real mouse sends it, and events are then processed so the choice takes effect.
void doubleClick(ui::Grid *grid, int row, int col)
{
    const QPoint at = grid->visualRect(grid->model()->index(row - grid->fixedRows(), col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    processEvents();
}

class Consultas2Test : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The user name carries a quote so that statements sending @IdUsuario show it doubled, as
        // 'an''a' in kinds 4 and 13 and in the margin cases.
        signIn(QStringLiteral("an'a"));
        // Every test starts from restart, and so does each pass of the mode and value loops.
        restart();
    }

    // A new opener whose receivers hold "OLD", every other window closed.
    void restart()
    {
        // Closes every form, including a lookup left open by an earlier pass, before the new
        // opener is made.
        ui::FormRegistry::destroyAll();
        processEvents();
        opener = &open<Opener>();
        // Its activation must have arrived before the lookup opens, or it
        // would count as coming back from another window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(opener));
        // OLD in all three receivers lets each case tell a receiver that was written from one left
        // untouched.
        opener->IdCodigo->setText(QStringLiteral("OLD"));
        opener->Descripcion->setText(QStringLiteral("OLD"));
        opener->lDescripcion->setText(QStringLiteral("OLD"));
        // The user was in the description when he asked for the lookup.
        opener->Descripcion->setFocus();
        // Cleared after the setText calls above, which fire textChanged themselves and record a
        // Tag.
        opener->tagSeenOnChange.clear();
    }

    // What the server received since the mark.
    QStringList sent() const { return server.textsSince(sentFrom); }
    // Remembers how many statements the server has seen, so sent() returns only later ones.
    // openList calls it after the list search, so only the storing statement counts.
    void mark() { sentFrom = server.statements().size(); }

    // Fills a request with the kind, the mode as given and all three receivers. Modes are taken
    // without regard to case, since the mode table expects gLookupMode upper-cased.
    zConsultas2 &openKind(int kind, const QString &mode, const QString &param1 = {})
    {
        Consultas2Request r;
        r.kind = qint16(kind);
        r.mode = mode;
        r.codeBox = opener->IdCodigo;
        r.textBox = opener->Descripcion;
        r.label = opener->lDescripcion;
        r.param1 = param1;
        zConsultas2 &w = openConsultas2(opener, r);
        // The test waits until the lookup is active, so key clicks reach it and not the opener.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    void search(zConsultas2 &w, const QString &text)
    {
        // The box is cleared first, so the typed text replaces the previous search instead of
        // extending it.
        w.searchBox()->clear();
        QTest::keyClicks(w.searchBox(), text);
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
    }

    // Down from the search box onto the first row, then Enter on it.
    void chooseFirst(zConsultas2 &w)
    {
        // Down only leaves the search box when the grid has rows (see the empty-list test). After
        // it, Return in the grid chooses the current row.
        QTest::keyClick(w.searchBox(), Qt::Key_Down);
        QTest::keyClick(w.grid(), Qt::Key_Return);
    }

    // Reset by every restart; it points at the form that openKind passes as the lookup's opener.
    Opener *opener = nullptr;
    // Index into the server's statement log, set by mark().
    size_t sentFrom = 0;
};

// ---------------------------------------------------------------------------
// The fifteen kinds.

struct KindCaseZconsultas2 {
    int kind;
    const char *procedure;
    // Column names of the fake answer, in the order the server gives them; kind 3 lists them out
    // of display order.
    QStringList answerColumns;
    // A single row matching answerColumns, position by position. Dates and a null here exercise
    // how the grid formats cells.
    QVariantList answerRow;
    // The designed headings, which must be shown both before and after an answer arrives.
    QStringList headers;
    QStringList shown;
    QString sent; // for the search text d'Or and Param1 A'1
};

// One case for each kind from 1 to 15, all run through the same steps: an empty search, then d'Or
// with Param1 A'1. Only kinds 1 and 2 send @IdArticulo from Param1, and only kinds 4 and 13 send
// the user; the rest send the option and the search. Kind 2 shows dates as day-month-year with a
// short month, and a midnight time shows as the date alone.
const std::vector<KindCaseZconsultas2> kKinds{
    {1,
     "vekGetConsultas",
     {"IdPresentacion", "Descripcion", "Proveedor"},
     {301, "CAJA 12", "ACME"},
     {"SKU", "Descripcion", "Proveedor"},
     {"301", "CAJA 12", "ACME"},
     "Exec vekGetConsultas @Opcion=1, @IdArticulo='A''1', @Consulta='d''Or'"},
    {2,
     "vekGetConsultas",
     {"IdLote", "Numero_Lote", "FP", "FV"},
     {77, "L-2025", QDate(2025, 6, 5), QDateTime(QDate(2026, 1, 31), QTime(0, 0))},
     {"Id-Lote", "Numero de Lote", "F/Produccion", "F/Vencimiento"},
     {"77", "L-2025", "05-jun-2025", "31-ene-2026"},
     "Exec vekGetConsultas @Opcion=2, @IdArticulo='A''1', @Consulta='d''Or'"},
    // Columns are found by name, whatever their order in the answer.
    {3,
     "vekGetConsultas",
     {"Proveedor", "Presentacion", "Descripcion", "IdArticulo", "IdPresentacion"},
     {"ACME", "CAJA", "ARROZ", "A-10", 301},
     {"SKU", "Codigo", "Articulo", "Presentacion", "Proveedor"},
     {"301", "A-10", "ARROZ", "CAJA", "ACME"},
     "Exec vekGetConsultas @Opcion=3, @Consulta='d''Or'"},
    {4,
     "vekGetBodegas",
     {"IdBodega", "Nombre"},
     {"B01", "CENTRAL"},
     {"Codigo", "Bodega"},
     {"B01", "CENTRAL"},
     "Exec vekGetBodegas @Opcion='30', @IdUsuario='an''a', @Consulta='d''Or'"},
    {5,
     "vekGetClientes",
     {"Codigo", "Nit", "Nombre"},
     {"C1", "123-4", "TIENDA"},
     {"Codigo", "NIT", "Nombre"},
     {"C1", "123-4", "TIENDA"},
     "Exec vekGetClientes @Opcion='04', @Consulta='d''Or'"},
    {6,
     "vekGetSeriesFacturas",
     {"Serie", "Descripcion"},
     {"FA", "FACTURAS A"},
     {"Serie", "Descripcion"},
     {"FA", "FACTURAS A"},
     "Exec vekGetSeriesFacturas @Opcion='13', @Consulta='d''Or'"},
    {7,
     "vekGetDSContra",
     {"CardCode", "LicTradNum", "CardName"},
     {"C20", "55-1", "DISTRIBUIDORA"},
     {"Codigo", "NIT", "Nombre"},
     {"C20", "55-1", "DISTRIBUIDORA"},
     "Exec vekGetDSContra @Opcion=1, @Consulta='d''Or'"},
    {8,
     "vekGetFESalvador",
     {"Codigo", "Actividad"},
     {"01111", "CULTIVO"},
     {"Codigo", "Actividad"},
     {"01111", "CULTIVO"},
     "Exec vekGetFESalvador @Opcion=1, @Consulta='d''Or'"},
    {9,
     "vekGetFESalvador",
     {"PostalCode", "Region1Name", "Locality"},
     {"1101", "SAN SALVADOR", "MEJICANOS"},
     {"Codigo", "Departamento", "Municipio"},
     {"1101", "SAN SALVADOR", "MEJICANOS"},
     "Exec vekGetFESalvador @Opcion=3, @Consulta='d''Or'"},
    {10,
     "vekGetClientes",
     {"FEIdTipoDocumento", "FETipoDocumento"},
     {"36", "NIT"},
     {"Codigo", "Documento"},
     {"36", "NIT"},
     "Exec vekGetClientes @Opcion='06', @Consulta='d''Or'"},
    {11,
     "vekGetGastosCompra",
     {"IdGasto", "Descripcion"},
     {5, "FLETE"},
     {"Codigo", "Gasto"},
     {"5", "FLETE"},
     "Exec vekGetGastosCompra @Opcion='05', @Consulta='d''Or'"},
    // A Null shows as an empty cell.
    {12,
     "vekGetProveedores",
     {"IdProveedor", "Nombre", "RazonSocial", "Nit"},
     {"P1", "ACME", "ACME S.A.", QVariant()},
     {"Codigo", "Proveedor", "Razon Social", "Nite"},
     {"P1", "ACME", "ACME S.A.", ""},
     "Exec vekGetProveedores @Opcion='B', @Consulta='d''Or'"},
    {13,
     "vekGetSeriesFacturas",
     {"Serie", "Descripcion"},
     {"NC", "NOTAS"},
     {"Serie", "Descripcion"},
     {"NC", "NOTAS"},
     "Exec vekGetSeriesFacturas @Opcion='14', @IdUsuario='an''a', @Consulta='d''Or'"},
    {14,
     "vekGetCCFacturas",
     {"Serie", "Descripcion"},
     {"CC", "CREDITO"},
     {"Serie", "Descripcion"},
     {"CC", "CREDITO"},
     "Exec vekGetCCFacturas @Opcion=1, @Consulta='d''Or'"},
    {15,
     "vekGetVendedores",
     {"IdVendedor", "Nombre"},
     {3, "LUIS"},
     {"Codigo", "Vendedor"},
     {"3", "LUIS"},
     "Exec vekGetVendedores @Opcion='B', @Consulta='d''Or'"},
};

// All kinds run in one test. After each kind the lookup is unloaded and the server log cleared, so
// statements() and last() see only the current kind.
TEST_F(Consultas2Test, EveryKindHasItsColumnsAndSendsTheSearchQuoted)
{
    for (const KindCaseZconsultas2 &k : kKinds) {
        SCOPED_TRACE(k.kind);
        server.on(QLatin1String(k.procedure)).rows(k.answerColumns, {k.answerRow});
        zConsultas2 &w = openKind(k.kind, QStringLiteral("TEXT0"), QStringLiteral("A'1"));
        // Opening alone sends nothing; each search waits for Return in the box.
        EXPECT_TRUE(server.statements().empty()) << "the window searches on Enter";
        EXPECT_EQ(headings(w.grid()), k.headers);
        EXPECT_EQ(w.grid()->dataRows(), 0);

        // An empty text still sends the parameter, quoted.
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        // The expected empty search is built from the full one by swapping 'd''Or' for ''. For
        // kind 6 it becomes Exec vekGetSeriesFacturas @Opcion='13', @Consulta=''.
        EXPECT_EQ(server.last().text, QString(k.sent).replace(QStringLiteral("'d''Or'"), QStringLiteral("''")));

        search(w, QStringLiteral("d'Or"));
        // The quote in d'Or is doubled inside SQL quotes, and Param1 A'1 goes out the same way as
        // 'A''1'.
        EXPECT_EQ(server.last().text, k.sent);
        ASSERT_EQ(w.grid()->dataRows(), 1);
        // The headings are read again after the answer: answer names such as IdPresentacion must
        // not replace designed headings such as SKU.
        EXPECT_EQ(headings(w.grid()), k.headers);
        EXPECT_EQ(rowTextsZconsultas2(w.grid(), 1), k.shown);
        if (k.kind == 3)
            shot(w);

        // The unload is followed by processEvents, so this lookup is gone before the next kind
        // opens a fresh one.
        w.unload();
        processEvents();
        server.clear();
    }
    // No kind may raise a box along the way.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Consultas2Test, AKindOutsideTheTableShowsNoColumnAndSendsNothing)
{
    // Kind 16 is past the end of the table.
    zConsultas2 &w = openKind(16, QStringLiteral("TEXT"));
    EXPECT_TRUE(headings(w.grid()).isEmpty());
    search(w, QStringLiteral("x"));
    EXPECT_TRUE(server.statements().empty());
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
}

// ---------------------------------------------------------------------------
// Return modes, over kind 9 (postal code, department, municipality).

struct ModeCase {
    const char *mode;        // as the opener writes it
    // The code box text expected after choosing the first row.
    QString code;            // text of gPickCodeBox afterwards
    QString tag;             // its Tag
    QString description;     // text of gPickTextBox
    QString label;           // caption of gPickLabel
    // False means the focus must return to the opener's description box, where restart left it.
    bool focusOnCodeBox;     // else on the opener
    QString tagSeenOnChange; // the Tag when the code box's text changed
};

// Kind 9 answers 1101, SAN SALVADOR, MEJICANOS in its first row. tag puts column 2 into the code
// box and the code into its Tag; tag2 does the same with column 3. text0 writes the code only.
// Text adds column 2 to the description, text3 puts column 3 there, and text4 joins columns 2 and
// 3 with a comma and space. tl01 puts column 2 into the label, and nada writes nothing.
const std::vector<ModeCase> kModes{
    {"tag", "SAN SALVADOR", "1101", "OLD", "OLD", true, "1101"},
    {"text0", "1101", "", "OLD", "OLD", true, ""},
    {"Text", "1101", "", "SAN SALVADOR", "OLD", true, ""},
    {"text3", "1101", "", "MEJICANOS", "OLD", false, ""},
    {"text4", "1101", "", "SAN SALVADOR, MEJICANOS", "OLD", true, ""},
    {"tag2", "MEJICANOS", "1101", "OLD", "OLD", false, "1101"},
    {"tl01", "1101", "", "OLD", "SAN SALVADOR", false, ""},
    {"nada", "OLD", "", "OLD", "OLD", false, ""},
};

TEST_F(Consultas2Test, EachModeWritesItsColumnsAndGivesTheFocusBack)
{
    // Two rows, so choosing the first one is told apart from choosing any row.
    server.on(QStringLiteral("vekGetFESalvador"))
        .rows({"PostalCode", "Region1Name", "Locality"},
              {{"1101", "SAN SALVADOR", "MEJICANOS"}, {"1201", "SANTA ANA", "CHALCHUAPA"}});
    for (const ModeCase &m : kModes) {
        SCOPED_TRACE(m.mode);
        // Each mode gets a fresh opener with OLD receivers and an empty tagSeenOnChange.
        restart();
        zConsultas2 &w = openKind(9, QLatin1String(m.mode));
        // The opener stays disabled for as long as the lookup is open.
        EXPECT_FALSE(opener->isEnabled()) << "the window disables its opener";
        EXPECT_EQ(gHand.gLookupMode, QString::fromLatin1(m.mode).toUpper());
        // An empty search lists both rows before the first is chosen.
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        chooseFirst(w);
        processEvents();

        EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas2>());
        EXPECT_TRUE(opener->isEnabled());
        EXPECT_EQ(opener->IdCodigo->text(), m.code);
        EXPECT_EQ(ControlTag(opener->IdCodigo), m.tag);
        EXPECT_EQ(opener->Descripcion->text(), m.description);
        EXPECT_EQ(opener->lDescripcion->text(), m.label);
        EXPECT_EQ(opener->tagSeenOnChange, m.tagSeenOnChange);
        // Once the lookup is gone, the opener must again be the active form.
        EXPECT_EQ(ui::lastActiveForm(), opener);
        // Else the opener gets the keys back where the user left it.
        EXPECT_EQ(QApplication::focusWidget(), m.focusOnCodeBox ? opener->IdCodigo : opener->Descripcion);
    }
}

TEST_F(Consultas2Test, ADoubleClickChoosesTheRowUnderTheMouse)
{
    server.on(QStringLiteral("vekGetFESalvador"))
        .rows({"PostalCode", "Region1Name", "Locality"},
              {{"1101", "SAN SALVADOR", "MEJICANOS"}, {"1201", "SANTA ANA", "CHALCHUAPA"}});
    // TEXT puts the code into the code box and column 2 into the description.
    zConsultas2 &w = openKind(9, QStringLiteral("TEXT"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // Grid row 2 is the second data row, so 1201 and SANTA ANA come back rather than the first
    // row.
    doubleClick(w.grid(), 2, 2);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas2>());
    EXPECT_EQ(opener->IdCodigo->text(), QStringLiteral("1201"));
    EXPECT_EQ(opener->Descripcion->text(), QStringLiteral("SANTA ANA"));
}

// ---------------------------------------------------------------------------
// Keys, activation and closing.

TEST_F(Consultas2Test, EnterOnTheHeaderRowOrAnEmptyListDoesNothing)
{
    // The answer has columns but no rows, so every choice attempt here meets an empty list.
    server.on(QStringLiteral("vekGetSeriesFacturas")).rows({"Serie", "Descripcion"}, {});
    zConsultas2 &w = openKind(6, QStringLiteral("TEXT"));
    // Return in the grid and a double-click on the heading both come before any search, with
    // nothing to choose.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    doubleClick(w.grid(), 0, 1);
    w.searchBox()->setFocus();
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // With no rows, Down leaves the focus in the search box.
    QTest::keyClick(w.searchBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox()) << "Down over an empty grid stays";
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());

    // Registering the procedure again replaces the empty answer with a single row for the next
    // search.
    server.on(QStringLiteral("vekGetSeriesFacturas")).rows({"Serie", "Descripcion"}, {{"FA", "FACTURAS A"}});
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // Row 0 is the heading row, set current on purpose.
    w.grid()->setCurrentCell(0, 1);
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>()) << "the heading row is not a choice";
    // A refused choice leaves the opener disabled and its receivers at OLD.
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_EQ(opener->IdCodigo->text(), QStringLiteral("OLD"));
    EXPECT_EQ(opener->Descripcion->text(), QStringLiteral("OLD"));

    // Now that the grid has a row, Down moves the focus into it.
    QTest::keyClick(w.searchBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.grid());
    QTest::keyClick(w.grid(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox()) << "Esc in the grid goes back to the search box";
    // Esc in the grid only moves the focus; the window stays loaded.
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
}

TEST_F(Consultas2Test, LoadNowSearchesOnActivationOnceAndIsCleared)
{
    server.on(QStringLiteral("vekGetVendedores")).rows({"IdVendedor", "Nombre"}, {{3, "LUIS"}, {4, "ANA"}});
    // The flag is set before opening, so the first activation searches with an empty text on its
    // own.
    gHand.gLookupLoadNow = true;
    zConsultas2 &w = openKind(15, QStringLiteral("TEXT"));
    EXPECT_EQ(server.texts(), QStringList{"Exec vekGetVendedores @Opcion='B', @Consulta=''"});
    // Opening consumes the flag, so it applies to one lookup only.
    EXPECT_FALSE(gHand.gLookupLoadNow);
    EXPECT_EQ(w.grid()->dataRows(), 2);

    // Coming back from another window rebuilds the layout, empties the list
    // and disables the opener again.
    opener->setEnabled(true);
    // Activating the opener and then the lookup acts as a return from another window.
    desktopActivates(*opener);
    desktopActivates(w);
    EXPECT_EQ(w.grid()->dataRows(), 0);
    EXPECT_EQ(headings(w.grid()), QStringList({"Codigo", "Vendedor"}));
    EXPECT_FALSE(opener->isEnabled());
    // The return does not search again, because the flag is already cleared.
    EXPECT_EQ(server.texts().size(), 1) << "the flag was used up";
}

// Escape and the close box must each leave the receivers at OLD and hand the focus back according
// to the mode.
TEST_F(Consultas2Test, ClosingWithoutAChoiceWritesNothingAndFocusesByMode)
{
    struct Way {
        const char *name;
        void (*close)(zConsultas2 &);
    };
    // Escape in the search box and the close box must end the same way.
    const Way ways[] = {
        {"Esc in the search box", [](zConsultas2 &w) { QTest::keyClick(w.searchBox(), Qt::Key_Escape); }},
        {"close box", [](zConsultas2 &w) { clickCloseBox(w); }},
    };
    server.on(QStringLiteral("vekGetBodegas")).rows({"IdBodega", "Nombre"}, {{"B01", "CENTRAL"}});
    for (const Way &way : ways) {
        // TEXT sends the focus to the code box, while TEXT3 sends it back to the description,
        // where the user was.
        for (const char *mode : {"TEXT", "TEXT3"}) {
            SCOPED_TRACE(std::string(way.name) + " " + mode);
            opener->Descripcion->setFocus(); // where the user was
            zConsultas2 &w = openKind(4, QLatin1String(mode));
            // The search fills the list, so closing happens with a row available but none chosen.
            QTest::keyClick(w.searchBox(), Qt::Key_Return);
            way.close(w);
            processEvents();
            EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas2>());
            EXPECT_TRUE(opener->isEnabled());
            EXPECT_EQ(opener->IdCodigo->text(), QStringLiteral("OLD"));
            EXPECT_EQ(opener->Descripcion->text(), QStringLiteral("OLD"));
            EXPECT_EQ(ui::lastActiveForm(), opener);
            EXPECT_EQ(QApplication::focusWidget(),
                      mode == std::string("TEXT") ? opener->IdCodigo : opener->Descripcion);
        }
    }
}

TEST_F(Consultas2Test, TheOpenerHelperSetsCaptionAndParam1AndEveryOpeningStartsFromTheDesign)
{
    // A request like the kardex filter's: only the code box as a receiver, plus a caption and
    // Param1.
    Consultas2Request kardex;
    kardex.kind = 1;
    kardex.mode = QStringLiteral("TAG");
    kardex.codeBox = opener->IdCodigo;
    kardex.param1 = QStringLiteral("A-10");
    kardex.caption = QStringLiteral("Presentaciones del articulo: A-10");
    zConsultas2 &w = openConsultas2(opener, kardex);
    EXPECT_EQ(w.caption(), QStringLiteral("Presentaciones del articulo: A-10"));
    EXPECT_EQ(w.param1()->text(), QStringLiteral("A-10"));
    // Tahoma is the font the search box is expected to carry.
    EXPECT_EQ(w.searchBox()->font().family(), QStringLiteral("Tahoma"));
    // The opener becomes the global caller form that the lookup writes back to.
    EXPECT_TRUE(gHand.gCallerForm.data() == opener);
    w.unload();
    processEvents();

    Consultas2Request series;
    series.kind = 6;
    series.mode = QStringLiteral("TEXT");
    // This request sets no caption, no Param1 and no receivers. The window must still come back
    // with its designed caption Consultas and an empty Param1, not the kardex values.
    zConsultas2 &again = openConsultas2(opener, series);
    EXPECT_EQ(again.caption(), QStringLiteral("Consultas"));
    EXPECT_EQ(again.param1()->text(), QString());
    EXPECT_TRUE(gHand.gPickCodeBox.data() == opener->IdCodigo) << "targets not given keep the earlier ones";
}

TEST_F(Consultas2Test, AFailingSearchIsShownAndTheListStays)
{
    server.on(QStringLiteral("vekGetClientes")).rows({"Codigo", "Nit", "Nombre"}, {{"C1", "123-4", "TIENDA"}});
    zConsultas2 &w = openKind(5, QStringLiteral("TEXT3"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    // Registering the procedure again makes the next call fail with this message.
    server.on(QStringLiteral("vekGetClientes")).fails(QStringLiteral("Timeout expired"));
    search(w, QStringLiteral("x"));
    // The failure comes up as an Error box whose text includes the server's message.
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Timeout expired")));
    // The earlier rows survive the failed search.
    EXPECT_EQ(rowTextsZconsultas2(w.grid(), 1), QStringList({"C1", "123-4", "TIENDA"}));

    // This answer lacks the Nit column that kind 5 shows, so it is refused with a box naming that
    // column.
    server.on(QStringLiteral("vekGetClientes")).rows({"Codigo", "Nombre"}, {{"C2", "OTRA"}});
    search(w, QStringLiteral("y"));
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("Nit"))) << "an answer without a shown column";
    EXPECT_EQ(rowTextsZconsultas2(w.grid(), 1), QStringList({"C1", "123-4", "TIENDA"}));
    // Neither failure closes the lookup.
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
}

TEST_F(Consultas2Test, AHundredThousandRowsAreAllListedAndChoosable)
{
    std::vector<QVariantList> rows;
    // Rows 1 to 100000, with id i and name VENDEDOR i.
    rows.reserve(100000);
    for (int i = 1; i <= 100000; ++i)
        rows.push_back({i, QStringLiteral("VENDEDOR %1").arg(i)});
    server.on(QStringLiteral("vekGetVendedores")).rows({"IdVendedor", "Nombre"}, rows);
    zConsultas2 &w = openKind(15, QStringLiteral("TEXT"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    ASSERT_EQ(w.grid()->dataRows(), 100000);
    // Data rows start at 1 below the heading row, so row 100000 is the last one.
    w.grid()->setCurrentCell(100000, 1);
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_EQ(opener->IdCodigo->text(), QStringLiteral("100000"));
    EXPECT_EQ(opener->Descripcion->text(), QStringLiteral("VENDEDOR 100000"));
}

// ---------------------------------------------------------------------------
// Margin and cost stored against the chosen presentation.

class Consultas2ValueTest : public Consultas2Test {
protected:
    // Every value test lists kind 3 over two presentations. The second id, 3'02, is not a whole
    // number, which is what row 2 of the bare-value cases relies on.
    void SetUp() override
    {
        Consultas2Test::SetUp();
        server.on(QStringLiteral("vekGetConsultas"))
            .rows({"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Proveedor"},
                  {{301, "A-10", "ARROZ", "CAJA", "ACME"}, {"3'02", "A-11", "SAL", "BOLSA", "ACME"}});
        // The margin procedure answers no rows; only the statement it received is checked.
        server.on(QStringLiteral("vekSetClienteInterno")).rows({});
        // An Error column holding an empty text is the success answer; a filled one is shown as an
        // error, as in ACostRefusedByTheServerIsShownAndTheWindowStays.
        server.on(QStringLiteral("vekSetRevalorizaciones")).row({"Error"}, {""});
    }

    // Opens kind 3 in the given mode and searches with an empty text. It then marks the log, so
    // sent() holds only what choosing a row sends.
    zConsultas2 &openList(const QString &mode, const QString &param1)
    {
        zConsultas2 &w = openKind(3, mode, param1);
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        mark();
        return w;
    }
};

struct ValueCase {
    const char *mode;
    // Sent quoted and doubled in the margin cases (C'01 becomes 'C''01'), but bare as
    // @idRevalorizacion in the cost cases.
    const char *param1;
    const char *prompt;
    const char *title;
    const char *typed;
    QString sent;
};

// Each mode appears in lower and upper case. The typed number goes into the statement bare, and
// .75 goes out as 0.75. The chosen first row sends @IdPresentacion=301 in every case.
const std::vector<ValueCase> kValues{
    {"cidet", "C'01", "Ingrese % de Margen", "% Margen", "0",
     "Exec vekSetClienteInterno @Opcion='03', @IdCliente='C''01', @Margen=0,@IdUsuario='an''a', @IdPresentacion=301"},
    {"CIDET", "C'01", "Ingrese % de Margen", "% Margen", "12.5",
     "Exec vekSetClienteInterno @Opcion='03', @IdCliente='C''01', @Margen=12.5,@IdUsuario='an''a', "
     "@IdPresentacion=301"},
    {"revcos", "15", "Ingrese el nuevo costo", "Costo", "0",
     "Exec vekSetRevalorizaciones @Opcion=2, @idRevalorizacion=15, @NuevoCosto=0,@IdPresentacion=301"},
    {"REVCOS", "15", "Ingrese el nuevo costo", "Costo", ".75",
     "Exec vekSetRevalorizaciones @Opcion=2, @idRevalorizacion=15, @NuevoCosto=0.75,@IdPresentacion=301"},
};

TEST_F(Consultas2ValueTest, TheTypedNumberIsStoredAgainstThePresentation)
{
    for (const ValueCase &v : kValues) {
        SCOPED_TRACE(std::string(v.mode) + " " + v.typed);
        restart();
        zConsultas2 &w = openList(QLatin1String(v.mode), QString::fromUtf8(v.param1));
        // The answer is queued before the choice, because the input box opens during chooseFirst.
        dialogs.answerInput(QString::fromLatin1(v.typed));
        chooseFirst(w);
        processEvents();
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.kind, Box::Kind::Input);
        EXPECT_EQ(box.text, QLatin1String(v.prompt));
        EXPECT_EQ(box.title, QLatin1String(v.title));
        // The input box starts with 0 as its default value.
        EXPECT_EQ(box.value, QStringLiteral("0"));
        EXPECT_EQ(sent(), QStringList{v.sent});
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas2>());
        EXPECT_TRUE(opener->isEnabled());
        // Storing a value writes nothing back into the opener's receivers.
        EXPECT_EQ(opener->IdCodigo->text(), QStringLiteral("OLD")) << "nothing goes back to the opener";
        EXPECT_EQ(ui::lastActiveForm(), opener);
        EXPECT_EQ(QApplication::focusWidget(), opener->Descripcion) << "back where the user left it";
    }
}

TEST_F(Consultas2ValueTest, ANumberThatIsNotPlainIsRefusedAndTheListStays)
{
    // In order: a cancelled box, an empty answer, a comma decimal, trailing letters, an exponent,
    // and a number followed by statement text.
    const std::optional<QString> refused[] = {std::nullopt,          QString(),
                                              QStringLiteral("1,5"), QStringLiteral("12abc"),
                                              QStringLiteral("1e3"), QStringLiteral("0;DELETE FROM Articulos")};
    for (const char *mode : {"CIDET", "REVCOS"}) {
        // Param1 15 fits both modes: it is quoted for CIDET and a whole number for REVCOS's bare
        // parameter.
        zConsultas2 &w = openList(QLatin1String(mode), QStringLiteral("15"));
        for (const std::optional<QString> &typed : refused) {
            SCOPED_TRACE(std::string(mode) + " " + typed.value_or(QStringLiteral("<cancel>")).toStdString());
            dialogs.answerInput(typed);
            const size_t before = dialogs.shown().size();
            chooseFirst(w);
            const std::vector<Box> &boxes = dialogs.shown();
            // Each refused attempt shows exactly two boxes: the input box, then the error.
            ASSERT_EQ(boxes.size(), before + 2);
            EXPECT_EQ(boxes[before].kind, Box::Kind::Input);
            const Box error = boxes[before + 1];
            EXPECT_EQ(error.text, QStringLiteral("No se recibio un valor numerico aceptable"));
            EXPECT_EQ(error.title, QStringLiteral("Error"));
            // Nothing has been sent since openList's mark, and the list keeps both rows.
            EXPECT_TRUE(sent().isEmpty());
            EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
            EXPECT_FALSE(opener->isEnabled());
            EXPECT_EQ(w.grid()->dataRows(), 2);
            // Moving the focus back to the search box lets the next chooseFirst start its Down
            // from there.
            w.searchBox()->setFocus();
        }
        // The choice can be made again.
        dialogs.answerInput(QStringLiteral("5"));
        // After six refusals, a plain 5 is stored with exactly one statement, and the window then
        // closes.
        chooseFirst(w);
        dialogs.takeOne();
        EXPECT_EQ(sent().size(), 1);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas2>());
    }
}

TEST_F(Consultas2ValueTest, ACostRefusedByTheServerIsShownAndTheWindowStays)
{
    // This refusal replaces the fixture's empty-Error answer for this test only.
    server.on(QStringLiteral("vekSetRevalorizaciones")).row({"Error"}, {"La revalorizacion ya fue aplicada"});
    zConsultas2 &w = openList(QStringLiteral("REVCOS"), QStringLiteral("15"));
    dialogs.answerInput(QStringLiteral("9.5"));
    chooseFirst(w);
    const std::vector<Box> &boxes = dialogs.shown();
    // The only boxes are the input box and the server's own text, shown under an Error title.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, Box::Kind::Input);
    const Box error = boxes[1];
    EXPECT_EQ(error.text, QStringLiteral("La revalorizacion ya fue aplicada"));
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    // The statement was sent, yet the window and its list stay open for another try.
    EXPECT_EQ(sent().size(), 1);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_EQ(rowTextsZconsultas2(w.grid(), 1), QStringList({"301", "A-10", "ARROZ", "CAJA", "ACME"}));
}

// A value that goes bare into the statement must be a whole number: no
// statement is sent, and the user is not asked for a number in vain.
TEST_F(Consultas2ValueTest, ABareValueThatIsNotAWholeNumberSendsNothing)
{
    struct Case {
        const char *mode;
        const char *param1;
        int row;
    };
    // REVCOS with Param1 15 OR 1=1 fails on the revaluation id. REVCOS and CIDET on row 2 both
    // fail on presentation 3'02, although CIDET's own Param1 is quoted.
    for (const Case &c : {Case{"REVCOS", "15 OR 1=1", 1}, Case{"REVCOS", "15", 2}, Case{"CIDET", "C01", 2}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.param1 + " row " + std::to_string(c.row));
        zConsultas2 &w = openList(QLatin1String(c.mode), QLatin1String(c.param1));
        // The row is made current directly, without Down, so Return chooses exactly the row under
        // test.
        w.grid()->setFocus();
        w.grid()->setCurrentCell(c.row, 1);
        QTest::keyClick(w.grid(), Qt::Key_Return);
        const Box error = dialogs.takeOne();
        // The only box is a message, so no input box came before it.
        EXPECT_EQ(error.kind, Box::Kind::Message);
        EXPECT_EQ(error.title, QStringLiteral("Error"));
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas2>());
        // Each case unloads its lookup, so the next openList builds a fresh one.
        w.unload();
        processEvents();
    }
}

} // namespace

#include "tst_zconsultas2.moc"
