// The replenishment console: its columns, the load with its sums and colours,
// the one-row refresh, the remembered width, the export and the double-click.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>

#include "ReplenishmentTest.h"
#include "platform/ini/Ini.h"
#include "platform/report/Shading.h"
#include "platform/ui/Twips.h"

using namespace qinv;
using namespace qinv::test;

namespace {

constexpr int kAg3 = 13; // first column of agency 3's group
// 13 + 6, where agency 5's group starts right after agency 3's.
constexpr int kAg5 = 19;
// Offsets inside a group, in the order Ma, Mi, Ex, Pp, Tr, Re of the column codes.
constexpr int Ma = 0, Ex = 2, Re = 5;

// Turns a packed colour value into a QColor through report::vbColor, so expected colours compare
// with the grid's.
QColor vb(quint32 value)
{
    return report::vbColor(value);
}

// Opening queries the user's agencies with Opcion 04; the fixture answers agencies 3 (AG) and 5
// (NO). Each agency adds six columns after the 13 fixed ones. Each is keyed by agency id and code
// and headed by the agency's initial and the code.
TEST_F(ConsoleTest, AgenciesBecomeColumnGroupsAfterTheFixedColumns)
{
    auto &w = openConsole();
    ui::Grid *g = w.vsData();
    EXPECT_EQ(server.statements().front().text,
              QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='04', @IdUsuario='U01'"));
    ASSERT_EQ(g->cols(), 13 + 12);
    EXPECT_EQ(g->rows(), 1);
    const QStringList codes{"Ma", "Mi", "Ex", "Pp", "Tr", "Re"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->colKey(kAg3 + c), QStringLiteral("3,") + codes[c]);
        EXPECT_EQ(g->text(0, kAg3 + c), QStringLiteral("AG-") + codes[c]);
        EXPECT_EQ(g->colKey(kAg5 + c), QStringLiteral("5,") + codes[c]);
        EXPECT_EQ(g->text(0, kAg5 + c), QStringLiteral("NO-") + codes[c]);
    }
    EXPECT_EQ(g->colKey(9), QStringLiteral("0,Ex"));
    EXPECT_EQ(g->text(0, 9), QStringLiteral("Existencia CD"));
    EXPECT_EQ(g->text(0, 12), QStringLiteral("Total RE"));
    for (int c : {1, 4, 5, 6, 7, 8})
        EXPECT_TRUE(g->colHidden(c)) << c;
    for (int c : {2, 3, 9, 10, 11, 12, kAg3})
        EXPECT_FALSE(g->colHidden(c)) << c;
}

// Records for the same presentation share one row, in the order presentations first arrive: 55,
// then 42. Three records therefore give two rows plus the header. The search text's quote is
// doubled, and column 3 joins article, presentation and supplier with carriage returns.
TEST_F(ConsoleTest, LoadLaysOutOneRowPerPresentationInArrivalOrder)
{
    auto &w = openConsole();
    load(w, {{55, 3, 4.8, 0, 6.9}, {42, 5, 1, 0, 0}, {55, 5, 2, 0, 1}}, QStringLiteral("O'BRIEN"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='05', @IdUsuario='U01', "
                                                 "@Consulta='O''BRIEN', @IdFamilia='7'"));
    ui::Grid *g = w.vsData();
    ASSERT_EQ(g->rows(), 3);
    EXPECT_TRUE(g->isVisible());
    const QStringList first{"55",
                            "A55",
                            "ARROZ 55\rBOLSA 1 LB\rDISTRIBUIDORA",
                            "55",
                            "A55",
                            "ARROZ 55",
                            "BOLSA 1 LB",
                            "DISTRIBUIDORA",
                            "10",
                            "2",
                            "7",
                            "7"};
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(g->text(1, c), first[c - 1]) << "column " << c;
    EXPECT_EQ(g->text(2, 1), QStringLiteral("42"));
    // Whole units, cut toward zero.
    EXPECT_EQ(g->text(1, kAg3 + Ma), QStringLiteral("50"));
    EXPECT_EQ(g->text(1, kAg3 + Ex), QStringLiteral("4"));
    EXPECT_EQ(g->text(1, kAg3 + Re), QStringLiteral("6"));
    EXPECT_EQ(g->text(1, kAg5 + Re), QStringLiteral("1"));
    EXPECT_EQ(g->text(2, kAg3 + Ma), QString()); // no record of agency 3 for it
    EXPECT_TRUE(g->cellBold(1, kAg3 + Ex));
    // The status counts records, not rows: 3 records made 2 rows.
    EXPECT_EQ(w.statusText(), QStringLiteral("Cargando 3 de 3"));
}

// Records of one load, the expected text of the total column 12, and whether column 9 gets the
// colour.
struct SumCase {
    const char *name;
    std::vector<Rec> records;
    const char *total;
    bool cdShort;
};

// The total adds the truncated quantities of all records of the row, including an agency with no
// columns. For example, 5.9 + 5.9 is summed as 5 + 5 = 10. Column 9 is coloured as soon as the
// running sum passes the centre stock of 10, and stays so: 12 then -5 ends at 7 but is coloured.
// Each load replaces the last, so the same console serves every case.
TEST_F(ConsoleTest, TotalIsSummedFromTruncatedQuantitiesAndColoursTheCentreOnce)
{
    const SumCase cases[] = {
        {"6 and 5 exceed a stock of 10", {{55, 3, 1, 0, 6}, {55, 5, 1, 0, 5}}, "11", true},
        {"6 and -2 stay below", {{55, 3, 1, 0, 6}, {55, 5, 1, 0, -2}}, "4", false},
        {"12 then -5: coloured at the first and stays", {{55, 3, 1, 0, 12}, {55, 5, 1, 0, -5}}, "7", true},
        {"fractions are cut before summing", {{55, 3, 1, 0, 5.9}, {55, 5, 1, 0, 5.9}}, "10", false},
        {"an agency without a group still counts", {{55, 3, 1, 0, 6}, {55, 9, 1, 0, 5}}, "11", true},
        {"a Null quantity counts as 0", {{55, 3, 1, 0, QVariant()}, {55, 5, 1, 0, 4}}, "4", false},
    };
    auto &w = openConsole();
    for (const SumCase &c : cases) {
        load(w, c.records);
        ui::Grid *g = w.vsData();
        ASSERT_EQ(g->rows(), 2) << c.name;
        EXPECT_EQ(g->text(1, 12), QLatin1String(c.total)) << c.name;
        EXPECT_EQ(g->cellBackColor(1, 9), c.cdShort ? vb(0xC0E0FF) : QColor()) << c.name;
    }
}

struct ColourCase {
    const char *name;
    Rec record;
    int col;
    const char *shown;
    QColor back;
};

// A Re cell is coloured when its quantity is above zero, even when it shows 0, with a colour
// chosen by PColor. Zero or negative stays plain. An Ex cell is coloured only for PColor 1.
TEST_F(ConsoleTest, AgencyCellsAreColouredByPColorAndQuantity)
{
    const ColourCase cases[] = {
        {"half a unit shows 0 and is still due", {55, 3, 1, 0, 0.5}, kAg3 + Re, "0", vb(0x00FFFF)},
        {"PColor 2 with something due", {55, 3, 1, 2, 3}, kAg3 + Re, "3", vb(0xC0C0FF)},
        {"nothing due stays plain", {55, 3, 1, 2, 0}, kAg3 + Re, "0", QColor()},
        {"a negative quantity stays plain", {55, 3, 1, 0, -0.5}, kAg3 + Re, "0", QColor()},
        {"PColor 1 marks the stock", {55, 3, 8, 1, 0}, kAg3 + Ex, "8", vb(0xFFFFC0)},
        {"other PColor leaves the stock plain", {55, 3, 8, 3, 0}, kAg3 + Ex, "8", QColor()},
    };
    auto &w = openConsole();
    for (const ColourCase &c : cases) {
        load(w, {c.record});
        EXPECT_EQ(w.vsData()->text(1, c.col), QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(w.vsData()->cellBackColor(1, c.col), c.back) << c.name;
    }
}

// Agency 0 is scripted as the first group here, so column 13 starts its group. Its record still
// writes Re but neither its Ex cell nor the centre stock in column 9.
TEST_F(ConsoleTest, CentreRecordsNeverOverwriteTheCentreStock)
{
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "04"}})
        .rows({"IdAgencia", "Inicial"}, {{0, "CD"}, {3, "AG"}});
    auto &w = openConsole();
    load(w, {{55, 0, 99, 1, 2}});
    ui::Grid *g = w.vsData();
    EXPECT_EQ(g->text(1, 9), QStringLiteral("10"));
    EXPECT_EQ(g->text(1, kAg3 + Ex), QString()); // agency 0's own group: its Ex is never written
    EXPECT_EQ(g->text(1, kAg3 + Re), QStringLiteral("2"));
}

