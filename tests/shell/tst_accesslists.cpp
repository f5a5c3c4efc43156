/*
 * Tests the window that lists the users with access to one record, and the pick list that grants
 * access to a new user. Four test windows act as openers. Each writes the statements the lists
 * will run into the shared gHand and gAccess globals, names itself as caller and shows a list. The
 * lists run those statements against the fake server and re-enable and reactivate their caller on
 * closing. In the administrator and token modes, picked by the IdTag text, they also call the
 * caller back by name. The tests also check that neither a mode nor an opener's candidate
 * statement outlives the window that set it.
 */
#include <optional>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"
#include "shell/frmPermisosCon.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The windows that open the access lists, as far as the lists see them.
class OpenerWindow : public ui::Form {
    Q_OBJECT
public:
    // These count the callbacks a pick list makes after a grant. Q_INVOKABLE lets code that holds
    // the window only as a QObject call the two methods by name.
    int getBodAdminCalls = 0;
    int getTokensCalls = 0;
    Q_INVOKABLE void GetBodAdmin() { ++getBodAdminCalls; }
    Q_INVOKABLE void GetTokens() { ++getTokensCalls; }
};

// Opener of the warehouse users list. The list takes its caption and labels from here and gets a
// listing, a delete and an add statement but no candidate statement, so its pick list offers every
// user.
class frmCat_BodegasCon final : public OpenerWindow {
    Q_OBJECT
public:
    frmCat_BodegasCon() { setObjectName(QStringLiteral("frmCat_BodegasCon")); }
    // Its users button for one warehouse.
    frmPermisosCon &showUsers(const QString &code, const QString &name)
    {
        auto &list = ui::form<frmPermisosCon>();
        list.setCaption(QStringLiteral("Usuarios con acceso a esta bodega"));
        list.lTitulo()->setText(QStringLiteral("BODEGA:"));
        list.lId()->setText(code);
        list.lDesc()->setText(name);
        // Each statement ends with the quoted warehouse code, and the list appends the user part
        // itself. For a delete that part is ",@IDUSUARIO=" plus the quoted id, as the Eliminar
        // test expects.
        gHand.gPickListSql = QStringLiteral("EXEC vekPerBodegas @OPCION='C', @IDBODEGA='") + code + QLatin1Char('\'');
        gAccess.gAccessDeleteSql =
            QStringLiteral("EXEC vekPerBodegas @OPCION='D', @IDBODEGA='") + code + QLatin1Char('\'');
        gAccess.gAccessAddSql =
            QStringLiteral("EXEC vekPerBodegas @OPCION='N', @IDBODEGA='") + code + QLatin1Char('\'');
        // The list re-enables and reactivates this caller when it closes, which is why the opener
        // disables itself here.
        gHand.gCallerForm = this;
        setEnabled(false);
        // This comes last because showing the list runs its listing at once with gPickListSql, so
        // every global must already be set.
        list.showForm();
        return list;
    }
};

class frmMov_InventariosSel final : public OpenerWindow {
    Q_OBJECT
public:
    frmMov_InventariosSel() { setObjectName(QStringLiteral("frmMov_InventariosSel")); }
    // Its web-count users, the one opener that names its candidates.
    frmPermisosCon &showUsers(int number)
    {
        // This opener sets no caption or labels, only the statements, each ending in the unquoted
        // count number.
        auto &list = ui::form<frmPermisosCon>();
        const QString n = QString::number(number);
        gHand.gPickListSql = QStringLiteral("Exec vekGetInventarioFisico @Opcion='15', @Numero=") + n;
        gAccess.gAccessDeleteSql = QStringLiteral("Exec vekSetInventarioFisico @Opcion='15', @Numero=") + n;
        gAccess.gAccessAddSql = QStringLiteral("Exec vekSetInventarioFisico @Opcion='14', @Numero=") + n;
        // Setting gUserListSql makes the pick list offer the candidates this statement lists
        // instead of all users. The last test but one checks that it returns to the default once
        // this list closes.
        gAccess.gUserListSql = QStringLiteral("Exec vekGetInventarioFisico @Opcion='16', @Numero=") + n;
        gHand.gCallerForm = this;
        setEnabled(false);
        list.showForm();
        return list;
    }
};

