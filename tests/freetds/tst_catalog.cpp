// A catalog through FreeTDS: its list, an insert whose description holds a
// quote and accents, the server's refusal, a server error, and a server that
// goes away while the program keeps sessions to it.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FreeTdsTest.h"
#include "catalogs/Register.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "catalogs/frmCat_MedidasData.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QByteArray kCatalogRules = R"js({"rules": [
  {"name": "search failing", "proc": "vekGetMedidas", "params": {"OPCION": "A", "Consulta": "x"},
   "error": {"number": 50001, "message": "El artículo 'X-1' no existe"}},
  {"name": "list", "proc": "vekGetMedidas", "params": {"OPCION": "A"},
   "columns": [{"name": "idMEDIDA", "type": "int"}, {"name": "DESCRIPCION", "type": "nvarchar(60)"},
               {"name": "FACTOR", "type": "decimal(18,4)"}],
   "rows": [[3, "CAÑA D'AZÚCAR", "1250.5000"], [4, "CAJA ÑANDÚ", "2.5"]]},
  {"name": "refused", "proc": "vekSetMedidas", "params": {"OPCION": "A", "DESCRIPCION": "KILO"},
   "columns": [{"name": "ERRNUM", "type": "int"}, {"name": "ERRDESC", "type": "nvarchar(200)"}],
   "rows": [[1, "LA MEDIDA 'KILO' YA EXISTE, NO SE PUEDE DUPLICAR"]]},
  {"name": "inserted", "proc": "vekSetMedidas", "params": {"OPCION": "A", "DESCRIPCION": "CAÑÓN D'ORO"},
   "columns": [{"name": "ERRNUM", "type": "int"}, {"name": "ERRDESC", "type": "nvarchar(200)"},
               {"name": "IDMEDIDA", "type": "int"}, {"name": "DESCRIPCION", "type": "nvarchar(60)"}],
   "rows": [[0, "", 5, "CAÑÓN D'ORO"]]}
]})js";

class CatalogTest : public FreeTdsTest {
protected:
    void SetUp() override
    {
        FreeTdsTest::SetUp();
        serve(kCatalogRules);
        signInOnServer();
        RegisterCatalogWindows();
    }

    static ui::ListView *lvData(frmCat_MedidasCon &w) { return child<ui::ListView>(w, "lvData"); }
    static QStringList column(frmCat_MedidasCon &w, int n)
    {
        QStringList texts;
        for (int r = 0; r < lvData(w)->count(); ++r)
            texts << lvData(w)->subItem(r, n);
        return texts;
    }
    static void search(frmCat_MedidasCon &w, const QString &text)
    {
        auto *box = child<QLineEdit>(w, "Consulta");
        box->setFocus();
        box->clear();
        type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        processEvents();
    }
    // The edit window of a new unit, its description and factor typed, saved.
    static frmCat_MedidasData &saveNew(frmCat_MedidasCon &list, const QString &descripcion)
    {
        child<QPushButton>(list, "cNuevo")->click();
        processEvents();
        auto &edit = *ui::FormRegistry::find<frmCat_MedidasData>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.Descripcion()->setFocus();
        type(edit.Descripcion(), descripcion);
        edit.Factor()->setFocus();
        type(edit.Factor(), QStringLiteral("12"));
        edit.Descripcion()->setFocus();
        child<QPushButton>(edit, "btActualizar")->click();
        processEvents();
        return edit;
    }
};

TEST_F(CatalogTest, TheListShowsTheServersRowsAndAnInsertSendsTheQuoteAndAccentsWhole)
{
    auto &list = open<frmCat_MedidasCon>();
    search(list, QStringLiteral("ca"));
    EXPECT_EQ(fake.statements(), QStringList{QStringLiteral("EXEC vekGetMedidas @OPCION='A', @Consulta='ca'")});
    // Sorted by description as the list sorts them.
    EXPECT_EQ(column(list, 0), QStringList({QStringLiteral("4"), QStringLiteral("3")}));
    EXPECT_EQ(column(list, 1), QStringList({QStringLiteral("CAJA ÑANDÚ"), QStringLiteral("CAÑA D'AZÚCAR")}));
    EXPECT_EQ(column(list, 2), QStringList({QStringLiteral("2.5"), QStringLiteral("1250.5")}));

    const qsizetype before = fake.statements().size();
    dialogs.answer(ui::Answer::No);
    // The box turns letters to capitals, but for accented vowels: they are typed so.
    saveNew(list, QStringLiteral("cañÓn d'oro"));
    EXPECT_EQ(statementsSince(before).value(0),
              QStringLiteral("EXEC vekSetMedidas @DESCRIPCION='CAÑÓN D''ORO',@FACTOR=12,@IdUsuario='ana',@OPCION='A'"));
    const QJsonObject sent = lastParams(QStringLiteral("vekSetMedidas"));
    EXPECT_EQ(sent[QStringLiteral("DESCRIPCION")].toString(), QStringLiteral("CAÑÓN D'ORO"));
    EXPECT_EQ(sent[QStringLiteral("FACTOR")], QJsonValue(12)) << "a bare number";
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("MEDIDA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA MEDIDA?"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_MedidasData>());
    shot(list);
}

