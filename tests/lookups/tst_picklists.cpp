// The pick lists as their callers meet them: a small caller window opens each
// list, the fake server answers, the fake user types, and the test reads what
// came back into the caller's boxes.
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <functional>

#include "lookups/PickList.h"
#include "lookups/frmCon_Art.h"
#include "lookups/frmCon_ArticulosMarcas.h"
#include "lookups/frmCon_ArticulosTipos.h"
#include "lookups/frmCon_Empaques.h"
#include "lookups/frmCon_Familias.h"
#include "lookups/frmCon_Medidas.h"
#include "lookups/frmCon_Paises.h"
#include "lookups/frmCon_Proveedores.h"
#include "lookups/frmCon_SubFamilias.h"
#include "lookups/frmConsultasCortas.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A window with the three kinds of receivers the real callers use: a code box,
// a description box and a label beside the code box.
class frmPrueba_Llamador final : public ui::Form {
    Q_OBJECT
public:
    // Lays out the three receivers with object names equal to their member names, so a pick list
    // can be handed any of them and a test can read back exactly which one was written.
    frmPrueba_Llamador()
    {
        setObjectName(QStringLiteral("frmPrueba_Llamador"));
        setCaption(QStringLiteral("Llamador"));
        auto *layout = new QFormLayout(this);
        IdCodigo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Código:"), "IdCodigo");
        Descripcion = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Descripción:"), "Descripcion");
        lDescripcion = ui::addNamedRow<QLabel>(layout, QStringLiteral("Nombre:"), "lDescripcion");
        // Counts every text change of the code box. Tests expect 1 after a choice and 0 after a
        // cancel, a refused Enter or a reload, which shows that a pick writes the code once and a
        // cancelled pick leaves it untouched.
        connect(IdCodigo, &QLineEdit::textChanged, this, [this] { ++codeChanges; });
    }
    QLineEdit *IdCodigo;
    QLineEdit *Descripcion;
    QLabel *lDescripcion;
    // Starts at zero; a test that fills IdCodigo by hand must reset it afterwards, because setText
    // also fires textChanged.
    int codeChanges = 0;
};

using Caller = frmPrueba_Llamador;

// Clicks five pixels right of the section's left edge at half the header's height, so the press
// lands inside the given column rather than on the divider between two sections.
void clickHeader(ui::ListView *list, int column)
{
    QHeaderView *h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

// Reads column n of every row in display order, so a comparison checks the current sort and not
// the order the server sent; codes 10, 9 and 2 sorted as text read back as "10", "2", "9".
QStringList column(const ui::ListView *list, int n)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->subItem(r, n);
    return texts;
}

// Every test here starts signed in as "ana" with one caller window open; caller points at it and
// is the parent handed to each pick list.
class PickListTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        caller = &open<Caller>();
    }

    // Looks forms up by object name rather than by type, so the same check serves the nine windows
    // named in ListCase::window and frmConsultasCortas.
    bool isOpen(const char *name) const
    {
        for (ui::Form *f : ui::FormRegistry::loaded())
            if (f->objectName() == QLatin1String(name))
                return true;
        return false;
    }

    Caller *caller = nullptr;
};

// ---------------------------------------------------------------------------
// The nine single-purpose lists.

struct ListCase {
    // Object name of the pick window; it also names the instantiated test and is what isOpen looks
    // for.
    const char *window = nullptr;
    // Opens the list from the given caller with its receivers. Some entries set extra state first,
    // such as the family or gHand.gPickIdArticulo, because the statement sent on open carries it.
    std::function<PickList &(Caller &)> open;
    // Procedure name the server answer is registered under; each statement sent to it gets the
    // same rows.
    const char *procedure = nullptr;
    QStringList columns = {};
    // Given unsorted so that topRow shows whether a list sorts and by which column.
    std::vector<QVariantList> answer = {};
    // Null for lists without a search box; the test then expects searchBox() to return nullptr.
    const char *searchBox = nullptr; // none
    QString typed = {};              // keys typed into the search box, then Enter
    QString shown = {};              // what the search box shows after typing
    QString atOpen = {};             // sent when the window is shown; empty: nothing is
    QString onEnter = {};            // sent on Enter in the search box
    // Every column of row 0 as text after the load; for frmCon_Medidas the factor 1 shows as "1".
    QStringList topRow = {};         // first row after the load, as shown
    // IdCodigo's text after Enter in the list, which returns the top row.
    QString code = {};               // what Enter in the list writes back
    QString description = {};
    // True when the caller hands lDescripcion as the description receiver; the test then also
    // checks that Descripcion stays empty.
    bool descriptionToLabel = false;
};

