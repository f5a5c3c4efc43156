/*
 * Tests the zUsosArticulos window against a scripted server that answers vekGetArticulosUsos.
 * SetUp registers two replies: one with no rows for option 05 alone, and one with two rows when
 * presentation 12 is also given. Each test opens the window through openFor, which makes a query
 * form the active window, then fills the labels, Tag and display of zUsosArticulos. The tests
 * check the statement sent, how the list and detail change across repeated openings, Esc closing,
 * and the refusal of a non-numeric Tag.
 */
#include <QLabel>
#include <QPlainTextEdit>

#include "ItemTest.h"
#include "items/zUsosArticulos.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class QueryPeer final : public Peer {
public:
    QueryPeer() : Peer("frmCon_Consulta") {}
};

class UsosArticulosTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // This reply has columns and no rows; the later opening for presentation 13 expects this
        // empty result.
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "05"}}).rows({"UsoArticulo", "Detalle"});
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "05"}, {"IdPresentacion", "12"}})
            .rows({"UsoArticulo", "Detalle"}, {{"RIEGO", "Para riego por goteo"}, {"ABONO", "Al voleo"}});
    }
    // As an item query opens it: item, presentation, Tag, show; no disabling.
    zUsosArticulos &openFor(const QString &presentation)
    {
        // The opener is the active window when it shows the uses.
        QueryPeer &opener = ui::form<QueryPeer>();
        opener.showForm();
        ui::activate(&opener);
        // The tests keep using the reference from the first openFor call after reopening, so this
        // lookup is expected to return the same window each time.
        auto &w = dynamic_cast<zUsosArticulos &>(Window(QStringLiteral("zUsosArticulos")));
        w.Articulo()->setText(QStringLiteral("A1 - UREA"));
        w.Presentacion()->setText(QStringLiteral("SACO 50 KG"));
        w.setTag(presentation);
        w.showForm();
        ui::activate(&w);
        return w;
    }
};

TEST_F(UsosArticulosTest, ShowsTheUsesInServerOrderWithTheChosenUsesDetail)
{
    zUsosArticulos &w = openFor(QStringLiteral("12"));
    EXPECT_EQ(w.caption(), QStringLiteral("Usos de Articulo"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulosUsos @Opcion = '05', @IdPresentacion = 12"));
    ASSERT_EQ(w.lvData()->count(), 2);
    EXPECT_EQ(w.lvData()->text(0), QStringLiteral("RIEGO"));
    EXPECT_EQ(w.Detalle()->toPlainText(), QStringLiteral("Para riego por goteo"));

    w.lvData()->setSelectedRow(1);
    // The detail follows the user-selection signal, so the test emits it after moving to row 1.
    emit w.lvData()->selectionChangedByUser(1);
    EXPECT_EQ(w.Detalle()->toPlainText(), QStringLiteral("Al voleo"));

    // Shown again for a presentation without uses: nothing of the last one stays.
    openFor(QStringLiteral("13"));
    EXPECT_EQ(server.last().param(QStringLiteral("IdPresentacion")), QStringLiteral("13"));
    EXPECT_EQ(w.lvData()->count(), 0);
    EXPECT_EQ(w.Detalle()->toPlainText(), QString());

    // Back to the first: its first use again.
    openFor(QStringLiteral("12"));
    EXPECT_EQ(w.Detalle()->toPlainText(), QStringLiteral("Para riego por goteo"));
}

TEST_F(UsosArticulosTest, EscClosesFromAnyControlAndAKeyThatIsNoNumberIsNeverSent)
{
    zUsosArticulos &w = openFor(QStringLiteral("12"));
    // Waiting for activation lets the Esc press reach the focused detail box.
    waitActive(w);
    w.Detalle()->setFocus();
    press(w.Detalle(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("zUsosArticulos")), nullptr);

    // Comparing the statement count before and after shows the non-numeric Tag sends nothing. A
    // dialog quoting that Tag is expected instead.
    const size_t sent = server.statements().size();
    openFor(QStringLiteral("12 OR 1=1"));
    EXPECT_EQ(server.statements().size(), sent);
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("12 OR 1=1")));
}

} // namespace
