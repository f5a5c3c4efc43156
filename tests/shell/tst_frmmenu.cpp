/*
 * Tests the program's main menu window against a scripted server. The fixture answers `vekGetMenu`
 * for the menu list and each menu's options, grants every option through `vekPermisos`, and
 * reports no restriction through `vekRepRestringido`. Tests override single answers to cover
 * refusal, restriction, favourites and search. Tests that expect an option to open a window first
 * register one `StubWindow` per entry of `stubNames`, then check each code against `dispatchTable`
 * for window, Tag and ConMov text. `openWindowOtherThan` tells whether anything opened, and
 * `TearDown` puts the registrations back for the next test.
 */
#include <array>
#include <utility>

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmAdm_Impresora.h"
#include "shell/frmMenu.h"
#include "shell/frmSys_Password.h"
#include "shell/zCommon.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The windows of the other subsystems, as stand-ins: what the main window
// needs of them is a name, a Tag and the label ConMov.
constexpr std::array stubNames = {
    "frmCat_ArticulosCon",
    "frmCat_FamiliasCon",
    "frmCat_MedidasCon",
    "frmCat_ProveedoresNCon",
    "frmCat_BodegasCon",
    "frmCat_MovimientosCon",
    "frmCat_EmpaquesCon",
    "frmCat_ArticulosGrid",
    "frmCat_ArticulosUsos",
    "frmCat_ArticulosComEqCon",
    "frmMov_Con",
    "frmMov_TrasladosSel",
    "frmMov_InventariosSel",
    "frmMov_CosSeleccion",
    "frmMov_ConAnula",
    "frmMov_Cierres",
    "frmMov_TraPreLotCon",
    "frmMov_AgenciasResurtido",
    "frmMov_ImpresionEtiquetas",
    "frmMov_ImpresionBarras",
    "frmMov_Traslados2Con",
    "frmMov_InventarioCiclicoCon",
    "frmMov_DevolucionesEnc",
    "frmMov_RevalorizacionesEnc",
    "frmRep_Existencias",
    "frmRep_Inventario",
    "frmRep_Kardex",
    "frmRep_Movimientos",
    "frmRep_MovCos",
    "frmRep_BalanceSaldos",
    "frmRep_DetMov",
    "frmRep_MaxMin",
    "frmRep_Proyeccion",
    "frmRep_Proyeccion2",
    "frmRep_Amigo",
    "frmRep_VentaDiaria",
    "frmRep_VencimientosDocumentos",
    "frmRep_KardexR",
    "frmAdm_Automatico",
    "frmAdm_ImpresionPOS",
    "frmAdm_Unificacion",
    "frmCon_ArticulosPreciosExistencias",
    "frmCon_LotesCon",
    "frmCon_ProvCon",
    "frmCon_AnalisisResurtido01",
    "frmCon_ArticulosCon",
    "zVeriBarra",
    "frmMov_Devoluciones",
    "frmMov_DevolucionesCon",
    "frmMov_PdtEntradas",
    "frmMov_PdtEntregas",
    "frmAdm_Generador",
    "frmAdm_Reimpresion",
    "frmAdm_Union",
    "frmCon_ArtCon",
    "frmMov_CorreccionLotes",
};

// Each index is a distinct type, so `RegisterWindow` gets its own type for every name. Its object
// name and caption are both `stubNames[N]`, so a test identifies the opened window by
// `objectName()`.
template <size_t N> class StubWindow final : public ui::Form {
public:
    StubWindow()
    {
        setObjectName(QLatin1String(stubNames[N]));
        setCaption(QLatin1String(stubNames[N]));
        // Starts as "Label1", the same as `Expected::conMov`'s default, so a code whose ConMov is
        // left as "Label1" shows that the menu set that text or left it alone.
        auto *conMov = new QLabel(QStringLiteral("Label1"), this);
        conMov->setObjectName(QStringLiteral("ConMov"));
    }
};

// The comma fold calls `RegisterWindow` once per index, in order. With
// `std::make_index_sequence<stubNames.size()>` every name from 0 to size-1 is registered exactly
// once.
template <size_t... I> void registerStubs(std::index_sequence<I...>)
{
    (RegisterWindow<StubWindow<I>>(QLatin1String(stubNames[I])), ...);
}

