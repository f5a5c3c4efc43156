/*
 * Tests the families window opened from the generator. It holds two linked grids, families and the
 * current family's subfamilies, with buttons that add and delete, in-cell edits of codes and
 * names, key moves between the grids, and a double-click that assigns the chosen pair to the
 * selected products. SetUp scripts both lists and makes every change answer an empty Error. Single
 * tests override one option to script refusals and failures, then compare the statements recorded
 * since a saved count and the cells shown afterwards.
 */
#include <QAction>
#include <QPushButton>

#include "AdminTest.h"
#include "admin/frmAdm_GeneradorFam.h"

namespace qinv::test {
namespace {

class GeneradorFamTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // Options 06 and 07 answer the same rows whatever is asked, so every reload looks alike.
        // In each grid, column 2 holds the code and column 3 the name, as the checks below read
        // them.
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "06"}})
            .rows({"FamiliaID", "Familia"}, {{"01", "ACEITES"}, {"02", "JABONES"}});
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "07"}})
            .rows({"SubFamiliaID", "SubFamilia"}, {{"1", "MOTOR"}, {"2", "CAJA"}});
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "10"}}).rows({});
        // Every qOneSetArt call answers an Error column holding empty text, which the window takes
        // as the change having been made.
        server.on(QStringLiteral("qOneSetArt")).row({"Error"}, {""});
    }
    // Triggers the generator's FA action and returns the families window from the registry,
    // throwing if it did not open.
    frmAdm_GeneradorFam &familiesOf(frmAdm_Generador &generator)
    {
        child<QAction>(generator, "FA")->trigger();
        auto *w = ui::FormRegistry::find<frmAdm_GeneradorFam>();
        if (!w)
            throw std::runtime_error("the families window did not open");
        return *w;
    }
    static ui::Grid *families(QWidget &w) { return child<ui::Grid>(w, "vsFamilias"); }
    static ui::Grid *subfamilies(QWidget &w) { return child<ui::Grid>(w, "vsSubFamilias"); }
    static void click(QWidget &w, const char *name) { child<QPushButton>(w, name)->click(); }
};

TEST_F(GeneradorFamTest, OpeningListsFamiliesAndTheFirstFamilysSubfamilies)
{
    auto &generator = generatorWith({product("K1", "A")});
    const size_t before = server.statements().size();
    auto &w = familiesOf(generator);
    // Opening asks for the families, then for the subfamilies of the first family by its name.
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec qOneGetArt @Opcion='06'", "Exec qOneGetArt @Opcion='07', @Consulta='ACEITES'"}));
    EXPECT_EQ(families(w)->text(2, 2), QStringLiteral("02"));
    EXPECT_EQ(families(w)->text(2, 3), QStringLiteral("JABONES"));
    EXPECT_EQ(subfamilies(w)->text(1, 3), QStringLiteral("MOTOR"));
    shot(w, QStringLiteral("familias"));

    families(w)->setFocus();
    // The key only acts once the families grid holds focus. Moving to row 2 should ask for
    // JABONES' subfamilies.
    QTest::keyClick(families(w), Qt::Key_Down);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec qOneGetArt @Opcion='07', @Consulta='JABONES'"))
        << "a move to another family reloads its subfamilies";
}