class frmCat_BodegasUsuarios final : public OpenerWindow {
    Q_OBJECT
public:
    frmCat_BodegasUsuarios() { setObjectName(QStringLiteral("frmCat_BodegasUsuarios")); }
    // Opens the pick list directly in administrator mode. IdTag "B" makes a grant call GetBodAdmin
    // on gCallerForm2. The add statement already carries the signed-in user, so the pick list only
    // appends " , @IDUSUARIO=" and the chosen id.
    frmCon_Usuarios &addAdministrator(const QString &warehouse)
    {
        gAccess.gUserListSql =
            QStringLiteral("Exec vekGetBodegas @Opcion='15', @IdBodega='") + warehouse + QLatin1Char('\'');
        gAccess.gAccessAddSql = QStringLiteral("Exec vekSetBodegas @Opcion='03', @IdBodega='") + warehouse +
                                QStringLiteral("', @Usuario='") + gLogin.gIdUsuario + QLatin1Char('\'');
        gHand.gCallerForm2 = this;
        setEnabled(false);
        auto &pick = ui::form<frmCon_Usuarios>();
        pick.IdTag()->setText(QStringLiteral("B"));
        pick.showForm();
        return pick;
    }
};

class frmMov_InventarioToken final : public OpenerWindow {
    Q_OBJECT
public:
    frmMov_InventarioToken() { setObjectName(QStringLiteral("frmMov_InventarioToken")); }
    // Opens the pick list in the token mode chosen by IdTag "Tokens": a grant first asks for a
    // four-digit token, appends it as @Token and then calls GetTokens. Unlike the other openers,
    // this one leaves itself enabled.
    frmCon_Usuarios &addToken(int number)
    {
        gAccess.gUserListSql =
            QStringLiteral("Exec vekGetInventarioFisico @Opcion='10', @Numero=") + QString::number(number);
        gAccess.gAccessAddSql =
            QStringLiteral("Exec vekSetInventarioFisico @Opcion='09', @Numero=") + QString::number(number);
        gHand.gCallerForm2 = this;
        auto &pick = ui::form<frmCon_Usuarios>();
        pick.IdTag()->setText(QStringLiteral("Tokens"));
        pick.showForm();
        return pick;
    }
};