// Lets googletest print a case by its window name instead of dumping its members, including the
// std::function.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.window;
}

QStringList twoColumns(const char *code, const char *text)
{
    return {QLatin1String(code), QLatin1String(text)};
}

// Numbers come back in their text form; unsorted answers show which lists sort.
const std::vector<QVariantList> families{{12, "LACTEOS"}, {3, "ABARROTES"}, {7, "BEBIDAS"}};

// The typed text has blanks at both ends, an ñ and an apostrophe, so the expected results show per
// list what happens to it: frmCon_Art upper-cases it and keeps the blanks, frmCon_Empaques and
// frmCon_Medidas upper-case and trim it, and frmCon_Paises and frmCon_Proveedores send it as
// typed. In every statement the apostrophe is doubled, as in ' ÑU''A '.
std::vector<ListCase> nineLists()
{
    const QString typed = QStringLiteral(" ñu'a ");
    const QString upper = QStringLiteral(" ÑU'A ");
    return {
        {.window = "frmCon_Familias",
         .open = [](Caller &c) -> PickList & { return openPickList<frmCon_Familias>(&c, c.IdCodigo, c.Descripcion); },
         .procedure = "vekGetFamilias",
         .columns = twoColumns("IDFAMILIA", "DESCRIPCION"),
         .answer = families,
         .atOpen = "EXEC vekGetFamilias @OPCION='A'",
         .topRow = {"3", "ABARROTES"},
         .code = "3",
         .description = "ABARROTES"},
        {.window = "frmCon_SubFamilias",
         .open = [](Caller &c) -> PickList & {
             // Sets the family before the window shows, since the open-time statement carries it:
             // the code 0'1 goes out as @IDFAMILIA='0''1'.
             return openPickList<frmCon_SubFamilias>(&c, c.IdCodigo, c.Descripcion, [](frmCon_SubFamilias &w) {
                 w.setFamily(QStringLiteral("0'1"), QStringLiteral("ABARROTES"));
             });
         },
         .procedure = "vekGetFamilias",
         .columns = twoColumns("IDSUBFAMILIA", "DESCRIPCION"),
         .answer = families,
         .atOpen = "EXEC vekGetFamilias @OPCION='B', @IDFAMILIA='0''1'",
         .topRow = {"3", "ABARROTES"},
         .code = "3",
         .description = "ABARROTES"},
        {.window = "frmCon_Art",
         .open = [](Caller &c) -> PickList & { return openPickList<frmCon_Art>(&c, c.IdCodigo, c.Descripcion); },
         .procedure = "vekGetArticulos",
         .columns = twoColumns("IDARTICULO", "DESCRIPCION"),
         .answer = {{"B-20", "ARROZ"}, {"A-10", "YOGURT"}},
         .searchBox = "tConsulta",
         .typed = typed,
         .shown = upper,
         .onEnter = "EXEC vekGetArticulos @CONSULTA=' ÑU''A ', @OPCION='L'",
         .topRow = {"B-20", "ARROZ"},
         .code = "B-20",
         .description = "ARROZ"},
        {.window = "frmCon_ArticulosMarcas",
         .open = [](Caller &c) -> PickList & {
             // The list reads gPickIdArticulo when it opens, so it must be set before
             // openPickList; it goes out as @IDARTICULO='A-10' in atOpen.
             gHand.gPickIdArticulo = QStringLiteral("A-10");
             return openPickList<frmCon_ArticulosMarcas>(&c, c.IdCodigo, c.Descripcion);
         },
         .procedure = "vekGetArticulos",
         .columns = twoColumns("IDMARCAARTICULO", "DESCRIPCION"),
         .answer = {{"2", "SONY"}, {"1", "LG"}},
         .atOpen = "EXEC vekGetArticulos @OPCION='E', @IDARTICULO='A-10'",
         .topRow = {"1", "LG"},
         .code = "1",
         .description = "LG"},
        {.window = "frmCon_ArticulosTipos",
         .open = [](Caller &c) -> PickList & {
             // Same requirement as for the brands list; only @OPCION differs, 'D' here against 'E'
             // there.
             gHand.gPickIdArticulo = QStringLiteral("A-10");
             return openPickList<frmCon_ArticulosTipos>(&c, c.IdCodigo, c.Descripcion);
         },
         .procedure = "vekGetArticulos",
         .columns = twoColumns("IDTIPOARTICULO", "DESCRIPCION"),
         .answer = {{"2", "NACIONAL"}, {"1", "IMPORTADO"}},
         .atOpen = "EXEC vekGetArticulos @OPCION='D', @IDARTICULO='A-10'",
         .topRow = {"1", "IMPORTADO"},
         .code = "1",
         .description = "IMPORTADO"},
        {.window = "frmCon_Empaques",
         .open = [](Caller &c) -> PickList & { return openPickList<frmCon_Empaques>(&c, c.IdCodigo, c.Descripcion); },
         .procedure = "vekGetEmpaques",
         .columns = twoColumns("IDEMPAQUE", "DESCRIPCION"),
         .answer = {{"CJ", "CAJA"}, {"BL", "BOLSA"}},
         .searchBox = "Busqueda",
         .typed = typed,
         .shown = upper,
         .atOpen = "EXEC vekGetEmpaques @OPCION='A', @CONSULTA=''",
         .onEnter = "EXEC vekGetEmpaques @OPCION='A', @CONSULTA='ÑU''A'",
         .topRow = {"CJ", "CAJA"},
         .code = "CJ",
         .description = "CAJA"},
        {.window = "frmCon_Medidas",
         .open = [](Caller &c) -> PickList & { return openPickList<frmCon_Medidas>(&c, c.IdCodigo, c.Descripcion); },
         .procedure = "vekGetMedidas",
         .columns = {"IDMEDIDA", "DESCRIPCION", "Factor"},
         .answer = {{"UN", "UNIDAD", 1}, {"DOC", "DOCENA", 12.5}},
         .searchBox = "Busqueda",
         .typed = typed,
         .shown = upper,
         .onEnter = "EXEC vekGetMedidas @OPCION='A', @CONSULTA='ÑU''A'",
         .topRow = {"UN", "UNIDAD", "1"},
         .code = "UN",
         .description = "UNIDAD"},
        {.window = "frmCon_Paises",
         .open = [](Caller &c) -> PickList & { return openPickList<frmCon_Paises>(&c, c.IdCodigo, c.Descripcion); },
         .procedure = "vekGetPaises",
         .columns = twoColumns("idPAIS", "NOMBRE"),
         .answer = {{"SV", "EL SALVADOR"}, {"GT", "GUATEMALA"}},
         .searchBox = "tConsulta",
         .typed = typed,
         .shown = typed,
         .atOpen = "EXEC vekGetPaises @CONSULTA='', @OPCION='C'",
         .onEnter = "EXEC vekGetPaises @CONSULTA=' ñu''a ', @OPCION='C'",
         .topRow = {"SV", "EL SALVADOR"},
         .code = "SV",
         .description = "EL SALVADOR"},
        {.window = "frmCon_Proveedores",
         .open = [](Caller &c) -> PickList & {
             // Passes the label as the description receiver, the case that descriptionToLabel
             // checks.
             return openPickList<frmCon_Proveedores>(&c, c.IdCodigo, c.lDescripcion);
         },
         .procedure = "vekGetProveedores",
         .columns = twoColumns("idPROVEEDOR", "NOMBRE"),
         .answer = {{"P2", "ÚLTIMO, S.A."}, {"P1", "ACME, S.A."}},
         .searchBox = "tConsulta",
         .typed = typed,
         .shown = typed,
         .atOpen = "EXEC vekGetProveedores @CONSULTA='', @OPCION='B'",
         .onEnter = "EXEC vekGetProveedores @CONSULTA=' ñu''a ', @OPCION='B'",
         .topRow = {"P1", "ACME, S.A."},
         .code = "P1",
         .description = "ACME, S.A.",
         .descriptionToLabel = true},
    };
}