// An empty answer clears the data rows but leaves the header, the visible grid and the previous
// status text.
TEST_F(ConsoleTest, EmptyAnswerShowsTheHeaderAndKeepsTheStatus)
{
    auto &w = openConsole();
    load(w, {{55, 3, 1, 0, 1}});
    load(w, {});
    EXPECT_EQ(w.vsData()->rows(), 1);
    EXPECT_TRUE(w.vsData()->isVisible());
    EXPECT_EQ(w.statusText(), QStringLiteral("Cargando 1 de 1"));
}

// Without a filter the timer is started by hand. A failed load stops the timer, shows the error
// and makes the grid visible again, as does a record with a Null presentation id.
TEST_F(ConsoleTest, FailedLoadIsShownAndTheGridComesBack)
{
    auto &w = openConsole();
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "05"}}).fails(QStringLiteral("Tiempo agotado"));
    w.Timer1()->start();
    fire(w);
    EXPECT_FALSE(w.Timer1()->isActive());
    EXPECT_TRUE(dialogs.takeOne().text.contains(QLatin1String("Tiempo agotado")));
    EXPECT_TRUE(w.vsData()->isVisible());

    // A record without its presentation id cannot be placed.
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "05"}})
        .rows(kLoadColumns, {{QVariant(), "A1", "X", "Y", "Z", 1, 1, 1, 3, 1, 1, 1, 0, 1, 1, 1}});
    w.Timer1()->start();
    fire(w);
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    EXPECT_TRUE(w.vsData()->isVisible());
}

