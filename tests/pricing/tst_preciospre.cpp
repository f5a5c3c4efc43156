// The price of a presentation, opened by F12 on the item grid: the arithmetic
// of margins and prices, the checks of a save and what it sends, the write
// back into the grid, and the manual cost correction behind F10.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/format/VbFormat.h"
#include "platform/ui/ListView.h"
#include "pricing/PriceMath.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ListasPreciosCos.h"
#include "pricing/frmCat_ListasPreciosPre.h"
#include "shell/Session.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Writes a value with the four-decimal quantity pattern, the way the price window shows Margen,
// Precio and Minimo.
QString four(double v)
{
    return format::VbFormat(v, format::patterns::Quantity);
}
// Writes a value with the five-decimal rate pattern, the way the window shows Costo and
// Margen_Minimo.
QString five(double v)
{
    return format::VbFormat(v, format::patterns::Rate);
}

TEST(PriceMathTest, MarginsAndPricesBothWays)
{
    // Cost 10 and VAT 12, the numbers users know.
    EXPECT_EQ(four(price::PriceFromMargin(10, 50, 12)), QStringLiteral("16.8000"));
    // A markup is applied to the cost and then VAT is added: 10 × 1.20 × 1.12 = 13.44, and 10 ×
    // 1.50 × 1.12 = 16.80 on the line above.
    EXPECT_EQ(four(price::PriceFromMargin(10, 20, 12)), QStringLiteral("13.4400"));
    // A margin is read from the net price instead: 16.8 / 1.12 = 15 net, and (15 − 10) / 15 =
    // 33.33333 percent. The result is optional, so it is dereferenced here.
    EXPECT_EQ(five(*price::MarginOfPrice(10, 16.8, 12)), QStringLiteral("33.33333"));
    // The expected figures match the price divided by 1.02 and rounded to cents: 16.8 / 1.02 =
    // 16.4706, which gives 16.47. On the last line, 102 / 1.02 gives exactly 100.
    EXPECT_EQ(four(price::ProposedMinimum(16.8)), QStringLiteral("16.4700"));
    // The expected minimum margin is the price margin less the minimum's drop from the price, as a
    // percentage of the price: 33.33333 − (0.33 / 16.8 × 100 = 1.96429) = 31.36905.
    EXPECT_EQ(five(*price::MarginOfMinimum(10, 16.47, 16.8, 12)), QStringLiteral("31.36905"));
    // The two meanings of a margin: a markup of 50 on the cost is a margin of a
    // third of the net price.
    EXPECT_EQ(five(*price::MarginOfPrice(10, price::PriceFromMargin(10, 50, 12), 12)), QStringLiteral("33.33333"));

    struct NoMargin {
        double cost;
        double price;
    };
    // A cost of zero or below, or a zero price, gives no margin at all rather than a number. The
    // cases cover both kinds.
    for (const NoMargin &c : {NoMargin{0, 16.8}, NoMargin{-1, 16.8}, NoMargin{10, 0}}) {
        EXPECT_FALSE(price::MarginOfPrice(c.cost, c.price, 12)) << c.cost << " " << c.price;
        EXPECT_FALSE(price::MarginOfMinimum(c.cost, 5, c.price, 12)) << c.cost << " " << c.price;
    }
    // With no cost there is nothing to mark up, so the price is zero. A zero price likewise
    // proposes a zero minimum on the next line.
    EXPECT_EQ(price::PriceFromMargin(0, 50, 12), 0);
    EXPECT_EQ(price::ProposedMinimum(0), 0);
    EXPECT_EQ(price::ProposedMinimum(102), 100);
}

// Columns of the scripted vekGetListasPrecios answer. A nonzero ERROR with its ERRDESC makes an
// error row, as the load test shows.
const QStringList kRowColumns{"ERROR",  "ERRDESC", "IDArticulo",    "Descripcion", "Presentacion", "Costo",
                              "Margen", "Precio",  "Margen_Minimo", "Minimo",      "Tipo",         "Liquidacion"};