// Runs the same test body once for each ListCase that nineLists() returns.
class NineListsTest : public PickListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(NineListsTest, LoadsSearchesAndHandsTheTopRowBack)
{
    const ListCase &c = GetParam();
    // Registers the answer before the window opens, because some lists query while they are being
    // shown.
    server.on(QLatin1String(c.procedure)).rows(c.columns, c.answer);
    PickList &w = c.open(*caller);
    ui::ListView *list = child<ui::ListView>(w, "lvData");
    // Opening a pick list disables the caller and records it in gHand.gCallerForm; the checks
    // after the choice and in the closing test show it is enabled again afterwards.
    EXPECT_FALSE(caller->isEnabled()) << "the caller waits, disabled, for the choice";
    EXPECT_TRUE(gHand.gCallerForm.data() == caller);

    // Lists without an open-time statement send nothing until Enter. An Enter in the still empty
    // list must not close the window, enable the caller or touch the code box.
    if (c.atOpen.isEmpty()) {
        EXPECT_TRUE(server.texts().isEmpty()) << "loads on Enter only";
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(isOpen(c.window)) << "Enter on the empty list does nothing";
        EXPECT_FALSE(caller->isEnabled());
        EXPECT_EQ(caller->codeChanges, 0);
    } else {
        // Exactly one statement so far: the open-time load.
        EXPECT_EQ(server.texts(), QStringList{c.atOpen});
    }

