// The replenishment analysis: the filter's checks and statement, the result's
// monthly columns and rows, and its exports.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "replenishment/frmCon_AnalisisResurtido01.h"
#include "replenishment/frmCon_AnalisisResurtido02.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The thirteen fixed columns of the vekRepProyeccion answer, in the order the result grid shows
// them in columns 1 to 13. Month columns follow from 14.
const QStringList kFixedColumns{"IdPresentacion", "IdArticulo", "Descripcion", "Tipo",          "Empaque",
                                "Medida",         "Proveedor",  "Ventas",      "PromedioSCero", "Existencia",
                                "Reservado",      "Cobertura",  "Pedido"};

// Gives the filter three invoice series and two warehouses, so every test starts from the same
// lists.
class AnalysisTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        server.on(QStringLiteral("vekGetSeriesFacturas"))
            .rows({"Serie", "Descripcion"}, {{"A", "SERIE A"}, {"B", "SERIE B"}, {"C", "SERIE C"}});
        server.on(QStringLiteral("vekGetBodegas")).rows({"IdBodega", "Nombre"}, {{"01", "CENTRAL"}, {"02", "NORTE"}});
    }

    frmCon_AnalisisResurtido01 &openFilter() { return open<frmCon_AnalisisResurtido01>(); }

    // Transit and coverage default to "1" and "2", which appear unquoted in the statement.
    static void fill(frmCon_AnalisisResurtido01 &f, const QString &first, const QString &last,
                     const QString &transit = QStringLiteral("1"), const QString &coverage = QStringLiteral("2"))
    {
        f.MesIni()->setText(first);
        f.MesFin()->setText(last);
        f.Transito()->setText(transit);
        f.Cobertura()->setText(coverage);
    }
    static void generar(frmCon_AnalisisResurtido01 &f) { child<QPushButton>(f, "cGenerar")->click(); }

    // An answer for the months given as (month, year), one row per entry of `rows`.
    void answer(const std::vector<std::pair<int, int>> &months, const std::vector<QVariantList> &rows)
    {
        // Each month is named M_month_year, e.g. (1, 2024) gives M_1_2024, and is appended after
        // the fixed columns.
        QStringList columns = kFixedColumns;
        for (const auto &[m, y] : months)
            columns << QStringLiteral("M_%1_%2").arg(m).arg(y);
        server.on(QStringLiteral("vekRepProyeccion")).rows(columns, rows);
    }

    // Generates January and February 2024 with series A and warehouse 01.
    frmCon_AnalisisResurtido02 &result(const std::vector<QVariantList> &rows)
    {
        // Ticks the first series and the first warehouse so every check passes and the result
        // window opens.
        answer({{1, 2024}, {2, 2024}}, rows);
        auto &f = openFilter();
        fill(f, QStringLiteral("01-2024"), QStringLiteral("02-2024"));
        f.lvSeries()->setChecked(0, true);
        f.lvBodegas()->setChecked(0, true);
        generar(f);
        auto *r = ui::FormRegistry::find<frmCon_AnalisisResurtido02>();
        // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning
        // void.
        EXPECT_NE(r, nullptr);
        return *r;
    }
};

TEST_F(AnalysisTest, ListsLoadUntickedForTheUser)
{
    auto &f = openFilter();
    // Opening sends exactly two statements, series option '04' and warehouses option '23', both
    // for U01, and nothing else.
    const QStringList sent = server.texts();
    EXPECT_EQ(sent, QStringList({"Exec vekGetSeriesFacturas @Opcion = '04', @IdUsuario='U01'",
                                 "Exec vekGetBodegas @Opcion='23', @IdUsuario='U01'"}));
    ASSERT_EQ(f.lvSeries()->count(), 3);
    EXPECT_EQ(f.lvSeries()->subItem(2, 1), QStringLiteral("SERIE C"));
    EXPECT_EQ(f.lvBodegas()->text(1), QStringLiteral("02"));
    EXPECT_FALSE(f.lvSeries()->checked(0));
    shot(f, QStringLiteral("series"));
    f.SSTab1()->setCurrentIndex(1);
    shot(f, QStringLiteral("bodegas"));
    // An empty month box shows "-".
    EXPECT_EQ(f.MesIni()->text(), QStringLiteral("-"));
    // Typing "1a-23" leaves only "12" in the box.
    type(f.Transito(), QStringLiteral("1a-23"));
    EXPECT_EQ(f.Transito()->text(), QStringLiteral("12"));
}