// Every test signs in one user and restores the default candidate statement a sign-in leaves. It
// also gives the fake server a listing and a candidate list.
class AccessListTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        gAccess.gUserListSql = DefaultUserListSql(); // as the login leaves it
        // The listing arrives unsorted and holds a row with a null id. The list must sort it by
        // name and drop that row, which leaves three rows.
        server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "C"}})
            .rows({"IDUSUARIO", "NOMBRE"}, {{"pedro", "PEDRO RAMIREZ"},
                                            {"ana", "ANA LOPEZ"},
                                            {QVariant(), "SIN USUARIO"},
                                            {"zoe", "BEATRIZ ZOE"}});
        // All users, the candidates of a pick list whose opener names none.
        server.on(QStringLiteral("vekGetUsuarios"), {{"OPCION", "C"}})
            .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}, {"marta", "MARTA DIAZ"}});
    }

    ui::ListView *users(frmPermisosCon &w) { return child<ui::ListView>(w, "lvData"); }
    ui::Grid *candidates(frmCon_Usuarios &w) { return child<ui::Grid>(w, "vsData"); }
    // Rows come back as "id|name", the code column then the name sub-item, in the order shown.
    QStringList listed(frmPermisosCon &w)
    {
        QStringList rows;
        for (int r = 0; r < users(w)->count(); ++r)
            rows << users(w)->text(r) + QLatin1Char('|') + users(w)->subItem(r, 1);
        return rows;
    }
    // A double-click on a candidate, as the user's mouse makes it.
    void doubleClick(frmCon_Usuarios &w, int row)
    {
        ui::Grid *grid = candidates(w);
        // Grid row 0 holds the titles, so grid row n is model row n-1, and column 2 is the name. A
        // real double-click is preceded by a click that makes the row current. processEvents lets
        // the closing and reactivation that follow run.
        const QPoint at = grid->visualRect(grid->model()->index(row - 1, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        processEvents();
    }
    // This is null once the pick list has closed, so the tests use it to see whether a grant or
    // Esc closed it.
    frmCon_Usuarios *pickList() { return ui::FormRegistry::find<frmCon_Usuarios>(); }
};

// The listing statement is the opener's prefix run unchanged. Leaving with cSalida hands the
// enabled state and the activation back to the opener, without any message.
TEST_F(AccessListTest, UsersWithAccessAreListedByNameWithoutNullIds)
{
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekPerBodegas @OPCION='C', @IDBODEGA='B01'"));
    EXPECT_EQ(listed(w), (QStringList{"ana|ANA LOPEZ", "zoe|BEATRIZ ZOE", "pedro|PEDRO RAMIREZ"}));
    EXPECT_EQ(w.caption(), QStringLiteral("Usuarios con acceso a esta bodega"));
    EXPECT_EQ(child<QLabel>(w, "lCatalogos")->text(), QStringLiteral("  Permisos"));
    EXPECT_EQ(users(w)->columnTitle(0), QStringLiteral("CODIGO"));
    EXPECT_EQ(users(w)->columnTitle(1), QStringLiteral("USUARIO"));
    EXPECT_FALSE(opener.isEnabled());
    shot(w);

    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &opener);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Activating the opener and then the list runs the listing again. Each answer lacks one of
// IDUSUARIO and NOMBRE, so each must give the Spanish message and leave the three earlier rows in
// place.
TEST_F(AccessListTest, AnAnswerWithoutTheUsersColumnsIsShownInSpanishAndTheListStays)
{
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    const QStringList before = listed(w);
    ASSERT_EQ(before.size(), 3);
    for (const QStringList &columns : {QStringList{"USUARIO", "NOMBRE"}, QStringList{"IDUSUARIO", "NOMBRES"}}) {
        SCOPED_TRACE(columns.join(u',').toStdString());
        server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "C"}}).rows(columns, {{"luis", "LUIS MORALES"}});
        ui::activate(&opener);
        ui::activate(&w);
        EXPECT_EQ(dialogs.takeOne().text,
                  QStringLiteral("La lista de usuarios con acceso no devolvió las columnas IDUSUARIO y NOMBRE."));
        EXPECT_EQ(listed(w), before);
    }
}

// Eliminar with nothing selected sends nothing. Selected row 2 is the third row after the sort by
// name. The delete runs the opener's prefix with ",@IDUSUARIO=" and the id, then the listing
// again, so two statements follow. An empty listing leaves nothing to remove, and Eliminar then
// sends no statement at all.
TEST_F(AccessListTest, EliminarRemovesTheSelectedUserThroughTheOpenersStatementAndListsAgain)
{
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA"));
    const size_t listings = server.calls(QStringLiteral("vekPerBodegas")).size();

    child<QPushButton>(w, "cEliminar")->click(); // no row selected
    EXPECT_EQ(server.calls(QStringLiteral("vekPerBodegas")).size(), listings);

    server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "D"}}).rows({});
    users(w)->setSelectedRow(2);
    child<QPushButton>(w, "cEliminar")->click();
    const auto calls = server.calls(QStringLiteral("vekPerBodegas"));
    ASSERT_EQ(calls.size(), listings + 2);
    EXPECT_EQ(calls[listings].text,
              QStringLiteral("EXEC vekPerBodegas @OPCION='D', @IDBODEGA='B01',@IDUSUARIO='pedro'"))
        << "the opener's prefix is run as it was written";
    EXPECT_EQ(calls[listings + 1].param(QStringLiteral("OPCION")), QStringLiteral("C"));

    server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "C"}}).rows({"IDUSUARIO", "NOMBRE"});
    ui::activate(&opener);
    ui::activate(&w);
    EXPECT_EQ(users(w)->count(), 0);
    const size_t sent = server.statements().size();
    child<QPushButton>(w, "cEliminar")->click();
    EXPECT_EQ(server.statements().size(), sent) << "nothing to remove";
}

