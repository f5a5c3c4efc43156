// The prices of a presentation in every agency's own database (F5 on the
// item grid) and its repurchase cost (F6).
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridCostoRecompra.h"
#include "pricing/frmCat_ArticulosGridPRegional.h"
#include "shell/Session.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QStringList kPriceColumnsRegional{"ERROR", "IDTABLA", "COSTO", "PRECIO", "MINIMO"};

// Scripts the server so that the F5 price window opened from the item grid finds four agencies,
// each answering differently: one read locally, one that cannot be reached, one answering on its
// own address and one without the presentation. The grid it was opened from is kept, so its
// enabled state and its price cells can be checked afterwards.
class RegionalTest : public GridFixture {
protected:
    void SetUp() override
    {
        // The grid fixture's scripts come first, and the pricing windows are registered before any
        // key on the grid asks for one.
        GridFixture::SetUp();
        RegisterPricingWindows();
        scriptAgencies();
    }
    // Kept apart from SetUp because the table-driven test clears the server between cases and
    // calls this again to rebuild the same agencies.
    void scriptAgencies()
    {
        // Answers every permission query with one row whose ERROR is 1, so the windows below open
        // without a refusal box.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        // The local agency first, one out of reach, one answering, one
        // without the presentation.
        server.on(QStringLiteral("vekGetAgencias"), {{"OPCION", "D"}})
            .rows({"IDAGENCIA", "IP1", "NOMBRE"}, {{"01", "10.0.0.1", "CENTRAL"},
                                                   {"02", "10.0.0.3", "NORTE"},
                                                   {"03", "10.0.0.2", "SUR"},
                                                   {"04", "10.0.0.4", "ORIENTE"}});
        // Each agency's price read is scripted on its own address, so the tests can check which
        // server each read reached. The central row's price 12 and minimum 11.76 are the values
        // that failed edits must restore.
        price("10.0.0.1").row(kPriceColumnsRegional, {0, 55, 7.5, 12, 11.76});
        // NORTE's address fails to connect, yet the window still lists it by name, with empty
        // price cells and no message.
        server.unreachable(QStringLiteral("10.0.0.3"), QStringLiteral("El servidor no existe"));
        // A null MINIMO shows as an empty cell, and a cost of 1234.5 shows as "$ 1,234.50".
        price("10.0.0.2").row(kPriceColumnsRegional, {0, 66, 1234.5, 1500, {}});
        // ERROR 1 with no values leaves this agency out of the window, so four agencies give three
        // rows.
        price("10.0.0.4").row(kPriceColumnsRegional, {1, {}, {}, {}, {}});
        // An empty result from the price write is what the successful edits below receive.
        server.on(QStringLiteral("vekSetListasPrecios"), {{"OPCION", "H"}}).rows({});
    }
    // Returns the reply for the price read sent to that one address, so each agency can be given
    // its own row.
    Reply &price(const char *address)
    {
        return server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "S"}}).server(QLatin1String(address));
    }
    // Opens the window the way a user does: F5 on the grid's presentation list after a search.
    // Throws when no window is registered after the key, so the test stops instead of
    // dereferencing a null pointer.
    frmCat_ArticulosGridPRegional &openRegional()
    {
        auto &grid = searched();
        m_grid = &grid;
        grid.lvPresentaciones()->setFocus();
        QTest::keyClick(grid.lvPresentaciones(), Qt::Key_F5);
        processEvents();
        auto *w = ui::FormRegistry::find<frmCat_ArticulosGridPRegional>();
        if (!w)
            throw std::runtime_error("the regional prices did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    // Reads columns 1 to 7 of a row: agency id, address, table id, name, cost, price and minimum,
    // as the expected rows below show. Column 0 is skipped.
    static QStringList rowTexts(ui::Grid *g, int row)
    {
        QStringList texts;
        for (int c = 1; c <= 7; ++c)
            texts << g->text(row, c);
        return texts;
    }
    // Types into the cell's editor and commits with Enter; false when no editor opened.
    static bool editCell(ui::Grid *g, int row, int col, const QString &typed)
    {
        g->setFocus();
        g->setCurrentCell(row, col);
        // F2 is the key that opens the editor. A read-only cell opens none, which is how the tests
        // tell editable cells from locked ones.
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = g->findChild<QLineEdit *>();
        if (!editor || !editor->isVisible())
            return false;
        // Selecting everything first makes the typed text replace the shown value instead of being
        // added to it.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
        return true;
    }
    // Reads the price and minimum of the item grid's presentation row, to see whether an agency's
    // change reaches the grid.
    QStringList gridPrice() const
    {
        return {m_grid->presentationCell(presentation_col::Precio), m_grid->presentationCell(presentation_col::Minimo)};
    }
    frmCat_ArticulosGrid *m_grid = nullptr;
};

TEST_F(RegionalTest, EveryAgencyIsReadOnItsOwnServerAndTheUnreachableOneShowsItsName)
{
    auto &w = openRegional();
    shot(w);
    ui::Grid *g = w.vsData();
    // Four agencies give three rows: ORIENTE, which reported ERROR 1, is dropped, while the
    // unreachable NORTE stays with blank prices.
    ASSERT_EQ(g->dataRows(), 3);
    EXPECT_EQ(rowTexts(g, 1), (QStringList{"01", "10.0.0.1", "55", "CENTRAL", "$ 7.50", "$ 12.00", "$ 11.76"}));
    EXPECT_EQ(rowTexts(g, 2), (QStringList{"02", "10.0.0.3", "", "NORTE", "", "", ""}));
    EXPECT_EQ(rowTexts(g, 3), (QStringList{"03", "10.0.0.2", "66", "SUR", "$ 1,234.50", "$ 1,500.00", ""}));
    // The id, address and table id columns stay hidden. The table id is what a price write later
    // sends as @IDTABLA.
    EXPECT_TRUE(g->colHidden(1) && g->colHidden(2) && g->colHidden(3));
    EXPECT_TRUE(dialogs.shown().empty()) << "an agency out of reach shows no message";
    // The item grid is disabled while the price window is open. It is enabled again once Escape
    // closes the window, as the end of the test checks.
    EXPECT_FALSE(m_grid->isEnabled());

    const std::vector<Statement> reads = server.calls(QStringLiteral("vekGetListasPrecios"));
    std::vector<std::pair<QString, int>> perAgency;
    for (const Statement &s : reads)
        if (s.param(QStringLiteral("OPCION")) == QStringLiteral("S")) {
            EXPECT_EQ(s.text, QStringLiteral("Exec vekGetListasPrecios @OPCION = 'S', @IDPRESENTACION=205"));
            perAgency.emplace_back(s.connectionString.section(QStringLiteral("Data Source="), 1).section(u';', 0, 0),
                                   s.timeout);
        }
    EXPECT_EQ(perAgency, (std::vector<std::pair<QString, int>>{{"10.0.0.1", 10}, {"10.0.0.2", 10}, {"10.0.0.4", 10}}));
    // The agency list itself is read on the session's own connection, never on one of the
    // agencies' addresses.
    EXPECT_FALSE(
        server.calls(QStringLiteral("vekGetAgencias")).front().connectionString.contains(QStringLiteral("10.0.0.")));

    // Every return to the window reads all agencies again.
    desktopActivates(*m_grid);
    ui::activate(&w);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetAgencias")).size(), 2u);
    EXPECT_EQ(g->dataRows(), 3);

    QTest::keyClick(g, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridPRegional>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
}

TEST_F(RegionalTest, OnlyAReachedAgencysPriceEditsAndOnlyDigitsReachIt)
{
    auto &w = openRegional();
    ui::Grid *g = w.vsData();
    // Cost, minimum and the cells of an unreached agency open no editor. Only the price of a
    // reached agency can be edited.
    EXPECT_FALSE(editCell(g, 1, 5, QStringLiteral("1"))) << "Costo";
    EXPECT_FALSE(editCell(g, 1, 7, QStringLiteral("1"))) << "Minimo";
    EXPECT_FALSE(editCell(g, 2, 6, QStringLiteral("1"))) << "an agency out of reach";

    // "$", "," and letters do nothing; the price unchanged sends and asks nothing.
    const size_t before = server.statements().size();
    // Only the digits of "$1,2ab" get through, giving 12, which equals the stored price. An
    // unchanged price sends no statement and asks for no justification.
    ASSERT_TRUE(editCell(g, 1, 6, QStringLiteral("$1,2ab")));
    EXPECT_EQ(g->text(1, 6), QStringLiteral("$ 12.00"));
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RegionalTest, ANewPriceGoesToThatAgencyWithItsMinimumAndTheLocalOneToTheGrid)
{
    auto &w = openRegional();
    ui::Grid *g = w.vsData();
    // Captured so the test can prove that the local agency's new price reaches the item grid.
    const QStringList gridBefore = gridPrice();
    const size_t agencyReads = server.calls(QStringLiteral("vekGetAgencias")).size();

    // The notes box is empty, so an Error box comes first and is answered Ok, then the
    // justification input is answered "subida".
    dialogs.answer(ui::Answer::Ok).answerInput(QStringLiteral("subida"));
    ASSERT_TRUE(editCell(g, 1, 6, QStringLiteral("10")));
    const std::vector<Box> &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Debe justificar el porque del cambio de precio, Ingrese NOTAS"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[1].kind, Box::Kind::Input);
    EXPECT_EQ(boxes[1].text, QStringLiteral("JUSTIFICACION"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("JUSTIFICACION"));
    // The minimum sent, 9.80392156862745, equals 10 divided by 1.02, and the cell shows it rounded
    // as "$ 9.80". @IDTABLA 55 is row 1's hidden table id, and the write goes to that agency's own
    // address.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetListasPrecios @OPCION = 'H' ,@IDTABLA = 55 ,@PRECIO = 10 "
                                                 ",@MINIMO = 9.80392156862745 ,@TIPO = 'D' ,@USUARIO = 'ana' "
                                                 ",@NOTAS = 'subida'"));
    EXPECT_TRUE(server.last().connectionString.contains(QStringLiteral("Data Source=10.0.0.1;")));
    EXPECT_EQ(g->text(1, 6), QStringLiteral("$ 10.00"));
    EXPECT_EQ(g->text(1, 7), QStringLiteral("$ 9.80"));
    // The justification typed in the input is kept in the window's notes box for later changes.
    EXPECT_EQ(w.Notas()->text(), QStringLiteral("subida"));
    EXPECT_EQ(gridPrice(), (QStringList{"$ 10.00", "$ 9.80"})) << "the local agency's row";
    EXPECT_NE(gridPrice(), gridBefore);
    // The change is applied to the rows in place; no agency is read again after the dialogs close.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetAgencias")).size(), agencyReads) << "no reload after the boxes";

    // A later change reuses the notes; another agency leaves the grid alone.
    ASSERT_TRUE(editCell(g, 3, 6, QStringLiteral("1600")));
    // Still two boxes: with notes already present, the second change shows no box and asks
    // nothing.
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(server.last().param(QStringLiteral("IDTABLA")), QStringLiteral("66"));
    EXPECT_EQ(server.last().param(QStringLiteral("NOTAS")), QStringLiteral("subida"));
    EXPECT_TRUE(server.last().connectionString.contains(QStringLiteral("Data Source=10.0.0.2;")));
    // SUR is not the local agency, so the item grid keeps the central price set by the first
    // change.
    EXPECT_EQ(gridPrice(), (QStringList{"$ 10.00", "$ 9.80"}));
}

TEST_F(RegionalTest, AChangeNotStoredGivesTheCellsBackAndLeavesTheGridAlone)
{
    // Each case sets the notes before editing. When they are empty, the justification input is
    // answered with the optional text, and nullopt cancels it.
    struct Case {
        const char *what;
        std::optional<QString> justification; // nullopt: the notes are already there
        const char *notes;
        // Rescripts the server after the window has read its rows, so only the write is affected.
        void (*script)(FakeServer &);
        const char *box; // the last box shown
        // Whether a price write statement is expected to be recorded for the case.
        bool sent;
    };
    // The first two cases stop at the justification and never reach the server. "refused" and
    // "statement fails" send the write and get an error back. "agency gone" makes the local
    // address unreachable after the rows are read, so the write is never recorded.
    const Case cases[] = {
        {"cancelled justification", std::optional<QString>(std::nullopt), "", nullptr, "", false},
        {"blank justification", QStringLiteral("   "), "", nullptr, "", false},
        {"refused", std::nullopt, "ajuste",
         [](FakeServer &s) {
             s.on(QStringLiteral("vekSetListasPrecios"), {{"OPCION", "H"}})
                 .row({"ERRNUM", "ERRDESC"}, {1, "PRECIO BLOQUEADO"});
         },
         "PRECIO BLOQUEADO", true},
        {"statement fails", std::nullopt, "ajuste",
         [](FakeServer &s) {
             s.on(QStringLiteral("vekSetListasPrecios"), {{"OPCION", "H"}}).fails(QStringLiteral("interbloqueo"));
         },
         "interbloqueo", true},
        {"agency gone", std::nullopt, "ajuste",
         [](FakeServer &s) { s.unreachable(QStringLiteral("10.0.0.1"), QStringLiteral("sin red")); }, "sin red", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &w = openRegional();
        ui::Grid *g = w.vsData();
        const QStringList gridBefore = gridPrice();
        // Non-empty notes skip the justification dialogs, so those cases go straight to the write.
        w.Notas()->setText(QLatin1String(c.notes));
        if (c.script)
            c.script(server);
        // Dialogs are answered only when the notes are empty, since that is the only case where
        // the justification is asked for.
        const bool asks = QLatin1String(c.notes).isEmpty();
        if (asks)
            dialogs.answer(ui::Answer::Ok)
                .answerInput(c.justification ? std::optional<QString>(*c.justification) : std::nullopt);
        const size_t writes = server.calls(QStringLiteral("vekSetListasPrecios")).size();
        const size_t boxes = dialogs.shown().size();
        ASSERT_TRUE(editCell(g, 1, 6, QStringLiteral("10")));
        EXPECT_EQ(server.calls(QStringLiteral("vekSetListasPrecios")).size(), writes + (c.sent ? 1 : 0));
        const std::vector<Box> &shown = dialogs.shown();
        // Every case shows at least one box, either the Error about missing notes or the error the
        // write produced.
        ASSERT_GT(shown.size(), boxes);
        // An empty expected text only requires that some box appeared; its wording is not checked.
        if (*c.box) {
            EXPECT_TRUE(shown.back().text.contains(QLatin1String(c.box))) << shown.back().text.toStdString();
        }
        // Every failure restores the price and minimum read from the server, "$ 12.00" and "$
        // 11.76", and leaves the item grid as it was.
        EXPECT_EQ(g->text(1, 6), QStringLiteral("$ 12.00"));
        EXPECT_EQ(g->text(1, 7), QStringLiteral("$ 11.76"));
        EXPECT_EQ(gridPrice(), gridBefore);
        EXPECT_FALSE(dialogs.programEnded());
        // Both windows are closed and the server cleared, then the grid and agency scripts are set
        // again, so the next case opens from the same state.
        w.unload();
        m_grid->unload();
        processEvents();
        server.clear();
        scriptGrid();
        scriptAgencies();
    }
}

TEST_F(RegionalTest, TheWebPageWindowHandsItsAddressToTheBrowser)
{
    auto &w = open<frmWWW>();
    shot(w);
    // The caption is "Form1", and one click on cAbrir must hand over exactly one address.
    EXPECT_EQ(w.caption(), QStringLiteral("Form1"));
    QTest::mouseClick(child<QPushButton>(w, "cAbrir"), Qt::LeftButton);
    ASSERT_EQ(dialogs.openedUrls().size(), 1);
    EXPECT_EQ(dialogs.openedUrls().front().toString(), QStringLiteral("http://localhost/xone/preciosregion.asp"));
}

// The first read returns the presentation's factor and its repurchase cost. The per-unit cost
// shown is the cost divided by the factor.
const QStringList kFirstColumns{"Factor", "CostoRecompra"};

// Scripts the F6 repurchase window with a factor of 25, a cost of 50, two more presentations, two
// agencies and writes that succeed. The grid it was opened from is kept for checks.
class RecompraTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RegisterPricingWindows();
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        // With factor 25 and cost 50, the window shows 50 / 25 = 2.00 per unit.
        factor(25, 50);
        // QUINTAL's null provider is allowed. Its IdPresentacion 207 is the id that the saves
        // below send for it.
        server.on(QStringLiteral("vekGetArt"), {{"OPCION", "02"}})
            .rows({"Descripcion", "Proveedor", "IdPresentacion"}, {{"BOLSA 5 LB", "DIST", 206}, {"QUINTAL", {}, 207}});
        server.on(QStringLiteral("vekGetAgencias"), {{"OPCION", "C"}})
            .rows({"IdAgencia", "Nombre"}, {{"02", "NORTE"}, {"03", "SUR"}});
        server.on(QStringLiteral("vekSetArt")).rows({});
    }
    // A later call replaces the earlier answer, which the factor test relies on to override
    // SetUp's 25.
    void factor(const QVariant &f, const QVariant &cost)
    {
        server.on(QStringLiteral("vekGetArt"), {{"OPCION", "01"}}).row(kFirstColumns, {f, cost});
    }
    // F6 on the grid's presentation list opens the window. Unlike the price window, it is
    // activated explicitly before the wait.
    frmCat_ArticulosGridCostoRecompra &openRecompra()
    {
        auto &grid = searched();
        m_grid = &grid;
        grid.lvPresentaciones()->setFocus();
        QTest::keyClick(grid.lvPresentaciones(), Qt::Key_F6);
        processEvents();
        auto *w = ui::FormRegistry::find<frmCat_ArticulosGridCostoRecompra>();
        if (!w)
            throw std::runtime_error("the repurchase cost did not open");
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    static void click(QWidget &w, const char *name)
    {
        QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
        processEvents();
    }
    // Selecting all before typing makes the text replace the shown value. Conversions happen only
    // when focus leaves, which callers trigger by focusing Notas.
    static void enter(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        type(box, text);
    }
    // Returns the texts of the vekSetArt statements sent from index from onward, in order, so a
    // save's whole sequence can be compared at once.
    std::vector<QString> writes(size_t from) const
    {
        std::vector<QString> out;
        for (size_t i = from; i < server.statements().size(); ++i)
            if (server.statements()[i].procedure == QStringLiteral("vekSetArt"))
                out.push_back(server.statements()[i].text);
        return out;
    }
    frmCat_ArticulosGrid *m_grid = nullptr;
};

TEST_F(RecompraTest, LoadShowsTheCostsAndTheListsAndTheGridStaysUsable)
{
    auto &w = openRecompra();
    shot(w);
    EXPECT_EQ(w.CostoPresentacion()->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w.CostoKiloUnidad()->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w.lvPresentaciones()->count(), 2);
    EXPECT_EQ(w.lvPresentaciones()->subItem(1, 2), QStringLiteral("207"));
    EXPECT_EQ(w.lvAgencias()->count(), 2);
    // The agencies tab is enabled with the fixture's session agency; the test below changes that
    // agency and the tab turns off.
    EXPECT_TRUE(w.tabAfectos()->isTabEnabled(1));
    EXPECT_EQ(w.tabAfectos()->currentIndex(), 0);
    // Unlike the price window, this window leaves the item grid enabled.
    EXPECT_TRUE(m_grid->isEnabled());
    // The first read uses the grid's selected presentation, 205.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArt")).front().text,
              QStringLiteral("Exec vekGetArt @Opcion = '01', @IdPresentacion=205"));
}