class PreciosPreTest : public GridFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and then the pricing windows are registered so that
        // F12 and F10 can find and open them.
        GridFixture::SetUp();
        RegisterPricingWindows();
        // Every permission question is answered as granted (ERROR 1). The F10 test narrows this to
        // the COS menu.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        // The default row is cost 10, direct type, and no clearance. Its figures are the ones
        // worked out in the PriceMathTest.
        scriptRow(10, 33.333333, 16.8, 31.369048, 16.47, "D", 0);
        // A save is answered with ERRNUM 0, which counts as accepted. The refusal test overrides
        // this answer.
        server.on(QStringLiteral("vekSetListasPrecios")).row({"ERRNUM", "ERRDESC"}, {0, ""});
    }
    void scriptRow(double cost, double margin, double price, double minMargin, double minimum, const char *tipo,
                   int clearance)
    {
        // Only reads with OPCION F get this row. Calling this again within a test sets the row
        // that later loads read.
        server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "F"}})
            .row(kRowColumns, {0, "", "B'20", "ARROZ BLANCO", "BOLSA 5 LB", cost, margin, price, minMargin, minimum,
                               tipo, clearance});
    }
    // The grid searched, its second presentation chosen, and F12 pressed on
    // it: the price window, if it stayed open.
    frmCat_ListasPreciosPre *pressF12()
    {
        // The grid is kept in m_grid so that tests can check its enabled state, its cells and its
        // timer after the price window closes.
        auto &grid = searched();
        m_grid = &grid;
        grid.lvPresentaciones()->setFocus();
        // Index 1 is the second presentation. The load statements that tests check carry its
        // IDTABLA 7002.
        grid.lvPresentaciones()->setCurrentIndex(grid.lvPresentaciones()->model()->index(1, 0));
        QTest::keyClick(grid.lvPresentaciones(), Qt::Key_F12);
        processEvents();
        // This is null when the window closed itself during load, as happens when the row is
        // missing.
        return ui::FormRegistry::find<frmCat_ListasPreciosPre>();
    }
    frmCat_ListasPreciosPre &openPrice()
    {
        auto *w = pressF12();
        // Throwing stops the test here instead of dereferencing a null window further on.
        if (!w)
            throw std::runtime_error("the price window did not stay open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    // Types into an amount box and leaves it with Enter.
    static void enter(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        // The box is cleared first so that the old amount does not prefix the typed text.
        box->clear();
        type(box, text);
        // Return is what leaves the box, and leaving it is what triggers the recalculation the
        // tests check.
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void chooseType(frmCat_ListasPreciosPre &w, int row)
    {
        w.cbTipo()->setCurrentIndex(row);
        // QComboBox::setCurrentIndex does not emit activated, which Qt emits only on a user pick.
        // The form reacts to that pick, so the signal is emitted by hand.
        emit w.cbTipo()->activated(row);
    }
    static QStringList amounts(frmCat_ListasPreciosPre &w)
    {
        // The order here is Margen, Precio, Margen_Minimo, Minimo, which is the order every
        // expected list in these tests uses.
        return {w.Margen()->text(), w.Precio()->text(), w.Margen_Minimo()->text(), w.Minimo()->text()};
    }
    void clickSave(frmCat_ListasPreciosPre &w)
    {
        QTest::mouseClick(child<QPushButton>(w, "btActualizar"), Qt::LeftButton);
        // Pending events are processed so that boxes, closing and write-back have happened before
        // the test checks them.
        processEvents();
    }
    frmCat_ArticulosGrid *m_grid = nullptr;
};

TEST_F(PreciosPreTest, F12LoadsTheRowInDollarsAndTheTypeDecidesWhatIsEdited)
{
    auto &w = openPrice();
    // The load asks for IDTABLA 7002, the chosen presentation, and always in USD.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetListasPrecios @OPCION='F', @IDTABLA=7002,@IDMONEDA='USD'"));
    EXPECT_EQ(w.IDTabla()->text(), QStringLiteral("7002"));
    EXPECT_EQ(w.caption(), QStringLiteral("Precio"));
    EXPECT_EQ(child<QLabel>(w, "lTitulo")->text(), QStringLiteral(" Precios"));
    EXPECT_EQ(child<QLineEdit>(w, "IDArticulo")->text(), QStringLiteral("B'20"));
    EXPECT_EQ(child<QLineEdit>(w, "DescripcionProd")->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(w.Costo()->text(), QStringLiteral("10.00000"));
    EXPECT_EQ(amounts(w), (QStringList{"33.33333", "16.8000", "31.36905", "16.4700"}));
    // The price window disables the grid while it is open and records the grid as the caller form
    // that it gives control back to.
    EXPECT_FALSE(m_grid->isEnabled());
    EXPECT_EQ(gHand.gCallerForm.data(), m_grid);

    struct Step {
        int row;
        const char *type;
        bool direct;
    };
    for (const Step &s :
         {Step{0, "D - DIRECTO", true}, Step{1, "M - POR MARGEN", false}, Step{0, "D - DIRECTO", true}}) {
        chooseType(w, s.row);
        EXPECT_EQ(w.cbTipo()->currentText(), QLatin1String(s.type));
        EXPECT_EQ(w.Precio()->isEnabled(), s.direct);
        EXPECT_EQ(w.Minimo()->isEnabled(), s.direct);
        EXPECT_EQ(w.Margen()->isEnabled(), !s.direct);
        EXPECT_EQ(w.Margen_Minimo()->isEnabled(), !s.direct);
        EXPECT_EQ(amounts(w), (QStringList{"33.33333", "16.8000", "31.36905", "16.4700"})) << "nothing recalculated";
    }
    // The cost is never editable here. It is changed only through the F10 correction.
    EXPECT_FALSE(w.Costo()->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
    shot(w, QStringLiteral("precio"));
}

TEST_F(PreciosPreTest, LeavingABoxRecalculatesWhatDependsOnIt)
{
    struct Case {
        const char *what;
        double cost;
        const char *tipo;
        const char *box;
        const char *typed;
        QStringList shown; // Margen, Precio, Margen_Minimo, Minimo
    };
    const Case cases[] = {
        {"margin", 10, "M", "Margen", "50", {"50.0000", "16.8000", "31.36905", "16.4700"}},
        {"minimum margin", 10, "M", "Margen_Minimo", "20", {"33.33333", "16.8000", "20.00000", "13.4400"}},
        {"price", 10, "D", "Precio", "16.80", {"33.33333", "16.8000", "31.36905", "16.4700"}},
        {"price of a large amount", 10, "D", "Precio", "1234.5", {"99.09275", "1,234.5000", "97.13163", "1,210.2900"}},
        {"minimum", 10, "D", "Minimo", "15", {"33.33333", "16.8000", "22.61905", "15.0000"}},
        {"price without cost", 0, "D", "Precio", "16.80", {"0.0000", "16.8000", "0.00000", "16.4700"}},
        {"zero price", 10, "D", "Precio", "0", {"0.0000", "0.0000", "0.00000", "0.0000"}},
        {"margin without cost", 0, "M", "Margen", "50", {"50.0000", "0.0000", "31.36905", "16.4700"}},
    };
    for (const Case &c : cases) {
        // Each case loads a fresh row with its own cost and type, so no case sees an earlier
        // case's typing.
        scriptRow(c.cost, 33.333333, 16.8, 31.369048, 16.47, c.tipo, 0);
        auto &w = openPrice();
        const size_t before = server.statements().size();
        enter(child<QLineEdit>(w, c.box), QLatin1String(c.typed));
        EXPECT_EQ(amounts(w), c.shown) << c.what;
        // Recalculation happens in the window alone and sends no statement.
        EXPECT_EQ(server.statements().size(), before) << c.what;
        // Both windows are unloaded so that the next openPrice searches the grid again from the
        // start.
        w.unload();
        m_grid->unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PreciosPreTest, SaveChecksInOrderThenSendsTheRowAndWritesBack)
{
    // The note's apostrophe goes out doubled, as in 'ajuste d''oferta'. The user comes from the
    // session.
    const QString saved = QStringLiteral(
        "Exec vekSetListasPrecios @OPCION = 'H' ,@IDTABLA = 7002 ,@PRECIO = 20 ,@MARGEN = 44 ,@MINIMO = 19.61 "
        ",@MARGEN_MINIMO = 42.05 ,@TIPO = 'D' ,@USUARIO = 'ana' ,@Liquidacion = 0 ,@NOTAS = 'ajuste d''oferta'");
    auto &w = openPrice();
    const size_t before = server.statements().size();

    // A minimum above the price: refused, the typed values stay.
    enter(w.Minimo(), QStringLiteral("17"));
    clickSave(w);
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("El precio minimo debe ser menor al precio regular"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // This box has no icon, unlike the Information icon on the notes box below.
    EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(w.Minimo()->text(), QStringLiteral("17.0000"));
    // A refusal leaves the typed values in place and sends nothing, not even a reload.
    EXPECT_EQ(server.statements().size(), before) << "no reload after the program's own box";

    // Equal passes that check; a changed price then needs its notes.
    enter(w.Minimo(), QStringLiteral("16.8"));
    clickSave(w);
    box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Debe justificar el porque del cambio de precio, Ingrese NOTAS"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    // Notes made only of spaces are treated as empty and refused in the same way.
    w.Notas()->setText(QStringLiteral("   "));
    clickSave(w);
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error")) << "blanks are no notes";
    EXPECT_EQ(server.statements().size(), before);

    enter(w.Precio(), QStringLiteral("20"));
    // Price 20 gives the following: net 17.857 and margin 44. The minimum is 20 / 1.02 = 19.61.
    // The minimum margin is 44 − (0.39 / 20 × 100) = 42.05.
    EXPECT_EQ(amounts(w), (QStringList{"44.00000", "20.0000", "42.05000", "19.6100"}));
    w.Notas()->setText(QStringLiteral("ajuste d'oferta"));
    clickSave(w);
    // Exactly one statement goes out between the check that passed and the close, and it is the
    // save.
    EXPECT_EQ(server.textsSince(before), QStringList{saved});
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ListasPreciosPre>(), nullptr) << "closed";
    EXPECT_TRUE(m_grid->isEnabled());
    // Before the reload, the grid shows the saved amounts in the window's four-decimal form.
    EXPECT_EQ(m_grid->presentationCell(presentation_col::Precio), QStringLiteral("20.0000"));
    EXPECT_EQ(m_grid->presentationCell(presentation_col::Minimo), QStringLiteral("19.6100"));

    // Half a second later the grid reads its presentations from the server.
    QTimer *timer = m_grid->TGrid();
    EXPECT_TRUE(timer->isActive());
    const size_t saving = server.statements().size();
    // The wait lasts until the single-shot timer has fired and the grid has reread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    // The reread is the second statement after the save. The article id goes out with its quote
    // doubled.
    EXPECT_EQ(server.textsSince(saving).value(1),
              QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'"));
    // After the reload, the cell is in the grid's own "$ ##,##0.00" form, taken from the server's
    // 1500.
    EXPECT_EQ(m_grid->presentationCell(presentation_col::Precio), QStringLiteral("$ 1,500.00"));
}

TEST_F(PreciosPreTest, WhatASaveSendsFollowsWhatChanged)
{
    struct Case {
        const char *what;
        int typeRow; // -1 leaves the type
        bool clearance;
        const char *price; // typed into Precio, or null
        bool sends;
        const char *tipoSent;
        const char *clearanceSent;
    };
    const Case cases[] = {
        {"nothing changed", -1, false, nullptr, false, "", ""},
        {"the type alone", 1, false, nullptr, true, "'M'", "0"},
        {"the clearance alone", -1, true, nullptr, true, "'D'", "1"},
        {"the price left as it was", -1, false, "16.8", false, "", ""},
    };
    for (const Case &c : cases) {
        auto &w = openPrice();
        if (c.typeRow >= 0)
            chooseType(w, c.typeRow);
        // Setting false leaves the loaded clearance of 0 unchanged, so only the clearance case
        // changes it.
        w.chkLiquidacion()->setChecked(c.clearance);
        if (c.price)
            enter(w.Precio(), QLatin1String(c.price));
        const size_t before = server.statements().size();
        clickSave(w);
        const std::vector<Statement> sent = server.calls(QStringLiteral("vekSetListasPrecios"));
        EXPECT_EQ(server.statements().size() - before, c.sends ? 1U : 0U) << c.what;
        if (c.sends) {
            const Statement &s = sent.back();
            // The type goes out quoted in the statement text, but param returns the bare value, so
            // the quotes are stripped from the expected value.
            EXPECT_EQ(s.param(QStringLiteral("TIPO")), QString::fromLatin1(c.tipoSent).remove(u'\'')) << c.what;
            EXPECT_EQ(s.param(QStringLiteral("Liquidacion")), QLatin1String(c.clearanceSent)) << c.what;
            // No notes are sent, because neither case changed a price and so neither demanded
            // them.
            EXPECT_EQ(s.param(QStringLiteral("NOTAS")), QString()) << c.what;
        }
        // The window closes whether or not anything was sent.
        EXPECT_EQ(ui::FormRegistry::find<frmCat_ListasPreciosPre>(), nullptr) << c.what << " closes";
        // The grid cell is rewritten in four-decimal form even when nothing was sent.
        EXPECT_EQ(m_grid->presentationCell(presentation_col::Precio), QStringLiteral("16.8000")) << c.what;
        m_grid->unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PreciosPreTest, ARefusedSaveKeepsTheWindowAndTheGridRow)
{
    // A nonzero ERRNUM is a refusal, and its ERRDESC becomes the box text.
    server.on(QStringLiteral("vekSetListasPrecios")).row({"ERRNUM", "ERRDESC"}, {5, "LISTA DE PRECIOS BLOQUEADA"});
    auto &w = openPrice();
    w.chkLiquidacion()->setChecked(true);
    clickSave(w);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LISTA DE PRECIOS BLOQUEADA"));
    // On refusal the window stays open, the grid keeps the server's formatted cell, and the grid
    // stays disabled behind the window.
    EXPECT_NE(ui::FormRegistry::find<frmCat_ListasPreciosPre>(), nullptr);
    EXPECT_EQ(m_grid->presentationCell(presentation_col::Precio), QStringLiteral("$ 7.25"));
    EXPECT_FALSE(m_grid->isEnabled());
}

TEST_F(PreciosPreTest, ALoadWithoutARowClosesAndAnErrorRowIsShown)
{
    // Columns arrive with no rows, and this empty result is the case of a missing row.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "F"}}).rows(kRowColumns);
    // With no row, the window closes itself during load, so pressF12 finds no window.
    EXPECT_EQ(pressF12(), nullptr);
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    // The closed window gives the grid back enabled.
    EXPECT_TRUE(m_grid->isEnabled());
    m_grid->unload();
    processEvents();

    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "F"}})
        .row(kRowColumns, {1, "NO HAY PRECIO EN USD", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    auto &w = openPrice();
    box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("NO HAY PRECIO EN USD"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    // With an error row, the window stays visible and its amounts are left empty.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Precio()->text(), QString());
}

TEST_F(PreciosPreTest, SalirSendsNothingAndGivesTheGridBack)
{
    auto &w = openPrice();
    const size_t before = server.statements().size();
    // A typed but unsaved price is dropped by leaving.
    enter(w.Precio(), QStringLiteral("99"));
    QTest::mouseClick(child<QPushButton>(w, "btRegresar"), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(m_grid->isEnabled());
    // Leaving also starts the grid's delayed reload, just as a save does.
    EXPECT_TRUE(m_grid->TGrid()->isActive());
    EXPECT_EQ(m_grid->presentationCell(presentation_col::Precio), QStringLiteral("$ 7.25"));
}

// Half a second after the price window closes the grid reads its presentations
// again and selects the first; a deactivation asked before that and answered
// after it still goes to the presentation its question named.
TEST_F(PreciosPreTest, ADeactivationAnsweredAfterTheGridsReloadTakesThePresentationItNamed)
{
    // Every deactivation the server receives is accepted.
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "V"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    struct Case {
        int row;
        const char *description;
        const char *id;
    };
    // Each case pairs a grid row with its presentation description and its id. Row 0 is covered
    // last, where the reload's selection already matches.
    const Case cases[] = {{1, "BOLSA 5 LB", "206"}, {2, "QUINTAL", "207"}, {0, "BOLSA 1 LB", "205"}};
    for (const Case &c : cases) {
        auto &price = openPrice();
        QTest::mouseClick(child<QPushButton>(price, "btRegresar"), Qt::LeftButton);
        processEvents();
        // The reload has not run yet, so the question below can overlap it.
        ASSERT_TRUE(m_grid->TGrid()->isActive()) << c.row;
        ui::ListView *list = m_grid->lvPresentaciones();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(c.row, 0));
        // The lambda runs while the confirmation box is open. It waits for the reload and sees the
        // selection reset to row 0 before Yes is given.
        dialogs
            .whileNextBoxOpen([this] {
                // The user takes a moment over the question: the grid's reload runs.
                EXPECT_TRUE(QTest::qWaitFor([this] { return !m_grid->TGrid()->isActive(); }));
                EXPECT_EQ(m_grid->selectedPresentationRow(), 0);
            })
            .answer(ui::Answer::Yes);
        const size_t before = server.statements().size();
        QTest::keyClick(list, Qt::Key_Delete);
        processEvents();
        // The question names the presentation chosen before the reload, with its parts joined by
        // carriage returns.
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Esta seguro de desactivar la presentacion:\rB'20 - ARROZ "
                                                         "BLANCO\r") +
                                              QLatin1String(c.description));
        QStringList deactivations;
        // The reload's own reads fall in the same span, so only the deactivation statements are
        // kept.
        for (const QString &text : server.textsSince(before))
            if (text.startsWith(QLatin1String("Exec vekSetArticulos")))
                deactivations << text;
        // The one deactivation carries the id of the presentation the question named, not the id
        // of row 0.
        EXPECT_EQ(deactivations, QStringList{QStringLiteral("Exec vekSetArticulos @OPCION = 'V', @IDPRESENTACION = ") +
                                             QLatin1String(c.id) + QStringLiteral(", @USUARIO = 'ana'")})
            << c.row;
        m_grid->unload();
        processEvents();
    }
}

TEST_F(PreciosPreTest, F10CorrectsTheCostAndThePriceWindowReadsItsRowAgain)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "U"}})
        .row({"IDPRESENTACION", "COSTO", "MONEDA"}, {206, 12.3456, "USD"});
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "T"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    const QString question = QStringLiteral("El costo debe de actualizarse unicamente por medio de compras, \r"
                                            "desea proceder con la alteracion del costo? (El cambio quedara "
                                            "registrado)");
    // Without the right.
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "COS"}}).row({"ERROR"}, {0});
    auto &w = openPrice();
    QTest::keyClick(w.Notas(), Qt::Key_F10);
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [COS], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ListasPreciosCos>(), nullptr);

    // With it, answered No.
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "COS"}}).row({"ERROR"}, {1});
    // The answer is set before F10, so the question box takes it when it opens.
    dialogs.answer(ui::Answer::No);
    QTest::keyClick(w.Notas(), Qt::Key_F10);
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, question);
    EXPECT_EQ(box.title, QStringLiteral("Alterar?"));
    EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ListasPreciosCos>(), nullptr);

    // Answered Yes: the cost window, loaded from the price row.
    enter(w.Precio(), QStringLiteral("99"));
    dialogs.answer(ui::Answer::Yes);
    size_t before = server.statements().size();
    QTest::keyClick(w.Notas(), Qt::Key_F10);
    // This takes the confirmation box, answered Yes, so that later checks see only newer boxes.
    dialogs.takeOne();
    auto *cost = ui::FormRegistry::find<frmCat_ListasPreciosCos>();
    ASSERT_NE(cost, nullptr);
    // The price window stays disabled while the cost window is open on top of it.
    EXPECT_FALSE(w.isEnabled());
    // The cost window carries the price row's IDTABLA as its tag and copies the article,
    // description and presentation from the price window.
    EXPECT_EQ(cost->tag(), QStringLiteral("7002"));
    EXPECT_EQ(cost->IdArticulo()->text(), QStringLiteral("B'20"));
    EXPECT_EQ(cost->Descripcion()->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(cost->Presentacion()->text(), QStringLiteral("BOLSA 5 LB"));
    EXPECT_EQ(child<QLabel>(*cost, "lTitulo")->text(), QStringLiteral("  Modificación Manual de Costo"));
    QStringList sent = server.textsSince(before);
    // The cost and its currency are read by the table id. The read returns the presentation id,
    // and the later store uses that id.
    EXPECT_EQ(sent.last(), QStringLiteral("Exec vekGetArticulos @OPCION='U', @IDTABLA=7002"));
    // The warning is built from the MONEDA column, which here is USD.
    EXPECT_EQ(cost->lWarn()->text(), QStringLiteral("EL COSTO ESTA EN USD, SIN IMPUESTO DE VENTA"));
    EXPECT_EQ(cost->Costo()->text(), QStringLiteral("12.34560"));
    shot(*cost, QStringLiteral("costo"));

    // A zero cost is refused; a cost is stored and the price row read again.
    cost->Costo()->setText(QString());
    before = server.statements().size();
    QTest::mouseClick(child<QPushButton>(*cost, "btActualizar"), Qt::LeftButton);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL COSTO NO PUEDE SER CERO"));
    EXPECT_EQ(server.statements().size(), before);
    // The price row is scripted again before the store, so the reread that follows the store
    // returns cost 15.5.
    scriptRow(15.5, 7.52688, 16.8, 5.30049, 16.47, "D", 0);
    cost->Costo()->setText(QStringLiteral("15.5"));
    QTest::mouseClick(child<QPushButton>(*cost, "btActualizar"), Qt::LeftButton);
    processEvents();
    sent = server.textsSince(before);
    // Exactly two statements go out: the store by presentation id 206, and then the reread of the
    // price row.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(
        sent[0],
        QStringLiteral("Exec vekSetArticulos @OPCION='T', @IDPRESENTACION=206, @USUARIO_MODIFICA='ana', @COSTO=15.5"));
    EXPECT_EQ(sent[1], QStringLiteral("Exec vekGetListasPrecios @OPCION='F', @IDTABLA=7002,@IDMONEDA='USD'"));
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ListasPreciosCos>(), nullptr);
    // The cost window closes and the price window is enabled again, now showing the reread cost.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.Costo()->text(), QStringLiteral("15.50000"));
    EXPECT_EQ(w.Precio()->text(), QStringLiteral("16.8000")) << "the unsaved price is gone";
    EXPECT_TRUE(dialogs.shown().size() > 0);
}

} // namespace
