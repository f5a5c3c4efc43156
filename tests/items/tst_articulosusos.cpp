/*
 * Drives the uses-of-articles list window and its edit window against a scripted server. Each test
 * checks the exact Exec statements sent, the dialogs shown, and which windows are open or enabled.
 * The fixture scripts two vekGetArticulosUsos answers. Opcion 01 returns the list rows, with ids 5
 * and 2. Opcion 02 returns one use together with its audit columns. Tests open the list through
 * openList, act through clicks and key presses, and then read server.calls, server.last and
 * dialogs.takeOne, while listReads tells whether a save reloaded the list.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ItemTest.h"
#include "items/frmCat_ArticulosUsos.h"
#include "shell/Windows.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Name of the edit window; FindOpenWindow with it returns null once that window is closed.
const QString kEdit = QStringLiteral("frmCat_ArticulosUsosData");

// Registers a Peer under the relation window's name, so tests that click cRelaciones can find the
// window opened and check the tag and caption it got.
class RelPeer final : public Peer {
public:
    RelPeer() : Peer("frmCat_ArticulosUsosRel") {}
};

class ArticulosUsosTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Id 5 comes before id 2, and tests rely on that order: row 0 is RIEGO (5) and row 1 is
        // ABONO (2).
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "01"}})
            .rows({"IdUsoArticulo", "UsoArticulo"}, {{5, "RIEGO"}, {2, "ABONO"}});
        // Detalle holds a newline, so the text can be checked unchanged after passing through the
        // plain text edit into the save statement.
        server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "02"}})
            .row({"UsoArticulo", "Detalle", "IdUsuarioCrea", "IdUsuarioModifica", "FechaModifica", "FechaCrea"},
                 {"RIEGO", "Linea 1\nLinea 2", "ANA", "LUIS", QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7)),
                  QDateTime(QDate(2025, 1, 2), QTime(9, 8, 7))});
    }
    frmCat_ArticulosUsos &openList()
    {
        // Window returns the form by name; a dynamic_cast to a reference throws std::bad_cast if
        // the registered form has another type.
        auto &w = dynamic_cast<frmCat_ArticulosUsos &>(Window(QStringLiteral("frmCat_ArticulosUsos")));
        w.showForm();
        // Waiting here lets the load-time list query finish before tests read server.last.
        waitActive(w);
        return w;
    }
    // Null when no edit window is open, or when the open one is not a frmCat_ArticulosUsosData.
    frmCat_ArticulosUsosData *edit() { return dynamic_cast<frmCat_ArticulosUsosData *>(FindOpenWindow(kEdit)); }
    size_t listReads() { return server.calls(QStringLiteral("vekGetArticulosUsos")).size(); }
};

TEST_F(ArticulosUsosTest, ListsOnLoadAndOnEnterWithTheSearchQuoted)
{
    frmCat_ArticulosUsos &w = openList();
    EXPECT_EQ(w.caption(), QStringLiteral("Usos de Productos"));
    // An empty search is still sent as '', so the Opcion 01 query always carries @Consulta.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulosUsos @Opcion = '01', @Consulta = ''"));
    ASSERT_EQ(w.lvData()->count(), 2);
    // Row 1 shows "2" because rows keep the server's order (5, then 2) and are not sorted.
    EXPECT_EQ(w.lvData()->text(1), QStringLiteral("2")) << "in the server's order";
    w.Consulta()->setText(QStringLiteral("D'AGUA"));
    press(w.Consulta(), Qt::Key_Return);
    // The apostrophe in D'AGUA is doubled inside the quoted literal.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulosUsos @Opcion = '01', @Consulta = 'D''AGUA'"));
}

TEST_F(ArticulosUsosTest, OnAnEmptyListOnlyNuevoActsAndEliminarNeverDoes)
{
    auto rel = WindowStandIn::of<RelPeer>(QStringLiteral("frmCat_ArticulosUsosRel"));
    // Replaces the Opcion 01 answer with headers only, so the list opens empty.
    server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "01"}}).rows({"IdUsoArticulo", "UsoArticulo"});
    frmCat_ArticulosUsos &w = openList();
    // Baseline count; none of the clicks or the activation below may add a statement.
    const size_t sent = server.statements().size();
    for (const char *button : {"cModificar", "cRelaciones", "cEliminar"})
        click(w, button);
    // Activating row 0 on an empty list must open nothing, just as cModificar does.
    emit w.lvData()->itemActivated(0);
    EXPECT_EQ(server.statements().size(), sent);
    EXPECT_EQ(FindOpenWindow(kEdit), nullptr);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_ArticulosUsosRel")), nullptr);
    // The list stays enabled because no child window took over.
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ArticulosUsosTest, NewUseSaveTable)
{
    // Each case types a description, optionally scripts the save answer, and states whether the
    // edit window must close.
    struct Case {
        const char *what;
        const char *description;
        const char *vekError; // nullptr: nothing is sent
        bool closes;
    };
    // "   " is blank after trimming and is stopped before any save. "YA EXISTE" is a non-empty
    // vekError that must be shown while the window stays open. " RIEGO " is sent with its spaces
    // kept.
    const Case cases[] = {
        {"blank description", "   ", nullptr, false},
        {"refused", "RIEGO", "YA EXISTE", false},
        {"saved with its blanks", " RIEGO ", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmCat_ArticulosUsos &w = openList();
        click(w, "cNuevo");
        frmCat_ArticulosUsosData *data = edit();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->caption(), QStringLiteral("Usos de Articulos"));
        // A new use disables the list until the edit window closes.
        EXPECT_FALSE(w.isEnabled());
        data->UsoArticulo()->setText(QLatin1String(c.description));
        data->Detalle()->setPlainText(QStringLiteral("Uno\nO'Dos"));
        if (c.vekError)
            server.on(QStringLiteral("vekSetArticulosUsos")).row({"vekError"}, {QLatin1String(c.vekError)});
        // These counts are taken before the click, so the checks below see only what this save
        // added.
        const size_t sets = server.calls(QStringLiteral("vekSetArticulosUsos")).size();
        const size_t reads = listReads();
        click(*data, "btActualizar");
        processEvents();
        // No scripted vekError means the blank case: validation stops the save, the call count is
        // unchanged, and one critical dialog is expected.
        if (!c.vekError) {
            EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulosUsos")).size(), sets);
            const auto box = dialogs.takeOne();
            EXPECT_EQ(box.text, QStringLiteral("La descripcion es obligatoria"));
            EXPECT_EQ(box.icon, ui::Icon::Critical);
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        } else {
            // O'Dos is sent as O''Dos, the newline goes through as is, and U1 is the fixture's
            // user.
            EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulosUsos")).back().text,
                      QStringLiteral("Exec vekSetArticulosUsos @Opcion = '01',@UsoArticulo='") +
                          QLatin1String(c.description) + QStringLiteral("',@Detalle='Uno\nO''Dos',@IdUsuario='U1'"));
        }
        // An empty vekError means success and shows no dialog; only a non-empty one is reported,
        // using its own text.
        if (c.vekError && *c.vekError) {
            const auto box = dialogs.takeOne();
            EXPECT_EQ(box.text, QLatin1String(c.vekError));
            EXPECT_EQ(box.icon, ui::Icon::Critical);
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        }
        EXPECT_EQ(FindOpenWindow(kEdit) == nullptr, c.closes);
        // Only a successful save reloads the list, and it does so exactly once.
        EXPECT_EQ(listReads(), reads + (c.closes ? 1 : 0));
        // When the save fails, the description stays exactly as typed, surrounding spaces
        // included.
        if (c.closes)
            EXPECT_TRUE(w.isEnabled());
        else
            EXPECT_EQ(data->UsoArticulo()->text(), QLatin1String(c.description));
        // Closes whatever is still open, so the next case starts from a fresh list and edit
        // window.
        if (FindOpenWindow(kEdit))
            FindOpenWindow(kEdit)->unload();
        w.unload();
        processEvents();
    }
}

TEST_F(ArticulosUsosTest, ASaveAnsweredWithoutItsRowKeepsTheWindowAndWhatWasTyped)
{
    frmCat_ArticulosUsos &w = openList();
    click(w, "cNuevo");
    frmCat_ArticulosUsosData *data = edit();
    ASSERT_TRUE(data);
    data->UsoArticulo()->setText(QStringLiteral("RIEGO"));
    // Headers only and no row, so there is no vekError value to tell whether the save took effect.
    server.on(QStringLiteral("vekSetArticulosUsos")).rows({"vekError"});
    const size_t reads = listReads();
    click(*data, "btActualizar");
    processEvents();
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
    ASSERT_NE(FindOpenWindow(kEdit), nullptr);
    EXPECT_EQ(data->UsoArticulo()->text(), QStringLiteral("RIEGO"));
    // The list is not reloaded, since the outcome is unknown.
    EXPECT_EQ(listReads(), reads);
}

TEST_F(ArticulosUsosTest, ChangeReadsTheUseWithItsAuditAndNuevoTurnsItIntoANewUse)
{
    frmCat_ArticulosUsos &w = openList();
    click(w, "cModificar");
    frmCat_ArticulosUsosData *data = edit();
    ASSERT_TRUE(data);
    // Unlike Nuevo, a change leaves the list enabled.
    EXPECT_TRUE(w.isEnabled()) << "the list stays usable during a change";
    // Row 0 is selected by default, so id 5 is read with Opcion 02.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulosUsos @Opcion = '02', @IdUsoArticulo=5"));
    EXPECT_EQ(data->UsoArticulo()->text(), QStringLiteral("RIEGO"));
    EXPECT_EQ(data->Detalle()->toPlainText(), QStringLiteral("Linea 1\nLinea 2"));
    EXPECT_EQ(data->audit(0)->text(), QStringLiteral("ANA"));
    // Audit fields hold the creator, creation time, modifier and modification time, in that order;
    // times show a three-letter month and a 12-hour clock with AM/PM.
    EXPECT_EQ(data->audit(1)->text(), QStringLiteral("02-ene-2025 09:08:07 AM"));
    EXPECT_EQ(data->audit(2)->text(), QStringLiteral("LUIS"));
    EXPECT_EQ(data->audit(3)->text(), QStringLiteral("04-mar-2026 03:06:07 PM"));

    server.on(QStringLiteral("vekSetArticulosUsos")).row({"vekError"}, {""});
    data->UsoArticulo()->setText(QStringLiteral("RIEGO2"));
    click(*data, "btActualizar");
    processEvents();
    // Opcion 02 carries @IdUsoArticulo, plus the Detalle exactly as it was read.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulosUsos")).back().text,
              QStringLiteral("Exec vekSetArticulosUsos @Opcion = '02',@IdUsoArticulo=5,@UsoArticulo='RIEGO2',"
                             "@Detalle='Linea 1\nLinea 2',@IdUsuario='U1'"));
    // The empty vekError closed the edit window.
    EXPECT_EQ(edit(), nullptr);

    // Open for a change, then "Nuevo": the texts stay and are created anew.
    click(w, "cModificar");
    ASSERT_TRUE(edit());
    click(w, "cNuevo");
    // Nuevo reuses the edit window that is already open instead of opening a second one, and the
    // assignment points data at it for the checks below.
    ASSERT_EQ(edit(), data = edit());
    // The text is RIEGO, not RIEGO2, because the second cModificar read id 5 again from the
    // fixture.
    EXPECT_EQ(data->UsoArticulo()->text(), QStringLiteral("RIEGO"));
    // Switching to Nuevo disables the list, as a new use does.
    EXPECT_FALSE(w.isEnabled());
    click(*data, "btActualizar");
    processEvents();
    // The save becomes Opcion 01 and drops the id.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulosUsos"))
                    .back()
                    .text.startsWith(QStringLiteral("Exec vekSetArticulosUsos @Opcion = '01',@UsoArticulo='RIEGO'")));
}

TEST_F(ArticulosUsosTest, AGoneUseIsReportedAndArticulosOpensTheChecklistOfTheUse)
{
    frmCat_ArticulosUsos &w = openList();
    // Opcion 02 now answers with headers only, so the selected use reads as missing.
    server.on(QStringLiteral("vekGetArticulosUsos"), {{"Opcion", "02"}}).rows({"UsoArticulo"});
    w.lvData()->setSelectedRow(1);
    click(w, "cModificar");
    processEvents();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(edit(), nullptr);
    // The list is neither reloaded nor emptied after the missing-record message.
    EXPECT_EQ(w.lvData()->count(), 2);

    auto rel = WindowStandIn::of<RelPeer>(QStringLiteral("frmCat_ArticulosUsosRel"));
    click(w, "cRelaciones");
    ui::Form *checklist = FindOpenWindow(QStringLiteral("frmCat_ArticulosUsosRel"));
    ASSERT_TRUE(checklist);
    // The relation window gets the selected row's id (row 1, id 2) as its tag, and the use's name
    // in its caption.
    EXPECT_EQ(checklist->tag(), QStringLiteral("2"));
    EXPECT_EQ(checklist->caption(), QStringLiteral("Relacion de Articulos Usos --> ABONO"));
    // The list stays disabled while the relation window is open.
    EXPECT_FALSE(w.isEnabled());
}

} // namespace
