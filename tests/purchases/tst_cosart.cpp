// Receipt lines: the line search, the line entry and the import of a related
// company's invoices.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "purchases/frmMov_CosArtCon.h"
#include "purchases/frmMov_CosArtData.h"
#include "purchases/frmMov_CosData.h"
#include "purchases/frmMov_OrdenesImpFiltro.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Drives the receipt window frmMov_CosData and its line steps against the scripted server: the
// search frmMov_CosArtCon, the entry frmMov_CosArtData and the import filter
// frmMov_OrdenesImpFiltro. SetUp scripts the receipt header (OPCION B), its one line (OPCION D),
// the article, presentation, lot and warehouse lists, and an empty Error answer to each
// vekSetCompras that the windows take as success. openDocument shows movement 12, number 7 as a
// new record; addLine walks Ins, a search and Enter through articles, presentations and lots to
// the entry; changeLine opens the entry on the first existing line. Tests check the statement each
// store sends and which windows remain.
const QStringList kLineColumnsCosart{"IDTABLA", "IDARTICULO", "ARTICULO",     "PRESENTACION", "CANTIDAD",
                               "PRECIO",  "IMPUESTO",   "PRECIO_FINAL", "TASA",         "COSTO",
                               "TOTAL",   "LOTE",       "BODEGA"};

class CosArtTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The header's rate 7.8 and the letter N of its price type go into every line statement as
        // @TASA and @TIPO_PRECIO.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "B"}})
            .row(
                {"MOVIMIENTO", "FECHA", "IDPROVEEDOR", "PROVEEDOR", "USUARIO", "NOTAS", "IDMONEDA", "MONEDA", "TASA",
                 "TIPO_PRECIO", "ESTADO"},
                {"COMPRA", QDate(2025, 6, 18), "P001", "LAB", "ana", "", "USD", "DOLARES", 7.8, "N - NO INCLUYE", "P"});
        // One line, id 101, with the raw price 3.14159 and the warehouse CENTRAL, which matches
        // the listed name once that name is trimmed.
        server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "D"}})
            .rows(kLineColumnsCosart,
                  {{101, "A-1", "ARROZ", "SACO", 2, 3.14159, 0, 3.14159, 7.8, 1, 6.28, "L-1", "CENTRAL"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "B"}})
            .rows({"IDARTICULO", "DESCRIPCION"}, {{"A-1", "ARROZ O'NEIL"}});
        // A search for ZZZ finds no article, so the search test can empty all three lists.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "B"}, {"CONSULTA", "ZZZ"}})
            .rows({"IDARTICULO", "DESCRIPCION"});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "N"}})
            .rows({"IDPRESENTACION", "DESCRIPCION", "PROVEEDOR"}, {{205, "SACO 50 KG", "LAB"}});
        // The lot is listed by number L-1 but sent as its id 9001; its expiry date is null.
        server.on(QStringLiteral("vekGetLotes"))
            .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"},
                  {{9001, "L-1", QDate(2025, 1, 5), QVariant()}});
        // The second warehouse code holds an apostrophe, which the statement doubles.
        server.on(QStringLiteral("vekGetBodegas"))
            .rows({"IDBODEGA", "NOMBRE"}, {{"B01", "CENTRAL  "}, {"B'02", "NORTE"}});
        server.on(QStringLiteral("vekSetCompras")).rows({"Error"});
    }

    frmMov_CosData &openDocument()
    {
        auto &w = ui::form<frmMov_CosData>();
        w.IDMovimiento()->setText(QStringLiteral("12"));
        w.Numero()->setText(QStringLiteral("7"));
        // gNewRecord is set before showForm, so the window opens on a new receipt with the keys
        // filled in above.
        gHand.gNewRecord = true;
        w.showForm();
        ui::activate(&w);
        return w;
    }
    // Ins, a search, then Enter down to the lot.
    frmMov_CosArtData &addLine(frmMov_CosData &w, const QString &text = QStringLiteral("a"))
    {
        // Ins is acted on when the key is released.
        QTest::keyRelease(w.lvData(), Qt::Key_Insert);
        auto &search = ui::form<frmMov_CosArtCon>();
        ui::activate(search.Articulo());
        type(search.Articulo(), text);
        QTest::keyClick(search.Articulo(), Qt::Key_Return);
        // Down, on release, moves from the search text into the article list.
        QTest::keyRelease(search.Articulo(), Qt::Key_Down);
        QTest::keyClick(search.lvArticulos(), Qt::Key_Return);
        QTest::keyClick(search.lvPresentaciones(), Qt::Key_Return);
        QTest::keyClick(search.lvLotes(), Qt::Key_Return);
        return ui::form<frmMov_CosArtData>();
    }
    frmMov_CosArtData &changeLine(frmMov_CosData &w)
    {
        w.lvData()->setFocus();
        w.lvData()->setSelectedRow(0);
        QTest::keyClick(w.lvData(), Qt::Key_Return);
        return ui::form<frmMov_CosArtData>();
    }
};