    if (c.searchBox) {
        auto *box = child<QLineEdit>(w, c.searchBox);
        // Comparing the box's text after type() shows whether the box changes the case of the keys
        // as they are typed; the statement after Enter shows the trimming and the doubled quote.
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.shown);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(server.last().text, c.onEnter);
    } else {
        EXPECT_EQ(w.searchBox(), nullptr);
    }

    // ASSERT, so the reads of row 0 below never run on an empty list. The count equals the answer
    // because the server returns the same rows whatever the search text.
    ASSERT_EQ(list->count(), int(c.answer.size()));
    QStringList top;
    // Reads every column the list has, so the third column of frmCon_Medidas is compared as well.
    for (int n = 0; n < list->columnCount(); ++n)
        top << list->subItem(0, n);
    EXPECT_EQ(top, c.topRow);
    shot(w);

    // Enter in the list hands the top row back: the code to IdCodigo and the description to its
    // receiver.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(caller->IdCodigo->text(), c.code);
    EXPECT_EQ(caller->codeChanges, 1) << "an ordinary change of the box's text";
    if (c.descriptionToLabel) {
        EXPECT_EQ(caller->lDescripcion->text(), c.description);
        EXPECT_EQ(caller->Descripcion->text(), QString());
    } else {
        EXPECT_EQ(caller->Descripcion->text(), c.description);
    }
    // After the choice the window is unloaded, the caller is usable again, and no message box was
    // shown on the way.
    EXPECT_FALSE(isOpen(c.window));
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Names each instantiation after its window, so a failure reports the list by name, such as
// frmCon_Paises, rather than by an index.
INSTANTIATE_TEST_SUITE_P(Lists, NineListsTest, ::testing::ValuesIn(nineLists()),
                         [](const auto &info) { return std::string(info.param.window); });

// The first load shows the suppliers sorted by name. A first click on the code header sorts the
// codes as text, "10" before "2" before "9", and a second click reverses that; the name header
// toggles the same way. frmCon_Art keeps B before A after a click on its code header, which is the
// order of ARROZ and SAL, because that list sorts by name only.
TEST_F(PickListTest, HeaderClicksToggleTheSortOnlyWhereTheListOffersIt)
{
    server.on(QStringLiteral("vekGetProveedores"))
        .rows({"idPROVEEDOR", "NOMBRE"}, {{"10", "BETA"}, {"9", "ALFA"}, {"2", "GAMMA"}});
    auto &w = openPickList<frmCon_Proveedores>(caller, caller->IdCodigo, caller->Descripcion);
    ui::ListView *list = w.list();
    EXPECT_EQ(column(list, 1), QStringList({"ALFA", "BETA", "GAMMA"}));
    clickHeader(list, 0);
    EXPECT_EQ(column(list, 0), QStringList({"10", "2", "9"})) << "codes compare as texts";
    clickHeader(list, 0);
    EXPECT_EQ(column(list, 0), QStringList({"9", "2", "10"}));
    clickHeader(list, 1);
    EXPECT_EQ(column(list, 1), QStringList({"ALFA", "BETA", "GAMMA"}));
    clickHeader(list, 1);
    EXPECT_EQ(column(list, 1), QStringList({"GAMMA", "BETA", "ALFA"}));
    // Unloads the suppliers so that only one pick list is open when frmCon_Art comes up.
    w.unload();

    server.on(QStringLiteral("vekGetArticulos")).rows({"IDARTICULO", "DESCRIPCION"}, {{"B", "ARROZ"}, {"A", "SAL"}});
    auto &art = openPickList<frmCon_Art>(caller, caller->IdCodigo, caller->Descripcion);
    // Enter in the empty search box loads the items, since frmCon_Art loads on Enter only.
    QTest::keyClick(art.searchBox(), Qt::Key_Return);
    clickHeader(art.list(), 0);
    EXPECT_EQ(column(art.list(), 0), QStringList({"B", "A"})) << "the item list sorts by name only";
}