// Nuevo disables the list and opens the pick list with every user, since this opener sets no
// candidate statement. The grid counts its title row, so grid row 2 is the second user. The grant
// joins the add prefix, " , @IDUSUARIO=" and the id. Closing the pick list reactivates the list,
// which lists again, and neither callback runs in this plain mode.
TEST_F(AccessListTest, NuevoGrantsTheChosenCandidateAndTheListShowsItAtOnce)
{
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    child<QPushButton>(w, "cNuevo")->click();
    frmCon_Usuarios *pick = pickList();
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(pick->caption(), QStringLiteral("Consulta de Usuarios"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetUsuarios @OPCION='C'"));
    ui::Grid *grid = candidates(*pick);
    ASSERT_EQ(grid->dataRows(), 2);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("Codigo"));
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("marta"));
    EXPECT_EQ(grid->text(2, 2), QStringLiteral("MARTA DIAZ"));
    shot(*pick);

    server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "N"}}).rows({});
    const size_t before = server.statements().size();
    doubleClick(*pick, 2);
    ASSERT_GE(server.statements().size(), before + 2);
    EXPECT_EQ(server.statements()[before].text,
              QStringLiteral("EXEC vekPerBodegas @OPCION='N', @IDBODEGA='B01' , @IDUSUARIO='marta'"));
    EXPECT_EQ(server.last().param(QStringLiteral("OPCION")), QStringLiteral("C")) << "listed again on activation";
    EXPECT_EQ(pickList(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &w);
    EXPECT_EQ(opener.getBodAdminCalls + opener.getTokensCalls, 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Return with no current row grants nothing. The administrator grant calls GetBodAdmin once,
// closes the pick list and re-enables its opener. The token grant asks for the token first and
// sends it unquoted after @Token. A null Error from the token statement counts as success, so
// GetTokens runs.
TEST_F(AccessListTest, EachModeGrantsThroughItsOpenersStatementAndCallsItsOpenerBack)
{
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "15"}})
        .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    server.on(QStringLiteral("vekSetBodegas")).rows({});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "10"}})
        .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "09"}}).row({"Error"}, {QVariant()});

    {
        auto &opener = open<frmCat_BodegasUsuarios>();
        auto &pick = opener.addAdministrator(QStringLiteral("B01"));
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='15', @IdBodega='B01'"));
        QTest::keyClick(candidates(pick), Qt::Key_Return); // no current row yet
        EXPECT_TRUE(server.calls(QStringLiteral("vekSetBodegas")).empty());
        candidates(pick)->setRow(1);
        QTest::keyClick(candidates(pick), Qt::Key_Return);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetBodegas @Opcion='03', @IdBodega='B01', "
                                                     "@Usuario='ana' , @IDUSUARIO='luis'"));
        EXPECT_EQ(opener.getBodAdminCalls, 1);
        EXPECT_EQ(pickList(), nullptr);
        EXPECT_TRUE(opener.isEnabled());
        opener.unload();
    }
    {
        auto &opener = open<frmMov_InventarioToken>();
        auto &pick = opener.addToken(77);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetInventarioFisico @Opcion='10', @Numero=77"));
        // The answer is queued before the prompt appears, and the prompt must open empty.
        dialogs.answerInput(QStringLiteral("9012"));
        candidates(pick)->setRow(1);
        QTest::keyClick(candidates(pick), Qt::Key_Return);
        const Box prompt = dialogs.takeOne();
        EXPECT_EQ(prompt.text, QStringLiteral("Ingrese Numero de Token [4 Digitos]"));
        EXPECT_EQ(prompt.title, QStringLiteral("Token"));
        EXPECT_EQ(prompt.value, QString());
        EXPECT_EQ(
            server.last().text,
            QStringLiteral("Exec vekSetInventarioFisico @Opcion='09', @Numero=77 , @IDUSUARIO='luis', @Token=9012"));
        EXPECT_EQ(opener.getTokensCalls, 1);
        EXPECT_EQ(pickList(), nullptr);
    }
}

