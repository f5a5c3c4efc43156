/*
 * Drives the window that ticks which articles belong to a use, against a scripted server. openRel
 * first shows the uses list and disables it, then opens the relation window with tag 8 and a
 * caption. The family and subfamily combos set the filter. cFiltro reads the matching articles
 * with Opcion 03, then sends one Opcion 04 per row to learn whether it is ticked. Each tick or
 * untick by the user sends one vekSetArticulosUsos at once, and closing the relation window
 * re-enables the list.
 */
#include <QLineEdit>
#include <QPushButton>

#include "ItemTest.h"
#include "items/frmCat_ArticulosUsosRel.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Registers a Peer under the uses list's name, so openRel can show and disable it and the last
// test can see it enabled again.
class UsesListPeer final : public Peer {
public:
    UsesListPeer() : Peer("frmCat_ArticulosUsos") {}
};

class ArticulosUsosRelTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "J"}})
            .rows({"Descripcion", "IdFamilia"}, {{"ABONOS", 3}, {"SEMILLAS", 4}});
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "K"}})
            .rows({"Descripcion", "IdTabla"}, {{"GRANULADOS", 31}});
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "03"}})
            .rows({"Descripcion", "TipoArticulo", "IdArticulo", "IdTipoArticulo"},
                  {{"UREA", "NACIONAL", "A'1", 1}, {"UREA", "IMPORTADO", "A'1", 2}, {"CAL", "NACIONAL", "C9", 1}});
        // Every tick query answers 0, except that the rule below, which also matches
        // IdTipoArticulo 2, answers 1 for that type.
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "04"}}).row({"Marcar"}, {0});
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "04"}, {"IdTipoArticulo", "2"}})
            .row({"Marcar"}, {1});
    }
    frmCat_ArticulosUsosRel &openRel()
    {
        list = &ui::form<UsesListPeer>();
        list->showForm();
        // The list is disabled here; unloading the relation window must enable it again.
        list->setEnabled(false);
        auto &w = dynamic_cast<frmCat_ArticulosUsosRel &>(Window(QStringLiteral("frmCat_ArticulosUsosRel")));
        // The tag is sent as @IdUsoArticulo in every Opcion 04 query and every save statement.
        w.setTag(QStringLiteral("8"));
        w.setCaption(QStringLiteral("Relacion de Articulos Usos --> RIEGO"));
        w.showForm();
        return w;
    }
    // Sets the index and then emits activated, as a user's pick would; the form reacts to
    // activated.
    static void choose(ui::KeyCombo *combo, int row)
    {
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    ui::Form *list = nullptr;
};

TEST_F(ArticulosUsosRelTest, FamilyAndSubfamilyCombosResetAsTheFamilyChanges)
{
    frmCat_ArticulosUsosRel &w = openRel();
    // Opening reads only the families; no article query runs until cFiltro.
    EXPECT_EQ(server.texts(), (QStringList{"Exec vekGetFamilias @Opcion = 'J'"}));
    EXPECT_EQ(w.lvData()->count(), 0) << "nothing is listed before the first filter";
    EXPECT_EQ(w.IdFamilia()->currentText(), QStringLiteral("Todas las Familias"));
    EXPECT_EQ(w.IdSubFamilia()->currentText(), QStringLiteral("Todas las Sub Familias"));

    struct Case {
        int family;
        const char *sent;
    };
    // Picks family 1 (ABONOS, id 3) and then row 0, the "Todas" entry with tag 0. Before each pick
    // the subfamily is moved to its last row, so the check shows that it gets reset.
    for (const Case c : {Case{1, "3"}, Case{0, "0"}}) {
        choose(w.IdSubFamilia(), w.IdSubFamilia()->count() - 1);
        choose(w.IdFamilia(), c.family);
        EXPECT_EQ(server.last().text,
                  QStringLiteral("Exec vekGetFamilias @Opcion = 'K', @IdFamilia='") + QLatin1String(c.sent) + u'\'');
        EXPECT_EQ(ControlTag(w.IdFamilia()), QLatin1String(c.sent));
        EXPECT_EQ(w.IdSubFamilia()->currentText(), QStringLiteral("Todas las Sub Familias"));
        EXPECT_EQ(ControlTag(w.IdSubFamilia()), QStringLiteral("0"));
        // Two entries: the "Todas" entry plus the single subfamily that the Opcion K answer
        // scripts.
        EXPECT_EQ(w.IdSubFamilia()->count(), 2);
    }
}