TEST_F(GeneradorFamTest, ButtonsAddAndDeleteWithTheirStatements)
{
    auto &generator = generatorWith({product("K1", "A")});
    auto &w = familiesOf(generator);
    // Sixty characters, so the name sent is cut to its first 50 after upper-casing.
    const QString sixty(60, QLatin1Char('x'));
    // The cases run in order on one window. Typed names are upper-cased and their quotes doubled,
    // and an answer with no text sends nothing. Subfamily statements carry the current family, and
    // deletions ask no question. Each accepted change is followed by a reload of its list, 06 for
    // families or 07 for subfamilies, which is the second statement checked.
    const struct {
        const char *button;
        std::optional<QString> answer;
        QString sent;
        const char *reload;
    } cases[] = {
        {"nFamilia", QStringLiteral("aceites d'oro"),
         "Exec qOneSetArt @Opcion='04', @IdUsuario='U01', @oFamilia='ACEITES D''ORO'", "06"},
        {"nFamilia", sixty,
         "Exec qOneSetArt @Opcion='04', @IdUsuario='U01', @oFamilia='" + sixty.toUpper().left(50) + "'", "06"},
        {"nFamilia", QString(), {}, nullptr},
        {"nSubFamilia", QStringLiteral("motor"),
         "Exec qOneSetArt @Opcion='07', @IdUsuario='U01', @oFamilia='ACEITES', @oSubFamilia='MOTOR'", "07"},
        {"eSubFamilia", {}, "Exec qOneSetArt @Opcion = '09', @oFamilia='ACEITES', @oSubFamilia='CAJA'", "07"},
        {"eFamilia", {}, "Exec qOneSetArt @Opcion = '08', @oFamilia='ACEITES'", "06"},
    };
    for (const auto &c : cases) {
        if (c.answer)
            dialogs.answerInput(*c.answer);
        // Makes CAJA the current subfamily so that its deletion names it.
        if (QLatin1String(c.button) == QLatin1String("eSubFamilia"))
            subfamilies(w)->setCurrentCell(2, 3);
        const size_t before = server.statements().size();
        click(w, c.button);
        // Takes the recorded input prompt so it is not left for the later message check.
        if (c.answer)
            dialogs.takeOne();
        const QStringList sent = server.textsSince(before);
        if (!c.reload) {
            EXPECT_TRUE(sent.isEmpty()) << c.button;
            continue;
        }
        ASSERT_GE(sent.size(), 2) << c.button;
        EXPECT_EQ(sent[0], c.sent) << c.button;
        EXPECT_TRUE(sent[1].contains(QStringLiteral("@Opcion='%1'").arg(QLatin1String(c.reload)))) << c.button;
    }

    // This later registration for option 08 replaces the empty Error with a refusal text.
    server.on(QStringLiteral("qOneSetArt"), {{"Opcion", "08"}}).row({"Error"}, {"Familia en uso"});
    const size_t before = server.statements().size();
    click(w, "eFamilia");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Familia en uso"));
    EXPECT_EQ(server.textsSince(before).size(), 1) << "a refusal reloads nothing";
}

TEST_F(GeneradorFamTest, ButtonsNeedACurrentDataRow)
{
    // Option 06 now answers column names and no rows, leaving both grids without a data row.
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "06"}}).rows({"FamiliaID", "Familia"});
    auto &generator = generatorWith({product("K1", "A")});
    const size_t before = server.statements().size();
    auto &w = familiesOf(generator);
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec qOneGetArt @Opcion='06'"}))
        << "an empty family list asks for no subfamilies";
    // Each of these buttons needs a current row, so none of them sends anything, and the count
    // stays at the single opening statement.
    for (const char *button : {"nSubFamilia", "eFamilia", "eSubFamilia"})
        click(w, button);
    EXPECT_EQ(server.textsSince(before).size(), 1);
}