struct CheckCase {
    const char *first;
    const char *last;
    const char *itemFrom;
    const char *itemTo;
    bool series;
    bool warehouses;
    const char *message;
};

TEST_F(AnalysisTest, ChecksRunInOrderAndLeaveEverythingAsItWas)
{
    // The first case has a bad item range and nothing ticked, yet the initial month error comes
    // first. "00", "0" and empty all fail. A two-digit year fails the final month. 11-2024 to
    // 11-2025 spans 13 months. "A9" sorts before "B", so that range is rejected. After the month
    // order check come series, then warehouses.
    const CheckCase cases[] = {
        {"13-2024", "", "A100", "", false, false, "Error en el mes inicial"},
        {"00-2024", "02-2024", "", "", true, true, "Error en el mes inicial"},
        {"0", "02-2024", "", "", true, true, "Error en el mes inicial"},
        {"", "02-2024", "", "", true, true, "Error en el mes inicial"},
        {"01-2024", "13-2024", "", "", true, true, "Error en el mes final"},
        {"01-2024", "05-20", "", "", true, true, "Error en el mes final"},
        {"11-2024", "11-2025", "", "", true, true, "El maximo de meses analizar es 12"},
        {"06-2023", "03-2025", "", "", true, true, "El maximo de meses analizar es 12"},
        {"01-2024", "02-2024", "A100", "", true, true,
         "Su rango de articulos esta malo, por favor ingrese un rango correcto donde el final es mayor o igual al "
         "inicial"},
        {"01-2024", "02-2024", "B", "A9", true, true,
         "Su rango de articulos esta malo, por favor ingrese un rango correcto donde el final es mayor o igual al "
         "inicial"},
        {"06-2025", "01-2025", "", "", false, false,
         "Su rango de meses esta malo, por favor ingrese un rango donde el mes final es mayor o igual al mes inicial"},
        {"01-2024", "02-2024", "", "", false, false, "Debe seleccionar al menos una serie de facturas"},
        {"01-2024", "02-2024", "", "", true, false, "Debe seleccionar al menos una bodega"},
    };
    auto &f = openFilter();
    for (const CheckCase &c : cases) {
        fill(f, QLatin1String(c.first), QLatin1String(c.last));
        f.IdArticuloInicial()->setText(QLatin1String(c.itemFrom));
        f.IdArticuloFinal()->setText(QLatin1String(c.itemTo));
        // Index 1 is set in every case, so each generate sees exactly the ticks the case asks for.
        f.lvSeries()->setChecked(1, c.series);
        f.lvBodegas()->setChecked(1, c.warehouses);
        generar(f);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QLatin1String(c.message)) << c.first << " " << c.last;
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        // A failed check leaves the item box and the ticks as they were.
        EXPECT_EQ(f.IdArticuloInicial()->text(), QLatin1String(c.itemFrom));
        EXPECT_EQ(f.lvSeries()->checked(1), c.series);
    }
    // No check let a projection statement through, and no result window opened.
    EXPECT_TRUE(server.calls(QStringLiteral("vekRepProyeccion")).empty());
    EXPECT_EQ(ui::FormRegistry::find<frmCon_AnalisisResurtido02>(), nullptr);
}

