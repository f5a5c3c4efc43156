// The item list and the presentation list: searching, sorting, deleting, the
// per-item windows each button opens, the stock report of an item and the
// hand-over to the item and presentation edit windows.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ItemTest.h"
#include "items/frmCat_ArticulosCon.h"
#include "items/frmCat_ArticulosData.h"
#include "items/frmCat_ArticulosPresentacionesCon.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "platform/ini/Ini.h"
#include "platform/report/Report.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "reports/Register.h"
#include "shell/Windows.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// These are the columns of every item answer. The first one becomes the row text, and the
// additional code and the description become the sub-items.
const QStringList itemColumns{"IDARTICULO", "Adicional1", "DESCRIPCION"};
// This is the statement searched() sends. The typed "leche" goes out in capitals.
const QString searchLeche = QStringLiteral("EXEC vekGetArticulos @OPCION = 'Z', @CONSULTA='LECHE'");
const QStringList presentationColumns{"IDPRESENTACION",   "DESCRIPCION",          "Proveedor", "Ean",
                                      "Codigo_Proveedor", "Descripcion_Proveedor"};
// This is the presentation list query for item A1. It is the one sent on every read of that list.
const QString listA1 = QStringLiteral("EXEC vekGetArticulos @IDARTICULO='A1', @OPCION='K'");

// The windows the item list opens for its selected item, under their names.
template <int N> class Target final : public Peer {
public:
    // Each N is a class of its own with its own name and labels. They are read by the constructor,
    // so a test sets them before the window is created.
    static inline const char *name = nullptr;
    static inline QStringList labels;
    Target() : Peer(name, labels) {}
};

// This minimal layout has the logo, the four header labels the stock report fills, and one detail
// field, so the preview can be built without the program's layout.
class StockSheet final : public report::Report {
public:
    StockSheet() : report::Report(QStringLiteral("arRep_Existencias"))
    {
        reportHeader().addPicture(QStringLiteral("LogCorp"), QRect(0, 0, 900, 900));
        for (const char *label : {"NomCorp", "lReporte", "lRango", "lUsuario"})
            reportHeader().addLabel(QLatin1String(label), QRect(1000, 0, 4000, 300));
        detail().addField(QStringLiteral("Existencia"), QRect(0, 0, 2000, 300), QStringLiteral("Existencia"));
    }
};

// Item list fixture. Structure "3" is used, and a search answers B2, A1, C3 in that order, so
// sorting is visible. Option 49 answers no rows, each delete succeeds with ERRNUM 0, and the ini
// file lives in the test's own folder.
class ArticulosConTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        gSys.gStrucAP = QStringLiteral("3");
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Z"}})
            .rows(
                itemColumns,
                {{"B2", "AD-2", "LECHE DESLACTOSADA"}, {"A1", "AD-1", "LECHE ENTERA"}, {"C3", "AD-0", "LECHE AGRIA"}});
        // The parameterised search, whatever its option.
        server.on(QStringLiteral("vekGetArticulos"))
            .rows(
                itemColumns,
                {{"B2", "AD-2", "LECHE DESLACTOSADA"}, {"A1", "AD-1", "LECHE ENTERA"}, {"C3", "AD-0", "LECHE AGRIA"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "49"}}).rows({"TipoLVN", "TipoLV"});
        server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {0, ""});
        gConnections.gIniFile = m_dir.filePath(QStringLiteral("qOne.ini"));
    }

    QTemporaryDir m_dir;

    // Opens the list and searches "leche" with Enter, which sends exactly one statement,
    // searchLeche.
    frmCat_ArticulosCon &searched()
    {
        auto &w = open<frmCat_ArticulosCon>();
        w.tConsulta()->setFocus();
        type(w.tConsulta(), QStringLiteral("leche"));
        press(w.tConsulta(), Qt::Key_Return);
        return w;
    }

    // Returns the row texts in the order the list now shows them.
    static QStringList codes(const ui::ListView *lv)
    {
        QStringList texts;
        for (int r = 0; r < lv->count(); ++r)
            texts << lv->text(r);
        return texts;
    }

    // A click on a header, as the header reports it.
    static void clickHeader(ui::ListView *list, int column) { emit list->header()->sectionClicked(column); }
};