// What each option opens: the window and what is set on it before it shows.
struct Expected {
    // The option code as the search answer lists it. Codes compare with their case, so "ic0" must
    // open nothing.
    const char *code;
    // A null window means clicking the option must leave the menu visible and open no form.
    const char *window; // nullptr: nothing opens
    // The Tag the menu sets before showing. The same window can appear with different Tags, for
    // example `frmMov_DevolucionesEnc` with AUI, SOL or AUC.
    const char *tag = "";
    // Checked only when the opened form has a ConMov label. `frmMov_Con` is expected as "M" from
    // IM0 and as "C" from IN4.
    const char *conMov = "Label1";
};
// The table walks every code the dispatcher knows, plus codes that open nothing (IM5, IM22, "ic0",
// IC10, XX9). VO0 lands on `frmCon_ArticulosPreciosExistencias` because the fixture answers ConVer
// with an empty value. ZZZ opens the shell's own password window, not a registered stub.
constexpr Expected dispatchTable[] = {
    {"IC0", "frmCat_ArticulosCon"},
    {"IC1", "frmCat_FamiliasCon"},
    {"IC2", "frmCat_MedidasCon"},
    {"IC3", "frmCat_ProveedoresNCon"},
    {"IC4", "frmCat_BodegasCon"},
    {"IC5", "frmCat_MovimientosCon"},
    {"IC6", "frmCat_EmpaquesCon"},
    {"IC7", "frmCat_ArticulosGrid"},
    {"IC8", "frmCat_ArticulosUsos"},
    {"IC9", "frmCat_ArticulosComEqCon"},
    {"IM0", "frmMov_Con", "", "M"},
    {"IM1", "frmMov_TrasladosSel"},
    {"IM2", "frmMov_InventariosSel"},
    {"IM3", "frmMov_CosSeleccion"},
    {"IM4", "frmMov_ConAnula"},
    {"IM5", nullptr},
    {"IM6", "frmMov_Cierres"},
    {"IM7", "frmMov_TraPreLotCon", "I"},
    {"IM8", "frmMov_AgenciasResurtido"},
    {"IM9", "frmMov_ImpresionEtiquetas"},
    {"IM10", "frmMov_ImpresionBarras"},
    {"IM11", "frmMov_Traslados2Con"},
    {"IM12", "frmMov_TraPreLotCon", "A"},
    {"IM13", "frmMov_InventarioCiclicoCon"},
    {"IM14", "frmMov_DevolucionesEnc", "AUI"},
    {"IM15", "frmMov_RevalorizacionesEnc"},
    {"IM16", "frmMov_DevolucionesEnc", "SOL"},
    {"IM17", "frmMov_DevolucionesEnc", "AUC"},
    {"IM18", "frmMov_Devoluciones"},
    {"IM19", "frmMov_DevolucionesCon"},
    {"IM20", "frmMov_PdtEntradas"},
    {"IM21", "frmMov_PdtEntregas"},
    {"IM22", nullptr},
    {"IR0", "frmRep_Existencias"},
    {"IR1", "frmRep_Inventario"},
    {"IR2", "frmRep_Kardex"},
    {"IR3", "frmRep_Movimientos"},
    {"IR4", "frmRep_MovCos"},
    {"IR5", "frmRep_BalanceSaldos"},
    {"IR6", "frmRep_DetMov"},
    {"IR7", "frmRep_MaxMin"},
    {"IR8", "frmRep_Proyeccion"},
    {"IR9", "frmRep_Proyeccion2"},
    {"IR10", "frmRep_Amigo"},
    {"IR11", "frmRep_VentaDiaria"},
    {"IR12", "frmRep_VencimientosDocumentos"},
    {"IR13", "frmRep_KardexR"},
    {"IA0", "frmAdm_Impresora"},
    {"IA1", "frmAdm_Automatico"},
    {"IA2", "frmAdm_ImpresionPOS"},
    {"IA3", "frmAdm_Unificacion"},
    {"IA4", "frmAdm_Generador"},
    {"IA5", "frmAdm_Reimpresion"},
    {"IA6", "frmAdm_Union"},
    {"IN0", "frmCon_ArticulosPreciosExistencias"},
    {"IN1", "frmCon_LotesCon"},
    {"IN2", "frmCon_ProvCon"},
    {"IN3", "frmCon_AnalisisResurtido01"},
    {"IN4", "frmMov_Con", "", "C"},
    {"IN5", "frmCon_ArtCon"},
    {"IN6", "frmMov_CorreccionLotes"},
    {"VO0", "frmCon_ArticulosPreciosExistencias"}, // ConVer is not "2"
    {"ZZZ", "frmSys_Password"},
    {"ic0", nullptr}, // codes compare with their case
    {"IC10", nullptr},
    {"XX9", nullptr},
};

// `server.onText` matches this exact text, so it must stay as the menu sends it. `SetUp` answers
// it with one row of empty Valor.
const QString parameterSql = QStringLiteral("Select Valor From Parametros Where Parametro='ConVer'");

// Scans the loaded forms and returns the first that is neither the menu nor the form named
// zCommon. A null result means no option window is loaded.
ui::Form *openWindowOtherThan(const QWidget *menu)
{
    for (ui::Form *f : ui::FormRegistry::loaded())
        if (f != menu && f->objectName() != QLatin1String("zCommon"))
            return f;
    return nullptr;
}