// Two clicks leave the list sorted by code, descending: P2 ACME, then P1 ZETA. Typing "ac" sends
// nothing. Activating the caller and then the list reloads with the typed text and moves the sort
// key back to the name, keeping the descending direction, so ZETA comes before ACME; the selection
// goes back to row 0.
TEST_F(PickListTest, ComingBackReloadsWithTheSearchTextAndTheSortOnTheName)
{
    server.on(QStringLiteral("vekGetProveedores")).rows({"idPROVEEDOR", "NOMBRE"}, {{"P2", "ACME"}, {"P1", "ZETA"}});
    auto &w = openPickList<frmCon_Proveedores>(caller, caller->IdCodigo, caller->Descripcion);
    clickHeader(w.list(), 0);
    clickHeader(w.list(), 0);
    // Selects row 1 so the check at the end shows that the reload resets the selection.
    w.list()->setSelectedRow(1);
    type(w.searchBox(), QStringLiteral("ac"));
    EXPECT_EQ(server.texts().size(), 1);

    desktopActivates(*caller);
    desktopActivates(w);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetProveedores @CONSULTA='ac', @OPCION='B'"));
    EXPECT_EQ(w.list()->sortKey(), 1);
    EXPECT_EQ(column(w.list(), 1), QStringList({"ZETA", "ACME"})) << "the direction stays as the user left it";
    EXPECT_EQ(w.list()->selectedRow(), 0);

    // An empty answer is enough here, because the count below shows frmCon_Medidas sends nothing
    // either on open or on activation.
    server.on(QStringLiteral("vekGetMedidas")).rows({"IDMEDIDA", "DESCRIPCION", "Factor"}, {});
    w.unload();
    auto &medidas = openPickList<frmCon_Medidas>(caller, caller->IdCodigo, caller->Descripcion);
    desktopActivates(*caller);
    desktopActivates(medidas);
    EXPECT_EQ(server.texts().size(), 2) << "a list that loads on Enter does not load on activation";
}

// Esc in the list, Esc in the search box and the close box: nothing written,
// the caller enabled again.
TEST_F(PickListTest, ClosingWithoutAChoiceLeavesTheCallersBoxesAlone)
{
    // Three ways to close without a choice, each tried on a new opening of frmCon_Paises.
    const std::vector<std::pair<const char *, std::function<void(PickList &)>>> ways{
        {"Esc in the list", [](PickList &w) { QTest::keyClick(w.list(), Qt::Key_Escape); }},
        {"Esc in the search box", [](PickList &w) { QTest::keyClick(w.searchBox(), Qt::Key_Escape); }},
        {"close box", [](PickList &w) { clickCloseBox(w); }},
    };
    server.on(QStringLiteral("vekGetPaises")).rows({"idPAIS", "NOMBRE"}, {{"GT", "GUATEMALA"}});
    // Prefills the caller's boxes so that any write would show. The two setText calls raise
    // codeChanges, hence the reset.
    caller->IdCodigo->setText(QStringLiteral("SV"));
    caller->Descripcion->setText(QStringLiteral("EL SALVADOR"));
    caller->codeChanges = 0;
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        auto &w = openPickList<frmCon_Paises>(caller, caller->IdCodigo, caller->Descripcion);
        close(w);
        // Lets the events queued by the close run before the checks that the window is gone.
        processEvents();
        EXPECT_FALSE(isOpen("frmCon_Paises"));
        EXPECT_TRUE(caller->isEnabled());
        EXPECT_EQ(caller->IdCodigo->text(), QStringLiteral("SV"));
        EXPECT_EQ(caller->Descripcion->text(), QStringLiteral("EL SALVADOR"));
        EXPECT_EQ(caller->codeChanges, 0);
    }
}

