// The lot correction window: item, presentations, stock per warehouse, each
// read by Enter and each new choice emptying the lists below it.
#include <QLineEdit>
#include <QTest>

#include "lots/frmMov_CorreccionLotes.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A bare form named frmMenu. The Esc test hides it and expects closing the correction window to
// show it again.
class MenuStandIn final : public ui::Form {
public:
    MenuStandIn() { setObjectName(QStringLiteral("frmMenu")); }
};

class CorreccionTest : public WindowTest {
protected:
    // Each read is answered by its OPCION value: Q lists items, R lists an item's presentations,
    // and O lists stock per warehouse.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Q"}})
            .rows({"IDARTICULO", "DESCRIPCION"}, {{"A-100", "ACIDO CITRICO"}, {"A-200", "ACEITE"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "R"}})
            .rows({"IDPRESENTACION", "DESCRIPCION"}, {{31, "SACO 25 KG"}, {32, "BOLSA 1 KG"}});
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "O"}})
            .rows({"IDBODEGA", "NOMBRE", "CANTIDAD", "RESERVADO"},
                  {{"01", "CENTRAL", 1250.5, 10}, {"02", "NORTE", 3, 0.25}});
    }
    // Lists and the search box are found by object name inside the open window.
    ui::ListView *list(const char *name) { return child<ui::ListView>(*m_w, name); }
    QLineEdit *consulta() { return child<QLineEdit>(*m_w, "Consulta"); }
    // The key goes to the widget after it takes the focus, and events are processed so that any
    // reads and focus moves have finished before the checks.
    void key(QWidget *at, Qt::Key k)
    {
        at->setFocus();
        QTest::keyClick(at, k);
        processEvents();
    }
    // The counts of the four lists, top to bottom.
    std::vector<int> counts()
    {
        return {list("lvArticulos")->count(), list("lvPresentaciones")->count(), list("lvBodegas")->count(),
                list("lvLotes")->count()};
    }

    // Set by each test when it opens the window; every helper reads through it.
    frmMov_CorreccionLotes *m_w = nullptr;
};

TEST_F(CorreccionTest, EnterReadsEachListAndANewChoiceEmptiesTheListsBelow)
{
    m_w = &open<frmMov_CorreccionLotes>();
    EXPECT_EQ(m_w->caption(), QStringLiteral("Correccion de Lotes"));
    EXPECT_TRUE(server.statements().empty()) << "nothing is read on opening";

    // The search goes out upper-cased, with its quote doubled: aci'd becomes 'ACI''D'.
    type(consulta(), QStringLiteral("aci'd"));
    key(consulta(), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='Q', @CONSULTA='ACI''D'"));
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0, 0}));
    key(consulta(), Qt::Key_Down);
    EXPECT_EQ(m_w->focusWidget(), list("lvArticulos"));

    // setSelectedRow counts from zero, so row 1 is A-200.
    list("lvArticulos")->setSelectedRow(1);
    key(list("lvArticulos"), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='R', @IDARTICULO='A-200'"));
    EXPECT_EQ(m_w->focusWidget(), list("lvPresentaciones"));

    list("lvPresentaciones")->setSelectedRow(1);
    key(list("lvPresentaciones"), Qt::Key_Return);
    // The presentation id goes out bare, and the chosen id 32 comes from the second presentation
    // row.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetLotes @IDPRESENTACION=32, @OPCION='O'"));
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 0}));
    EXPECT_EQ(m_w->focusWidget(), list("lvBodegas"));
    // Quantities show with two decimals and thousands separators, so 1250.5 becomes 1,250.50.
    const QStringList first = {"01", "CENTRAL", "1,250.50", "10.00"};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(list("lvBodegas")->subItem(0, c), first[c]) << c;
    EXPECT_EQ(list("lvBodegas")->subItem(1, 3), QStringLiteral("0.25"));
    shot(*m_w);

    // Esc goes back a list at a time.
    key(list("lvBodegas"), Qt::Key_Escape);
    EXPECT_EQ(m_w->focusWidget(), list("lvPresentaciones"));
    key(list("lvPresentaciones"), Qt::Key_Escape);
    EXPECT_EQ(m_w->focusWidget(), list("lvArticulos"));
    key(list("lvArticulos"), Qt::Key_Escape);
    EXPECT_EQ(m_w->focusWidget(), consulta());

    // Moving to another presentation empties the stock; another item, the presentations too.
    list("lvPresentaciones")->setFocus();
    // Moving within the presentations clears the stock list without reading anything.
    QTest::keyClick(list("lvPresentaciones"), Qt::Key_Up);
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 0, 0}));
    list("lvArticulos")->setFocus();
    QTest::keyClick(list("lvArticulos"), Qt::Key_Up);
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0, 0}));

    // A new search empties everything below the items.
    list("lvArticulos")->setSelectedRow(0);
    key(list("lvArticulos"), Qt::Key_Return);
    key(list("lvPresentaciones"), Qt::Key_Return);
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 0}));
    // A new search refills the items and empties the three lists below.
    key(consulta(), Qt::Key_Return);
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CorreccionTest, NoStockIsSaidAndNoResultsLeaveEmptyListsBelow)
{
    // A stock answer with columns but no rows.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "O"}}).rows({"IDBODEGA", "NOMBRE", "CANTIDAD", "RESERVADO"});
    m_w = &open<frmMov_CorreccionLotes>();
    key(consulta(), Qt::Key_Return);
    key(list("lvArticulos"), Qt::Key_Return);
    // Enter with no row chosen in code still reads the presentations and the stock.
    key(list("lvPresentaciones"), Qt::Key_Return);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("NO HAY EXISTENCIA DEL PRODUCTO SELECCIONADO"));
    // The box has no title of its own, with an information icon.
    EXPECT_EQ(box.title, QString()) << "no title of its own";
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 0, 0}));

    // A search without results: Enter in the empty item list reads nothing.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Q"}}).rows({"IDARTICULO", "DESCRIPCION"});
    key(consulta(), Qt::Key_Return);
    const size_t before = server.statements().size();
    // Enter in the empty item list sends nothing, yet the focus still moves on to the
    // presentations.
    key(list("lvArticulos"), Qt::Key_Return);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(m_w->focusWidget(), list("lvPresentaciones"));
}

TEST_F(CorreccionTest, EscInTheSearchBoxClosesAndShowsTheMainWindow)
{
    // The frmMenu form is hidden first, so its visibility afterwards shows that the closing
    // brought it back.
    auto &menu = ui::form<MenuStandIn>();
    menu.hide();
    m_w = &open<frmMov_CorreccionLotes>();
    key(consulta(), Qt::Key_Escape);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_CorreccionLotes>());
    EXPECT_TRUE(menu.isVisible());
}

} // namespace