TEST_F(AnalysisTest, StatementCarriesTheTickedCodesAndTheBoxesAsTyped)
{
    // Six months with no rows are enough to check the statement and the disabling.
    answer({{1, 2024}, {2, 2024}, {3, 2024}, {4, 2024}, {5, 2024}, {6, 2024}}, {});
    auto &f = openFilter();
    fill(f, QStringLiteral("01-2024"), QStringLiteral("06-2024"));
    f.lvSeries()->setChecked(0, true);
    f.lvSeries()->setChecked(1, true);
    f.lvBodegas()->setChecked(0, true);
    generar(f);
    // Months are sent as two digits, transit and coverage unquoted, ticked codes joined with
    // commas in list order, and empty item codes as ''.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekRepProyeccion @Opcion='C',@mInicial=01,@aInicial=2024,@mFinal=06,@aFinal=2024,"
                             "@Transito=1,@Cobertura=2,@Series='A,B',@Bodegas='01',@IdArticuloInicial='',"
                             "@IdArticuloFinal=''"));
    // The filter stays disabled while the result is open and comes back when the result unloads.
    EXPECT_FALSE(f.isEnabled());
    auto *r = ui::FormRegistry::find<frmCon_AnalisisResurtido02>();
    ASSERT_NE(r, nullptr);
    r->unload();
    processEvents();
    EXPECT_TRUE(f.isEnabled());

    // Empty transit and coverage are sent as 0; item codes quoted; MarcarTodas sends every code.
    fill(f, QStringLiteral("01-2024"), QStringLiteral("06-2024"), {}, {});
    f.IdArticuloInicial()->setText(QStringLiteral("A'1"));
    f.IdArticuloFinal()->setText(QStringLiteral("Z"));
    // cMS and cMB tick every series and every warehouse.
    child<QPushButton>(f, "cMS")->click();
    child<QPushButton>(f, "cMB")->click();
    EXPECT_TRUE(f.lvSeries()->checked(0));
    EXPECT_TRUE(f.lvSeries()->checked(2));
    generar(f);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekRepProyeccion @Opcion='C',@mInicial=01,@aInicial=2024,@mFinal=06,@aFinal=2024,"
                             "@Transito=0,@Cobertura=0,@Series='A,B,C',@Bodegas='01,02',@IdArticuloInicial='A''1',"
                             "@IdArticuloFinal='Z'"));
}

struct MonthCase {
    const char *first;
    const char *last;
    QStringList headers;
    std::vector<std::pair<int, int>> answered;
};

TEST_F(AnalysisTest, OneColumnPerMonthNamedAndReadByMonth)
{
    // The first case crosses a year with twelve months, the most allowed. Headers read "MM.YYYY"
    // in month order. The second case is a single month.
    const MonthCase cases[] = {
        {"11-2024",
         "10-2025",
         {"11.2024", "12.2024", "01.2025", "02.2025", "03.2025", "04.2025", "05.2025", "06.2025", "07.2025", "08.2025",
          "09.2025", "10.2025"},
         {{11, 2024},
          {12, 2024},
          {1, 2025},
          {2, 2025},
          {3, 2025},
          {4, 2025},
          {5, 2025},
          {6, 2025},
          {7, 2025},
          {8, 2025},
          {9, 2025},
          {10, 2025}}},
        {"03-2024", "03-2024", {"03.2024"}, {{3, 2024}}},
    };
    for (const MonthCase &c : cases) {
        // Thirteen fixed values with a null Empaque, followed by one value per month, 1000.5 plus
        // the month's index.
        QVariantList row{205, "A100", "ARROZ", "GRANO", QVariant(), "LB", "DISTRIBUIDORA", 12345.6, 2, 3, 4, 5, 6};
        for (size_t m = 0; m < c.answered.size(); ++m)
            row << 1000.5 + double(m);
        answer(c.answered, {row});
        auto &f = openFilter();
        fill(f, QLatin1String(c.first), QLatin1String(c.last));
        f.lvSeries()->setChecked(0, true);
        f.lvBodegas()->setChecked(0, true);
        generar(f);
        auto *r = ui::FormRegistry::find<frmCon_AnalisisResurtido02>();
        ASSERT_NE(r, nullptr);
        ui::Grid *g = r->vsData();
        // Column 0 plus thirteen fixed columns puts the first month at 14, so twelve months give
        // 26 columns.
        ASSERT_EQ(g->cols(), 14 + c.headers.size()) << c.first;
        for (int m = 0; m < c.headers.size(); ++m)
            EXPECT_EQ(g->text(0, 14 + m), c.headers[m]);
        ASSERT_EQ(g->rows(), 2);
        // Numbers show grouped with two decimals: 1000.5 becomes "1,000.50" and 12345.6 becomes
        // "12,345.60". The null Empaque shows empty.
        EXPECT_EQ(g->text(1, 14), QStringLiteral("1,000.50"));
        const QStringList fixed{"205",       "A100", "ARROZ", "GRANO", "",     "LB",  "DISTRIBUIDORA",
                                "12,345.60", "2.00", "3.00",  "4.00",  "5.00", "6.00"};
        for (int col = 1; col <= 13; ++col)
            EXPECT_EQ(g->text(1, col), fixed[col - 1]) << col;
        EXPECT_TRUE(r->isMaximized());
        r->unload();
        processEvents();
        // The filter is closed too, so the next case opens a fresh one.
        f.unload();
        processEvents();
    }
}

