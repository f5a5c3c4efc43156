// The price and availability query over the item master.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "lookups/frmCon_ArtCostoVenta.h"
#include "platform/ui/Grid.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_ArticulosCon.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"
#include "tst_standins.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Item reply columns in the order the tests give row values. In the grid, column 1 holds
// IdPresentacion and is hidden; the others are shown in order from column 2.
const QStringList kItemColumns{"IdPresentacion", "IdArticulo", "EAN", "Descripcion", "Marca", "Precio"};

// A signed-in user with two stored replies. The item search returns presentations 205 and 206. The
// availability read returns warehouses B01 and B02.
class ArticulosConTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        server.on(QStringLiteral("vekGetArticulos"))
            .rows(kItemColumns, {{205, "B'20", "7402000000205", "ARROZ BLANCO 1LB", "O'NEIL", 1234.5},
                                 {206, "B'20", "7402000000212", "ARROZ BLANCO 5LB", "O'NEIL", 8}});
        server.on(QStringLiteral("vekGetDisponible"))
            .rows({"IdBodega", "Nombre", "Reserva", "Disponible"},
                  {{"B01", "CENTRAL", 2, 1500.5}, {"B02", "NORTE", 0, 12}});
    }

    // Waits until the window is active and then puts the keys in the search box, so the key clicks
    // in each test start from there.
    frmCon_ArticulosCon &openQuery()
    {
        auto &w = open<frmCon_ArticulosCon>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::activate(w.Consulta());
        return w;
    }
    // Return in the search box is what sends the search. Setting the text alone sends nothing.
    void search(frmCon_ArticulosCon &w, const QString &text = QStringLiteral("o'neil Arroz"))
    {
        w.Consulta()->setText(text);
        QTest::keyClick(w.Consulta(), Qt::Key_Return);
    }
    // Starts at column 1, so column 0 is left out. In the item grid, column 1 is the hidden
    // IdPresentacion, which is why callers drop it with mid(1).
    static QStringList row(const ui::Grid *grid, int r)
    {
        QStringList texts;
        for (int c = 1; c < grid->cols(); ++c)
            texts << grid->text(r, c);
        return texts;
    }
    void permission(int granted)
    {
        // The reply carries the answer in its ERROR column: the tests pass 1 to grant right X12
        // and 0 to deny it.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X12"}}).rows({"ERROR"}, {{granted}});
    }
};