// 1234 distinct presentations give 1234 rows plus the header, and the status counts use group
// separators.
TEST_F(ConsoleTest, ProgressCountsWithThousandsSeparators)
{
    auto &w = openConsole();
    std::vector<Rec> records;
    for (int i = 0; i < 1234; ++i)
        records.push_back({1000 + i, 3, 1, 0, 1});
    load(w, records);
    EXPECT_EQ(w.statusText(), QStringLiteral("Cargando 1,234 de 1,234"));
    EXPECT_EQ(w.vsData()->rows(), 1235);
}

// Column 3 starts at its design width of 1095 twips. Dragging only that column stores its width in
// twips under section Resurtido, keyed by user. A stored number is applied at every load, even
// over a width set meanwhile. A stored value that is not a number leaves the design width.
TEST_F(ConsoleTest, DescriptionWidthIsRememberedPerUserAndAppliedAtEveryLoad)
{
    auto &w = openConsole();
    EXPECT_EQ(w.vsData()->colWidthTwips(3), 1095);
    w.vsData()->horizontalHeader()->resizeSection(3, 200); // the user drags the border
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), QStringLiteral("U01"), {}),
              QString::number(ui::toTwips(200)));
    w.vsData()->horizontalHeader()->resizeSection(2, 150); // other columns are not remembered
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), QStringLiteral("U01"), {}),
              QString::number(ui::toTwips(200)));
    w.unload();

    WriteIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), QStringLiteral("U01"), QStringLiteral("2400"));
    auto &again = openConsole();
    load(again, {{55, 3, 1, 0, 1}});
    EXPECT_EQ(again.vsData()->colWidthTwips(3), 2400);
    again.vsData()->setColWidthTwips(3, 900);
    load(again, {{55, 3, 1, 0, 1}});
    EXPECT_EQ(again.vsData()->colWidthTwips(3), 2400);
    again.unload();

    // Not a number: no width remembered, the design width stays.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("Resurtido"), QStringLiteral("U01"), QStringLiteral("ancho"));
    auto &third = openConsole();
    load(third, {{55, 3, 1, 0, 1}});
    EXPECT_EQ(third.vsData()->colWidthTwips(3), 1095);
}