class MenuTest : public WindowTest {
protected:
    // `gIniFile` points into a folder that does not exist. The menu answers are keyed by Opcion
    // and IdPadre, so each `chooseMenu` gets the rows of its own menu.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        gConnections.gIniFile = QStringLiteral("/nonexistent/qOne.ini");
        // Five menus come from the server. The list later holds six because the menu appends FV,
        // Favoritos, after them.
        server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "A"}})
            .rows({"IdMenu", "Nombre"}, {{"IC", "Catalogos"},
                                         {"IM", "Movimientos"},
                                         {"IR", "Reportes"},
                                         {"IN", "Consultas"},
                                         {"IA", "Administracion"}});
        server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "B"}, {"IdPadre", "IC"}})
            .rows({"IdTabla", "IdMenu", "Nombre"}, {{101, "IC0", "Catalogo de Articulos"},
                                                    {102, "IC1", "Catalogo de Familias"},
                                                    {103, "IC4", "Catalogo de Bodegas"}});
        server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "B"}, {"IdPadre", "IA"}})
            .rows({"IdTabla", "IdMenu", "Nombre"}, {{140, "IA0", "Impresora Predeterminada"}});
        // Favourites are asked for as menu FV. The row ids 7001 and 7002 are what a removal must
        // send back as IdTabla.
        server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "B"}, {"IdPadre", "FV"}})
            .rows({"IdTabla", "IdMenu", "Nombre"}, {{7001, "IR2", "Kardex"}, {7002, "IC1", "Catalogo de Familias"}});
        // ERROR=1 grants every option. Tests that need a refusal replace this answer with 0.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        // An empty Error means no restriction. The restriction test answers " " for IC4 to trigger
        // the saturation message.
        server.on(QStringLiteral("vekRepRestringido")).row({"Error"}, {""});
        server.onText(parameterSql).row({"Valor"}, {""});
    }
    // After the base teardown, every stub name is unregistered, even in tests that never
    // registered them. `RegisterShellWindows` then runs again, so the next test starts from the
    // shell's own registrations.
    void TearDown() override
    {
        WindowTest::TearDown();
        for (const char *name : stubNames)
            UnregisterWindow(QLatin1String(name));
        RegisterShellWindows();
    }

    frmMenu &openMenu()
    {
        // Activating the menu makes it the active form, as when the user sees it, before any click
        // or key.
        auto &w = open<frmMenu>();
        ui::activate(&w);
        return w;
    }
    ui::ListView *menus(frmMenu &w) { return child<ui::ListView>(w, "lvMenu"); }
    ui::ListView *options(frmMenu &w) { return child<ui::ListView>(w, "lvOpciones"); }

    // A press and release on a row, as the user's mouse makes them.
    void clickRow(ui::ListView *list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The index is in the last column of the row. `scrollTo` brings the row into view first,
        // since `visualRect` of a row scrolled out of the viewport would put the click outside it.
        const QModelIndex index = list->model()->index(row, list->columnCount() - 1);
        list->scrollTo(index);
        const QRect rect = list->visualRect(index);
        QTest::mouseClick(list->viewport(), button, {}, rect.center());
        // Lets work posted by the click run, such as a window opening or the options reloading,
        // before the test checks.
        processEvents();
    }
    // Finds the row by its visible code, for example "IC", and clicks it. `ADD_FAILURE` is
    // non-fatal, so a missing menu is reported and the test goes on.
    void chooseMenu(frmMenu &w, const QString &code)
    {
        ui::ListView *list = menus(w);
        for (int r = 0; r < list->count(); ++r)
            if (list->text(r) == code)
                return clickRow(list, r);
        ADD_FAILURE() << "no menu " << code.toStdString();
    }
    // Column 1 holds the option code. `text(r)`, column 0, is the row id, which is why row 1 of IC
    // reads "102".
    QStringList optionCodes(frmMenu &w)
    {
        QStringList codes;
        for (int r = 0; r < options(w)->count(); ++r)
            codes << options(w)->subItem(r, 1);
        return codes;
    }
    // An option list holding the given codes, as a search answers it.
    void listCodes(frmMenu &w, const QStringList &codes)
    {
        std::vector<QVariantList> rows;
        for (int i = 0; i < codes.size(); ++i)
            rows.push_back({500 + i, codes[i], codes[i]});
        server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "C"}}).rows({"IdTabla", "IdMenu", "Nombre"}, rows);
        QTest::keyClick(child<QLineEdit>(w, "Consulta"), Qt::Key_Return);
    }
    QMenu *popup(frmMenu &w) { return child<QMenu>(w, "mnMain"); }
};