// --- Searching and sorting -------------------------------------------------

TEST_F(ArticulosConTest, EnterSearchesAsTypedInCapitalsAndSelectsTheFirstRow)
{
    auto &w = open<frmCat_ArticulosCon>();
    EXPECT_EQ(w.caption(), QStringLiteral("Articulos"));
    EXPECT_EQ(child<QLabel>(w, "lCatalogos")->text(), QStringLiteral("\u2022  Artículos"));
    EXPECT_TRUE(server.statements().empty()) << "empty until the first search";
    EXPECT_FALSE(child<QGroupBox>(w, "fConsulta")->isVisible());
    ui::ListView *lv = w.lvData();
    // Widths are read in twips. A tolerance of 15 allows for rounding to whole pixels.
    EXPECT_NEAR(lv->columnWidthTwips(0), 1800, 15);
    EXPECT_EQ(lv->columnWidthTwips(1), 0) << "the additional code is hidden";
    EXPECT_NEAR(lv->columnWidthTwips(2), 8000, 15);

    w.tConsulta()->setFocus();
    type(w.tConsulta(), QStringLiteral("le'che"));
    press(w.tConsulta(), Qt::Key_Return);
    // The typed le'che goes out upper-cased, with its quote doubled inside the literal: LE''CHE.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArticulos @OPCION = 'Z', @CONSULTA='LE''CHE'"));
    EXPECT_EQ(codes(lv), (QStringList{"B2", "A1", "C3"})) << "the server's order";
    EXPECT_EQ(lv->subItem(1, 1), QStringLiteral("AD-1"));
    EXPECT_EQ(lv->subItem(1, 2), QStringLiteral("LECHE ENTERA"));
    EXPECT_EQ(lv->selectedRow(), 0);

    // Focus moves only in the active window, so the window must be active before Down is pressed.
    waitActive(w);
    w.tConsulta()->setFocus();
    press(w.tConsulta(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), lv) << "Down moves into the list";

    // Switching to another window and back sends nothing: the list is read only when searched.
    ui::activate(&open<GridFixture>());
    ui::activate(&w);
    EXPECT_EQ(server.statements().size(), 1u) << "never read on activation";
}