// Each rejected token shows the same error, sends nothing and keeps the pick list open. The
// accepted case comes last for two reasons: a grant closes the pick list the loop keeps using, and
// the no-statement check holds only while nothing has been granted.
TEST_F(AccessListTest, ATokenMustBeFourDigitsNotStartingWithZero)
{
    struct Case {
        std::optional<QString> typed;
        bool accepted;
    };
    // Full-width digits count as digits to Unicode yet must be refused, as must a leading space, a
    // leading zero and lengths three and five. A nullopt answer is a cancelled prompt.
    const Case cases[] = {
        {QStringLiteral("0123"), false}, {QStringLiteral("123"), false},  {QStringLiteral("12345"), false},
        {QStringLiteral("12a4"), false}, {QStringLiteral(" 123"), false}, {QStringLiteral("１２３４"), false},
        {std::nullopt, false}, // cancelled
        {QStringLiteral("1000"), true},
    };
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "10"}})
        .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "09"}}).row({"Error"}, {""});
    auto &opener = open<frmMov_InventarioToken>();
    auto &pick = opener.addToken(5);
    candidates(pick)->setRow(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        dialogs.answerInput(c.typed);
        QTest::keyClick(candidates(pick), Qt::Key_Return);
        const auto &boxes = dialogs.shown();
        if (c.accepted) {
            EXPECT_EQ(boxes.back().kind, Box::Kind::Input);
            EXPECT_EQ(server.last().param(QStringLiteral("Token")), QStringLiteral("1000"));
            EXPECT_EQ(pickList(), nullptr);
        } else {
            EXPECT_EQ(boxes.back().text,
                      QStringLiteral("Error, Ingrese Exactamente 4 Digitos, El digito inicial no puede ser CERO"));
            EXPECT_TRUE(server.calls(QStringLiteral("vekSetInventarioFisico")).empty());
            EXPECT_NE(pickList(), nullptr);
        }
    }
    // The checker is also called directly: empty text fails and 9999 passes.
    EXPECT_FALSE(IsValidToken(QStringLiteral("")));
    EXPECT_TRUE(IsValidToken(QStringLiteral("9999")));
}

// A non-empty Error from the token statement is shown titled Error. No callback runs, and the pick
// list stays open for another try.
TEST_F(AccessListTest, ATokenTheServerRefusesIsShownAndThePickListStays)
{
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "10"}})
        .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "09"}})
        .row({"Error"}, {"EL TOKEN YA FUE ASIGNADO"});
    auto &opener = open<frmMov_InventarioToken>();
    auto &pick = opener.addToken(5);
    dialogs.answerInput(QStringLiteral("4321"));
    doubleClick(pick, 1);
    const auto &boxes = dialogs.shown();
    EXPECT_EQ(boxes.back().text, QStringLiteral("EL TOKEN YA FUE ASIGNADO"));
    EXPECT_EQ(boxes.back().title, QStringLiteral("Error"));
    EXPECT_EQ(opener.getTokensCalls, 0);
    EXPECT_NE(pickList(), nullptr);
}