TEST_F(AnalysisTest, RowsReloadOnActivationFromAnotherWindowOnly)
{
    auto &r = result({{205, "A100", "ARROZ", "GRANO", "SACO", "LB", "DIST", 1, 2, 3, 4, 5, 6, 7, 8}});
    EXPECT_EQ(server.calls(QStringLiteral("vekRepProyeccion")).size(), 1u);
    // No file is chosen, so the save is cancelled.
    dialogs.answerFile({});
    child<QAction>(r, "CSV")->trigger(); // cancelled: writes and shows nothing
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    // Activating the result right after its own dialog does not read again.
    ui::notifyActivated(&r);
    EXPECT_EQ(server.calls(QStringLiteral("vekRepProyeccion")).size(), 1u);

    auto &other = ui::form<frmCon_AnalisisResurtido01>();
    // Activation coming from another window reruns the projection, taking the count from 1 to 2,
    // and the grid still holds header plus one row.
    ui::notifyActivated(&other);
    ui::notifyActivated(&r);
    EXPECT_EQ(server.calls(QStringLiteral("vekRepProyeccion")).size(), 2u);
    EXPECT_EQ(r.vsData()->rows(), 2);
}

TEST_F(AnalysisTest, CsvWritesPlainHeaderQuotedTextsAndPlainNumbers)
{
    // The description carries a comma, quotes and Ñ. Empaque is null and two values are zero.
    auto &r = result({{205, "A100", "ARROZ, \"SUPER\" ÑANDU", "GRANO", QVariant(), "LB", "DIST", 12345.6, 0, 3.25, 4, 5,
                       6, 1234.5, 0}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("analisis.csv"));
    dialogs.answerFile(path);
    child<QAction>(r, "CSV")->trigger();
    const std::vector<Box> boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
    // The save dialog proposes the name "Analisis de Resurtido".
    EXPECT_EQ(boxes[0].value, QStringLiteral("Analisis de Resurtido"));
    const Box &done = boxes[1];
    EXPECT_EQ(done.text, QStringLiteral("Archivo generado exitosamente"));
    EXPECT_EQ(done.title, QStringLiteral("Info"));
    EXPECT_EQ(server.calls(QStringLiteral("vekRepProyeccion")).size(), 1u); // the box does not reload

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header uses the captions. Lines end in CRLF. Texts are quoted with inner quotes doubled,
    // and null text becomes "". Numbers have no grouping. Ñ is written as a single byte.
    const QByteArray expected =
        "SKU,Codigo,Articulo,Tipo,Empaque,Medida,Proveedor,Ventas,Promedio,Existencia,Reservado,Cobertura,Pedido,"
        "01.2024,02.2024\r\n"
        "205,\"A100\",\"ARROZ, \"\"SUPER\"\" \xD1"
        "ANDU\",\"GRANO\",\"\",\"LB\",\"DIST\",12345.6,0,3.25,4,5,6,1234.5,0\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

TEST_F(AnalysisTest, ExcelGetsHeaderAndColumnsFromSku)
{
    auto &r = result({{205, "A100", "ARROZ", "GRANO", "SACO", "LB", "DIST", 1, 2, 3, 4, 5, 6, 7, 8}});
    child<QAction>(r, "XLS")->trigger();
    // Tab-separated header and one row, with no trailing line break, since splitting gives exactly
    // two parts.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("SKU\tCodigo\tArticulo\tTipo\tEmpaque\tMedida\tProveedor\tVentas\tPromedio\t"
                                       "Existencia\tReservado\tCobertura\tPedido\t01.2024\t02.2024"));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("205\tA100\tARROZ\t")));
    // The export also hands exactly one file to be opened.
    EXPECT_EQ(dialogs.openedFiles().size(), 1);
}

} // namespace