TEST_F(MenuTest, LoadsTheMenusWithTheFavouritesLastAndNoOptionsYet)
{
    // The window is opened directly here, not through `ShowMainWindow`, so the caption and list
    // are what loading alone produces.
    auto &w = openMenu();
    EXPECT_EQ(w.caption(), QStringLiteral("Quorvantela Inventario ®"));
    // The first statement is the menu list for module QZ, sent before any option query.
    EXPECT_EQ(server.statements().front().text, QStringLiteral("Exec vekGetMenu @Opcion = 'A', @IdModulo = 'QZ'"));
    ui::ListView *list = menus(w);
    // Five server menus plus the appended Favoritos row make six.
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->text(0), QStringLiteral("IC"));
    EXPECT_EQ(list->subItem(4, 1), QStringLiteral("Administracion"));
    EXPECT_EQ(list->text(5), QStringLiteral("FV"));
    EXPECT_EQ(list->subItem(5, 1), QStringLiteral("Favoritos"));
    EXPECT_EQ(options(w)->count(), 0);
    // No menu is selected after loading, so no option list has been asked for yet.
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(MenuTest, ChoosingAMenuListsItsOptionsForTheUserAndIaEndsWithThePasswordChange)
{
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    // Unlike the search, a menu's option query carries the signed-in user.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMenu @Opcion = 'B', @IdPadre = 'IC', "
                                                 "@IdUsuario='ana', @IdModulo = 'QZ'"));
    EXPECT_EQ(optionCodes(w), (QStringList{"IC0", "IC1", "IC4"}));
    EXPECT_EQ(options(w)->text(1), QStringLiteral("102"));
    EXPECT_EQ(options(w)->subItem(1, 2), QStringLiteral("Catalogo de Familias"));

    chooseMenu(w, QStringLiteral("IA"));
    // ZZZ, "Cambiar Clave de Acceso" with id 0, is added after the server's IA options and does
    // not come from the server.
    EXPECT_EQ(optionCodes(w), (QStringList{"IA0", "ZZZ"}));
    EXPECT_EQ(options(w)->text(1), QStringLiteral("0"));
    EXPECT_EQ(options(w)->subItem(1, 2), QStringLiteral("Cambiar Clave de Acceso"));

    // A second click on the chosen menu lists it again; the favourites come from the server.
    const size_t before = server.calls(QStringLiteral("vekGetMenu")).size();
    chooseMenu(w, QStringLiteral("IA"));
    // Clicking the already chosen menu still sends one more query, rather than keeping the old
    // list.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMenu")).size(), before + 1);
    chooseMenu(w, QStringLiteral("FV"));
    // Favourites keep the server's order, even across menus: IR2 before IC1.
    EXPECT_EQ(optionCodes(w), (QStringList{"IR2", "IC1"}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MenuTest, SearchSendsTheTextAsTypedAndQuotedWithoutTheUser)
{
    auto &w = openMenu();
    server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "C"}})
        .rows({"IdTabla", "IdMenu", "Nombre"}, {{102, "IC1", "Catalogo de Familias"}, {140, "IA0", "Impresora"}});
    auto *box = child<QLineEdit>(w, "Consulta");
    EXPECT_EQ(box->toolTip(), QStringLiteral("Ingrese su consulta y presione Enter"));

    QTest::keyClick(box, Qt::Key_Return);
    // An empty search is still sent, with an empty quoted `@Consulta` and no user.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMenu @Opcion = 'C', @Consulta = '', @IdModulo = 'QZ'"));

    QTest::keyClicks(box, QStringLiteral(" Cliente's "));
    QTest::keyClick(box, Qt::Key_Return);
    // Leading and trailing spaces are kept and the single quote is doubled, so " Cliente's " goes
    // as ' Cliente''s '.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetMenu @Opcion = 'C', @Consulta = ' Cliente''s ', @IdModulo = 'QZ'"));
    // The password row is appended only for the IA menu list, never to search results.
    EXPECT_EQ(optionCodes(w), (QStringList{"IC1", "IA0"})) << "no password row after a search";
}

TEST_F(MenuTest, FavouritesPopUpOnRightClickChecksNothingAndFollowsTheListedMenu)
{
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    const size_t sent = server.statements().size();
    clickRow(options(w), 1, Qt::RightButton);
    // The popup opens without asking the server anything, so no permission check runs on a right
    // click.
    EXPECT_EQ(server.statements().size(), sent) << "no permission asked";
    ASSERT_TRUE(popup(w)->isVisible());
    // In an ordinary menu only the add item, mnFav0, is enabled. In FV only the remove item,
    // mnFav1, is.
    EXPECT_TRUE(child<QAction>(w, "mnFav0")->isEnabled());
    EXPECT_FALSE(child<QAction>(w, "mnFav1")->isEnabled());
    // Left edge of the list + 1000 twips, the press as the list saw it + 300 twips.
    ui::ListView *list = options(w);
    const QPoint press = list->visualRect(list->model()->index(1, 2)).center();
    const int pressY = list->viewport()->mapTo(list, press).y();
    // The expected point is the list's left edge in window coordinates plus 1000 twips across, and
    // the press's y in list coordinates plus 300 twips down, mapped to the screen.
    const QPoint expected =
        w.mapToGlobal(QPoint(list->mapTo(&w, QPoint(0, 0)).x() + ui::twips(1000), pressY + ui::twips(300)));
    EXPECT_EQ(popup(w)->pos(), expected);
    popup(w)->hide();

    server.on(QStringLiteral("vekSetMenu")).rows({});
    child<QAction>(w, "mnFav0")->trigger();
    // Adding sends the clicked row's id, 102 for row 1 of IC, with the user.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetMenu @Opcion='A', @IdUsuario='ana', @IdTabla=102"));
    // The option list is not reloaded after an add, so it still holds IC's three rows.
    EXPECT_EQ(options(w)->count(), 3) << "not reloaded";

    chooseMenu(w, QStringLiteral("FV"));
    clickRow(options(w), 0, Qt::RightButton);
    EXPECT_FALSE(child<QAction>(w, "mnFav0")->isEnabled());
    EXPECT_TRUE(child<QAction>(w, "mnFav1")->isEnabled());
    popup(w)->hide();

    // A search lists options, not favourites, whatever menu stays selected.
    listCodes(w, {QStringLiteral("IC1")});
    clickRow(options(w), 0, Qt::RightButton);
    // After a search the add item is enabled again, even though FV stays selected in the menu
    // list, because the options came from the search.
    EXPECT_TRUE(child<QAction>(w, "mnFav0")->isEnabled());
    EXPECT_FALSE(child<QAction>(w, "mnFav1")->isEnabled());
    popup(w)->hide();
    EXPECT_TRUE(server.calls(QStringLiteral("vekPermisos")).empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MenuTest, RemovingAFavouriteSendsThatRowsIdAndDropsItOnlyWhenTheServerTookIt)
{
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("FV"));
    clickRow(options(w), 1, Qt::RightButton);
    popup(w)->hide();

    // The first removal attempt fails with this server message, which must be shown as is.
    server.on(QStringLiteral("vekSetMenu")).fails(QStringLiteral("Deadlock victim"));
    child<QAction>(w, "mnFav1")->trigger();
    // Removal sends only the row id, 7002 for IC1, without the user.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetMenu @Opcion='B', @IdTabla=7002"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Deadlock victim"));
    // A failed removal leaves both rows listed.
    EXPECT_EQ(optionCodes(w), (QStringList{"IR2", "IC1"}));

    server.on(QStringLiteral("vekSetMenu")).rows({});
    child<QAction>(w, "mnFav1")->trigger();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetMenu @Opcion='B', @IdTabla=7002"));
    // Only when the server takes it is the row dropped locally, without a reload.
    EXPECT_EQ(optionCodes(w), (QStringList{"IR2"}));
}

