// The landed-cost report opened by F4 on a presentation: the document found
// by the presentation, the lists at its head, one numbered block per product
// with the prices its new cost affects, and the totals.
#include <QApplication>
#include <QTest>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ListView.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Product rows of the document read with OPCION B. Their IdTabla values are the keys for each
// product's price read.
const QStringList kProductColumns{"NUMERO",   "IdArticulo",   "Articulo",    "Presentacion", "Cantidad_D",
                                  "Precio",   "Total",        "Gastos_D",    "Gastos_GV",    "Gastos_GP",
                                  "Gastos_G", "Total_Gastos", "Nuevo_Costo", "C_A",          "C_C",
                                  "C_P",      "IdTabla",      "REPORTDATE"};
const QStringList kPriceColumns{"Presentacion", "C_A", "C_C", "C_P", "Precio_P", "Precio_A", "Precio_S", "Precio_F"};
const QStringList kExpenseColumns{"GASTO", "PROVEEDOR", "DOCUMENTO", "SERIE", "NUMERO", "DISTRIBUCION", "VALOR"};

class ProrrateosTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // The right to open the report is granted for every question.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    }
    void TearDown() override
    {
        // Previews are closed before the base fixture is torn down, so that none stays open into
        // the next test.
        report::Registry::closeAll();
        GridFixture::TearDown();
    }
    void scriptDocument()
    {
        const QDateTime printed(QDate(2025, 6, 5), QTime(14, 7, 9));
        const auto product = [&](const char *code, const char *name, double total, int idTabla) {
            // Each product has quantity 10 at a tenth of its total, with expenses 5 + 2 + 3 and a
            // new cost of total + 10. The totals below follow from these figures.
            return QVariantList{55, code, name, "CAJA 12",  10,  total / 10, total, 5,       2,
                                3,  5,    10,   total + 10, 1.5, 1.75,       1.6,   idTabla, printed};
        };
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "B"}})
            .rows(kProductColumns, {product("B'20", "ARROZ BLANCO", 1000, 801), product("A-10", "FRIJOL", 500, 802),
                                    product("C-30", "AZUCAR", 250.5, 803)});
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "M"}})
            .rows({"OC", "IdProveedor", "Nombre", "Fecha"}, {{"OC-77", "P01", "IMPORTADORA", QDate(2025, 5, 3)}});
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "N"}})
            .rows({"Descripcion", "ID1", "ID2", "ID3", "FECHA"},
                  {{"POLIZA", "123", "A", "", QDate(2025, 5, 20)}, {"FACTURA", "F-9", "", "", QDate(2025, 5, 21)}});
        // General expenses total 100 + 50.25 = 150.25, direct expenses total 30, and the R kind
        // has no rows and totals 0.00.
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "O"}, {"TIPO_GASTO", "G"}})
            .rows(kExpenseColumns, {{"FLETE", "TRANSPORTES", "FAC", "A", "10", "VALOR", 100},
                                    {"SEGURO", "ASEGURADORA", "FAC", "B", "11", "PESO", 50.25}});
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "O"}, {"TIPO_GASTO", "D"}})
            .rows(kExpenseColumns, {{"ARANCEL", "ADUANA", "DUA", "", "7", "DIRECTO", 30}});
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "O"}, {"TIPO_GASTO", "R"}}).rows(kExpenseColumns);
        // Makes a number of identical price rows, each named by its position.
        const auto prices = [](int rows) {
            std::vector<QVariantList> out;
            for (int r = 0; r < rows; ++r)
                out.push_back({QStringLiteral("PRESENTACION %1").arg(r + 1), 1.5, 1.75, 1.6, 20, 21, 22.5, 22});
            return out;
        };
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "801"}})
            .rows(kPriceColumns, prices(3));
        // Product 802 affects no prices, which checks that an empty block still prints its
        // heading.
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "802"}}).rows(kPriceColumns);
        server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "803"}})
            .rows(kPriceColumns, prices(2));
    }
    static report::ReportPreview *shownPreview()
    {
        // Returns the first visible preview among the top-level windows, or null when none is
        // shown.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<report::ReportPreview *>(top); preview && preview->isVisible())
                return preview;
        return nullptr;
    }
    void pressF4(frmCat_ArticulosGrid &w)
    {
        w.lvPresentaciones()->setFocus();
        QTest::keyClick(w.lvPresentaciones(), Qt::Key_F4);
    }
};