TEST_F(GeneradorFamTest, EditsAreCutSentAndUndoneWhenRefused)
{
    auto &generator = generatorWith({product("K1", "A")});
    auto &w = familiesOf(generator);
    // A family code is cut to five characters. ABCDEFG goes as ABCDE together with the old code
    // and name, and the cell keeps the cut value.
    ASSERT_TRUE(editCell(families(w), 1, 2, QStringLiteral("ABCDEFG")));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec qOneSetArt @Opcion='02', @oFamiliaID='01', @nFamiliaId='ABCDE', "
                                                 "@IdUsuario='U01', @oFamilia='ACEITES'"));
    EXPECT_EQ(families(w)->text(1, 2), QStringLiteral("ABCDE"));

    // Subfamily names are sent as typed, not upper-cased, together with the old name and the
    // current family.
    ASSERT_TRUE(editCell(subfamilies(w), 1, 3, QStringLiteral("motor 2")));
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec qOneSetArt @Opcion='06', @oSubFamiliaID='1', @nSubFamilia='motor 2', "
                             "@IdUsuario='U01', @oSubFamilia='MOTOR', @oFamilia='ACEITES'"));
    ASSERT_TRUE(editCell(subfamilies(w), 2, 2, QStringLiteral("9")));
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec qOneSetArt @Opcion='05', @oSubFamiliaID='2', @nSubFamiliaId='9', "
                             "@IdUsuario='U01', @oSubFamilia='CAJA', @oFamilia='ACEITES'"));

    // Renaming JABONES to a name already in use is refused. The message is shown and the cell goes
    // back to the old name. The next two registrations for option 03 replace this one in turn.
    server.on(QStringLiteral("qOneSetArt"), {{"Opcion", "03"}}).row({"Error"}, {"Nombre repetido"});
    ASSERT_TRUE(editCell(families(w), 2, 3, QStringLiteral("ACEITES")));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec qOneSetArt @Opcion='03', @oFamiliaID='02', @nFamilia='ACEITES', "
                                                 "@IdUsuario='U01', @oFamilia='JABONES'"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Nombre repetido"));
    EXPECT_EQ(families(w)->text(2, 3), QStringLiteral("JABONES"));

    // A failed call is reported with its error text and also undoes the edit.
    server.on(QStringLiteral("qOneSetArt"), {{"Opcion", "03"}}).fails(QStringLiteral("Sin conexion"));
    ASSERT_TRUE(editCell(families(w), 2, 3, QStringLiteral("OTRA")));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Sin conexion"));
    EXPECT_EQ(families(w)->text(2, 3), QStringLiteral("JABONES"));

    // Every change answers its Error row: without it the change is not taken as made.
    server.on(QStringLiteral("qOneSetArt"), {{"Opcion", "03"}}).rows({"Error"});
    ASSERT_TRUE(editCell(families(w), 2, 3, QStringLiteral("OTRA")));
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
    EXPECT_EQ(families(w)->text(2, 3), QStringLiteral("JABONES"));
}

TEST_F(GeneradorFamTest, KeysMoveBetweenTheListsAndEscCloses)
{
    auto &generator = generatorWith({product("K1", "A")});
    auto &w = familiesOf(generator);
    families(w)->setFocus();
    // Return in the families grid moves focus to the subfamilies and Escape moves it back. Escape
    // in the families grid closes the window once events are processed.
    QTest::keyClick(families(w), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), subfamilies(w));
    QTest::keyClick(subfamilies(w), Qt::Key_Escape);
    EXPECT_EQ(w.focusWidget(), families(w));
    QTest::keyClick(families(w), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorFam>(), nullptr);
}

TEST_F(GeneradorFamTest, DoubleClickAssignsToProductsWithoutItemCode)
{
    // K2 already has item A1, so of the three selected rows only K1 and K3 are assigned.
    auto &generator = generatorWith({product("K1", "A"), product("K2", "B", "A1"), product("K3", "C")});
    selectRows(generator.grid(), 1, 3);
    auto &w = familiesOf(generator);
    subfamilies(w)->setCurrentCell(1, 3);
    const size_t before = server.statements().size();
    // Emitted directly on subfamily row 1, MOTOR, while the first family, ACEITES, is current.
    emit subfamilies(w)->cellDoubleClicked(1, 3);
    processEvents();
    EXPECT_EQ(
        server.textsSince(before),
        QStringList({"Exec qOneGetArt @Opcion='10',@Cla1='ACEITES',@Cla2='MOTOR',@IdUsuario='U01',@CodProd='K1'",
                     "Exec qOneGetArt @Opcion='10',@Cla1='ACEITES',@Cla2='MOTOR',@IdUsuario='U01',@CodProd='K3'"}));
    ui::Grid *grid = generator.grid();
    for (int r : {1, 3}) {
        // Assigned rows show both names and a bold subfamily; K2's row stays empty and not bold.
        EXPECT_EQ(grid->text(r, admin::gcFamilia), QStringLiteral("ACEITES"));
        EXPECT_EQ(grid->text(r, admin::gcSubFamilia), QStringLiteral("MOTOR"));
        EXPECT_TRUE(grid->cellBold(r, admin::gcSubFamilia));
    }
    EXPECT_EQ(grid->text(2, admin::gcFamilia), QString());
    EXPECT_FALSE(grid->cellBold(2, admin::gcFamilia));
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorFam>(), nullptr) << "the window closes";
}

} // namespace
} // namespace qinv::test