TEST_F(MenuTest, WithoutASelectedOptionClicksAndFavouritesDoNothing)
{
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    const size_t sent = server.statements().size();
    // Clears the selection left by `chooseMenu` so that no row is current.
    options(w)->setSelectedRow(-1);
    // A click below the rows selects nothing.
    QTest::mouseClick(options(w)->viewport(), Qt::LeftButton, {}, QPoint(20, options(w)->viewport()->height() - 5));
    // Clicks 5 pixels above the bottom of the viewport, below the three rows, so neither button
    // selects a row.
    QTest::mouseClick(options(w)->viewport(), Qt::RightButton, {}, QPoint(20, options(w)->viewport()->height() - 5));
    processEvents();
    // Triggering both favourite items with no row selected must send nothing.
    child<QAction>(w, "mnFav0")->trigger();
    child<QAction>(w, "mnFav1")->trigger();
    EXPECT_EQ(server.statements().size(), sent);
    EXPECT_FALSE(popup(w)->isVisible());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MenuTest, RefusedOptionShowsTheServersRefusalAndOpensNothing)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    // ERROR=0 refuses every option.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {0});
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    clickRow(options(w), 1);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [IC1], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    const Statement check = server.calls(QStringLiteral("vekPermisos")).back();
    EXPECT_EQ(check.param(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    EXPECT_EQ(check.param(QStringLiteral("IDMENU")), QStringLiteral("IC1"));
    // The permission check carries USUARIO and IDMENU, with an empty Especial.
    EXPECT_EQ(check.param(QStringLiteral("Especial")), QString());
    // After a refusal the restriction check is not made, except for ZZZ.
    EXPECT_TRUE(server.calls(QStringLiteral("vekRepRestringido")).empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(openWindowOtherThan(&w), nullptr);
}

TEST_F(MenuTest, RefusedPasswordChangeStillOpensThePasswordWindow)
{
    // The stubs are not registered: ZZZ opens the shell's password window, which needs none.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {0});
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IA"));
    clickRow(options(w), 1);
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZZZ], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    // For ZZZ the refusal is shown but the flow goes on to the restriction check and opens the
    // window anyway.
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekRepRestringido"));
    auto *password = ui::FormRegistry::find<frmSys_Password>();
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->isVisible());
    EXPECT_FALSE(w.isVisible());
    // The menu hides and is recorded as the caller, so Regresar in the password window can show it
    // again.
    EXPECT_EQ(gHand.gCallerForm.data(), &w);

    child<QPushButton>(*password, "btRegresar")->click();
    processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    // Back from the password window, the menu is visible, enabled and the last active form.
    EXPECT_EQ(ui::lastActiveForm(), &w);
}

TEST_F(MenuTest, RestrictedOptionShowsTheRestrictionAndOpensNothing)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    // Only IC4 gets a non-empty Error, " ", so row 2 (IC4) is restricted while the permission
    // check passes.
    server.on(QStringLiteral("vekRepRestringido"), {{"IdMenu", "IC4"}}).row({"Error"}, {" "});
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    clickRow(options(w), 2);
    const Box box = dialogs.takeOne();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("La opcion que desea utilizar causa demasiada saturacion")));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(w.isVisible());
    // The restriction stops the option, and only the menu stays loaded.
    EXPECT_EQ(openWindowOtherThan(&w), nullptr);
}

