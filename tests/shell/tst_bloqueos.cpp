/*
 * Tests the database lock calls and two server checks from Bloqueos. Each call sends one statement
 * through the fake server and closes its connection again. The server's Error column then becomes
 * a result, a message box, or a db::DbError when a needed column is null. Text fields are quoted
 * with their single quotes doubled.
 */
#include "platform/db/DbError.h"
#include "shell/Bloqueos.h"
#include "shell/Session.h"
#include "tst_newboxes.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class BloqueosTest : public NewBoxesTest {
protected:
    void SetUp() override
    {
        NewBoxesTest::SetUp();
        signIn(QStringLiteral("jperez"));
    }
};

// The held id goes out as @IdLock and the answer's IdLock comes back, so 77 goes in and 78 comes
// out. The module is fixed and the user comes from gLogin. The second call shows quotes doubled in
// process, series and user, and a negative number passed as is.
TEST_F(BloqueosTest, LockRequestCarriesTheHeldIdAndTakesTheServersAnswer)
{
    server.on(QStringLiteral("vekGetDBLock"), {{"Opcion", "01"}}).row({"Error", "IdLock"}, {QString(), 78});
    EXPECT_EQ(AcquireDbLock(77, QStringLiteral("TRAS"), QString(), 1520), 78);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDBLock @Opcion='01',@IdLock=77,@Modulo='QZ',"
                                                 "@Proceso='TRAS',@IdUsuario='jperez',@Serie='',@Numero=1520"));
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    server.clear();
    server.on(QStringLiteral("vekGetDBLock")).row({"Error", "IdLock"}, {QString(), 5});
    gLogin.gIdUsuario = QStringLiteral("o'neil");
    AcquireDbLock(0, QStringLiteral("TR'AS"), QStringLiteral("A'"), -3);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDBLock @Opcion='01',@IdLock=0,@Modulo='QZ',"
                                                 "@Proceso='TR''AS',@IdUsuario='o''neil',@Serie='A''',@Numero=-3"));
}

// A non-empty Error refuses the lock. The text is shown in an information box titled Error, and
// the result is 0.
TEST_F(BloqueosTest, RefusedLockShowsTheServersReasonAndGivesZero)
{
    server.on(QStringLiteral("vekGetDBLock"))
        .row({"Error", "IdLock"}, {QStringLiteral("El documento lo tiene abierto MLOPEZ"), 0});
    EXPECT_EQ(AcquireDbLock(0, QStringLiteral("TRAS"), QString(), 9), 0);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("El documento lo tiene abierto MLOPEZ"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
}

// A null in either column raises DbError with no message, and the connection is still closed.
TEST_F(BloqueosTest, NullInTheLockAnswerRaises)
{
    const std::pair<QVariant, QVariant> answers[] = {{QVariant(), 5}, {QString(), QVariant()}};
    for (const auto &[error, idLock] : answers) {
        server.clear();
        server.on(QStringLiteral("vekGetDBLock")).row({"Error", "IdLock"}, {error, idLock});
        EXPECT_THROW(AcquireDbLock(0, QStringLiteral("TRAS"), QString(), 9), db::DbError);
        EXPECT_EQ(server.openNow(), 0);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Ids of 0 or below send nothing and open no connection. A positive id sends option 02, and the
// answer's Error is ignored without a message.
TEST_F(BloqueosTest, ReleaseSendsOnlyPositiveIds)
{
    ReleaseDbLock(0);
    ReleaseDbLock(-4);
    EXPECT_TRUE(server.statements().empty());
    EXPECT_EQ(server.opened(), 0);

    server.on(QStringLiteral("vekGetDBLock"), {{"Opcion", "02"}}).rows({"Error"}, {{QStringLiteral("ignorado")}});
    ReleaseDbLock(78);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDBLock @Opcion='02', @IdLock=78"));
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

// An empty Error means editable, with no message. Text means not editable and is shown once. A
// null Error raises.
TEST_F(BloqueosTest, TransferEditableUnlessTheServerSaysWhy)
{
    struct Case {
        QVariant error;
        bool editable;
    };
    const Case cases[] = {{QString(), true}, {QStringLiteral("El traslado ya fue recibido en destino"), false}};
    for (const Case &c : cases) {
        server.clear();
        server.on(QStringLiteral("vekGetTraslados")).row({"Error"}, {c.error});
        EXPECT_EQ(CheckTrasladoEditable(15), c.editable);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=15"));
        EXPECT_EQ(server.openNow(), 0);
        const std::vector<Box> boxes = newBoxes();
        if (c.editable) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, c.error.toString());
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    }

    server.clear();
    server.on(QStringLiteral("vekGetTraslados")).row({"Error"}, {QVariant()});
    EXPECT_THROW(CheckTrasladoEditable(15), db::DbError);
}

// Zero, negative and null costs are refused with one information box. Any positive cost passes,
// the text "3.75" included.
TEST_F(BloqueosTest, PresentationWithoutCostIsRefused)
{
    struct Case {
        QVariant cost;
        bool passes;
    };
    const Case cases[] = {{0, false},   {-5.25, false}, {QVariant(), false},
                          {0.01, true}, {12.5, true},   {QStringLiteral("3.75"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cost.toString().toStdString());
        server.clear();
        server.on(QStringLiteral("vekGetArticulos")).row({"COSTO"}, {c.cost});
        EXPECT_EQ(CheckPresentacionCost(1001, 55, 3), c.passes);
        EXPECT_EQ(server.last().text,
                  QStringLiteral("Exec vekGetArticulos @OPCION='P', @IDPRESENTACION=1001,@IdDua=55,@LineaDua=3"));
        EXPECT_EQ(server.openNow(), 0);
        const std::vector<Box> boxes = newBoxes();
        if (c.passes) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, QStringLiteral("LA PRESENTACION SELECCIONADA CARECE DE COSTO Y NO PUEDE SER OPERADA"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    }
}

} // namespace