TEST_F(ProrrateosTest, WithoutADocumentF4ShowsNothing)
{
    struct Case {
        const char *what;
        std::vector<QVariantList> rows;
    };
    // No row, a null id and a zero id all count as no document.
    const Case cases[] = {{"no row", {}}, {"Null", {{QVariant()}}}, {"zero", {{0}}}};
    for (const Case &c : cases) {
        server.on(QStringLiteral("vekGetArt"), {{"Opcion", "09"}}).rows({"IdProrrateo"}, c.rows);
        auto &w = searched();
        const size_t before = server.statements().size();
        pressF4(w);
        QStringList sent = server.textsSince(before);
        // The first statement is the permission question, which is dropped so that only the lookup
        // remains to compare.
        sent.removeFirst(); // the right
        // Only the lookup by the selected presentation, 205, goes out. Nothing of the report is
        // read.
        EXPECT_EQ(sent, QStringList{"Exec vekGetArt @Opcion='09', @IdPresentacion=205"}) << c.what;
        EXPECT_EQ(shownPreview(), nullptr) << c.what;
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProrrateosTest, ThreeProductsPrintNumberedWithTheirOwnPricesAndTheTotals)
{
    scriptDocument();
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "09"}}).row({"IdProrrateo"}, {55});
    gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
    auto &w = searched();
    const size_t before = server.statements().size();
    pressF4(w);
    report::ReportPreview *preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    // The report does not disable the grid, unlike the price window.
    EXPECT_TRUE(w.isEnabled()) << "the grid stays usable";

    QStringList sent = server.textsSince(before);
    sent.removeFirst();
    // The document is read in a fixed order: products, then the three expense kinds, then the
    // order list, then the documents, and then one price read per product in product order.
    EXPECT_EQ(sent, (QStringList{"Exec vekGetArt @Opcion='09', @IdPresentacion=205",
                                 "Exec vekGetProrrateos @OPCION='B', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='G', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='D', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='O', @TIPO_GASTO='R', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='M', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='N', @NUMERO=55",
                                 "Exec vekGetProrrateos @OPCION='Q', @NUMERO=55, @IDORIGEN=801",
                                 "Exec vekGetProrrateos @OPCION='Q', @NUMERO=55, @IDORIGEN=802",
                                 "Exec vekGetProrrateos @OPCION='Q', @NUMERO=55, @IDORIGEN=803"}));

    const report::Document &doc = preview->report()->document();
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 360);
    EXPECT_EQ(doc.setup.topMargin, 360);
    EXPECT_EQ(doc.setup.rightMargin, 360);
    EXPECT_EQ(doc.setup.bottomMargin, 720);
    EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")).front(), QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A."));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lEstado")).front(), QStringLiteral("DATOS EXPRESADOS EN: USD"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("Field16")).front(), QStringLiteral("55"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")).front(), QStringLiteral("ana"));
    // The date and time come from the product rows' REPORTDATE, in day-month-year form with the
    // time after it.
    EXPECT_EQ(doc.textsOf(QStringLiteral("REPORTDATE")).front(), QStringLiteral("05-jun-2025   14:07:09"));

    // The head's lists, each once.
    EXPECT_EQ(doc.textsOf(QStringLiteral("OC")), QStringList{"OC-77"});
    // The day is written without a leading zero.
    EXPECT_EQ(doc.textsOf(QStringLiteral("Fecha")), QStringList{"3-may-2025"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("Descripcion")), (QStringList{"POLIZA", "FACTURA"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("GASTO")), (QStringList{"FLETE", "SEGURO", "ARANCEL"}));
    // One sum is printed per expense kind, and the kind with no rows still prints 0.00.
    EXPECT_EQ(doc.textsOf(QStringLiteral("SumValor")), (QStringList{"150.25", "30.00", "0.00"}));

    // One numbered block per product, each with its own prices, white first.
    EXPECT_EQ(doc.textsOf(QStringLiteral("Linea")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("IdArticulo")), (QStringList{"B'20", "A-10", "C-30"}));
    // There are three headings for three products, even though 802 has no prices under its
    // heading.
    EXPECT_EQ(doc.textsOf(QStringLiteral("lPreciosAfectos")).size(), 3) << "also over an empty list";
    const std::vector<const report::PageItem *> finals = doc.itemsOf(QStringLiteral("Precio_F"));
    // Five rows in all: 3 from 801, 0 from 802 and 2 from 803.
    ASSERT_EQ(finals.size(), 5U);
    QStringList shades;
    for (const report::PageItem *item : finals)
        shades << (doc.bands.at(size_t(item->band)).back == QColor(192, 192, 192).rgb() ? QStringLiteral("grey")
                                                                                        : QStringLiteral("white"));
    // The shading alternates within a product and starts again on white for each product.
    EXPECT_EQ(shades, (QStringList{"white", "grey", "white", "white", "grey"}));

    EXPECT_EQ(doc.textsOf(QStringLiteral("lTotales")), QStringList{"TOTALES PRORATEO"});
    // The totals are 1000 + 500 + 250.5 = 1750.5, each new cost adds 10 to give 1780.5, and three
    // direct expenses of 5 give 15.
    EXPECT_EQ(doc.textsOf(QStringLiteral("SumTotal")), QStringList{"1,750.50"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("SumNuevo_Costo")), QStringList{"1,780.50"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("SumGastos_D")), QStringList{"15.00"});
    EXPECT_TRUE(dialogs.shown().empty());
    shot(*preview, QStringLiteral("prorrateo"));

    // A second F4 is a run of its own.
    const report::Report *first = preview->report();
    pressF4(w);
    int previews = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<report::ReportPreview *>(top); p && p->isVisible()) {
            ++previews;
            if (p != preview) {
                // A second F4 builds its own report and opens a second preview, leaving the first
                // one open.
                EXPECT_NE(p->report(), first);
            }
        }
    EXPECT_EQ(previews, 2);
}

} // namespace