TEST_F(RecompraTest, SaveWritesThePresentationThenTheTickedOnesThenEachAgency)
{
    auto &w = openRecompra();
    // Typing 1234.5 per unit makes the presentation's cost 1234.5 × 25 = 30862.5, which the first
    // write sends as @CostoRecompra.
    enter(w.CostoKiloUnidad(), QStringLiteral("1234.5"));
    w.Notas()->setText(QStringLiteral("o'neil"));
    click(w, "cMarcarTodoPresentaciones");
    click(w, "cMarcarTodoAgencias");
    EXPECT_EQ(child<QPushButton>(w, "cMarcarTodoAgencias")->text(), QStringLiteral("Desmarcar Todos"));
    const size_t before = server.statements().size();
    click(w, "cAceptar");
    const QString tail = QStringLiteral(",@IdUsuario='ana'");
    // The quote in the notes is doubled inside the SQL literal.
    const QString notes = QStringLiteral(",@Notas='o''neil'");
    // Order: first the opened presentation 205 with both costs, then each ticked presentation with
    // the unit cost only, then, for each agency, one row per presentation including 205. Agency
    // rows carry no notes. Two agencies × three presentations give six agency writes, nine writes
    // in all.
    EXPECT_EQ(
        writes(before),
        (std::vector<QString>{
            "Exec vekSetArt @Opcion = '01',@IdPresentacion=205,@CostoRecompra=30862.5,@CostoKU=1234.5" + tail + notes,
            "Exec vekSetArt @Opcion = '02',@IdPresentacion=206,@CostoKU=1234.5" + tail + notes,
            "Exec vekSetArt @Opcion = '02',@IdPresentacion=207,@CostoKU=1234.5" + tail + notes,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='02',@IdPresentacion=205" + tail,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='02',@IdPresentacion=206" + tail,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='02',@IdPresentacion=207" + tail,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='03',@IdPresentacion=205" + tail,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='03',@IdPresentacion=206" + tail,
            "Exec vekSetArt @Opcion = '03',@IdAgencia='03',@IdPresentacion=207" + tail,
        }));
    // After a full save the window closes, and the grid reads its presentations again with option
    // M.
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridCostoRecompra>(), nullptr);
    bool reread = false;
    for (const QString &sql : server.textsSince(before))
        reread = reread || sql.startsWith(QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M'"));
    EXPECT_TRUE(reread) << "the grid reads its presentations";
}

