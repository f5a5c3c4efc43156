// Two windows of the item grid around one item: the substitution of its code,
// scheduled for the server's nightly run (F7), and the presentations whose
// cost and price follow a purchased one (F2).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridCodigo.h"
#include "pricing/frmCat_ArticulosGridHijos.h"
#include "shell/Session.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Every right is answered with ERROR 1, which allow() treats as granted, so F7 and F2 are never
// refused for rights here.
class GridChildFixture : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RegisterPricingWindows();
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    }
    // The grid searched, its first item chosen, and `key` released on `list`.
    frmCat_ArticulosGrid &pressOn(ui::ListView *(frmCat_ArticulosGrid::*list)() const, Qt::Key key)
    {
        // searched() opens a fresh grid and searches all items. Its first item, B'20, is the one
        // the windows act on. m_grid is kept so tests can check that the grid is disabled and
        // enabled again.
        auto &grid = searched();
        m_grid = &grid;
        // The member pointer lets each test choose which of the grid's lists gets the key.
        ui::ListView *target = (grid.*list)();
        target->setFocus();
        QTest::keyClick(target, key);
        processEvents();
        return grid;
    }
    static void click(QWidget &w, const char *button)
    {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
        processEvents();
    }
    frmCat_ArticulosGrid *m_grid = nullptr;
};