TEST_F(PickListTest, DoubleClickOrF1OnTheCodeBoxOpensAndADoubleClickOnARowReturnsIt)
{
    server.on(QStringLiteral("vekGetFamilias")).rows({"IDFAMILIA", "DESCRIPCION"}, families);
    // The code box opens the list on a double-click or on F1, the description box on a
    // double-click only, as the two F1 presses below show.
    onPickRequest(caller->IdCodigo, PickKeys::DoubleClickOrF1,
                  [this] { openPickList<frmCon_Familias>(caller, caller->IdCodigo, caller->Descripcion); });
    onPickRequest(caller->Descripcion, PickKeys::DoubleClick,
                  [this] { openPickList<frmCon_Familias>(caller, caller->IdCodigo, caller->Descripcion); });

    QTest::keyClick(caller->Descripcion, Qt::Key_F1);
    EXPECT_FALSE(isOpen("frmCon_Familias")) << "this box opens on a double-click only";
    QTest::keyClick(caller->IdCodigo, Qt::Key_F1);
    ASSERT_TRUE(isOpen("frmCon_Familias"));
    // Closes the list so the double-click below opens it again; processEvents lets the unload
    // finish first.
    ui::form<frmCon_Familias>().unload();
    processEvents();

    QTest::mouseDClick(caller->IdCodigo, Qt::LeftButton);
    ASSERT_TRUE(isOpen("frmCon_Familias"));
    ui::ListView *list = ui::form<frmCon_Familias>().list();
    // After the load the families read 3 ABARROTES, 7 BEBIDAS, 12 LACTEOS, so row 1 is BEBIDAS,
    // and a double-click on it returns 7 and BEBIDAS.
    const QRect second = list->visualRect(list->listModel()->index(1, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(caller->IdCodigo->text(), QStringLiteral("7"));
    EXPECT_EQ(caller->Descripcion->text(), QStringLiteral("BEBIDAS"));
    EXPECT_FALSE(isOpen("frmCon_Familias"));
}

TEST_F(PickListTest, DownInTheSearchBoxMovesIntoAListThatHoldsRows)
{
    server.on(QStringLiteral("vekGetArticulos")).rows({"IDARTICULO", "DESCRIPCION"}, {{"B", "ARROZ"}, {"A", "SAL"}});
    auto &w = openPickList<frmCon_Art>(caller, caller->IdCodigo, caller->Descripcion);
    // Waits until the window is active, so that setFocus and hasFocus below act on this window's
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit *box = w.searchBox();
    box->setFocus();
    // With no rows in the list, Down leaves the focus in the search box.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(box->hasFocus()) << "the list is still empty";

    QTest::keyClick(box, Qt::Key_Return);
    // Selects row 1 first, so finding row 0 after Down shows that the move resets the selection.
    w.list()->setSelectedRow(1);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(w.list()->hasFocus());
    EXPECT_EQ(w.list()->selectedRow(), 0) << "the item list starts again at its first row";
}

// F12 in the list sends vekSetArticulos with @OPCION = 'Q' for the item and then lists the types
// again. The answer is replaced after the window opens, so the second row in the reload proves the
// list was queried anew. The window stays open and nothing reaches the caller.
TEST_F(PickListTest, F12RebuildsTheItemTypesAndListsThemAgain)
{
    gHand.gPickIdArticulo = QStringLiteral("A-10");
    server.on(QStringLiteral("vekGetArticulos")).rows({"IDTIPOARTICULO", "DESCRIPCION"}, {{"1", "NACIONAL"}});
    // The rebuild statement needs an answer of its own, even one with no rows.
    server.on(QStringLiteral("vekSetArticulos")).rows({});
    auto &w = openPickList<frmCon_ArticulosTipos>(caller, caller->IdCodigo, caller->Descripcion);
    server.on(QStringLiteral("vekGetArticulos"))
        .rows({"IDTIPOARTICULO", "DESCRIPCION"}, {{"1", "NACIONAL"}, {"2", "IMPORTADO"}});

    QTest::keyClick(w.list(), Qt::Key_F12);
    EXPECT_EQ(server.texts(), QStringList({"EXEC vekGetArticulos @OPCION='D', @IDARTICULO='A-10'",
                                           "EXEC vekSetArticulos @OPCION = 'Q', @IDARTICULO = 'A-10'",
                                           "EXEC vekGetArticulos @OPCION='D', @IDARTICULO='A-10'"}));
    EXPECT_EQ(w.list()->count(), 2);
    EXPECT_TRUE(isOpen("frmCon_ArticulosTipos"));
    EXPECT_FALSE(caller->isEnabled());
    EXPECT_EQ(caller->codeChanges, 0);
}

// ---------------------------------------------------------------------------
// Failures and stale references.

struct FailureCase {
    const char *name;
    // Installed after the window opened, so only the load started by typing x and pressing Enter
    // meets it.
    std::function<void(FakeServer &)> script; // the second load fails this way
    QString box;
};

// Each case opens the suppliers list with two good rows and then makes the search for "x" fail in
// one way. Each failure must show one message box titled Error with the case's text, keep the rows
// from before, keep the window open and leave nothing open on the server.
TEST_F(PickListTest, AFailedLoadIsShownOnceAndLeavesTheListAsItWas)
{
    const std::vector<FailureCase> cases{
        {"statement fails",
         [](FakeServer &s) {
             // Matches only a statement whose CONSULTA is x, so the open-time load, which has an
             // empty CONSULTA, still gets the good rows.
             s.on("vekGetProveedores", {{"CONSULTA", "x"}}).fails("Timeout expired");
         },
         "Timeout expired"},
        {"column missing",
         [](FakeServer &s) {
             s.on("vekGetProveedores", {{"CONSULTA", "x"}}).rows({"idPROVEEDOR"}, {{"P9"}});
         },
         "La respuesta no tiene la columna NOMBRE."},
        {"Null name",
         [](FakeServer &s) {
             s.on("vekGetProveedores", {{"CONSULTA", "x"}}).rows({"idPROVEEDOR", "NOMBRE"}, {{"P9", QVariant()}});
         },
         "La columna NOMBRE no tiene valor (Null)."},
        {"server unreachable", [](FakeServer &s) { s.unreachable("SRVTEST", "Server does not exist"); },
         "Server does not exist"},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's scripts, so a failure set up there cannot reach this opening.
        server.clear();
        server.on(QStringLiteral("vekGetProveedores"))
            .rows({"idPROVEEDOR", "NOMBRE"}, {{"P1", "ACME"}, {"P2", "BETA"}});
        auto &w = openPickList<frmCon_Proveedores>(caller, caller->IdCodigo, caller->Descripcion);
        c.script(server);
        type(w.searchBox(), QStringLiteral("x"));
        QTest::keyClick(w.searchBox(), Qt::Key_Return);

        // Takes the one box the failure showed, so the next case starts with none.
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(column(w.list(), 1), QStringList({"ACME", "BETA"}));
        EXPECT_TRUE(isOpen("frmCon_Proveedores"));
        EXPECT_EQ(server.openNow(), 0);
        // Unloads the window and processes events so that the next case opens a new one.
        w.unload();
        processEvents();
    }
}

// Unloading the caller while its list is open clears the stored code box; Enter in the list then
// only closes the list and writes nothing.
TEST_F(PickListTest, ACallerThatHasClosedIsNeverWrittenTo)
{
    server.on(QStringLiteral("vekGetFamilias")).rows({"IDFAMILIA", "DESCRIPCION"}, families);
    auto &w = openPickList<frmCon_Familias>(caller, caller->IdCodigo, caller->Descripcion);
    caller->unload();
    processEvents();
    // gPickCodeBox is null once the caller has gone, and that is what keeps Enter from writing to
    // a box that no longer exists.
    EXPECT_TRUE(gHand.gPickCodeBox.isNull());
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_FALSE(isOpen("frmCon_Familias"));

    // A description box left behind by an earlier caller is skipped as well.
    auto &other = open<Caller>();
    // Leaves behind the description box of a caller that then closes. The next pick, opened with a
    // code box only, must skip that box and still write the code.
    gHand.gPickTextBox = other.Descripcion;
    other.unload();
    processEvents();
    auto &next = open<Caller>();
    // No description receiver is passed, so only the stale gPickTextBox could be reached.
    auto &again = openPickList<frmCon_Familias>(&next, next.IdCodigo);
    QTest::keyClick(again.list(), Qt::Key_Return);
    // 3 is the top family after the load, ABARROTES.
    EXPECT_EQ(next.IdCodigo->text(), QStringLiteral("3"));
    EXPECT_TRUE(next.isEnabled());
}

// ---------------------------------------------------------------------------
// frmConsultasCortas, configured by its callers.

struct WarehouseCase {
    const char *caller;
    // Which statement the list sends; the cases give one per caller.
    WarehouseList list;
    // False when the caller wants only the code; no name receiver is passed then.
    bool wantsName;
    // Sends the name to lDescripcion instead of Descripcion.
    bool nameToLabel;
    QString statement;
};

// Each caller's list kind sends its own statement. The rows sort by code as text, so 10 CENTRAL
// comes first and Enter returns it. The name goes only where the case asks, and the leftover
// gPickTextBox is never written when no name is wanted.
TEST_F(PickListTest, WarehousePicksOfTheFourCallersSendTheirStatementAndReturnWhatTheyAskFor)
{
    const std::vector<WarehouseCase> cases{
        {"kardex filters", WarehouseList::All, true, false, "EXEC vekGetBodegas @OPCION = 'A'"},
        {"new physical count", WarehouseList::Inventory, true, false,
         "EXEC vekGetBodegas @OPCION = '30', @IDUSUARIO='ana'"},
        {"new movement", WarehouseList::Movement, true, false,
         "EXEC vekGetBodegas @OPCION = 'P', @IDUSUARIO='ana', @TipoPermiso='A'"},
        {"physical count query", WarehouseList::PhysicalCount, false, false,
         "EXEC vekGetBodegas @OPCION = '30', @IdUsuario='ana'"},
        {"a label as receiver", WarehouseList::All, true, true, "EXEC vekGetBodegas @OPCION = 'A'"},
    };
    for (const WarehouseCase &c : cases) {
        SCOPED_TRACE(c.caller);
        server.clear();
        server.on(QStringLiteral("vekGetBodegas"))
            .rows({"IDBODEGA", "NOMBRE", "ACTIVA"}, {{9, "NORTE", 1}, {10, "CENTRAL", 1}, {2, "SUR", 0}});
        caller->IdCodigo->clear();
        caller->Descripcion->setText(QStringLiteral("SIN CAMBIO"));
        caller->lDescripcion->clear();
        // An earlier caller left its description box here.
        gHand.gPickTextBox = caller->Descripcion;
        // Null for a caller that wants only the code; otherwise the label or the description box.
        QWidget *name = !c.wantsName    ? nullptr
                        : c.nameToLabel ? static_cast<QWidget *>(caller->lDescripcion)
                                        : static_cast<QWidget *>(caller->Descripcion);

        auto &w = openWarehousePick(caller, caller->IdCodigo, name, c.list);
        EXPECT_EQ(server.texts(), QStringList{c.statement});
        // Whatever the kind, the window has the same caption and the same column titles.
        EXPECT_EQ(w.caption(), QStringLiteral("Consulta de Bodegas"));
        EXPECT_EQ(w.list()->columnTitle(0), QStringLiteral("CODIGO"));
        EXPECT_EQ(w.list()->columnTitle(1), QStringLiteral("NOMBRE"));
        EXPECT_EQ(column(w.list(), 0), QStringList({"10", "2", "9"})) << "codes sorted as texts";
        if (c.list == WarehouseList::Movement)
            shot(w);

        QTest::keyClick(w.list(), Qt::Key_Return);
        EXPECT_EQ(caller->IdCodigo->text(), QStringLiteral("10"));
        EXPECT_EQ(caller->Descripcion->text(),
                  c.wantsName && !c.nameToLabel ? QStringLiteral("CENTRAL") : QStringLiteral("SIN CAMBIO"));
        EXPECT_EQ(caller->lDescripcion->text(), c.nameToLabel ? QStringLiteral("CENTRAL") : QString());
        EXPECT_TRUE(caller->isEnabled());
        processEvents();
    }
}

// The load sorts the codes as text, ascending: 10, 2, 9. The code header first reverses that; the
// name header then sorts the names ascending and reverses them on a second click. Activation
// reloads, returns the key to the code and keeps the last direction, descending, hence 9, 2, 10.
TEST_F(PickListTest, ShortListHeadersToggleAndEveryLoadSortsByTheCodeAgain)
{
    server.on(QStringLiteral("vekGetBodegas"))
        .rows({"IDBODEGA", "NOMBRE"}, {{9, "NORTE"}, {10, "CENTRAL"}, {2, "SUR"}});
    auto &w = openWarehousePick(caller, caller->IdCodigo, caller->Descripcion, WarehouseList::All);
    ui::ListView *list = w.list();
    EXPECT_EQ(column(list, 0), QStringList({"10", "2", "9"}));
    clickHeader(list, 0);
    EXPECT_EQ(column(list, 0), QStringList({"9", "2", "10"})) << "the code header reverses a list sorted by code";
    clickHeader(list, 0);
    EXPECT_EQ(column(list, 0), QStringList({"10", "2", "9"}));
    clickHeader(list, 1);
    EXPECT_EQ(column(list, 1), QStringList({"CENTRAL", "NORTE", "SUR"}));
    clickHeader(list, 1);
    EXPECT_EQ(column(list, 1), QStringList({"SUR", "NORTE", "CENTRAL"}));

    desktopActivates(*caller);
    desktopActivates(w);
    EXPECT_EQ(server.texts().size(), 2);
    EXPECT_EQ(list->sortKey(), 0);
    EXPECT_EQ(column(list, 0), QStringList({"9", "2", "10"})) << "back on the code, the direction kept";
    w.unload();

    // Equal titles: the code title is asked first, so both headers sort by code.
    openShortPickList(caller, caller->IdCodigo, caller->Descripcion,
                      {QStringLiteral("Consulta de Bodegas"), QStringLiteral("EXEC vekGetBodegas @OPCION = 'A'"),
                       QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"),
                       QStringLiteral("NOMBRE"), 2});
    // The list opened with both header titles equal; a click on header 1 still sorts by code and
    // turns the ascending load order into 9, 2, 10.
    list = ui::form<frmConsultasCortas>().list();
    clickHeader(list, 1);
    EXPECT_EQ(list->sortKey(), 0);
    EXPECT_EQ(column(list, 0), QStringList({"9", "2", "10"}));
}

// An empty answer leaves nothing to return: Enter and a double-click keep the window open, the
// caller disabled and the code box untouched.
TEST_F(PickListTest, ShortListOnAnEmptyAnswerWaitsForAnotherChoice)
{
    server.on(QStringLiteral("vekGetBodegas")).rows({"IDBODEGA", "NOMBRE"}, {});
    auto &w = openWarehousePick(caller, caller->IdCodigo, caller->Descripcion, WarehouseList::All);
    QTest::keyClick(w.list(), Qt::Key_Return);
    QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(isOpen("frmConsultasCortas"));
    EXPECT_FALSE(caller->isEnabled());
    EXPECT_EQ(caller->codeChanges, 0);
}

} // namespace

#include "tst_picklists.moc"