// Esc closes the pick list without a grant. The list is re-enabled and runs exactly one statement,
// its listing again.
TEST_F(AccessListTest, EscClosesThePickListWithoutAGrant)
{
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    child<QPushButton>(w, "cNuevo")->click();
    // The desktop's activations of the windows opened so far have come and gone.
    processEvents();
    ASSERT_NE(pickList(), nullptr);
    const size_t before = server.statements().size();
    QTest::keyClick(candidates(*pickList()), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(pickList(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(server.statements().size(), before + 1);
    EXPECT_EQ(server.last().param(QStringLiteral("OPCION")), QStringLiteral("C")) << "only the list again";
}

// Three openers are used in turn. The administrator mode left by the first pick list must not
// reach the next pick list, whose IdTag keeps its design text and whose grant calls no
// GetBodAdmin. The warehouse list must offer all users, not the first opener's candidates. The
// web-count list uses its candidate statement for each Nuevo while open and restores the default
// when it closes.
TEST_F(AccessListTest, NeitherTheModeNorAnOpenersCandidatesOutliveTheirWindows)
{
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "15"}})
        .rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    // Every vekGetInventarioFisico call answers with one candidate, and option 15, the web-count
    // listing, is given its own empty answer.
    server.on(QStringLiteral("vekGetInventarioFisico")).rows({"IdUsuario", "Nombre"}, {{"luis", "LUIS MORALES"}});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "15"}}).rows({"IDUSUARIO", "NOMBRE"});
    server.on(QStringLiteral("vekPerBodegas"), {{"OPCION", "N"}}).rows({});

    // The administrators' pick list, left with Esc.
    auto &admins = open<frmCat_BodegasUsuarios>();
    QTest::keyClick(candidates(admins.addAdministrator(QStringLiteral("B07"))), Qt::Key_Escape);
    processEvents();

    // The warehouse users: every user is a candidate, and the pick list is plain.
    auto &bodegas = open<frmCat_BodegasCon>();
    auto &w = bodegas.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    child<QPushButton>(w, "cNuevo")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetUsuarios @OPCION='C'"));
    EXPECT_EQ(child<QLabel>(*pickList(), "IdTag")->text(), QStringLiteral("Label1"));
    doubleClick(*pickList(), 1);
    EXPECT_EQ(admins.getBodAdminCalls, 0);
    child<QPushButton>(w, "cSalida")->click();
    processEvents();

    // The web-count users name their own candidates, for as long as their list is open.
    auto &counts = open<frmMov_InventariosSel>();
    auto &countUsers = counts.showUsers(31);
    child<QPushButton>(countUsers, "cNuevo")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetInventarioFisico @Opcion='16', @Numero=31"));
    QTest::keyClick(candidates(*pickList()), Qt::Key_Escape);
    processEvents();
    child<QPushButton>(countUsers, "cNuevo")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetInventarioFisico @Opcion='16', @Numero=31"));
    QTest::keyClick(candidates(*pickList()), Qt::Key_Escape);
    processEvents();
    child<QPushButton>(countUsers, "cSalida")->click();
    processEvents();
    EXPECT_EQ(gAccess.gUserListSql, DefaultUserListSql());
}

// The alternative statements, when set, replace the usual ones. The candidates shown still come
// from the usual listing, and the alternative list statement is left in gUserListSql for the next
// listing. The grant runs the alternative add prefix with just the quoted id appended.
TEST_F(AccessListTest, AlternativeStatementsReplaceTheUsualOnes)
{
    gAccess.gAccessAddSqlAlt = QStringLiteral("Exec vekSetUsuarioAlterno @IdUsuario=");
    gAccess.gUserListSqlAlt = QStringLiteral("Exec vekGetUsuarios @OPCION='X'");
    server.on(QStringLiteral("vekSetUsuarioAlterno")).rows({});
    auto &opener = open<frmCat_BodegasCon>();
    auto &w = opener.showUsers(QStringLiteral("B01"), QStringLiteral("BODEGA CENTRAL"));
    child<QPushButton>(w, "cNuevo")->click();
    EXPECT_EQ(gAccess.gUserListSql, QStringLiteral("Exec vekGetUsuarios @OPCION='X'")) << "serves the next listing";
    doubleClick(*pickList(), 1);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetUsuarioAlterno")).front().text,
              QStringLiteral("Exec vekSetUsuarioAlterno @IdUsuario='luis'"));
}

} // namespace

#include "tst_accesslists.moc"
