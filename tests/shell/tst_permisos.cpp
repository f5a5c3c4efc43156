/*
 * Tests the permission checks (menu permission, warehouse access and restricted options) against a
 * scripted server. Each test starts signed in and scripts the stored procedure's one-row answer.
 * It then checks the decision returned, the exact statement text sent with single quotes doubled,
 * that no connection is left open, and which box, if any, the call showed.
 */
#include "platform/db/DbError.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "tst_newboxes.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Uses NewBoxesTest so that expectBox sees only the boxes shown since its previous call, which
// lets a loop over cases judge each case by its own boxes.
class PermisosTest : public NewBoxesTest {
protected:
    void SetUp() override
    {
        NewBoxesTest::SetUp();
        // The statement text in the first test expects @USUARIO='ADMIN', so this sign-in leaves
        // gLogin.gIdUsuario as ADMIN.
        signIn();
    }

    // The refusal box since the last look, or none when `expected` is empty.
    void expectBox(const QString &expected, const QString &title = QStringLiteral("ERROR"))
    {
        const std::vector<Box> boxes = newBoxes();
        if (expected.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            return;
        }
        // ASSERT stops this helper on a wrong count, so boxes[0] is never read from an empty list.
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].title, title);
        EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
        EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
    }
};

TEST_F(PermisosTest, MenuPermissionAsksTheServerAndRefusesOnZero)
{
    const QString refusal =
        QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X06], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
    struct Case {
        QVariant error;
        bool silent;
        bool allowed;
    };
    // Zero refuses, and so does the text "0". Both 1 and -1 allow. Silent changes only whether the
    // refusal box appears, never the result.
    const Case cases[] = {
        {0, false, false}, {0, true, false}, {1, false, true},
        {-1, false, true}, {1, true, true},  {QStringLiteral("0"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toString().toStdString() + (c.silent ? " silent" : ""));
        // Clearing per case keeps each script and server.last() to that case alone.
        server.clear();
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {c.error});
        EXPECT_EQ(CheckMenuPermission(QStringLiteral("X06"), gLogin.gIdUsuario, c.silent, QStringLiteral("S")),
                  c.allowed);
        EXPECT_EQ(server.last().text,
                  QStringLiteral("Exec vekPermisos @USUARIO='ADMIN', @IDMENU='X06', @Especial='S'"));
        // The connection opened for the check is closed again before the call returns.
        EXPECT_EQ(server.openNow(), 0);
        expectBox(!c.allowed && !c.silent ? refusal : QString());
    }
}

TEST_F(PermisosTest, MenuPermissionQuotesItsTextsAndRaisesOnNull)
{
    // A null ERROR neither allows nor refuses: it raises DbError and shows no box.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {QVariant()});
    EXPECT_THROW(CheckMenuPermission(QStringLiteral("IC'0"), QStringLiteral("o'neil"), false), db::DbError);
    // With the fourth argument left out, @Especial is sent as an empty quoted text.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekPermisos @USUARIO='o''neil', @IDMENU='IC''0', @Especial=''"));
    EXPECT_EQ(server.openNow(), 0);
    expectBox({});

    server.clear();
    // A row without an ERROR column also raises.
    server.on(QStringLiteral("vekPermisos")).row({"OTRA"}, {1});
    EXPECT_THROW(CheckMenuPermission(QStringLiteral("IC0"), QStringLiteral("ADMIN"), false), db::DbError);
}

TEST_F(PermisosTest, WarehouseAccessRefusesOnZeroAndOnNull)
{
    const QString refusal = QStringLiteral("NO POSEE ACCESO A ESTA OPCION, CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
    struct Case {
        QVariant error;
        bool silent;
        bool allowed;
    };
    // Unlike the menu check, a null ERROR here is a plain refusal, not an error.
    const Case cases[] = {
        {0, false, false},         {0, true, false}, {QVariant(), false, false},
        {QVariant(), true, false}, {1, false, true}, {-1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toString().toStdString() + (c.silent ? " silent" : ""));
        server.clear();
        server.on(QStringLiteral("vekGetBodegas")).row({"ERROR"}, {c.error});
        EXPECT_EQ(CheckBodegaAccess(QStringLiteral("01"), QStringLiteral("ADMIN"), c.silent), c.allowed);
        EXPECT_EQ(server.last().text,
                  QStringLiteral("Exec vekGetBodegas @Opcion='13', @IdUsuario='ADMIN', @IdBodega='01'"));
        EXPECT_EQ(server.openNow(), 0);
        expectBox(!c.allowed && !c.silent ? refusal : QString());
    }

    server.clear();
    server.on(QStringLiteral("vekGetBodegas")).row({"ERROR"}, {1});
    // Silent and allowed, so only the quoting of both texts is checked here.
    CheckBodegaAccess(QStringLiteral("B'2"), QStringLiteral("o'neil"), true);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetBodegas @Opcion='13', @IdUsuario='o''neil', @IdBodega='B''2'"));
}

TEST_F(PermisosTest, RestrictedOptionShowsTheFixedTextNotTheServers)
{
    const QString fixed = QStringLiteral("La opcion que desea utilizar causa demasiada saturacion en sistema,\n"
                                         "Esto hace que la venta de POS falle, al igual que la facturacion\n\n"
                                         "Acceso Restringido de Lunes a Viernes de 7am a 6pm y Sabado de 7am a 1pm");
    struct Case {
        const char *error;
        bool restricted;
    };
    // Only an empty text means not restricted. A single space already counts as restricted, and
    // the box shows the fixed text titled "Error" rather than anything the server sent.
    const Case cases[] = {{"", false}, {" ", true}, {"Fuera de horario", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        server.clear();
        server.on(QStringLiteral("vekRepRestringido")).row({"Error"}, {QString::fromLatin1(c.error)});
        EXPECT_EQ(IsOptionRestricted(QStringLiteral("IR5")), c.restricted);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekRepRestringido @IdMenu='IR5'"));
        EXPECT_EQ(server.openNow(), 0);
        expectBox(c.restricted ? fixed : QString(), QStringLiteral("Error"));
    }

    server.clear();
    // A null Error raises instead of deciding, and no box appears.
    server.on(QStringLiteral("vekRepRestringido")).row({"Error"}, {QVariant()});
    EXPECT_THROW(IsOptionRestricted(QStringLiteral("IR'5")), db::DbError);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekRepRestringido @IdMenu='IR''5'"));
    expectBox({});
}

TEST_F(PermisosTest, FailingStatementReachesTheCallerWithTheConnectionClosed)
{
    // A failing statement reaches the caller as DbError with no box shown, and the connection is
    // still closed afterwards.
    server.on(QStringLiteral("vekPermisos")).fails(QStringLiteral("Could not find stored procedure"));
    server.on(QStringLiteral("vekGetBodegas")).fails(QStringLiteral("Could not find stored procedure"));
    EXPECT_THROW(CheckMenuPermission(QStringLiteral("IC0"), QStringLiteral("ADMIN"), false), db::DbError);
    EXPECT_THROW(CheckBodegaAccess(QStringLiteral("01"), QStringLiteral("ADMIN"), false), db::DbError);
    EXPECT_EQ(server.openNow(), 0);
    expectBox({});
}

} // namespace