// Starts with no pending replacement and with a check that accepts any code (ERRNUM 0). The log
// accepts with an empty answer.
class CodigoTest : public GridChildFixture {
protected:
    void SetUp() override
    {
        GridChildFixture::SetUp();
        pending({});
        server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "X"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
        server.on(QStringLiteral("vekSetTLog")).rows({});
    }
    // A null code means no replacement is waiting. A text code is shown on the window and blocks a
    // second replacement.
    void pending(const QVariant &code)
    {
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "47"}}).row({"nCodigo"}, {code});
    }
    frmCat_ArticulosGridCodigo &openCode()
    {
        pressOn(&frmCat_ArticulosGrid::lvArticulos, Qt::Key_F7);
        auto *w = ui::FormRegistry::find<frmCat_ArticulosGridCodigo>();
        if (!w)
            throw std::runtime_error("the code window did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
};

TEST_F(CodigoTest, SaveChecksTheCodeAndLogsTheReplacementWithTildesForQuotes)
{
    auto &w = openCode();
    shot(w);
    // The check runs on the grid's current item, with the quote doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @Opcion='47', @IdArticulo='B''20'"));
    EXPECT_EQ(w.IdActual()->text(), QStringLiteral("B'20"));
    EXPECT_EQ(w.Descripcion()->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_TRUE(w.lblProgramado()->text().isEmpty());
    // The grid stays disabled for as long as the code window is open.
    EXPECT_FALSE(m_grid->isEnabled());

    const size_t before = server.statements().size();
    w.IDArticulo()->setText(QStringLiteral("ARR-0002"));
    click(w, "btActualizar");
    // What the grid reads as it becomes active again is its own business.
    EXPECT_EQ(server.textsSince(before).mid(0, 2),
              (QStringList{"Exec vekSetArticulos @OPCION='X', @IDARTICULO='ARR-0002'",
                           "Exec vekSetTLog @OPCION='A', @eSql = 'Exec vekSetArticulos @OPCION = ~Y~, @IDARTICULO = "
                           "~ARR-0002~, @IDANTERIOR = ~B~~20~', @IdUsuario='ana', @Notas='SUSTITUCION DE CODIGO', "
                           "@oCodigo='B''20', @nCodigo='ARR-0002'"}));
    const Box box = dialogs.takeOne();
    // A successful scheduling is reported with the title "Error" and an information icon. The test
    // pins exactly these values.
    EXPECT_EQ(box.text, QStringLiteral("Codigo Programado para modificacion, Las modificaciones se ejecutan a las 9pm "
                                       "en la central y 9:30pm en los paises"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridCodigo>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
}

TEST_F(CodigoTest, RefusalsKeepTheWindowAndLogNothing)
{
    struct Case {
        const char *what;
        const char *code;
        std::optional<QVariantList> check;     // ERRNUM, ERRDESC; nullopt: an answer without its row
        std::optional<QVariantList> logAnswer; // ERRNUM, ERRDESC; nullopt: the log fails outright
        QStringList sent;                      // procedure and option
        QString box;
        QString title;
        bool stays;
    };
    // Codes with a quote or a tilde are refused before anything is sent, since tildes stand for
    // quotes in the log. ERRNUM 2 passes as a warning, but 1 refuses. A log that refuses or fails
    // outright keeps the window. A check with no row is answered with its own message. Only the
    // local check uses the title "ERROR".
    const Case cases[] = {
        {"a quote",
         "AR'1",
         QVariantList{0, ""},
         QVariantList{0, ""},
         {},
         "EL CODIGO NO PUEDE CONTENER ' NI ~",
         "ERROR",
         true},
        {"a tilde",
         "AR~1",
         QVariantList{0, ""},
         QVariantList{0, ""},
         {},
         "EL CODIGO NO PUEDE CONTENER ' NI ~",
         "ERROR",
         true},
        {"refused",
         "ARR-1",
         QVariantList{1, "EL CODIGO YA EXISTE"},
         QVariantList{0, ""},
         {"X"},
         "EL CODIGO YA EXISTE",
         "ERROR",
         true},
        {"a warning passes",
         "ARR-1",
         QVariantList{2, "AVISO"},
         QVariantList{0, ""},
         {"X", "A"},
         "Codigo Programado para modificacion, Las modificaciones se ejecutan a las 9pm en la central y 9:30pm en los "
         "paises",
         "Error",
         false},
        {"log refused",
         "ARR-1",
         QVariantList{0, ""},
         QVariantList{5, "LOG LLENO"},
         {"X", "A"},
         "LOG LLENO",
         "Error",
         true},
        {"log fails", "ARR-1", QVariantList{0, ""}, std::nullopt, {"X", "A"}, "sin espacio", "Error", true},
        {"check without its row",
         "ARR-1",
         std::nullopt,
         QVariantList{0, ""},
         {"X"},
         "El servidor no devolvió la respuesta de la operación",
         "Error",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Scripting the same procedure again replaces the previous case's answers.
        if (c.check)
            server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "X"}}).row({"ERRNUM", "ERRDESC"}, *c.check);
        else
            server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "X"}}).rows({"ERRNUM", "ERRDESC"});
        if (c.logAnswer)
            server.on(QStringLiteral("vekSetTLog")).row({"ERRNUM", "ERRDESC"}, *c.logAnswer);
        else
            server.on(QStringLiteral("vekSetTLog")).fails(QStringLiteral("sin espacio"));
        // Each case opens a fresh grid and code window. Both are unloaded at the end of the loop,
        // so no case inherits another's windows.
        auto &w = openCode();
        const size_t before = server.statements().size();
        w.IDArticulo()->setText(QLatin1String(c.code));
        click(w, "btActualizar");
        QStringList sent;
        // Takes the OPCION of at most two statements after the click, the check and the log, so
        // that any reads by the grid are left out.
        for (size_t i = before; i < server.statements().size() && sent.size() < 2; ++i)
            sent << server.statements()[i].param(QStringLiteral("OPCION"));
        EXPECT_EQ(sent, c.sent);
        const Box box = dialogs.takeOne();
        // Compared with contains, because an outright failure's text may be wrapped in more words.
        EXPECT_TRUE(box.text.contains(c.box)) << box.text.toStdString();
        EXPECT_EQ(box.title, c.title);
        auto *still = ui::FormRegistry::find<frmCat_ArticulosGridCodigo>();
        EXPECT_EQ(still != nullptr, c.stays);
        if (still) {
            // A refused code stays in the box for the user to correct.
            EXPECT_EQ(still->IDArticulo()->text(), QLatin1String(c.code));
            still->unload();
        }
        m_grid->unload();
        processEvents();
    }
}