// At profile 23, the search mode box fConsulta is shown, and the search goes out as parameters
// with an option taken from the mode. The ini section is "U1-BC", after the signed-in user.
TEST_F(ArticulosConTest, ProfileTwentyThreeSearchesByTheModeShown)
{
    gSys.gIdCliente = 23;
    struct Case {
        const char *preset; // the mode text kept in the user's section; nullptr: none
        int row;            // the row chosen afterwards; -1: none
        const char *option;
    };
    // The preset stays in the ini file across cases, so the last case starts from "Otro modo".
    // Choosing row 1 then gives 36.
    const Case cases[] = {
        {nullptr, -1, "35"},
        {"Barra Presentación", -1, "37"},
        {"Otro modo", -1, ""},
        {nullptr, 1, "36"},
    };
    for (const Case &c : cases) {
        if (c.preset)
            WriteIniValue(gConnections.gIniFile, QStringLiteral("U1-BC"), QStringLiteral("Txt"),
                          QString::fromUtf8(c.preset));
        auto &w = open<frmCat_ArticulosCon>();
        EXPECT_TRUE(child<QGroupBox>(w, "fConsulta")->isVisible());
        auto *mode = child<ui::KeyCombo>(w, "IdCampoBusca");
        if (c.row >= 0)
            mode->setCurrentIndex(c.row);
        w.tConsulta()->setText(QStringLiteral("LE'CHE"));
        press(w.tConsulta(), Qt::Key_Return);
        EXPECT_EQ(server.last().procedure, QStringLiteral("vekGetArticulos"));
        // An unrecognised mode text sends an empty option, not a default one.
        EXPECT_EQ(server.last().param(QStringLiteral("Opcion")), QLatin1String(c.option)) << c.option;
        // The text is sent as a parameter exactly as given, with its single quote not doubled.
        EXPECT_EQ(server.last().param(QStringLiteral("Consulta")), QStringLiteral("LE'CHE"));
        EXPECT_EQ(w.lvData()->count(), 3);
        // Each case closes every window, so the next case opens a new list that reads the ini
        // value again.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
    // SearchOption compares the exact text: "codigo" in lower case and the empty text both give an
    // empty option.
    for (const auto &[text, option] :
         {std::pair{"Codigo", "35"}, {"Descripción", "36"}, {"Barra", "37"}, {"codigo", ""}, {"", ""}})
        EXPECT_EQ(frmCat_ArticulosCon::SearchOption(QString::fromUtf8(text)), QLatin1String(option)) << text;
}

// The server answered B2, A1, C3. The first click on the code column sorts descending (C3, B2, A1)
// and the second ascending. Description ascending is AGRIA, DESLACTOSADA, ENTERA. A click on the
// additional code leaves the order, and a second description click reverses it.
TEST_F(ArticulosConTest, HeaderClicksSortByCodeOrDescriptionAndSurviveANewSearch)
{
    auto &w = searched();
    ui::ListView *lv = w.lvData();
    struct Step {
        int column;
        QStringList order;
    };
    const Step steps[] = {
        {0, {"C3", "B2", "A1"}},                          // the first click on the code sorts descending
        {0, {"A1", "B2", "C3"}}, {2, {"C3", "B2", "A1"}}, // description, ascending: AGRIA, DESLACTOSADA, ENTERA
        {1, {"C3", "B2", "A1"}},                          // the additional code keeps the order
        {2, {"A1", "B2", "C3"}},
    };
    for (const Step &s : steps) {
        clickHeader(lv, s.column);
        EXPECT_EQ(codes(lv), s.order) << "column " << s.column;
    }
    // The search that follows comes back in the server's order but shows sorted by description,
    // descending.
    press(w.tConsulta(), Qt::Key_Return);
    EXPECT_EQ(codes(lv), (QStringList{"A1", "B2", "C3"})) << "a new search keeps the order";
}

// Structure "1" shows the additional code column at its full width and hides the types,
// presentations, grid and customers buttons.
TEST_F(ArticulosConTest, StructureOneShowsTheAdditionalCodeAndHidesFourButtons)
{
    gSys.gStrucAP = QStringLiteral("1");
    auto &w = searched();
    EXPECT_NEAR(w.lvData()->columnWidthTwips(1), 1800, 15);
    for (const char *hidden : {"cTipos", "cPresentaciones", "Command1", "cClientes"})
        EXPECT_FALSE(child<QPushButton>(w, hidden)->isVisible()) << hidden;
    for (const char *shown :
         {"cNuevo", "cModificar", "cEliminar", "cSaldos", "cProveedores", "cMarcas", "cLotes", "cSalida"})
        EXPECT_TRUE(child<QPushButton>(w, shown)->isVisible()) << shown;
    EXPECT_EQ(child<QPushButton>(w, "Command1")->text(), QStringLiteral("Grid"));
}

// --- Deleting ----------------------------------------------------------------

TEST_F(ArticulosConTest, DeleteAsksThenRepeatsTheListsOwnSearch)
{
    auto &w = searched();
    w.lvData()->setSelectedRow(1);
    w.tConsulta()->setText(QStringLiteral("OTRA COSA"));
    gDb.gSqlText = QStringLiteral("EXEC vekGetArticulos @IDARTICULO='A1', @OPCION='K'");
    // Answering No sends nothing: only the first search has been sent.
    dialogs.answer(ui::Answer::No);
    click(w, "cEliminar");
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text, QStringLiteral("DESEA ELIMINAR EL REGISTRO SELECCIONADO"));
    EXPECT_EQ(asked.title, QStringLiteral("ELIMINAR?"));
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(server.statements().size(), 1u);

    // The list sorted by code while the question is open, another item in the
    // row now: the one it was asked on goes.
    dialogs.whileNextBoxOpen([&w] { w.lvData()->toggleSort(0); }).answer(ui::Answer::Yes);
    click(w, "cEliminar");
    dialogs.takeOne();
    EXPECT_EQ(server.textsSince(1),
              (QStringList{"EXEC vekSetArticulos @IDARTICULO='A1',@IdUsuario='U1',@OPCION='S'", searchLeche}));

    // After a refusal, ERRDESC is shown under the title ERROR, no search follows, and the
    // selection stays on row 2.
    server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {5, "TIENE EXISTENCIAS"});
    w.lvData()->setSelectedRow(2);
    dialogs.answer(ui::Answer::Yes);
    click(w, "cEliminar");
    const Box refused = dialogs.shown().back();
    EXPECT_EQ(refused.text, QStringLiteral("TIENE EXISTENCIAS"));
    EXPECT_EQ(refused.title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekSetArticulos")) << "no search after a refusal";
    EXPECT_EQ(w.lvData()->selectedRow(), 2);
}