TEST_F(ArticulosConTest, TheSearchIsACommandAndEveryMoveReadsTheAvailability)
{
    auto &w = openQuery();
    search(w);
    const Statement &command = server.last();
    // The search goes out as a single vekGetArticulos call with Opcion 44 and the text exactly as
    // typed, apostrophe included.
    EXPECT_EQ(command.procedure, QStringLiteral("vekGetArticulos"));
    EXPECT_EQ(command.param(QStringLiteral("Opcion")), QStringLiteral("44"));
    EXPECT_EQ(command.param(QStringLiteral("Consulta")), QStringLiteral("o'neil Arroz")) << "as typed";
    ASSERT_EQ(w.vsArticulos()->dataRows(), 2);
    EXPECT_TRUE(w.vsArticulos()->colHidden(1));
    // Row 1 is presentation 205. Price 1234.5 is shown with a thousands comma as 1,234.5.
    EXPECT_EQ(row(w.vsArticulos(), 1).mid(1),
              QStringList({"B'20", "7402000000205", "ARROZ BLANCO 1LB", "O'NEIL", "1,234.5"}));
    EXPECT_EQ(w.vsData()->dataRows(), 0) << "until a row is reached";

    // Down in the search box only moves the keys into the item grid. The second Down moves to row
    // 2, presentation 206.
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), w.vsArticulos());
    size_t before = server.statements().size();
    QTest::keyClick(w.vsArticulos(), Qt::Key_Down);
    // Reaching a row sends exactly one availability read, keyed by that row's hidden presentation,
    // 206, and by the signed-in user.
    EXPECT_EQ(server.textsSince(before),
              QStringList{"Exec vekGetDisponible @Opcion='04', @IDPRESENTACION=206,@IDUSUARIO='ana'"});
    ASSERT_EQ(w.vsData()->dataRows(), 2);
    EXPECT_EQ(w.vsData()->text(1, 2), QStringLiteral("CENTRAL"));
    // Whole quantities keep a trailing point, so a reserve of 2 shows as "2." while 1500.5 gets a
    // thousands comma.
    EXPECT_EQ(w.vsData()->text(1, 7), QStringLiteral("2."));
    EXPECT_EQ(w.vsData()->text(1, 8), QStringLiteral("1,500.5"));
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("0.00"));
    shot(w, QStringLiteral("con-disponibilidad"));

    // Back to the search box: the availability is emptied.
    QTest::keyClick(w.vsArticulos(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.Consulta());
    EXPECT_EQ(w.vsData()->dataRows(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArticulosConTest, TheRowOpensItsWindowsWithTheirHandOvers)
{
    // Held for the whole test, before the window opens.
    const ItemQueryChildren children;
    // Empty replies for the reads the reservation and transit windows make when they open.
    server.on(QStringLiteral("vekGetReservas")).rows({"TIPO"});
    server.on(QStringLiteral("vekGetArt")).rows({"OC"});
    auto &w = openQuery();
    search(w);
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    QTest::keyClick(w.vsArticulos(), Qt::Key_Down);

    // F10 from the availability grid still means the found row.
    w.vsData()->setFocus();
    // F10 uses the current item row even though the keys are in the availability grid: the
    // reservations get tag 206 and the item description.
    QTest::keyClick(w.vsData(), Qt::Key_F10);
    auto *reservas = ui::FormRegistry::find<frmCon_Reservas>();
    ASSERT_NE(reservas, nullptr);
    EXPECT_EQ(reservas->tag(), QStringLiteral("206"));
    EXPECT_EQ(reservas->Producto()->text(), QStringLiteral("ARROZ BLANCO 5LB"));
    // The query stays disabled while reservations is loaded and is enabled again only after it
    // unloads and events run.
    EXPECT_FALSE(w.isEnabled());
    reservas->unload();
    processEvents();
    ASSERT_TRUE(w.isEnabled());

    QTest::mouseClick(child<QLabel>(w, "Label8"), Qt::LeftButton);
    auto *transito = ui::FormRegistry::find<frmCon_ArtTransito>();
    ASSERT_NE(transito, nullptr);
    EXPECT_EQ(transito->windowTitle(), QStringLiteral("Transitos de: ARROZ BLANCO 5LB"));
    EXPECT_EQ(transito->tag(), QStringLiteral("206"));
    transito->unload();
    processEvents();

    ui::activate(w.vsArticulos());
    QTest::keyClick(w.vsArticulos(), Qt::Key_F3);
    auto &f = ui::form<Fotos>();
    EXPECT_EQ(f.label("IDArticulo"), QStringLiteral("B'20"));
    EXPECT_EQ(f.label("Articulo"), QStringLiteral("ARROZ BLANCO 5LB"));
    // F3's photo window gets the item code and description. Its presentation label has no text but
    // carries 206 in its tag.
    EXPECT_EQ(f.label("Presentacion"), QString()) << "this query has no presentation text";
    EXPECT_EQ(f.labelTag("Presentacion"), QStringLiteral("206"));

    ui::activate(w.vsArticulos());
    QTest::keyClick(w.vsArticulos(), Qt::Key_F8);
    auto &u = ui::form<Usos>();
    EXPECT_EQ(u.label("Articulo"), QStringLiteral("ARROZ BLANCO 5LB"));
    EXPECT_EQ(u.tag(), QStringLiteral("206"));
    // Unlike the reservation, transit and document windows, the uses window opened by F8 leaves
    // the query enabled.
    EXPECT_TRUE(w.isEnabled());

    // A double click on row 2 opens the documents window tagged with the item code B'20, not the
    // presentation. It sets option 2 and disables the query until unloaded.
    emit w.vsArticulos()->cellDoubleClicked(2, 2);
    auto *docs = ui::FormRegistry::find<Documentos>();
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->windowTitle(), QStringLiteral("Documentos del Articulo: ARROZ BLANCO 5LB"));
    EXPECT_EQ(docs->tag(), QStringLiteral("B'20"));
    EXPECT_EQ(gHand.gIdOpcionDoc, QStringLiteral("2"));
    EXPECT_FALSE(w.isEnabled());
    docs->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

// The availability is emptied when the user goes to the search box, and only
// then: the window getting its keys back there, when the transit window it
// opened closes, keeps what it shows.
TEST_F(ArticulosConTest, TheSearchBoxEmptiesTheAvailabilityWhenTheUserGoesThereNotWhenTheKeysComeBack)
{
    server.on(QStringLiteral("vekGetArt")).rows({"OC"});
    auto &w = openQuery();
    search(w);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(keyboard(), w.vsArticulos());
    ASSERT_EQ(w.vsData()->dataRows(), 2);
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(keyboard(), w.Consulta());
    EXPECT_EQ(w.vsData()->dataRows(), 0) << "going to the search box empties it";

    // The mouse makes a row current while the keys stay in the search box:
    // its availability shows.
    w.vsArticulos()->setCurrentCell(2, 2);
    emit w.vsArticulos()->rowColChanged(2, 2);
    ASSERT_EQ(keyboard(), w.Consulta());
    ASSERT_EQ(w.vsData()->dataRows(), 2);
    QTest::mouseClick(child<QLabel>(w, "Label8"), Qt::LeftButton);
    auto *transito = ui::FormRegistry::find<frmCon_ArtTransito>();
    ASSERT_NE(transito, nullptr);
    ASSERT_FALSE(w.isEnabled());
    transito->unload();
    processEvents();
    ASSERT_TRUE(w.isEnabled());
    // After transit closes, the keys come back to the search box, but the availability is kept
    // because the user did not go there.
    EXPECT_EQ(keyboard(), w.Consulta());
    EXPECT_EQ(w.vsData()->dataRows(), 2) << "the keys given back keep the availability";

    // Tab leaves the search box and Shift+Tab returns, which counts as the user going there.
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keyboard(), w.Consulta());
    EXPECT_EQ(w.vsData()->dataRows(), 0) << "Shift+Tab back to the search box empties it";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArticulosConTest, CostAndSalePriceHistoryNeedsPermissionX12)
{
    // This reply answers only a search for "nada", so the later default search still gets SetUp's
    // two rows.
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "44"}, {"Consulta", "nada"}}).rows(kItemColumns);
    auto &w = openQuery();

    // With no row, only the right is asked.
    search(w, QStringLiteral("nada"));
    permission(1);
    size_t before = server.statements().size();
    // F5 asks for right X12 even with no row, but with no row the history window is not opened.
    QTest::keyClick(w.vsArticulos(), Qt::Key_F5);
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekPermisos @USUARIO='ana', @IDMENU='X12', @Especial=''"});
    EXPECT_EQ(ui::FormRegistry::find<frmCon_ArtCostoVenta>(), nullptr);

    search(w);
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    permission(0);
    QTest::keyClick(w.vsArticulos(), Qt::Key_F5);
    // A denied right shows this box and opens nothing, and the query stays enabled.
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X12], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(ui::FormRegistry::find<frmCon_ArtCostoVenta>(), nullptr);
    EXPECT_TRUE(w.isEnabled());

    permission(1);
    // Replies for the history window's two reads: Opcion 12 of vekGetArt and Opcion 13 of
    // vekGetArticulos.
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "12"}}).rows({"Fecha", "Proveedor", "OC", "Costo"});
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "13"}}).rows({"Fecha", "IdUsuario", "Precio", "Notas"});
    QTest::keyClick(w.vsArticulos(), Qt::Key_F5);
    auto *history = ui::FormRegistry::find<frmCon_ArtCostoVenta>();
    ASSERT_NE(history, nullptr);
    // Down from the search box lands on row 1, so the history is for presentation 205 and disables
    // the query.
    EXPECT_EQ(history->tag(), QStringLiteral("205"));
    EXPECT_EQ(history->articuloLabel()->text(), QStringLiteral("ARROZ BLANCO 1LB"));
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(ArticulosConTest, WithoutARowNothingOpens)
{
    // Replaces SetUp's item reply with one that has no rows, so after the search the grid is
    // empty.
    server.on(QStringLiteral("vekGetArticulos")).rows(kItemColumns);
    const ItemQueryChildren children;
    auto &w = openQuery();
    search(w, QStringLiteral("nada"));
    const size_t before = server.statements().size();
    QTest::keyClick(w.Consulta(), Qt::Key_Down);
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F8, Qt::Key_F10})
        QTest::keyClick(w.vsArticulos(), key);
    QTest::mouseDClick(w.lTransito(), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(w, "Label8"), Qt::LeftButton);
    emit w.vsArticulos()->cellDoubleClicked(1, 2);
    // With no row, none of F3, F8, F10, the transit label clicks or the double click sends a
    // statement or loads a second window.
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(ui::FormRegistry::loaded().size(), 1);
}

} // namespace