TEST_F(CatalogTest, TheServersRefusalIsShownAndTheNewUnitStaysToBeCorrected)
{
    auto &list = open<frmCat_MedidasCon>();
    auto &edit = saveNew(list, QStringLiteral("kilo"));
    EXPECT_EQ(
        fake.statements(),
        QStringList{QStringLiteral("EXEC vekSetMedidas @DESCRIPCION='KILO',@FACTOR=12,@IdUsuario='ana',@OPCION='A'")});
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA MEDIDA 'KILO' YA EXISTE, NO SE PUEDE DUPLICAR"));
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmCat_MedidasData>());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("KILO"));
    shot(edit);
}

TEST_F(CatalogTest, AServerErrorIsShownWithItsTextAndTheListStaysAsItWas)
{
    auto &list = open<frmCat_MedidasCon>();
    search(list, QStringLiteral("ca"));
    search(list, QStringLiteral("x"));
    EXPECT_EQ(fake.statements().value(1), QStringLiteral("EXEC vekGetMedidas @OPCION='A', @Consulta='x'"));
    const Box box = dialogs.takeOne();
    // The server's own text, whatever the driver puts before it.
    EXPECT_EQ(box.text, QStringLiteral("El artículo 'X-1' no existe"));
    EXPECT_EQ(column(list, 1), QStringList({QStringLiteral("CAJA ÑANDÚ"), QStringLiteral("CAÑA D'AZÚCAR")}));
}

TEST_F(CatalogTest, AServerGoneWhileSessionsAreKeptIsOneLostConnectionThenAConnectionThatCannotBeMade)
{
    auto &list = open<frmCat_MedidasCon>();
    search(list, QStringLiteral("x"));
    const Box serverError = dialogs.takeOne();
    {
        // An operation that runs another while its own connection is open:
        // two sessions are kept for the server afterwards.
        db::Connection outer;
        outer.open(gLogin.gConnectionString);
        search(list, QStringLiteral("ca"));
        outer.execute(QStringLiteral("SELECT 1"));
    }
    const QStringList shown = column(list, 1);
    const QString server = fake.server();
    fake.stop();

    search(list, QStringLiteral("cañ"));
    const Box lost = dialogs.takeOne();
    EXPECT_EQ(lost.text, lostConnectionMessage());
    // The same box as the server's own errors.
    EXPECT_EQ(lost.title, serverError.title);
    EXPECT_EQ(lost.icon, serverError.icon);
    EXPECT_EQ(lost.buttons, serverError.buttons);
    EXPECT_EQ(column(list, 1), shown);

    // No kept session is tried again: the next action asks for a new
    // connection, which the stopped server cannot give.
    search(list, QStringLiteral("ca"));
    EXPECT_EQ(dialogs.takeOne().text, cannotConnectMessage(server));
    EXPECT_EQ(column(list, 1), shown);
}

TEST_F(CatalogTest, AStatementWhoseSessionWasLostIsNotSentAgainByItself)
{
    auto &list = open<frmCat_MedidasCon>();
    search(list, QStringLiteral("ca"));
    // The server is restarted while the session stays kept: the session is
    // gone, but a new connection would be answered.
    const int port = fake.port();
    fake.stop();
    ASSERT_EQ(fake.start(kCatalogRules, port), QString());
    const qsizetype before = fake.statements().size();

    search(list, QStringLiteral("cañ"));
    EXPECT_EQ(dialogs.takeOne().text, lostConnectionMessage());
    EXPECT_EQ(statementsSince(before), QStringList()) << "the search went to the server once, on the lost session";

    // The user searches again: once, on a new connection.
    search(list, QStringLiteral("cañ"));
    EXPECT_EQ(statementsSince(before), QStringList{QStringLiteral("EXEC vekGetMedidas @OPCION='A', @Consulta='cañ'")});
    EXPECT_EQ(column(list, 1), QStringList({QStringLiteral("CAJA ÑANDÚ"), QStringLiteral("CAÑA D'AZÚCAR")}));
    EXPECT_EQ(dialogs.shown().size(), 1u) << "no box after the first";
}

} // namespace