// At profile 23, the repeat after a delete uses the mode and text shown at that moment: option 36
// and "AGRIA", not the option 35 and "LECHE" of the first search.
TEST_F(ArticulosConTest, DeleteAtProfileTwentyThreeSearchesWithWhatIsShownNow)
{
    gSys.gIdCliente = 23;
    auto &w = open<frmCat_ArticulosCon>();
    w.tConsulta()->setText(QStringLiteral("LECHE"));
    press(w.tConsulta(), Qt::Key_Return);
    child<ui::KeyCombo>(w, "IdCampoBusca")->setCurrentIndex(1);
    w.tConsulta()->setText(QStringLiteral("AGRIA"));
    dialogs.answer(ui::Answer::Yes);
    click(w, "cEliminar");
    dialogs.takeOne();
    EXPECT_EQ(server.last().param(QStringLiteral("Opcion")), QStringLiteral("36"));
    EXPECT_EQ(server.last().param(QStringLiteral("Consulta")), QStringLiteral("AGRIA"));
}

// --- The buttons --------------------------------------------------------------

TEST_F(ArticulosConTest, EachButtonOpensItsWindowForTheSelectedItem)
{
    Target<1>::name = "frmCat_ArticulosProveedoresCon";
    Target<2>::name = "frmCat_ArticulosClientesCon";
    Target<3>::name = "frmCat_ArticulosTiposCon";
    Target<4>::name = "frmCat_ArticulosMarcasCon";
    Target<5>::name = "frmCat_ArticulosPresentacionesCon";
    Target<6>::name = "frmCat_ArticulosLotesCon";
    for (auto *labels : {&Target<3>::labels, &Target<4>::labels, &Target<5>::labels})
        *labels = {"IDARTICULO", "DESCRIPCION"};
    for (auto *labels : {&Target<1>::labels, &Target<2>::labels, &Target<6>::labels})
        *labels = {"IDArticulo", "Descripcion"};
    const WindowStandIn standIns[] = {
        WindowStandIn::of<Target<1>>(QLatin1String(Target<1>::name)),
        WindowStandIn::of<Target<2>>(QLatin1String(Target<2>::name)),
        WindowStandIn::of<Target<3>>(QLatin1String(Target<3>::name)),
        WindowStandIn::of<Target<4>>(QLatin1String(Target<4>::name)),
        WindowStandIn::of<Target<5>>(QLatin1String(Target<5>::name)),
        WindowStandIn::of<Target<6>>(QLatin1String(Target<6>::name)),
    };
    struct Case {
        const char *button;
        const char *window;
        const char *codeLabel;
        const char *textLabel;
        const char *text;
    };
    const Case cases[] = {
        {"cProveedores", "frmCat_ArticulosProveedoresCon", "IDArticulo", "Descripcion", "AD-1 - LECHE ENTERA"},
        {"cClientes", "frmCat_ArticulosClientesCon", "IDArticulo", "Descripcion", "LECHE ENTERA"},
        {"cTipos", "frmCat_ArticulosTiposCon", "IDARTICULO", "DESCRIPCION", "LECHE ENTERA"},
        {"cMarcas", "frmCat_ArticulosMarcasCon", "IDARTICULO", "DESCRIPCION", "LECHE ENTERA"},
        {"cPresentaciones", "frmCat_ArticulosPresentacionesCon", "IDARTICULO", "DESCRIPCION", "LECHE ENTERA"},
        {"cLotes", "frmCat_ArticulosLotesCon", "IDArticulo", "Descripcion", "AD-1 - LECHE ENTERA"},
    };
    auto &w = searched();
    for (const Case &c : cases) {
        // Row 1 is reselected in every case, so each window is opened for A1.
        w.lvData()->setSelectedRow(1);
        click(w, c.button);
        ui::Form *target = FindOpenWindow(QLatin1String(c.window));
        ASSERT_NE(target, nullptr) << c.button;
        EXPECT_EQ(WindowControl<QLabel>(*target, QLatin1String(c.codeLabel)).text(), QStringLiteral("A1"));
        EXPECT_EQ(WindowControl<QLabel>(*target, QLatin1String(c.textLabel)).text(), QString::fromUtf8(c.text))
            << c.button;
        // The list is disabled while the opened window is up. It is enabled again here, so the
        // next case starts from a usable list.
        EXPECT_FALSE(w.isEnabled()) << c.button;
        target->unload();
        processEvents();
        w.setEnabled(true);
    }

    // The grid: this list hides behind it.
    auto grid = WindowStandIn::of<GridFixture>(QStringLiteral("frmCat_ArticulosGrid"));
    click(w, "Command1");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(find<GridFixture>()->tag(), QStringLiteral("1"));
}