TEST_F(CodigoTest, F10ProposesTheFamilysNextCodeFromThreeCharacters)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "O"}}).row({"CORRE"}, {"ARR-0007"});
    struct Case {
        const char *typed;
        const char *asked; // nullptr: nothing sent, the message shown
        const char *after;
    };
    // With fewer than three characters, nothing is sent and the text stays. Otherwise only the
    // first three are sent, so "ARR-123456" asks for "ARR", and the server's answer replaces the
    // box's text.
    const Case cases[] = {
        {"", nullptr, ""},
        {"AR", nullptr, "AR"},
        {"ARR", "ARR", "ARR-0007"},
        {"ARR-123456", "ARR", "ARR-0007"},
    };
    auto &w = openCode();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        w.IDArticulo()->setText(QLatin1String(c.typed));
        w.IDArticulo()->setFocus();
        const size_t before = server.statements().size();
        // The message box count proves that a proposal that works shows no box.
        const size_t boxes = dialogs.shown().size();
        QTest::keyClick(w.IDArticulo(), Qt::Key_F10);
        if (c.asked) {
            ASSERT_EQ(server.statements().size(), before + 1);
            EXPECT_EQ(server.last().text,
                      QStringLiteral("EXEC vekGetArticulos @OPCION='O', @CONSULTA='") + QLatin1String(c.asked) + u'\'');
            EXPECT_EQ(dialogs.shown().size(), boxes);
        } else {
            EXPECT_EQ(server.statements().size(), before);
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QStringLiteral("DEBE PROPORCIONAR AL MENOS LOS PRIMEROS 3 CARACTERES"));
            // This message has no title and no icon, unlike the window's other messages.
            EXPECT_EQ(box.title, QString());
            EXPECT_EQ(box.icon, ui::Icon::None);
        }
        EXPECT_EQ(w.IDArticulo()->text(), QLatin1String(c.after));
    }
}

TEST_F(CodigoTest, APendingReplacementIsShownAndTakesNoSecond)
{
    pending(QStringLiteral("ARR-0009"));
    auto &w = openCode();
    // A pending code fills the label and disables saving, so a second replacement cannot be
    // scheduled.
    EXPECT_EQ(w.lblProgramado()->text(), QStringLiteral("ESTE CODIGO SERA SUSTITUIDO POR: ARR-0009"));
    EXPECT_FALSE(child<QPushButton>(w, "btActualizar")->isEnabled());

    // "Salir" writes nothing and gives the grid back.
    click(w, "btRegresar");
    // Leaving writes neither the replacement nor its log.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos")).empty());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetTLog")).empty());
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridCodigo>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
}

