// The brand names shared by all items: read from the table, changed through
// the server's procedure, one input box per name.
#include <QAction>
#include <QToolBar>

#include "CatalogTest.h"
#include "catalogs/frmCat_ArtMarcas.h"
#include "platform/ui/Grid.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Names come from a plain SELECT rather than a procedure; DISTINCT keeps each name once.
const QString listSql = QStringLiteral("SELECT DISTINCT DESCRIPCION FROM ARTICULOS_MARCAS ORDER BY DESCRIPCION");

class ArtMarcasTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // The quote in SOL'Y checks escaping in the rename and delete statements.
        server.onText(listSql).rows({"DESCRIPCION"}, {{"NORTE"}, {"SOL'Y"}});
        // Add (03) and rename (04) answer with no rows.
        server.on(QStringLiteral("vekGetArticulosMarcas"), {{"Opcion", "03"}}).rows({});
        server.on(QStringLiteral("vekGetArticulosMarcas"), {{"Opcion", "04"}}).rows({});
    }

    frmCat_ArtMarcas &openWindow()
    {
        // The item list is disabled as if it had opened this window, so closing must give it back.
        items = &open<ItemListStandIn>();
        items->setEnabled(false);
        return open<frmCat_ArtMarcas>();
    }

    // Toolbar actions are found by their key letter: N, M, E or S.
    static void trigger(frmCat_ArtMarcas &w, const char *key) { child<QAction>(*w.Toolbar1(), key)->trigger(); }

    // Counts only reads of the name list, ignoring writes.
    size_t reads() const
    {
        size_t n = 0;
        for (const Statement &s : server.statements())
            n += s.text == listSql ? 1 : 0;
        return n;
    }

    ItemListStandIn *items = nullptr;
};

TEST_F(ArtMarcasTest, NamesAreListedOnceInTheGrid)
{
    auto &w = openWindow();
    EXPECT_EQ(w.caption(), QStringLiteral("Administrador de Marcas"));
    EXPECT_EQ(server.texts(), QStringList{listSql});
    ui::Grid *grid = w.vsData();
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("Marca"));
    ASSERT_EQ(grid->dataRows(), 2);
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("NORTE"));
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("SOL'Y"));

    const struct {
        const char *key;
        const char *caption;
        const char *tooltip;
    } buttons[] = {{"N", "Nuevo", "Agregar Registro"},
                   {"M", "Modificar", "Modificar Registro"},
                   {"E", "Eliminar", "Eliminar Registro"},
                   {"S", "Salir", "Menu Principal"}};
    for (const auto &b : buttons) {
        auto *action = child<QAction>(*w.Toolbar1(), b.key);
        EXPECT_EQ(action->text(), QLatin1String(b.caption));
        EXPECT_EQ(action->toolTip(), QLatin1String(b.tooltip));
    }
}

TEST_F(ArtMarcasTest, NewNamesAreCutToFiftyCapitals)
{
    // Sixty letters, ten over the fifty that are kept.
    const QString sixty = QStringLiteral("abcdefghij").repeated(6);
    const struct {
        std::optional<QString> typed;
        // Answers shorter than two letters, empty answers and cancelled inputs send nothing; the
        // others are uppercased, ñ becomes Ñ, and only the first fifty characters are kept.
        QString sent; // "" when nothing is sent
    } cases[] = {
        {QStringLiteral("a"), {}},
        {QString(), {}},
        {std::nullopt, {}},
        {QStringLiteral("ñu"), QStringLiteral("ÑU")},
        {sixty, sixty.left(50).toUpper()},
        {QStringLiteral("o'neil"), QStringLiteral("O'NEIL")},
    };
    auto &w = openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("(cancelled)")).toStdString());
        const size_t before = server.statements().size();
        dialogs.answerInput(c.typed);
        trigger(w, "N");
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Ingrese Marca"));
        EXPECT_EQ(box.title, QStringLiteral("Marca"));
        EXPECT_EQ(box.value, QString());
        const QStringList sent = server.textsSince(before);
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        // An accepted name sends the add and then reads the list again.
        ASSERT_EQ(sent.size(), 2);
        const Statement add = server.calls(QStringLiteral("vekGetArticulosMarcas")).back();
        EXPECT_EQ(add.param(QStringLiteral("Marca")), c.sent);
        EXPECT_EQ(sent[1], listSql) << "the list is read again";
    }
    // The last case, o'neil, reaches the server with its quote doubled.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulosMarcas")).back().text,
              QStringLiteral("Exec vekGetArticulosMarcas @Opcion='03', @Marca='O''NEIL', @IdUsuario='U1'"));
}