// Both structures are run with an empty list. Buttons that need an item do nothing and leave the
// list enabled. The brands button needs no item only in structure 1, where it opens
// frmCat_ArtMarcas and disables the list.
TEST_F(ArticulosConTest, WithAnEmptyListOnlyNuevoGridAndSalidaAct)
{
    Target<7>::name = "frmCat_ArticulosProveedoresCon";
    Target<7>::labels = {"IDArticulo", "Descripcion"};
    Target<8>::name = "frmCat_ArtMarcas";
    Target<8>::labels = {};
    const auto proveedores = WindowStandIn::of<Target<7>>(QLatin1String(Target<7>::name));
    const auto names = WindowStandIn::of<Target<8>>(QLatin1String(Target<8>::name));
    const auto grid = WindowStandIn::of<GridFixture>(QStringLiteral("frmCat_ArticulosGrid"));
    for (const char *strucAP : {"3", "1"}) {
        gSys.gStrucAP = QLatin1String(strucAP);
        // This answer is registered again on each pass, because server.clear() at the end of the
        // loop removes it.
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "49"}}).rows({"TipoLVN", "TipoLV"});
        auto &w = open<frmCat_ArticulosCon>();
        for (const char *button : {"cModificar", "cEliminar", "cSaldos", "cProveedores", "cClientes", "cTipos",
                                   "cPresentaciones", "cLotes"}) {
            click(w, button);
            EXPECT_TRUE(w.isEnabled()) << button;
        }
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_ArticulosProveedoresCon")), nullptr);
        click(w, "cMarcas");
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_ArtMarcas")) != nullptr, QLatin1String(strucAP) == "1")
            << "the brand names need no item";
        EXPECT_EQ(w.isEnabled(), QLatin1String(strucAP) != "1");
        w.setEnabled(true);
        click(w, "cNuevo");
        EXPECT_NE(find<frmCat_ArticulosData>(), nullptr);
        EXPECT_FALSE(w.isEnabled());
        find<frmCat_ArticulosData>()->unload();
        processEvents();
        // Closing the new-item window gives the list back.
        EXPECT_TRUE(w.isEnabled());
        if (QLatin1String(strucAP) == "3") {
            click(w, "Command1");
            EXPECT_FALSE(w.isVisible());
        }
        click(w, "cSalida");
        processEvents();
        EXPECT_EQ(find<frmCat_ArticulosCon>(), nullptr);
        // The only statement allowed is the item window's list-type query.
        EXPECT_TRUE(server.statements().size() <= 1u) << "only the list types of the item window";
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
    }
}