TEST_F(MenuTest, EveryOptionCodeOpensItsWindowWithItsValuesAndTheWindowGivesTheMenuBack)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    auto &w = openMenu();
    QStringList codes;
    for (const Expected &e : dispatchTable)
        codes << QLatin1String(e.code);
    listCodes(w, codes);
    // Every table code is listed, including those that open nothing, so rows line up with table
    // indexes.
    ASSERT_EQ(options(w)->count(), int(std::size(dispatchTable)));

    for (int row = 0; row < int(std::size(dispatchTable)); ++row) {
        const Expected &e = dispatchTable[row];
        SCOPED_TRACE(e.code);
        const size_t first = server.statements().size();
        clickRow(options(w), row);
        // Every click, even for a code that opens nothing, asks permission (IDMENU) and then the
        // restriction (IdMenu) for that code, in that order.
        ASSERT_GE(server.statements().size(), first + 2);
        EXPECT_EQ(server.statements()[first].param(QStringLiteral("IDMENU")), QLatin1String(e.code));
        EXPECT_EQ(server.statements()[first + 1].param(QStringLiteral("IdMenu")), QLatin1String(e.code));
        ui::Form *opened = openWindowOtherThan(&w);
        if (!e.window) {
            EXPECT_EQ(opened, nullptr);
            EXPECT_TRUE(w.isVisible());
            continue;
        }
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->objectName(), QLatin1String(e.window));
        EXPECT_TRUE(opened->isVisible());
        EXPECT_FALSE(w.isVisible()) << "the main window hides while an option is open";
        EXPECT_EQ(opened->tag(), QLatin1String(e.tag));
        // The password window is checked for its ConMov only if it has one; `findChild` returning
        // null skips the check.
        if (auto *conMov = opened->findChild<QLabel *>(QStringLiteral("ConMov"))) {
            EXPECT_EQ(conMov->text(), QLatin1String(e.conMov));
        }
        // Unloading the option must bring the menu back, and no other form may stay loaded before
        // the next row.
        opened->unload();
        processEvents();
        EXPECT_TRUE(w.isVisible()) << "closing the option's window shows the main window";
        EXPECT_EQ(openWindowOtherThan(&w), nullptr);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MenuTest, OptionsWhoseWindowsAreNotThereOpenNothing)
{
    // No stubs are registered here, so every option other than IA0 and ZZZ names a window that has
    // no registration.
    auto &w = openMenu();
    QStringList codes;
    for (const Expected &e : dispatchTable)
        if (e.window && QLatin1String(e.code) != QLatin1String("IA0") && QLatin1String(e.code) != QLatin1String("ZZZ"))
            codes << QLatin1String(e.code);
    listCodes(w, codes);
    for (int row = 0; row < codes.size(); ++row) {
        clickRow(options(w), row);
        EXPECT_TRUE(w.isVisible()) << codes[row].toStdString();
        EXPECT_EQ(openWindowOtherThan(&w), nullptr) << codes[row].toStdString();
    }
    // Each code still passed the restriction check once before opening nothing, so the count
    // equals the number of codes listed.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepRestringido")).size(), size_t(codes.size()));
}

TEST_F(MenuTest, PrinterOptionOpensThePrinterChooser)
{
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IA"));
    // Row 0 of IA is IA0, which opens the real printer window.
    clickRow(options(w), 0);
    auto *chooser = ui::FormRegistry::find<frmAdm_Impresora>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(w.isVisible());
    child<QPushButton>(*chooser, "btRegresar")->click();
    processEvents();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MenuTest, ItemQueryOptionFollowsTheConVerSetting)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    struct Case {
        const char *conVer;
        bool rows;
        const char *window;
    };
    // Only exactly "2" picks `frmCon_ArticulosCon`. "2 " is compared with its space and falls
    // back, as does a query that returns no row.
    constexpr Case cases[] = {
        {"2", true, "frmCon_ArticulosCon"},
        {"1", true, "frmCon_ArticulosPreciosExistencias"},
        {"2 ", true, "frmCon_ArticulosPreciosExistencias"},
        {"", false, "frmCon_ArticulosPreciosExistencias"}, // no such setting
    };
    auto &w = openMenu();
    listCodes(w, {QStringLiteral("VO0")});
    for (const Case &c : cases) {
        // The ConVer answer is replaced before each click, so each case sees its own value.
        if (c.rows)
            server.onText(parameterSql).row({"Valor"}, {QString::fromLatin1(c.conVer)});
        else
            server.onText(parameterSql).rows({"Valor"});
        clickRow(options(w), 0);
        ui::Form *opened = openWindowOtherThan(&w);
        ASSERT_NE(opened, nullptr) << c.conVer;
        EXPECT_EQ(opened->objectName(), QLatin1String(c.window)) << c.conVer;
        opened->unload();
        processEvents();
    }
}