// The refresh applies the load's rules to one row. Values are truncated, so 2.9 shows 2, and
// agency 0's record sets column 9 to 12 in bold. The total sums the truncated quantities 2, 0 and
// 4 of agencies 3, 5 and 9 to 6. Being below 12, it clears the colour column 9 got from the first
// load's 6 + 5 = 11.
TEST_F(ConsoleTest, OneItemRefreshFollowsTheFullLoadRules)
{
    auto &w = openConsole();
    load(w, {{55, 3, 1, 0, 6}, {55, 5, 1, 1, 5}, {42, 3, 1, 0, 1}});
    ASSERT_EQ(w.vsData()->cellBackColor(1, 9), vb(0xC0E0FF));
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "08"}})
        .rows(kOneColumns, {{3, 40.7, 10.2, 9.6, 1, 0, 0, 2.9},
                            {5, 30, 10, 3, 0, 0, 0, 0},
                            {9, 1, 1, 1, 0, 0, 0, 4},
                            {0, 0, 0, 12.5, 0, 0, 0, 0}});
    w.GetOneItem(55);
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='08', @IdUsuario='U01', @IdPresentacion=55"));
    ui::Grid *g = w.vsData();
    EXPECT_EQ(g->text(1, kAg3 + Ma), QStringLiteral("40"));
    EXPECT_EQ(g->text(1, kAg3 + Ex), QStringLiteral("9"));
    EXPECT_EQ(g->cellBackColor(1, kAg3 + Ex), vb(0xFFFFC0));
    EXPECT_EQ(g->text(1, kAg3 + Re), QStringLiteral("2"));
    EXPECT_EQ(g->cellBackColor(1, kAg3 + Re), vb(0x00FFFF));
    EXPECT_EQ(g->cellBackColor(1, kAg5 + Ex), QColor()); // PColor no longer 1
    EXPECT_EQ(g->cellBackColor(1, kAg5 + Re), vb(0xFFFFFF));
    // The centre's stock from agency 0, bold; the total from the truncated quantities, agency 9 included.
    EXPECT_EQ(g->text(1, 9), QStringLiteral("12"));
    EXPECT_TRUE(g->cellBold(1, 9));
    EXPECT_EQ(g->text(1, 12), QStringLiteral("6"));
    EXPECT_EQ(g->cellBackColor(1, 9), QColor());
    EXPECT_EQ(g->text(2, kAg3 + Re), QStringLiteral("1")); // the other row untouched

    const size_t before = server.statements().size();
    // A presentation with no row still sends its query, but nothing in the grid changes.
    w.GetOneItem(77); // no row: nothing changes
    EXPECT_EQ(server.statements().size(), before + 1);
    EXPECT_EQ(g->rows(), 3);
}

// Action E copies a tab-separated header line and one line per row to the clipboard, starting at
// the IdPresentacion column and so leaving out the first three columns. It also opens one file
// through the dialogs.
TEST_F(ConsoleTest, ExportHandsHeaderAndColumnsFromTheIdentityOn)
{
    auto &w = openConsole();
    load(w, {{55, 3, 1, 0, 6}});
    QAction *export_ = w.findChild<QAction *>(QStringLiteral("E"));
    ASSERT_NE(export_, nullptr);
    export_->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("IdPresentacion\tCodigo\tArticulo\tPresentacion\tProveedor\t"
                                                  "Existencia CD\tReservado\tDisponible\tTotal RE\tAG-Ma")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QLatin1String("NO-Re")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("55\tA55\tARROZ 55\t")));
    EXPECT_EQ(dialogs.openedFiles().size(), 1);
}

} // namespace