// Modify records the list as the caller and clears gNewRecord. The item window reads OPCION C for
// A1, gets no row, shows a box and closes, and the list comes back enabled and active.
TEST_F(ArticulosConTest, ItemWindowGetsModeCallerAndCodeAndTheListIsNotReloaded)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C"}}).rows({"DESCRIPCION"});
    auto &w = searched();
    w.lvData()->setSelectedRow(1);
    click(w, "cModificar");
    EXPECT_EQ(gHand.gArticuloDataCaller.data(), &w);
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC VekGetArticulos @OPCION='C', @IDARTICULO='A1'"));
    dialogs.takeOne(); // the item is gone: the window closes
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &w);

    const size_t before = server.statements().size();
    w.lvData()->setSelectedRow(0);
    // A double-click on row 0 modifies item B2 the same way.
    emit w.lvData()->itemActivated(0);
    EXPECT_EQ(server.last().param(QStringLiteral("IDARTICULO")), QStringLiteral("B2")) << "a double-click modifies";
    dialogs.takeOne();
    processEvents();

    click(w, "cNuevo");
    EXPECT_TRUE(gHand.gNewRecord);
    ASSERT_NE(find<frmCat_ArticulosData>(), nullptr);
    EXPECT_EQ(find<frmCat_ArticulosData>()->IDArticulo()->text(), QString());
    click(*find<frmCat_ArticulosData>(), "btRegresar");
    processEvents();
    // Of everything sent since the first modify, nothing is an OPCION 'Z' search, so closing an
    // item window never reloads the list.
    for (const QString &sent : server.textsSince(before))
        EXPECT_FALSE(sent.contains(QStringLiteral("'Z'"))) << "no search when the item window closes";
}