TEST_F(ArtMarcasTest, RenameProposesAndSendsTheOldNameAsListed)
{
    auto &w = openWindow();
    // Row 2 is SOL'Y.
    w.vsData()->setRow(2);
    dialogs.answerInput(QStringLiteral("sol y sombra"));
    trigger(w, "M");
    // The input box proposes the selected name as it is listed.
    EXPECT_EQ(dialogs.takeOne().value, QStringLiteral("SOL'Y"));
    // Index 1 skips the read made when the window opened.
    const auto sent = server.textsSince(1);
    ASSERT_EQ(sent.size(), 2);
    // The new name is sent uppercased, and the old one is sent as listed with its quote doubled.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekGetArticulosMarcas @Opcion='04', @Marca='SOL Y SOMBRA', "
                                      "@IdUsuario='U1', @oMarca='SOL''Y'"));
    EXPECT_EQ(sent[1], listSql);

    // A one-letter answer renames nothing.
    w.vsData()->setRow(1);
    dialogs.answerInput(QStringLiteral("x"));
    trigger(w, "M");
    dialogs.takeOne();
    // Three statements: the opening read plus the rename and its read; the one-letter answer added
    // none.
    EXPECT_EQ(server.statements().size(), 3u);
}

TEST_F(ArtMarcasTest, DeleteAsksNothingAndShowsTheServersRefusal)
{
    // Delete (05) answers per name: NORTE is refused, SOL'Y succeeds.
    server.on(QStringLiteral("vekGetArticulosMarcas"), {{"Opcion", "05"}, {"Marca", "NORTE"}})
        .row({"Error"}, {"LA MARCA ESTA EN USO"});
    server.on(QStringLiteral("vekGetArticulosMarcas"), {{"Opcion", "05"}, {"Marca", "SOL'Y"}}).row({"Error"}, {""});
    auto &w = openWindow();
    w.vsData()->setRow(1);
    trigger(w, "E");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA MARCA ESTA EN USO"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // A refusal does not read the list again.
    EXPECT_EQ(reads(), 1u);

    w.vsData()->setRow(2);
    trigger(w, "E");
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulosMarcas")).back().text,
              QStringLiteral("Exec vekGetArticulosMarcas @Opcion='05', @Marca='SOL''Y'"));
    // A successful delete reads the list again.
    EXPECT_EQ(reads(), 2u);
}

TEST_F(ArtMarcasTest, RowActionsNeedANameRow)
{
    auto &w = openWindow();
    // Row 0 is the header, so rename and delete must do nothing.
    w.vsData()->setRow(0);
    trigger(w, "M");
    trigger(w, "E");
    server.onText(listSql).rows({"DESCRIPCION"}, {});
    // Reloads to an empty list, leaving no name row to act on.
    w.LoadNombresMarcas();
    trigger(w, "M");
    trigger(w, "E");
    // Two reads, the opening one and the reload; neither row action sent anything.
    EXPECT_EQ(server.texts(), (QStringList{listSql, listSql}));
}

TEST_F(ArtMarcasTest, ClosingGivesTheItemListBack)
{
    auto &w = openWindow();
    // S closes the window, re-enables the item list and makes it the last active window.
    trigger(w, "S");
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_ArtMarcas>());
    EXPECT_TRUE(items->isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), items);
}

} // namespace
