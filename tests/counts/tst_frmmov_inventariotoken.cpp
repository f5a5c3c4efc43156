// The counting tokens of a count: listed on every activation, added through
// the user pick list in its "Tokens" mode (which checks the four digits and
// calls the list back), and taken back from the current row.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "counts/CountsTest.h"
#include "counts/frmMov_InventarioToken.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Token list of count 12, the tag openTokens gives the window.
const QString tokens = QStringLiteral("Exec vekGetInventarioFisico @Opcion='09', @Numero=12");
// Candidate users, read when "+" opens the pick list.
const QString candidates = QStringLiteral("Exec vekGetInventarioFisico @Opcion='10', @Numero=12");
// The single message shown for every refused token, whatever was wrong with it.
const QString badToken = QStringLiteral("Error, Ingrese Exactamente 4 Digitos, El digito inicial no puede ser CERO");

class InventarioTokenTest : public CountsTest {
protected:
    // The replies are registered before the window is shown, because it reads on activation. Two
    // tokens give a grid of three rows, with row 0 as the header.
    frmMov_InventarioToken &openTokens()
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "09"}})
            .rows({"Token", "Nombre"}, {{4821, QStringLiteral("LUIS MORALES")}, {7310, QStringLiteral("ANA O'NEIL")}});
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "10"}})
            .rows({"IdUsuario", "Nombre"}, {{QStringLiteral("maria"), QStringLiteral("MARIA PAZ")}});
        auto &w = ui::form<frmMov_InventarioToken>();
        w.setTag(QStringLiteral("12"));
        w.showForm();
        processEvents();
        grid = child<ui::Grid>(w, "vsData");
        return w;
    }
    // "+": the pick list of the candidates, settled.
    void plus(frmMov_InventarioToken &w)
    {
        child<QPushButton>(w, "cmdAdd")->click();
        processEvents();
    }
    // Enter on the first candidate with `typed` in the token box.
    void choose(const std::optional<QString> &typed)
    {
        auto *pick = ui::FormRegistry::find<frmCon_Usuarios>();
        ASSERT_NE(pick, nullptr);
        auto *users = child<ui::Grid>(*pick, "vsData");
        users->setRow(1);
        dialogs.answerInput(typed);
        QTest::keyClick(users, Qt::Key_Return);
        processEvents();
    }

    ui::Grid *grid = nullptr;
};

TEST_F(InventarioTokenTest, EveryActivationListsTheTokensOfTheCount)
{
    auto &w = openTokens();
    EXPECT_EQ(w.caption(), QStringLiteral("Tokens para conteo"));
    EXPECT_EQ(server.texts(), QStringList{tokens});
    // The grid has a header row and two tokens; column 1 holds the token and column 2 the user's
    // name.
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("Token"));
    EXPECT_EQ(grid->text(0, 2), QStringLiteral("Usuario"));
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("4821"));
    EXPECT_EQ(grid->text(2, 2), QStringLiteral("ANA O'NEIL"));
    EXPECT_EQ(child<QPushButton>(w, "cmdAdd")->toolTip(), QStringLiteral("Adicionar Usuario"));
    EXPECT_EQ(child<QPushButton>(w, "cmdDel")->toolTip(), QStringLiteral("Eliminar Usuario"));
    shot(w);
}

TEST_F(InventarioTokenTest, ATokenIsFourDigitsNotStartingWithZero)
{
    struct Case {
        std::optional<QString> typed;
        const char *stored; // the store statement, or null when refused
    };
    // 1000 and 9999 are the two ends of four digits with a nonzero first digit; every other entry,
    // including a cancel, is refused.
    const Case cases[] = {
        {QStringLiteral("123"), nullptr},
        {QStringLiteral("12345"), nullptr},
        {QStringLiteral("0123"), nullptr},
        {QStringLiteral("1a23"), nullptr},
        {QStringLiteral(" 123"), nullptr},
        {QStringLiteral("-123"), nullptr},
        {QStringLiteral("1.23"), nullptr},
        {std::nullopt, nullptr},
        {QStringLiteral("1000"),
         "Exec vekSetInventarioFisico @Opcion='09', @Numero=12 , @IDUSUARIO='maria', @Token=1000"},
        {QStringLiteral("9999"),
         "Exec vekSetInventarioFisico @Opcion='09', @Numero=12 , @IDUSUARIO='maria', @Token=9999"},
    };
    // An empty Error text means the server accepted the token.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "09"}}).row({"Error"}, {QString()});
    auto &w = openTokens();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        // After a refusal the pick list stays open, so "+" is pressed only when none is open: in
        // the first case and after an accepted token.
        if (!ui::FormRegistry::find<frmCon_Usuarios>())
            plus(w);
        markSent();
        choose(c.typed);
        const std::vector<Box> boxes = newBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ingrese Numero de Token [4 Digitos]"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Token"));
        if (c.stored) {
            EXPECT_EQ(boxes.size(), 1u);
            // Stored; the token list read when the pick list calls it back and
            // again when it gets the focus back; the pick list closed.
            EXPECT_EQ(sentSinceMark(), (QStringList{QString::fromUtf8(c.stored), tokens, tokens}));
            EXPECT_EQ(ui::FormRegistry::find<frmCon_Usuarios>(), nullptr);
            EXPECT_TRUE(w.isEnabled());
        } else {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, badToken);
            // Every refused case comes before the accepted ones, so the server has seen no store
            // call yet.
            EXPECT_TRUE(server.calls(QStringLiteral("vekSetInventarioFisico")).size() ==
                        size_t(c.typed == QStringLiteral("9999")));
            EXPECT_NE(ui::FormRegistry::find<frmCon_Usuarios>(), nullptr);
        }
    }
}

TEST_F(InventarioTokenTest, ATokenTheServerRefusesIsShownAndTheListStaysAsItWas)
{
    // A non-empty Error text is shown under the title "Error". The pick list stays open, and the
    // tokens are not read again.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "09"}})
        .row({"Error"}, {QStringLiteral("EL TOKEN YA ESTA ASIGNADO")});
    auto &w = openTokens();
    markSent();
    plus(w);
    choose(QStringLiteral("4821"));

    // Only the candidates read made by "+" and the store are sent; no token reread follows a
    // refusal.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{candidates,
                           "Exec vekSetInventarioFisico @Opcion='09', @Numero=12 , @IDUSUARIO='maria', @Token=4821"}));
    const std::vector<Box> boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("EL TOKEN YA ESTA ASIGNADO"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
    EXPECT_NE(ui::FormRegistry::find<frmCon_Usuarios>(), nullptr);
}

TEST_F(InventarioTokenTest, MinusTakesBackTheTokenOfTheCurrentRowOnly)
{
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "10"}}).rows({});
    auto &w = openTokens();
    markSent();
    // Row 2 holds token 7310, so that token is the one deleted, and the list is read again
    // afterwards.
    grid->setRow(2);
    child<QPushButton>(w, "cmdDel")->click();
    EXPECT_EQ(sentSinceMark(),
              (QStringList{"Exec vekSetInventarioFisico @Opcion='10', @Token=7310, @Numero=12", tokens}));

    // An empty grid has no token to take back.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "09"}}).rows({"Token", "Nombre"});
    // The reread with the empty reply leaves only the header row, and markSent afterwards isolates
    // what the delete key sends.
    w.GetTokens();
    markSent();
    child<QPushButton>(w, "cmdDel")->click();
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

} // namespace