// Saldos hands the selected item's code and description to the preparation registered as
// "arRep_Existencias" and sends nothing itself. The second half registers the program's reports
// and checks the header texts, the connection, the stock query and the preview.
TEST_F(ArticulosConTest, SaldosHandsTheItemToTheStockReportsOwnPreparation)
{
    // The item list prepares nothing itself: it hands the item to the one
    // preparation registered under the layout's name.
    QStringList handed;
    {
        const PreparationStandIn preparation(QStringLiteral("arRep_Existencias"),
                                             [&handed](const QStringList &item) -> report::Report & {
                                                 handed = item;
                                                 return report::instance<StockSheet>();
                                             });
        auto &w = searched();
        w.lvData()->setSelectedRow(1);
        const size_t before = server.statements().size();
        click(w, "cSaldos");
        EXPECT_EQ(handed, QStringList({"A1", "LECHE ENTERA"}));
        EXPECT_EQ(server.statements().size(), before) << "no statement of the list's own";
        EXPECT_NE(report::instance<StockSheet>().previewWindow(), nullptr);
        // The preview is closed before the next registration, so it does not stay open into the
        // second half.
        report::Registry::closeAll();
    }

    // Together with the stock report as the program registers it.
    gSys.gLogoIndex = 2;
    RegisterReportWindows();
    server.on(QStringLiteral("vekGetExistencias"))
        .rows({"IDMINOREO", "TIPO", "MARCA", "PROVEEDOR", "PRESENTACION", "BODEGA", "LOTE", "EXISTENCIA", "TOTAL"},
              {{1, "LACTEOS", "LA VAQUITA", "SUR", "CAJA 12", "01 - CENTRAL", "L-1", 10.0, 12.0}});
    auto &w = searched();
    w.lvData()->setSelectedRow(1);
    click(w, "cSaldos");
    report::Report &sheet = Layout(QStringLiteral("arRep_Existencias"));
    const report::Document &doc = sheet.document();
    EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
    EXPECT_EQ(doc.textsOf(QStringLiteral("lReporte")).value(0), QStringLiteral("REPORTE DE EXISTENCIAS"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lRango")).value(0), QStringLiteral("A1 - LECHE ENTERA"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("U1"));
    EXPECT_EQ(sheet.data().connectionString(), gLogin.gConnectionString);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetExistencias @OPCION='A', @IDARTICULO='A1'"));
    EXPECT_NE(sheet.previewWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled()) << "the list stays usable";
    report::Registry::closeAll();
}

// --- The presentation list -------------------------------------------------

class PresentacionesConTest : public ArticulosConTest {
protected:
    // For item A1, presentations 14 and 15 are answered, and 14 has a Null supplier code.
    // Countries and the MaxD parameter answer no rows.
    void SetUp() override
    {
        ArticulosConTest::SetUp();
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "K"}, {"IDARTICULO", "A1"}})
            .rows(presentationColumns, {{14, "CAJA 12 X 1 LT", "NORTE", "740", QVariant(), "CJ"},
                                        {15, "BOLSA 1 LT", "SUR", "741", "S-15", "BL"}});
        server.on(QStringLiteral("vekGetPaises")).rows({"Nombre", "IdPais"});
        server.onText(QStringLiteral("Select IdPais, Nombre From Paises Order By Nombre")).rows({"Nombre", "IdPais"});
        server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='MaxD'")).rows({"Valor"});
    }

    // As the item list opens it for item A1.
    frmCat_ArticulosPresentacionesCon &openFor(const QString &item = QStringLiteral("A1"))
    {
        items = &searched();
        items->lvData()->setSelectedRow(1);
        if (item != QStringLiteral("A1"))
            items->lvData()->setSelectedRow(0);
        click(*items, "cPresentaciones");
        auto *w = find<frmCat_ArticulosPresentacionesCon>();
        if (!w)
            throw std::runtime_error("no presentation list");
        return *w;
    }

    frmCat_ArticulosCon *items = nullptr;
};

// Sorted by description, BOLSA (15) comes before CAJA (14). Row 1 is therefore 14, whose Null
// supplier code shows empty. The key column is 0 wide, and the item list stays disabled until
// Salida.
TEST_F(PresentacionesConTest, ListsTheItemsPresentationsSortedWithTheKeyHidden)
{
    auto &w = openFor();
    EXPECT_EQ(w.caption(), QStringLiteral("Presentaciones"));
    EXPECT_EQ(w.IDARTICULO()->text(), QStringLiteral("A1"));
    EXPECT_EQ(w.DESCRIPCION()->text(), QStringLiteral("LECHE ENTERA"));
    EXPECT_EQ(server.last().text, listA1);
    ui::ListView *lv = w.lvData();
    EXPECT_EQ(lv->columnTitle(3), QStringLiteral("Codigo Barra"));
    EXPECT_EQ(lv->columnTitle(5), QStringLiteral("Descripcion Proveedor"));
    EXPECT_EQ(lv->text(0), QStringLiteral("15")) << "sorted by description";
    EXPECT_EQ(lv->subItem(1, 4), QString()) << "a Null shows empty";
    EXPECT_EQ(lv->columnWidthTwips(0), 0);
    EXPECT_GT(lv->columnWidthTwips(1), 0);
    EXPECT_EQ(lv->selectedRow(), 0);
    EXPECT_FALSE(items->isEnabled());

    const size_t before = server.statements().size();
    ui::activate(&open<GridFixture>());
    ui::activate(&w);
    // Unlike the item list, this list sends listA1 again each time it is activated.
    EXPECT_EQ(server.textsSince(before), QStringList{listA1}) << "read again on every activation";
    shot(w);

    click(w, "cSalida");
    processEvents();
    EXPECT_TRUE(items->isEnabled());
}