TEST_F(RecompraTest, AFailedWriteStopsTheRestAndTheGridIsNotReadAgain)
{
    auto &w = openRecompra();
    click(w, "cMarcarTodoPresentaciones");
    // The write for 206 answers with an error row, so 205 is written, 206 is tried, and 207 and
    // the agency writes are never sent.
    server.on(QStringLiteral("vekSetArt"), {{"IdPresentacion", "206"}}).row({"ERRNUM", "ERRDESC"}, {1, "BLOQUEADA"});
    const size_t before = server.statements().size();
    click(w, "cAceptar");
    EXPECT_EQ(writes(before).size(), 2u);
    // The two writes are the only statements after the click, so the grid is not read again.
    EXPECT_EQ(server.statements().size(), before + 2) << "no grid reload";
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("BLOQUEADA"));
    EXPECT_NE(ui::FormRegistry::find<frmCat_ArticulosGridCostoRecompra>(), nullptr);
}

TEST_F(RecompraTest, ConversionsRefusalsAndTheTogglesKeepWhatWasTyped)
{
    auto &w = openRecompra();
    // Once focus leaves, 0.004 is shown with five decimals, and the per-unit cost becomes 0.004 /
    // 25 = 0.00016.
    enter(w.CostoPresentacion(), QStringLiteral("0.004"));
    w.Notas()->setFocus();
    EXPECT_EQ(w.CostoPresentacion()->text(), QStringLiteral("0.00400"));
    EXPECT_EQ(w.CostoKiloUnidad()->text(), QStringLiteral("0.00016"));

    enter(w.CostoPresentacion(), QStringLiteral("0"));
    w.Notas()->setFocus();
    w.lvPresentaciones()->setChecked(0, true);
    const size_t before = server.statements().size();
    // A zero cost is refused before any statement is sent, and the presentation ticked before the
    // click stays ticked.
    click(w, "cAceptar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("El costo de recompra no puede ser Cero"));
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(w.lvPresentaciones()->checked(0)) << "ticks survive the window's own box";

    // Two presses leave every row unticked, whatever was ticked.
    click(w, "cMarcarTodoPresentaciones");
    // The first press ticks every row and the second clears them all, including row 0, which was
    // ticked beforehand.
    click(w, "cMarcarTodoPresentaciones");
    EXPECT_FALSE(w.lvPresentaciones()->checked(0));
    EXPECT_FALSE(w.lvPresentaciones()->checked(1));

    enter(w.CostoPresentacion(), QStringLiteral("75"));
    w.Notas()->setFocus();
    // "No" to the cancel question keeps the window and the typed 75, now shown as "75.00000".
    dialogs.answer(ui::Answer::No);
    click(w, "cCancelar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea cancelar la operacion y retornar al grid?"));
    EXPECT_EQ(box.title, QStringLiteral("Cancelar"));
    EXPECT_EQ(w.CostoPresentacion()->text(), QStringLiteral("75.00000"));
    // "Yes" closes the window, and no vekSetArt write has been sent during the whole test.
    dialogs.answer(ui::Answer::Yes);
    click(w, "cCancelar");
    dialogs.takeOne();
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridCostoRecompra>(), nullptr);
    EXPECT_TRUE(writes(0).empty());
}