TEST_F(CosArtTest, AddAndChangeSendTheirOwnParametersWithTheReceiptsRate)
{
    auto &w = openDocument();
    auto &add = addLine(w);
    EXPECT_EQ(add.IdArticulo()->text(), QStringLiteral("A-1"));
    EXPECT_EQ(add.Lote()->text(), QStringLiteral("L-1"));
    add.lvBodegas()->setSelectedRow(1);
    // The quantity is typed with a thousands separator and sent as 1234.5; the price goes as
    // typed, 3.141592.
    add.Cantidad()->setText(QStringLiteral("1,234.5"));
    add.Precio()->setText(QStringLiteral("3.141592"));
    QTest::keyClick(add.Precio(), Qt::Key_Return);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetCompras")).back().text,
              QStringLiteral("Exec vekSetCompras @OPCION='B', @IDMOVIMIENTO = 12, @NUMERO = 7, @IDARTICULO = 'A-1', "
                             "@IDPRESENTACION = 205, @IDLOTE = 9001, @IDBODEGA = 'B''02', @TIPO_PRECIO = 'N', "
                             "@TASA = 7.8, @CANTIDAD = 1234.5, @PRECIO = 3.141592"));
    // Events run so the closed windows are gone from the registry before it is checked.
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosArtData>(), nullptr);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosArtCon>(), nullptr) << "both steps close after an add";
    EXPECT_TRUE(w.isEnabled());

    // A change keeps the line's raw price and goes by the line id.
    auto &change = changeLine(w);
    // A change shows the price the line came with, 3.14159, and its statement names the line by
    // IDTABLA 101 with no article, presentation or lot.
    EXPECT_EQ(change.Precio()->text(), QStringLiteral("3.14159"));
    EXPECT_EQ(change.lvBodegas()->selectedRow(), 0) << "the line's warehouse, trimmed, is chosen";
    QTest::keyClick(change.Precio(), Qt::Key_Return);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetCompras")).back().text,
              QStringLiteral("Exec vekSetCompras @OPCION='C', @IDTABLA = 101, @TIPO_PRECIO = 'N', @TASA = 7.8, "
                             "@IDBODEGA = 'B01', @CANTIDAD = 2, @PRECIO = 3.14159"));
}

TEST_F(CosArtTest, AChangeOpensOnTheWarehousesSoEnterEnterEnterStoresTheLine)
{
    auto &w = openDocument();
    auto &e = changeLine(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    // A change opens focused on the warehouse list, since the line already has its article and
    // lot.
    ASSERT_EQ(QApplication::focusWidget(), e.lvBodegas());
    const size_t before = server.calls(QStringLiteral("vekSetCompras")).size();
    // Each Enter moves the focus one step: warehouses to quantity, quantity to price.
    for (QWidget *expected : {static_cast<QWidget *>(e.Cantidad()), static_cast<QWidget *>(e.Precio())}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), expected);
    }
    EXPECT_EQ(server.calls(QStringLiteral("vekSetCompras")).size(), before) << "nothing stored before the price";
    // The third Enter, on the price, is the one that stores, with OPCION C.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(server.calls(QStringLiteral("vekSetCompras")).size(), before + 1);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetCompras")).back().param(QStringLiteral("OPCION")),
              QStringLiteral("C"));
}