// New shows "Auto.." for the key and the item's code and description. Returning re-reads the list
// once. Modify on row 1 asks for presentation 14 with an unquoted number, gets no row and reports
// that the record does not exist.
TEST_F(PresentacionesConTest, NuevoAndModificarOpenTheEditWindowWithCallerAndKey)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "J"}}).rows({"EAN"});
    auto &w = openFor();
    click(w, "cNuevo");
    auto *edit = find<frmCat_ArticulosPresentacionesData>();
    ASSERT_NE(edit, nullptr);
    waitActive(*edit);
    EXPECT_EQ(edit->IdPresentacion()->text(), QStringLiteral("Auto.."));
    EXPECT_EQ(edit->IDARTICULOSRC()->text(), QStringLiteral("A1"));
    EXPECT_EQ(edit->DescripcionSrc()->text(), QStringLiteral("LECHE ENTERA"));
    EXPECT_FALSE(w.isEnabled());
    const size_t before = server.statements().size();
    click(*edit, "btRegresar");
    processEvents();
    EXPECT_TRUE(w.isEnabled()) << "the edit window gives it back";
    EXPECT_EQ(server.textsSince(before), QStringList{listA1}) << "and it lists again";

    w.lvData()->setSelectedRow(1);
    const size_t atChange = server.statements().size();
    click(w, "cModificar");
    EXPECT_TRUE(
        server.textsSince(atChange).contains(QStringLiteral("EXEC vekGetArticulos @OPCION='J', @IDPRESENTACION=14")));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

// Row 0 is presentation 15. Selecting 14 while the question is open still deletes 15, then the
// list is read again. A refusal shows its ERRDESC and reads nothing.
TEST_F(PresentacionesConTest, DeleteAsksEvenWhenEmptyAndListsAgainAfterASuccess)
{
    auto &w = openFor();
    w.lvData()->setSelectedRow(0);
    // Another presentation selected while the question is open: the one it
    // was asked on goes.
    dialogs.whileNextBoxOpen([&w] { w.lvData()->setSelectedRow(1); }).answer(ui::Answer::Yes);
    const size_t before = server.statements().size();
    click(w, "cEliminar");
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text, QStringLiteral("DESEA ELIMINAR EL REGISTRO SELECCIONADO"));
    EXPECT_EQ(asked.title, QStringLiteral("ELIMINAR?"));
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"EXEC vekSetArticulos @IDPRESENTACION=15,@IdUsuario='U1',@OPCION='R'", listA1}));

    server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {1, "TIENE MOVIMIENTOS"});
    dialogs.answer(ui::Answer::Yes);
    click(w, "cEliminar");
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("TIENE MOVIMIENTOS"));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekSetArticulos")) << "no reload after a refusal";

    // The list is emptied by answering no rows and activating again, since activation is what
    // re-reads it.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "K"}, {"IDARTICULO", "A1"}}).rows(presentationColumns);
    ui::activate(&open<GridFixture>());
    ui::activate(&w);
    ASSERT_EQ(w.lvData()->count(), 0);
    const size_t empty = server.statements().size();
    dialogs.answer(ui::Answer::Yes);
    // With an empty list, delete still asks its question. Modify opens no edit window, and neither
    // button sends a statement.
    click(w, "cEliminar");
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("ELIMINAR?"));
    click(w, "cModificar");
    EXPECT_EQ(server.statements().size(), empty) << "nothing sent with an empty list";
    EXPECT_EQ(find<frmCat_ArticulosPresentacionesData>(), nullptr);
}

} // namespace