TEST_F(MenuTest, KeyboardAndDoubleClickOpenNoMoreThanOneClick)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    auto &w = openMenu();
    chooseMenu(w, QStringLiteral("IC"));
    ui::ListView *list = options(w);
    list->setFocus();
    list->setSelectedRow(1);
    // Return on a selected option opens nothing and sends no permission check.
    QTest::keyClick(list, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(server.calls(QStringLiteral("vekPermisos")).empty());

    const QPoint at = list->visualRect(list->model()->index(1, 2)).center();
    // A double-click as the desktop delivers it: press, release, double-click, release.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    processEvents();
    // One permission check shows the row was opened once. Row 1 of IC is IC1, hence
    // `frmCat_FamiliasCon`.
    EXPECT_EQ(server.calls(QStringLiteral("vekPermisos")).size(), 1U);
    ui::Form *opened = openWindowOtherThan(&w);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), QStringLiteral("frmCat_FamiliasCon"));
}

// A key typed in a list finds the row by what the user reads there: a menu by
// its name, an option by its code, never by the hidden code or id; with a row
// chosen, from the row after it.
TEST_F(MenuTest, ATypedKeyFindsTheMenuByItsNameAndTheOptionByItsCode)
{
    // The answer for menu IM, used when typing "m" chooses Movimientos.
    server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "B"}, {"IdPadre", "IM"}})
        .rows({"IdTabla", "IdMenu", "Nombre"}, {{110, "IM0", "Ingreso de Movimientos"}});
    struct Case {
        const char *what;
        const char *chosen; // the menu chosen before, or none
        const char *typed;
        const char *menu; // the menu chosen after, or none
        QStringList options;
    };
    // None of the menu names starts with "i", so typing "i" finds no menu although every code
    // does. With IC chosen, "i" leaves IC chosen.
    const Case cases[] = {
        {"no menu chosen, a name", nullptr, "m", "IM", {"IM0"}},
        {"no menu chosen, the last name", nullptr, "f", "FV", {"IR2", "IC1"}},
        {"no menu chosen, a hidden code", nullptr, "i", nullptr, {}},
        {"a menu chosen, a name", "IC", "a", "IA", {"IA0", "ZZZ"}},
        {"a menu chosen, a hidden code", "IC", "i", "IC", {"IC0", "IC1", "IC4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &w = openMenu();
        ui::ListView *list = menus(w);
        if (c.chosen)
            chooseMenu(w, QLatin1String(c.chosen));
        list->setFocus();
        // Typing goes to whatever holds the keyboard, so the list must have focus before the keys
        // are sent.
        ASSERT_EQ(keyboard(), list);
        const size_t sent = server.statements().size();
        typeOnKeyboard(QLatin1String(c.typed));
        const int row = list->selectedRow();
        EXPECT_EQ(row < 0 ? QString() : list->text(row), QLatin1String(c.menu));
        EXPECT_TRUE(highlightsRow(list, row));
        EXPECT_EQ(optionCodes(w), c.options);
        // One more statement only when typing chose a menu other than the one chosen before: "m"
        // from none sends IM's query, while "i" with IC chosen sends nothing.
        EXPECT_EQ(server.statements().size(), sent + (c.menu && c.menu != QLatin1String(c.chosen) ? 1 : 0));
        // Each case starts from a freshly opened menu, with nothing carried over from the last.
        ui::FormRegistry::destroyAll();
        processEvents();
    }

    // The options: the code is the first column shown, the row id is hidden.
    struct OptionCase {
        const char *what;
        int current;
        const char *typed;
        int found;
    };
    // With codes IC0, IM2 and VO0 the ids are 500 to 502. "v" finds VO0 in row 2, while "5", which
    // only the hidden ids start with, finds nothing and leaves row 0 as it was.
    const OptionCase optionCases[] = {
        {"no option chosen, a code", -1, "v", 2},
        {"no option chosen, a hidden id", -1, "5", -1},
        {"an option chosen, a hidden id", 0, "5", 0},
    };
    for (const OptionCase &c : optionCases) {
        SCOPED_TRACE(c.what);
        auto &w = openMenu();
        listCodes(w, {"IC0", "IM2", "VO0"});
        ui::ListView *list = options(w);
        list->setSelectedRow(c.current);
        list->setFocus();
        ASSERT_EQ(keyboard(), list);
        typeOnKeyboard(QLatin1String(c.typed));
        EXPECT_TRUE(highlightsRow(list, c.found));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MenuTest, LogoDoubleClickOpensTheBarcodeCheckerForOneUserOnly)
{
    registerStubs(std::make_index_sequence<stubNames.size()>());
    // The comparison is exact and keeps case: only "sys" opens the checker, not "SYSTEMA".
    for (const char *user : {"ana", "SYSTEMA", "sys"}) {
        signIn(QString::fromLatin1(user));
        auto &w = openMenu();
        QTest::mouseDClick(child<QLabel>(w, "pLogo"), Qt::LeftButton);
        ui::Form *opened = openWindowOtherThan(&w);
        if (QLatin1String(user) == QLatin1String("sys")) {
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->objectName(), QStringLiteral("zVeriBarra"));
            // Unlike an option, the checker opens without hiding the menu and without a permission
            // check.
            EXPECT_TRUE(w.isVisible()) << "the main window stays";
        } else {
            EXPECT_EQ(opened, nullptr) << user;
        }
    }
    EXPECT_TRUE(server.calls(QStringLiteral("vekPermisos")).empty());
}

TEST_F(MenuTest, ForcedPasswordChangeBlocksTheMenuAndLeavingItEndsTheProgram)
{
    // -1 is the login state that makes `ShowMainWindow` demand a password change before the menu
    // can be used.
    gLogin.gResetPassword = -1;
    frmMenu::ShowMainWindow(QStringLiteral("ANA LOPEZ"), QStringLiteral("PRUEBAS"), QStringLiteral("1.0.1.915"));
    auto *w = ui::FormRegistry::find<frmMenu>();
    ASSERT_NE(w, nullptr);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_EQ(box.shownTitle(), QStringLiteral("QuorvantelaInventario"));
    // The menu stays disabled and recorded as the caller while the password window is shown.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(gHand.gCallerForm.data(), w);
    auto *password = ui::FormRegistry::find<frmSys_Password>();
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->isVisible());

    child<QPushButton>(*password, "btRegresar")->click();
    // Leaving the forced change without changing the password ends the program.
    EXPECT_TRUE(dialogs.programEnded());
}