TEST_F(ArticulosUsosRelTest, TheFilterReadsEachRowsTickAndTicksAreWrittenAtOnce)
{
    frmCat_ArticulosUsosRel &w = openRel();
    choose(w.IdFamilia(), 1);
    choose(w.IdSubFamilia(), 1);
    // The trailing apostrophe is doubled in the Opcion 03 statement.
    w.Articulo()->setText(QStringLiteral("UR'"));
    const size_t from = server.statements().size();
    click(w, "cFiltro");
    // One Opcion 03 read, then one Opcion 04 per listed row in row order, each with that row's
    // article and type ids and the use tag 8.
    EXPECT_EQ(server.textsSince(from),
              (QStringList{"Exec vekGetArticulosUsos @Opcion='03', @IdFamilia=3, @IdSubFamilia=31, @Articulo='UR'''",
                           "Exec vekGetArticulosUsos @Opcion = '04', @IdArticulo='A''1', @IdTipoArticulo=1, "
                           "@IdUsoArticulo=8",
                           "Exec vekGetArticulosUsos @Opcion = '04', @IdArticulo='A''1', @IdTipoArticulo=2, "
                           "@IdUsoArticulo=8",
                           "Exec vekGetArticulosUsos @Opcion = '04', @IdArticulo='C9', @IdTipoArticulo=1, "
                           "@IdUsoArticulo=8"}));
    ASSERT_EQ(w.lvData()->count(), 3);
    EXPECT_EQ(w.lvData()->subItem(1, 1), QStringLiteral("IMPORTADO"));
    // Only row 1 (type 2) is answered with Marcar 1.
    const bool expected[] = {false, true, false};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w.lvData()->checked(r), expected[r]) << r;

    // The user ticks and unticks: one statement each, nothing read again.
    server.on(QStringLiteral("vekSetArticulosUsos")).rows({});
    // setChecked changes the view; the emitted itemCheckedByUser is what makes the form send.
    w.lvData()->setChecked(2, true);
    emit w.lvData()->itemCheckedByUser(2, true);
    // Ticking sends Opcion 03 with the user id; unticking sends Opcion 04 without it.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetArticulosUsos @Opcion = '03', @IdArticulo='C9', "
                                                 "@IdTipoArticulo=1, @IdUsoArticulo=8, @IdUsuario='U1'"));
    w.lvData()->setChecked(1, false);
    emit w.lvData()->itemCheckedByUser(1, false);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetArticulosUsos @Opcion = '04', @IdArticulo='A''1', "
                                                 "@IdTipoArticulo=2, @IdUsoArticulo=8"));
    // The row just unticked becomes the selected row.
    EXPECT_EQ(w.lvData()->selectedRow(), 1);

    // A refusal puts the tick back.
    server.on(QStringLiteral("vekSetArticulosUsos")).row({"ERROR"}, {"NO PERMITIDO"});
    w.lvData()->setChecked(0, true);
    emit w.lvData()->itemCheckedByUser(0, true);
    const auto box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("NO PERMITIDO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_FALSE(w.lvData()->checked(0));
    // Still only the four reads from cFiltro, since writes never cause a reload.
    EXPECT_EQ(server.textsSince(from).filter(QStringLiteral("vekGetArticulosUsos")).size(), 4);

    w.unload();
    processEvents();
    EXPECT_TRUE(list->isEnabled());
}

} // namespace