TEST_F(CosArtTest, NothingIsStoredWithoutQuantityPriceOrAWarehouseOfTheLine)
{
    auto &w = openDocument();
    // A line with no lot and a warehouse name no listed warehouse has.
    server.on(QStringLiteral("vekGetCompras"), {{"OPCION", "D"}})
        .rows(kLineColumnsCosart, {{101, "A-1", "ARROZ", "SACO", 2, 1.5, 0, 1.5, 7.8, 1, 3, QVariant(), "BODEGA CERRADA"}});
    // LoadLines reads the lines again so the re-scripted one replaces the first.
    w.LoadLines();
    auto &e = changeLine(w);
    EXPECT_EQ(e.lvBodegas()->selectedRow(), -1) << "no listed warehouse has the line's name";
    EXPECT_EQ(e.Lote()->text(), QStringLiteral("LOTE NO EXISTE EN ESTA EMPRESA"));
    const size_t before = server.calls(QStringLiteral("vekSetCompras")).size();
    QTest::keyClick(e.Precio(), Qt::Key_Return);
    // With no warehouse chosen, Enter on the price shows a box and stores nothing.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("DEBE DE SELECCIONAR UNA BODEGA"));
    // A quantity of zero and an empty price are each refused the same way, so no write is sent.
    for (const auto &[cantidad, precio] : {std::pair{"0.00", "5"}, std::pair{"3", ""}}) {
        e.Cantidad()->setText(QLatin1String(cantidad));
        e.Precio()->setText(QLatin1String(precio));
        QTest::keyClick(e.Precio(), Qt::Key_Return);
    }
    EXPECT_EQ(server.calls(QStringLiteral("vekSetCompras")).size(), before);

    // A refusal of the server is shown and the entry keeps what was typed.
    server.on(QStringLiteral("vekSetCompras")).row({"ERRNUM", "ERRDESC"}, {5, "LA COMPRA YA ESTA OPERADA"});
    e.lvBodegas()->setSelectedRow(0);
    e.Cantidad()->setText(QStringLiteral("4"));
    e.Precio()->setText(QStringLiteral("9.5"));
    QTest::keyClick(e.Precio(), Qt::Key_Return);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA COMPRA YA ESTA OPERADA"));
    ASSERT_NE(ui::FormRegistry::find<frmMov_CosArtData>(), nullptr);
    EXPECT_EQ(e.Precio()->text(), QStringLiteral("9.5"));
}