TEST_F(MenuTest, ForcedPasswordChangeGivesTheMenuBackOnceChanged)
{
    gLogin.gResetPassword = -1;
    frmMenu::ShowMainWindow(QStringLiteral("ANA LOPEZ"), QStringLiteral("PRUEBAS"), QStringLiteral("1.0.1.915"));
    dialogs.takeOne();
    auto *password = ui::FormRegistry::find<frmSys_Password>();
    ASSERT_NE(password, nullptr);
    // ERROR=1 from `vekSetUsuarios` is the answer under which the change is taken.
    server.on(QStringLiteral("vekSetUsuarios")).row({"ERROR"}, {1});
    QTest::keyClicks(child<QLineEdit>(*password, "cAnterior"), QStringLiteral("vieja"));
    QTest::keyClicks(child<QLineEdit>(*password, "cActual"), QStringLiteral("nueva"));
    QTest::keyClicks(child<QLineEdit>(*password, "cActual2"), QStringLiteral("nueva"));
    child<QPushButton>(*password, "btActualizar")->click();
    processEvents();
    EXPECT_FALSE(dialogs.programEnded());
    // After a taken change the flag is cleared to 0, so the menu is enabled and shown again.
    EXPECT_EQ(gLogin.gResetPassword, 0);
    auto *w = ui::FormRegistry::find<frmMenu>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->isVisible());
    ui::activate(w);
    // `shown()` counts only the notice given at opening, so activating the menu afterwards does
    // not ask again.
    EXPECT_EQ(dialogs.shown().size(), 1U) << "asked once only";
}

TEST_F(MenuTest, ClosingTheMainWindowEndsTheProgram)
{
    auto &w = openMenu();
    // Closing the main window ends the whole program, not just the window.
    w.close();
    EXPECT_TRUE(dialogs.programEnded());
}

TEST_F(MenuTest, LooksLikeTheProgramsMainWindow)
{
    // The company logo as the system data leaves it in the shared picture list.
    QPixmap logo(240, 150);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1f, 0x5f, 0x9f));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(10, 10, 220, 130), 24, 24);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(72);
        f.setBold(true);
        p.setFont(f);
        p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("DP"));
    }
    // The logo is put at `zCommon`'s logo index and key, and `gSys.gLogoIndex` is set, so
    // `ShowMainWindow` finds it and pLogo gets a pixmap.
    ui::form<zCommon>().ListaDeIconos().insert(zCommon::LogoIndex, logo, zCommon::LogoKey);
    gSys.gLogoIndex = zCommon::LogoIndex;

    frmMenu::ShowMainWindow(QStringLiteral("ANA LOPEZ"), QStringLiteral("PRUEBAS"), QStringLiteral("1.0.1.915"));
    auto *w = ui::FormRegistry::find<frmMenu>();
    ASSERT_NE(w, nullptr);
    chooseMenu(*w, QStringLiteral("IC"));
    options(*w)->setSelectedRow(1);

    // Panels 1 to 3 are filled from `ShowMainWindow`'s arguments in order: user, database and
    // version.
    EXPECT_EQ(w->panelText(1), QStringLiteral("ANA LOPEZ"));
    EXPECT_EQ(w->panelText(2), QStringLiteral("PRUEBAS"));
    EXPECT_EQ(w->panelText(3), QStringLiteral("1.0.1.915"));
    // Panel 4 holds today's date as day/month/year, for example 05/03/2024.
    EXPECT_EQ(w->panelText(4), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(w->panelText(5).isEmpty());
    EXPECT_EQ(child<QLabel>(*w, "Panel1")->toolTip(), QStringLiteral("Usuario Conectado"));
    EXPECT_EQ(child<QLabel>(*w, "Panel2")->toolTip(), QStringLiteral("Base de Datos"));
    EXPECT_EQ(child<QLabel>(*w, "Panel3")->toolTip(), QStringLiteral("Version del Modulo"));
    EXPECT_EQ(child<QLabel>(*w, "lblEmpresa")->text(), gSys.gNomCorp);
    EXPECT_FALSE(child<QLabel>(*w, "pLogo")->pixmap().isNull());
    shot(*w);
}

} // namespace