class HijosTest : public GridChildFixture {
protected:
    void SetUp() override
    {
        GridChildFixture::SetUp();
        // The presentation states 1, 0 and null come out as ticked, unticked and unticked.
        server.on(QStringLiteral("vekGetArt"), {{"OPCION", "D"}})
            .rows({"Descripcion", "IdPresentacion", "Estado"},
                  {{"BOLSA 1 LB", 205, 1}, {"QUINTAL", 207, 0}, {"SACO", 208, {}}});
        server.on(QStringLiteral("vekSetArt")).rows({});
    }
    // F2 on the presentations list opens the window for the grid's current presentation, 205, the
    // first row of the presentation answer.
    frmCat_ArticulosGridHijos &openChildren()
    {
        pressOn(&frmCat_ArticulosGrid::lvPresentaciones, Qt::Key_F2);
        auto *w = ui::FormRegistry::find<frmCat_ArticulosGridHijos>();
        if (!w)
            throw std::runtime_error("the children window did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    // A tick or untick, as the user's click on the box makes it.
    static void tick(frmCat_ArticulosGridHijos &w, int row, bool on)
    {
        // Sets the check state through the model, which is what a view does when the box is
        // clicked, so the window's reaction to a change runs.
        auto *model = w.lvData()->model();
        model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        processEvents();
    }
    static std::vector<bool> ticks(frmCat_ArticulosGridHijos &w)
    {
        std::vector<bool> out;
        for (int r = 0; r < w.lvData()->count(); ++r)
            out.push_back(w.lvData()->checked(r));
        return out;
    }
};

TEST_F(HijosTest, LoadingTicksTheLinkedRowsAndSendsNothingElse)
{
    auto &w = openChildren();
    shot(w);
    // 205 is the presentation selected in the grid, and the item code carries its doubled quote.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetArt @Opcion = 'D', @IdArticulo = 'B''20', @IdPresentacion=205"));
    EXPECT_EQ(child<QLabel>(w, "IdArticulo")->text(), QStringLiteral("B'20 ARROZ BLANCO"));
    EXPECT_EQ(w.lvData()->count(), 3);
    EXPECT_EQ(w.lvData()->subItem(1, 1), QStringLiteral("207"));
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false}));
    // Ticks set while loading do not trigger the write that a user's tick sends.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArt")).empty());
    EXPECT_FALSE(m_grid->isEnabled());
}

TEST_F(HijosTest, TickLinksWithTheUserAndUntickUnlinksWithout)
{
    auto &w = openChildren();
    tick(w, 1, true);
    // A tick sends option A with the ticked row's IdPresentacion as IdAfecta, plus the user. An
    // untick sends option B without the user. Either way the changed row becomes the selected one.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetArt @Opcion = 'A', @IdPresentacion=205,@IdAfecta = 207, @IdUsuario = 'ana'"));
    EXPECT_EQ(w.lvData()->selectedRow(), 1);
    tick(w, 0, false);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetArt @Opcion = 'B', @IdPresentacion=205,@IdAfecta = 205"));
    EXPECT_EQ(w.lvData()->selectedRow(), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    // Returning to the window reads the list again.
    const size_t before = server.statements().size();
    // Activating another window and then this one again triggers exactly one read of the list.
    desktopActivates(*m_grid);
    ui::activate(&w);
    EXPECT_EQ(server.textsSince(before).size(), 1);
}

TEST_F(HijosTest, ARefusedLinkIsShownAndTheBoxShowsTheServersState)
{
    auto &w = openChildren();
    server.on(QStringLiteral("vekSetArt")).row({"ERRNUM", "ERRDESC"}, {1, "PRESENTACION INACTIVA"});
    const size_t before = server.statements().size();
    tick(w, 2, true);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("PRESENTACION INACTIVA"));
    // After a refusal the list is read again, and the ticks follow the server's states, so row 2
    // stays unticked.
    EXPECT_EQ(server.textsSince(before).size(), 2) << "the write and the list read again";
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false}));

    // A write that fails outright is shown and leaves no tick the server lacks.
    server.on(QStringLiteral("vekSetArt")).fails(QStringLiteral("sin conexion"));
    tick(w, 1, true);
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("sin conexion")));
    // An outright failure leaves no re-read to count on, yet ticking and unticking both leave the
    // boxes as the server last reported them.
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false}));
    tick(w, 0, false);
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("sin conexion")));
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false}));
}

TEST_F(HijosTest, EscClosesAndGivesTheGridBack)
{
    auto &w = openChildren();
    QTest::keyClick(w.lvData(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridHijos>(), nullptr);
    EXPECT_TRUE(m_grid->isEnabled());
}

TEST_F(HijosTest, AwayFromTheCentralAgencyF2Refuses)
{
    // Any agency id other than the central one refuses F2 before the presentations are read.
    gSys.gIdAgencia = QStringLiteral("02");
    pressOn(&frmCat_ArticulosGrid::lvPresentaciones, Qt::Key_F2);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Este proceso solo se puede realizar en la agencia central"));
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridHijos>(), nullptr);
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetArt")).empty());
}

} // namespace