TEST_F(CosArtTest, EscGoesBackOneStepAndANewSearchLeavesNothingOfTheLast)
{
    auto &w = openDocument();
    auto &e = addLine(w);
    // Esc from an add's entry returns to the search with its lists as they were, one lot still
    // listed.
    QTest::keyClick(e.Precio(), Qt::Key_Escape);
    processEvents();
    auto *search = ui::FormRegistry::find<frmMov_CosArtCon>();
    ASSERT_NE(search, nullptr) << "an add's Esc returns to the search";
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(search->lvLotes()->count(), 1);

    type(search->Articulo(), QStringLiteral("ZZZ"));
    search->Articulo()->setText(QStringLiteral("ZZZ"));
    // A search that finds nothing empties the presentations and lots too, and Enter on the empty
    // lot list opens no entry.
    QTest::keyClick(search->Articulo(), Qt::Key_Return);
    EXPECT_EQ(search->lvArticulos()->count(), 0);
    EXPECT_EQ(search->lvPresentaciones()->count(), 0);
    EXPECT_EQ(search->lvLotes()->count(), 0);
    QTest::keyClick(search->lvLotes(), Qt::Key_Return);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosArtData>(), nullptr);

    // Esc from the search returns to the receipt window, enabled again.
    QTest::keyClick(search->Articulo(), Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(w.isEnabled());

    // No warehouse to receive into: said, then back where the entry came from.
    server.on(QStringLiteral("vekGetBodegas")).rows({"IDBODEGA", "NOMBRE"});
    changeLine(w);
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("NO POSEE ACCESO A NINGUNA BODEGA O NO EXISTEN BODEGAS EN EL CATALOGO"));
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CosArtData>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(CosArtTest, TheImportCopiesEveryLineOfTheTickedInvoicesAndStopsAtARefusal)
{
    // The companies are read by a plain select text, not a stored procedure.
    server.onText(QStringLiteral("Select IdEmpresa, Empresa From admB2B"))
        .rows({"IdEmpresa", "Empresa"}, {{3, "DISTRIBUIDORA CENTRAL"}});
    server.on(QStringLiteral("vekGetBodegas")).rows({"IdBodega", "dBodega"}, {{"B01", "CENTRAL"}});
    // Module 01 lists the invoice headers, three of them, series A, B and C.
    server.on(QStringLiteral("vekGetB2B"), {{"Modulo", "01"}})
        .rows({"Serie", "Numero", "Fecha", "Total"},
              {{"A", 100, QDate(2025, 6, 2), 50}, {"B", 200, QDate(2025, 6, 3), 70}, {"C", 300, QDate(2025, 6, 4), 9}});
    const QStringList lineColumns{"IdArticulo", "IdPresentacion", "IdLote", "Cantidad", "Precio_Final"};
    // Module 04 answers the lines of series A and B, three lines each; series C has none scripted.
    for (const char *serie : {"A", "B"})
        server.on(QStringLiteral("vekGetB2B"), {{"Modulo", "04"}, {"Serie", QLatin1String(serie)}})
            .rows(lineColumns, {{QStringLiteral("%1-1").arg(QLatin1String(serie)), 1, 10, 2, 1.5},
                                {QStringLiteral("%1-2").arg(QLatin1String(serie)), 2, 20, 3, 2.25},
                                {QStringLiteral("%1-3").arg(QLatin1String(serie)), 3, 30, 4, 0.125}});
    auto &w = openDocument();
    child<QPushButton>(w, "cImportar")->click();
    auto &f = ui::form<frmMov_OrdenesImpFiltro>();
    // The currency comes from the receipt header.
    EXPECT_EQ(f.IdMoneda()->text(), QStringLiteral("USD"));

    child<QPushButton>(f, "cFiltro")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una empresa"));
    f.IdEmpresa()->setCurrentIndex(0);
    // activated is emitted by hand, since setCurrentIndex alone does not emit it.
    emit f.IdEmpresa()->activated(0);
    child<QPushButton>(f, "cFiltro")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ingrese una fecha inicial valida"));
    // Dates are typed as bare day, month and year digits and sent as year-month-day.
    f.fInicial()->setText(QStringLiteral("01062025"));
    f.fFinal()->setText(QStringLiteral("30062025"));
    child<QPushButton>(f, "cFiltro")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetB2B @IdEmpresa=3,@FInicial='2025-06-01', "
                                                 "@FFinal='2025-06-30', @IdMoneda='USD', @Modulo='01'"));
    ASSERT_EQ(f.vsData()->dataRows(), 3);
    // The ticked rows are invoices A and B, as the statements below show.
    f.vsData()->setChecked(1, 1, true);
    f.vsData()->setChecked(2, 1, true);
    shot(f);

    child<QPushButton>(f, "cmdImportar")->click();
    // Without a warehouse chosen, importing shows a box and sends nothing.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una bodegA"));
    f.IdBodega()->setCurrentIndex(0);
    emit f.IdBodega()->activated(0);

    // A refusal at the fourth line: three went in and stay.
    int writes = 0;
    // Only the first line of invoice B is refused, which makes it the fourth write.
    server.on(QStringLiteral("vekSetCompras"), {{"IDARTICULO", "B-1"}})
        .row({"Error"}, {"EL LOTE 10 NO EXISTE EN ESTA EMPRESA"});
    const size_t before = server.statements().size();
    child<QPushButton>(f, "cmdImportar")->click();
    const QStringList sent = server.textsSince(before);
    for (const QString &text : sent)
        writes += text.startsWith(QStringLiteral("Exec vekSetCompras"));
    // Read A, three writes, read B, the refused write: six statements, four of them writes.
    EXPECT_EQ(sent.size(), 6) << "the first invoice's read and lines, then the second's read and refused line";
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(sent[1], QStringLiteral("Exec vekSetCompras @OPCION='B', @IDMOVIMIENTO = 12, @NUMERO = 7, "
                                      "@IDARTICULO = 'A-1', @IDPRESENTACION = 1, @IDLOTE = 10, @IDBODEGA = 'B01', "
                                      "@TIPO_PRECIO = 'N', @TASA = 7.8, @CANTIDAD = 2, @PRECIO = 1.5"));
    const std::vector<Box> &shown = dialogs.shown();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("EL LOTE 10 NO EXISTE EN ESTA EMPRESA"));
    // The refusal is shown first, then how many lines went in before it.
    EXPECT_EQ(shown.back().text, QStringLiteral("SE IMPORTARON 3 LINEAS ANTES DEL ERROR"));
    EXPECT_NE(ui::FormRegistry::find<frmMov_OrdenesImpFiltro>(), nullptr) << "the window stays";

    // Without the refusal: two reads and six lines, then the window closes.
    server.on(QStringLiteral("vekSetCompras"), {{"IDARTICULO", "B-1"}}).rows({"Error"});
    const size_t again = server.statements().size();
    child<QPushButton>(f, "cmdImportar")->click();
    int imported = 0;
    for (const QString &text : server.textsSince(again))
        imported +=
            text.startsWith(QStringLiteral("Exec vekGetB2B")) || text.startsWith(QStringLiteral("Exec vekSetCompras"));
    EXPECT_EQ(imported, 8) << "two reads and six lines";
    processEvents();
    // A full import closes the filter and enables the receipt window again.
    EXPECT_EQ(ui::FormRegistry::find<frmMov_OrdenesImpFiltro>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
