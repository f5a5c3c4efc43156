/*
 * Tests the lot query window, opened by name through the shell's window registry. The tests cover
 * the permission check that decides whether the new-lot button is shown, the item search that
 * feeds the lot search, how lot rows are formatted, the documents and lot windows it opens, and
 * moving between its controls with keys. SetUp grants the permission and scripts two items and
 * three lots whose rows mix full values, nulls and an empty OC. Searches are driven with real key
 * and mouse events, so the window's own handlers choose the item and build each query.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DocumentsFixture.h"
#include "lots/Register.h"
#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCon_LotesCon.h"
#include "platform/ui/ListView.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names for the lot rows scripted in SetUp and for the empty lot reply in the documents
// test.
const QStringList kLotColumns = {
    "IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento", "Estado", "IdUsuario", "Fecha", "OC"};

class LotesConTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The new-lot permission is granted unless a test turns it off.
        permission(true);
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "Q"}})
            .rows({"IDARTICULO", "DESCRIPCION"}, {{"A-100", "ACIDO CITRICO"}, {"A-200", "ACIDO ASCORBICO"}});
        server.on(QStringLiteral("vekGetLotes"), {{"Opcion", "U"}})
            .rows(kLotColumns,
                  {{12, "L-12", QDateTime(QDate(2025, 1, 15), QTime()), QDateTime(QDate(2026, 1, 15), QTime()), "A",
                    "ana", QDateTime(QDate(2025, 6, 5), QTime(14, 30, 5)), "OC-77"},
                   {9, "L-9", QVariant(), QVariant(), "I", QVariant(), QVariant(), ""},
                   {7, "L-7", QVariant(), QVariant(), QVariant(), "luis", QDateTime(QDate(2025, 6, 5), QTime()), ""}});
    }
    // The window as the main window's option IN1 reaches it: by its name.
    frmCon_LotesCon &openQuery()
    {
        // The lot windows are registered first so that Window can build the query window from its
        // name.
        RegisterLotWindows();
        auto *w = dynamic_cast<frmCon_LotesCon *>(&Window(QStringLiteral("frmCon_LotesCon")));
        EXPECT_TRUE(w);
        w->showForm();
        return *w;
    }
    // Item found and its lots listed for the lot text.
    frmCon_LotesCon &openWithLots(const QString &lotText = {})
    {
        frmCon_LotesCon &w = openQuery();
        // Return in an empty item box lists every scripted item, and the first one, A-100, becomes
        // the item whose lots are read.
        QTest::keyClick(w.Articulo(), Qt::Key_Return);
        QTest::keyClicks(w.Lote(), lotText);
        QTest::keyClick(w.Lote(), Qt::Key_Return);
        return w;
    }
    static QStringList row(ui::ListView *list, int r)
    {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->subItem(r, c);
        return cells;
    }
};

TEST_F(LotesConTest, NewLotButtonIsShownOnlyWithX05AskedSilently)
{
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        permission(allowed);
        frmCon_LotesCon &w = openQuery();
        EXPECT_EQ(w.caption(), QStringLiteral("Consulta de Lotes"));
        EXPECT_EQ(w.cNuevoLote()->isVisible(), allowed);
        // The permission is asked with an empty @Especial, and no box is shown whatever the
        // answer.
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X05', @Especial=''"));
        EXPECT_TRUE(dialogs.shown().empty());
        w.unload();
        processEvents();
    }
}

TEST_F(LotesConTest, ItemSearchThenLotsOfTheSelectedItemShownAsTheListShowsThem)
{
    frmCon_LotesCon &w = openQuery();
    type(w.Articulo(), QStringLiteral("aci'd"));
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    // The item text is uppercased and its quote doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='Q', @CONSULTA='ACI''D'"));
    ASSERT_EQ(w.lvArticulos()->count(), 2);

    QTest::keyClicks(w.Lote(), QStringLiteral("l-1'"));
    QTest::keyClick(w.Lote(), Qt::Key_Return);
    // The lot text keeps its case; only its quote is doubled.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetLotes @Opcion = 'U', @IdArticulo = 'A-100', @Consulta='l-1'''"));
    ui::ListView *lots = w.lvLotes();
    QStringList headings;
    for (int c = 0; c < lots->columnCount(); ++c)
        headings << lots->columnTitle(c);
    EXPECT_EQ(headings, (QStringList{"IdLote", "Lote", "F. Prod.", "F. Venc.", "Estado", "Usuario", "Fecha", "OC"}));
    ASSERT_EQ(lots->count(), 3);
    // Dates show day, abbreviated Spanish month and year, status A reads Activo, and the full
    // timestamp uses a 12-hour clock.
    EXPECT_EQ(row(lots, 0), (QStringList{"12", "L-12", "15-ene-2025", "15-ene-2026", "Activo", "ana",
                                         "05/06/2025 02:30:05 PM", "OC-77"}));
    // Null dates stay blank, while a null user and a null date read N/A.
    EXPECT_EQ(row(lots, 1), (QStringList{"9", "L-9", "", "", "Inactivo", "N/A", "N/A", ""}));
    // A date at midnight is shown without its time.
    EXPECT_EQ(row(lots, 2).mid(4, 3), (QStringList{"Inactivo", "luis", "05/06/2025"})) << "a Null status is not active";
    // The lot column is at least as wide as the widest lot number it shows.
    EXPECT_GE(lots->columnWidth(1), lots->fontMetrics().horizontalAdvance(QStringLiteral("L-12")));
}

TEST_F(LotesConTest, LotsAreReadOnlyWhenAskedAndAnotherItemEmptiesThem)
{
    frmCon_LotesCon &w = openQuery();
    QTest::keyClick(w.Lote(), Qt::Key_Return);
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetLotes")).empty()) << "no item, no lots";

    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    QTest::keyClick(w.Lote(), Qt::Key_Return);
    // An empty lot text still sends Consulta, with no value.
    EXPECT_EQ(server.last().param(QStringLiteral("Consulta")), QString()) << "an empty lot text asks for every lot";
    EXPECT_EQ(w.lvLotes()->count(), 3);

    const QRect second = w.lvArticulos()->visualRect(w.lvArticulos()->model()->index(1, 0));
    // Picking another item clears the previous item's lots until the lot search runs again.
    QTest::mouseClick(w.lvArticulos()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(w.lvLotes()->count(), 0);
    QTest::keyClick(w.Lote(), Qt::Key_Return);
    EXPECT_EQ(server.last().param(QStringLiteral("IdArticulo")), QStringLiteral("A-200"));
}

TEST_F(LotesConTest, DoubleClickOrEnterOnALotOpensItsDocuments)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "01"}}).rows(lotColumns(), {});
    frmCon_LotesCon &w = openWithLots();
    // Row 1 is lot 9.
    w.lvLotes()->setSelectedRow(1);
    w.lvLotes()->setFocus();
    QTest::keyClick(w.lvLotes(), Qt::Key_Return);
    auto *docs = ui::FormRegistry::find<frmCat_LotesDocumentos>();
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->caption(), QStringLiteral("Documentos"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetDocumentos")).back().text,
              QStringLiteral("Exec vekGetDocumentos @Opcion='01', @IdLote=9"));
    // The query window stays disabled while the documents window is open.
    EXPECT_FALSE(w.isEnabled());
    docs->unload();
    EXPECT_TRUE(w.isEnabled());
    processEvents();

    server.on(QStringLiteral("vekGetLotes"), {{"Opcion", "U"}}).rows(kLotColumns, {});
    QTest::keyClick(w.Lote(), Qt::Key_Return);
    // The double click lands in an empty list, where there is no row to open.
    QTest::mouseDClick(w.lvLotes()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_LotesDocumentos>()) << "an empty lot list opens nothing";
}

TEST_F(LotesConTest, NewLotOpensTheLotWindowForTheItemAndItsCloseReadsTheLotsAgain)
{
    frmCon_LotesCon &w = openWithLots(QStringLiteral("L-"));
    w.cNuevoLote()->click();
    auto *lot = ui::FormRegistry::find<frmCat_ArticulosLotesData>();
    ASSERT_TRUE(lot);
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(lot->IDARTICULOSRC()->text(), QStringLiteral("A-100"));
    EXPECT_EQ(lot->DescripcionSrc()->text(), QStringLiteral("ACIDO CITRICO"));
    // The lot window is opened with tag "3", as a new lot with its documents button hidden.
    EXPECT_EQ(lot->tag(), QStringLiteral("3"));
    EXPECT_FALSE(lot->btDocumentos()->isVisible());
    EXPECT_FALSE(w.isEnabled());

    const size_t before = server.statements().size();
    child<QPushButton>(*lot, "btRegresar")->click();
    EXPECT_TRUE(w.isEnabled());
    // Closing the lot window reads the lots again with the same lot text, and nothing else is
    // sent.
    EXPECT_EQ(server.textsSince(before),
              QStringList{QStringLiteral("Exec vekGetLotes @Opcion = 'U', @IdArticulo = 'A-100', @Consulta='L-'")});
    EXPECT_EQ(ui::lastActiveForm(), &w);
}

TEST_F(LotesConTest, KeysMoveBetweenTheSearchesAndTheListsAndEscInTheItemBoxCloses)
{
    frmCon_LotesCon &w = openWithLots();
    struct Step {
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    };
    // Down moves from a search box into its list, Return on an item goes to the lot box, and
    // Escape walks back one step at a time.
    const Step steps[] = {
        {w.Articulo(), Qt::Key_Down, w.lvArticulos()}, {w.lvArticulos(), Qt::Key_Return, w.Lote()},
        {w.Lote(), Qt::Key_Down, w.lvLotes()},         {w.lvLotes(), Qt::Key_Escape, w.Lote()},
        {w.Lote(), Qt::Key_Escape, w.lvArticulos()},   {w.lvArticulos(), Qt::Key_Escape, w.Articulo()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.from->objectName().toStdString() + " " + std::to_string(s.key));
        s.from->setFocus();
        QTest::keyClick(s.from, s.key);
        EXPECT_EQ(w.focusWidget(), s.to);
    }
    // Escape in the item box, the first stop, closes the window.
    QTest::keyClick(w.Articulo(), Qt::Key_Escape);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_LotesCon>());
}

} // namespace