TEST_F(RecompraTest, WithoutAFactorNothingConvertsAndNothingIsSaved)
{
    // A factor of 0 and a null factor are expected to behave the same way.
    for (const QVariant &f : {QVariant(0), QVariant()}) {
        SCOPED_TRACE(f.isValid() ? "0" : "Null");
        // A null cost shows as "0.00". The per-unit box stays empty and disabled because there is
        // nothing to divide by.
        factor(f, QVariant());
        auto &w = openRecompra();
        EXPECT_EQ(w.CostoPresentacion()->text(), QStringLiteral("0.00"));
        EXPECT_TRUE(w.CostoKiloUnidad()->text().isEmpty());
        EXPECT_FALSE(w.CostoKiloUnidad()->isEnabled());
        enter(w.CostoPresentacion(), QStringLiteral("40"));
        // The save is refused with a message, and typing 40 into the presentation cost still fills
        // no per-unit cost.
        click(w, "cAceptar");
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA PRESENTACION NO TIENE FACTOR VALIDO"));
        EXPECT_TRUE(w.CostoKiloUnidad()->text().isEmpty());
        EXPECT_TRUE(writes(0).empty());
        // Both windows are closed so that the next iteration reopens them with the newly scripted
        // factor.
        w.unload();
        m_grid->unload();
        processEvents();
    }
}

TEST_F(RecompraTest, AwayFromTheCentralAgencyNoAgencyIsReadOrWritten)
{
    // A session agency other than the fixture's turns off the agencies tab and skips the agency
    // read entirely.
    gSys.gIdAgencia = QStringLiteral("02");
    auto &w = openRecompra();
    EXPECT_FALSE(w.tabAfectos()->isTabEnabled(1));
    EXPECT_EQ(w.lvAgencias()->count(), 0);
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetAgencias")).empty());
    click(w, "cMarcarTodoPresentaciones");
    const size_t before = server.statements().size();
    click(w, "cAceptar");
    for (const QString &sql : writes(before))
        EXPECT_FALSE(sql.contains(QStringLiteral("'03'"))) << sql.toStdString();
    // Only the three presentation writes go out, and none uses the agency option '03'.
    EXPECT_EQ(writes(before).size(), 3u);
}

} // namespace
