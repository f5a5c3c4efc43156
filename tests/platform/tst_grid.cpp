/*
 * Exercises the Grid and ListView widgets with GoogleTest and QTest. The tests cover binding a
 * db::Recordset, addressing cells around an optional fixed heading row and fixed selector column,
 * number and date patterns, colours and bold, totals, sorting, editing, key handling, column and
 * row sizing, and saving a grid to a workbook. Grid methods take grid rows and columns, with row 0
 * as the heading and column 0 as the selector when both are fixed; the view's model leaves the
 * heading to the header, so grid row 2 is model row 1. Filling from code is expected to emit no
 * user signal, while clicks, keys and header drags go through beforeEdit, afterEdit, keyDown and
 * colResized.
 */
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ListView.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::ui;

namespace qinv::test {

// A window holding one grid, as the query windows do.
class frmGridMuestra final : public ui::Form {
    Q_OBJECT
public:
    // Builds a form whose layout holds one grid named vsData, bound to a five-column answer whose
    // last column holds booleans, which the window test later shows as check boxes.
    frmGridMuestra()
    {
        setObjectName("frmGridMuestra");
        setCaption("Existencias por Lote");
        auto *layout = new QVBoxLayout(this);
        grid = ui::addNamed<Grid>(layout, "vsData");
        // Sel starts false in every row, so the setChecked call in the window test makes the only
        // tick; the fourth row's Cantidad is Null.
        grid->bind(db::Recordset({"IdBodega", "Bodega", "Lote", "Cantidad", "Sel"},
                                 {{"01", "CENTRAL", "L-1", 10.5, false},
                                  {"01", "CENTRAL", "L-2", 4.0, false},
                                  {"02", "NORTE", "L-3", 1234.25, false},
                                  {"03", "SUR", "L-4", QVariant(), false}}));
        resize(560, 220);
    }
    // Kept so the window test can reach the grid directly once ui::form has built the window.
    Grid *grid;
};

} // namespace qinv::test

namespace {

// Four stock rows shared by several tests: two lots in warehouse 01, one in 02 and one in 03 whose
// quantity is Null, which the tests expect to show empty and to total as zero.
db::Recordset stock()
{
    return db::Recordset({"IdBodega", "Bodega", "Lote", "Cantidad"}, {{"01", "CENTRAL", "L-1", 10.5},
                                                                      {"01", "CENTRAL", "L-2", 4.0},
                                                                      {"02", "NORTE", "L-3", 1234.25},
                                                                      {"03", "SUR", "L-4", QVariant()}});
}

// Gives each test a fresh 640 by 300 grid bound to stock(), so with the default fixed heading row
// and selector column it has 5 rows and 5 columns.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(640, 300);
        grid.bind(stock());
    }
    Grid grid;
};

// Grid indices count the fixed row and column: 4 data rows plus the heading make rows() 5, and 4
// answer columns plus the selector make cols() 5.
TEST_F(GridTest, BoundAnswerKeepsTheHeadingRowAndFixedColumn)
{
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.dataRows(), 4);
    EXPECT_EQ(grid.text(0, 1), "IdBodega");
    EXPECT_EQ(grid.text(0, 0), "");
    EXPECT_EQ(grid.text(1, 2), "CENTRAL");
    EXPECT_EQ(grid.text(3, 3), "L-3");
    EXPECT_EQ(grid.text(4, 4), "") << "a Null shows empty";
    EXPECT_EQ(grid.text(9, 1), "") << "outside the grid reads empty";
    EXPECT_EQ(grid.text(1, 0), "");

    // The key is set as Lote and found as LOTE, so the lookup ignores case; an unknown key gives
    // -1.
    grid.setColKey(3, "Lote");
    EXPECT_EQ(grid.colIndex("LOTE"), 3);
    EXPECT_EQ(grid.colIndex("Nada"), -1);

    // clearRows drops data rows only, leaving rows() at 1 for the heading.
    grid.clearRows();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.text(0, 2), "Bodega") << "the heading row stays";
    // addRow returns the grid index of the new row; the list's first entry fills the selector
    // column.
    EXPECT_EQ(grid.addRow(QStringList{"", "05", "OESTE"}), 1);
    EXPECT_EQ(grid.text(1, 2), "OESTE");
}

TEST_F(GridTest, DataRowsReplacedWholeKeepTheColumnsAsSet)
{
    // Width, hidden flag and pattern are set before the rows are replaced, to show that
    // setDataRows keeps column settings.
    grid.setColWidthTwips(2, 2400);
    grid.setColHidden(3, true);
    grid.setColFormat(4, "#,##0.00");
    // The trailing 1 starts each list at column 1, so column 0 of row 1 stays empty; a short list
    // leaves the rest of its row empty.
    grid.setDataRows(std::vector<QStringList>{{"05", "OESTE"}, {"06", "ESTE", "L-9"}}, 1);
    EXPECT_EQ(grid.dataRows(), 2);
    EXPECT_EQ(grid.text(1, 0), "") << "cells start at the given column";
    EXPECT_EQ(grid.text(1, 2), "OESTE");
    EXPECT_EQ(grid.text(2, 3), "L-9");
    EXPECT_EQ(grid.text(0, 2), "Bodega");
    EXPECT_EQ(grid.colWidthTwips(2), 2400);
    EXPECT_TRUE(grid.colHidden(3));

    // With no start column the values begin at column 0, so 1234.5 lands in column 4, whose
    // pattern was set above.
    grid.setDataRows(std::vector<QVariantList>{{QVariant(), "07", "SUR", "L-1", 1234.5}});
    EXPECT_EQ(grid.dataRows(), 1);
    EXPECT_EQ(grid.text(1, 4), "1,234.50") << "the column's format stays";
    // An empty list leaves only the heading row.
    grid.setDataRows(std::vector<QVariantList>{});
    EXPECT_EQ(grid.rows(), 1);
}

// The grid keeps an answer's own rows: moved in from a caller done with it, shared with a caller
// that keeps it. Either way a write reaches the grid only, in any column, the fixed one included.
TEST(GridBindTest, TakenOrSharedRowsShowTheAnswerAndWritesStayInTheGrid)
{
    // Both ways of binding run through the same checks; in the shared case the caller's recordset
    // must still read as it was built after the grid's writes.
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moved" : "shared");
        // The first row carries a third value beyond the two named columns and the second only one
        // value, to probe what the grid takes from ragged rows.
        db::Recordset answer({"Codigo", "Nombre"}, {{"01", "CENTRAL", "sobra"}, {"02"}});
        Grid g;
        if (moved)
            g.bind(std::move(answer));
        else
            g.bind(answer);
        // Two answer columns plus the selector column make 3.
        EXPECT_EQ(g.cols(), 3);
        EXPECT_EQ(g.text(1, 2), "CENTRAL");
        EXPECT_EQ(g.text(2, 2), "") << "a short row reads empty past its end";
        // Widening to 4 columns shows that the extra value sobra was dropped at bind time.
        g.setCols(4);
        EXPECT_EQ(g.text(1, 3), "") << "a value past the answer's columns was never taken";

        // Writes go to the selector column, to a data cell and to a cell of the newly added
        // column.
        g.setValue(1, 0, QStringLiteral("*"));
        g.setValue(1, 2, QStringLiteral("NORTE"));
        g.setValue(2, 3, 7);
        EXPECT_EQ(g.value(1, 0).toString(), "*");
        EXPECT_EQ(g.text(1, 1), "01") << "writing the fixed column moves no value";
        EXPECT_EQ(g.text(1, 2), "NORTE");
        EXPECT_EQ(g.text(2, 3), "7");
        if (!moved) {
            EXPECT_EQ(answer.rows()[0], (QVariantList{"01", "CENTRAL", "sobra"})) << "the caller's answer is untouched";
            EXPECT_EQ(answer.rows()[1], QVariantList{"02"});
        }

        // Shrinking to 2 columns and growing back must drop the cut column's values instead of
        // restoring them.
        g.setCols(2);
        g.setCols(3);
        EXPECT_EQ(g.text(1, 2), "") << "a column cut off comes back empty";
        EXPECT_EQ(g.text(1, 1), "01");
    }
}

// A taken answer's rows are kept in a compact form of their own: every value comes back from it
// as the shared answer's own list gives it (kind, value, Null or not, text shown), and a row
// holding a value of another kind is kept as it came.
TEST(GridBindTest, TakenRowsGiveBackEveryValueAsTheSharedAnswerDoes)
{
    // A fixed date and a time with milliseconds, reused in local, UTC and offset date-times so
    // that each time spec is compared.
    const QDate day(2025, 3, 14);
    const QTime moment(8, 5, 9, 990);
    // Each kind appears in the middle of row 1 and at the end of row 2, beside values of other
    // kinds.
    const std::vector<std::pair<const char *, QVariant>> kinds = {
        {"Null", QVariant()},
        {"null text", QString()},
        {"empty text", QString("")},
        {"text", QStringLiteral("Añejo \"12\" 1/2 lb")},
        {"text beyond Latin-1", QStringLiteral("Precio en \u20AC 12")},
        {"text of 255 characters", QString(255, QChar(0xF1))},
        {"text of 256 characters", QString(256, QLatin1Char('z'))},
        {"long text", QString(5000, QLatin1Char('x'))},
        {"double", 1234.25},
        {"negative zero", -0.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"int", 7},
        {"negative int", -2147483647 - 1},
        {"long long", qlonglong(9007199254740993LL)},
        {"true", true},
        {"false", false},
        {"date", day},
        {"local date-time", QDateTime(day, moment)},
        {"UTC date-time", QDateTime(day, moment, Qt::UTC)},
        {"date-time with an offset", QDateTime(day, moment, Qt::OffsetFromUTC, -6 * 3600)},
        {"bytes", QByteArray("\x00\x01", 2)},
        {"time", moment},
        {"typed Null", QVariant(QMetaType::fromType<double>())},
    };
    for (const auto &[name, value] : kinds) {
        SCOPED_TRACE(name);
        const QStringList columns{"Codigo", "Valor", "Nombre"};
        // Lists of their own each time, as an answer fetched from the server holds them.
        const auto rows = [&value] { return std::vector<QVariantList>{{"01", value, "CENTRAL"}, {"02", 2.5, value}}; };
        // kept is bound by reference to the shared grid and lives through the loop body; the taken
        // grid receives a temporary.
        const db::Recordset kept(columns, rows());
        Grid shared;
        shared.bind(kept);
        Grid taken;
        taken.bind(db::Recordset(columns, rows()));
        for (int r = 1; r <= 2; ++r) {
            for (int c = 1; c <= 3; ++c) {
                // The shared grid is the reference: each cell of the taken grid must match it in
                // type, nullness, value and shown text.
                const QVariant expected = shared.value(r, c);
                const QVariant got = taken.value(r, c);
                EXPECT_EQ(got.typeId(), expected.typeId()) << r << "," << c;
                EXPECT_EQ(got.isNull(), expected.isNull()) << r << "," << c;
                // Doubles are compared as text with 17 significant digits, which keeps full
                // precision and lets NaN match NaN, where a direct comparison of the two doubles
                // would not.
                if (got.typeId() == QMetaType::Double) {
                    EXPECT_EQ(QByteArray::number(got.toDouble(), 'g', 17),
                              QByteArray::number(expected.toDouble(), 'g', 17))
                        << r << "," << c;
                } else {
                    EXPECT_EQ(got, expected) << r << "," << c;
                }
                // Two QDateTimes that are equal as instants can still differ in time spec, so the
                // spec is checked on its own.
                if (got.typeId() == QMetaType::QDateTime) {
                    EXPECT_EQ(got.toDateTime().timeSpec(), expected.toDateTime().timeSpec()) << r << "," << c;
                }
                EXPECT_EQ(taken.text(r, c), shared.text(r, c)) << r << "," << c;
            }
        }
        // A write unpacks its row only: the rest of the row and the other rows read as before.
        taken.setValue(1, 3, QStringLiteral("NORTE"));
        EXPECT_EQ(taken.value(1, 2).typeId(), shared.value(1, 2).typeId());
        EXPECT_EQ(taken.text(1, 2), shared.text(1, 2));
        EXPECT_EQ(taken.text(2, 3), shared.text(2, 3));
        EXPECT_EQ(taken.text(1, 3), "NORTE");
    }
}

// A large answer is packed over many blocks: every row reads back whole, in order, also after a
// sort, a cleared grid and a second answer.
TEST(GridBindTest, ALargeTakenAnswerReadsBackRowByRow)
{
    // Builds rows numbered from 0 with a tagged description whose number is zero-padded to 5
    // digits, so text order matches numeric order.
    const auto answer = [](int rows, const QString &tag) {
        std::vector<QVariantList> data;
        for (int r = 0; r < rows; ++r)
            data.push_back({r,
                            QStringLiteral("%1 ARTICULO DE PRUEBA NUMERO %2").arg(tag).arg(r, 5, 10, QLatin1Char('0')),
                            r * 0.5});
        return db::Recordset({"Id", "Descripcion", "Cantidad"}, std::move(data));
    };
    Grid g;
    // 3000 rows are read back one by one; ASSERT stops at the first bad row instead of reporting
    // thousands of failures.
    g.bind(answer(3000, "A"));
    ASSERT_EQ(g.dataRows(), 3000);
    for (int r = 0; r < 3000; ++r) {
        ASSERT_EQ(g.value(r + 1, 1), QVariant(r)) << r;
        ASSERT_EQ(g.text(r + 1, 2), QStringLiteral("A ARTICULO DE PRUEBA NUMERO %1").arg(r, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(g.value(r + 1, 3).toDouble(), r * 0.5) << r;
    }
    // A descending text sort on the description puts the row numbered 02999 first and 00000 last.
    g.sortRows(2, Qt::DescendingOrder);
    EXPECT_EQ(g.text(1, 2), "A ARTICULO DE PRUEBA NUMERO 02999");
    EXPECT_EQ(g.text(3000, 2), "A ARTICULO DE PRUEBA NUMERO 00000");

    // A second, smaller answer after clearRows must show only its own rows; row 1500 holds number
    // 1499, whose quantity is 1499 × 0.5 = 749.5.
    g.clearRows();
    EXPECT_EQ(g.dataRows(), 0);
    g.bind(answer(1500, "B"));
    ASSERT_EQ(g.dataRows(), 1500);
    EXPECT_EQ(g.text(1, 2), "B ARTICULO DE PRUEBA NUMERO 00000");
    EXPECT_EQ(g.text(1500, 2), "B ARTICULO DE PRUEBA NUMERO 01499");
    EXPECT_EQ(g.text(1500, 3), "749.5");
}

// After one row changed the columns fit their contents as sizing every column
// makes them: wider where the row grew, narrower where the row held a column's
// widest cell and it shrank, unchanged where another row holds the widest.
TEST_F(GridTest, ColumnsFitARowThatChangedAsSizingThemWholeWould)
{
    // Sizing from column 1 first gives the baseline widths that each step compares against.
    grid.autoSizeCols(1);
    // widths collects columns 1 onward, so index 1 of the vector is column 2, Bodega.
    const auto widths = [this] {
        std::vector<int> w;
        for (int c = 1; c < grid.cols(); ++c)
            w.push_back(grid.columnWidth(c));
        return w;
    };
    // Turns bold on or off for every cell of grid row 2.
    const auto bold = [this](bool on) {
        for (int c = 1; c < grid.cols(); ++c)
            grid.setCellBold(2, c, on);
    };
    struct Step {
        const char *name;
        int row;
        std::function<void()> change;
        int direction; // of column 2 ("Bodega"): 1 wider, -1 narrower, 0 as it was
    };
    // The steps depend on their order: the name grows, goes bold, loses bold and shrinks back, and
    // then row 4's SUR becomes S while the CENTRAL rows still hold the column's widest text.
    const Step steps[] = {
        {"a longer name", 2, [this] { grid.setValue(2, 2, QStringLiteral("BODEGA CENTRAL DE DISTRIBUCION")); }, 1},
        {"the row turned bold", 2, [&] { bold(true); }, 1},
        {"the row plain again", 2, [&] { bold(false); }, -1},
        {"the name short again", 2, [this] { grid.setValue(2, 2, QStringLiteral("CENTRAL")); }, -1},
        {"a shorter name beside a wider one", 4, [this] { grid.setValue(4, 2, QStringLiteral("S")); }, 0},
    };
    // Each step runs its change through fitColsToRowChange, checks which way column 2 moved, then
    // resizes every column and requires the same widths, so the partial refit must equal a full
    // one.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> before = widths();
        grid.fitColsToRowChange(step.row, step.change, 1);
        const std::vector<int> fitted = widths();
        // Maps the change in column 2's width to 1, -1 or 0 for comparison with step.direction.
        EXPECT_EQ(fitted[1] > before[1] ? 1 : fitted[1] < before[1] ? -1 : 0, step.direction);
        grid.autoSizeCols(1);
        EXPECT_EQ(fitted, widths()) << "as sizing every column makes them";
    }
}

// Columns sized to their contents measure every row, as the view's own measure
// does when it is told to read them all (it reads a thousand by default): the
// widest texts far down, bold ones, several lines in a cell, formatted numbers (the widest a negative one, a total
// row's own pattern, a text read as a number, integers shown plain), check boxes, pairs the font kerns, Spanish letters
// and texts beyond Latin-1; a hidden row does not count.
TEST(GridColumnFitTest, ColumnsFitEveryRowAsTheViewsMeasureOfEveryRowDoes)
{
    // 1500 rows put the planted widest values near the end, far from the first rows.
    constexpr int kRows = 1500;
    std::vector<QVariantList> rows;
    // Values cycle with small moduli so most cells are short and repeat; the assignments below
    // plant the widest values.
    for (int r = 0; r < kRows; ++r)
        rows.push_back({QStringLiteral("A-%1").arg(r % 40), QStringLiteral("LINEA %1").arg(r % 7), double(r % 13),
                        r % 2 == 0, QStringLiteral("X"), QStringLiteral("AVE %1").arg(r % 9),
                        QStringLiteral("ÑU %1").arg(r % 9), double(r % 13) * 1000 - 6500.5, r, double(r % 97),
                        double(r % 5) + 0.25});
    // Data index k lands in grid column k + 1, so index 0 is Codigo in column 1 and index 4 is
    // Nota in column 5.
    rows[kRows - 1][0] = QStringLiteral("ART-1000000000-ULTIMA");
    rows[kRows - 3][1] = QStringLiteral("DOS\nLINEAS, LA SEGUNDA ES MAS LARGA QUE LA PRIMERA");
    rows[kRows - 4][2] = 123456789.125;
    rows[kRows - 5][4] = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    rows[kRows - 6][4] = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    // Kerned tight, the longer text is the narrower one.
    rows[kRows - 7][5] = QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVA");
    rows[kRows - 9][5] = QStringLiteral("AAAAAAAAAAAAVVVVVVVVVVVV");
    rows[kRows - 8][6] = QStringLiteral("PRECIO € 1.000 — ŒUVRE ΔΕΛΤΑ ЖУК ﬁn");
    // The sign makes the widest, not the greatest magnitude.
    rows[3][7] = -100000.0;
    rows[kRows - 15][7] = 999999.99;
    rows[kRows - 12][8] = -2000000;
    rows[2][9] = 12.0;                                  // shown under the row's own pattern below
    rows[kRows - 13][10] = QStringLiteral("123456789"); // wider than the number below once formatted
    rows[kRows - 16][10] = 9999999.25;
    // Infinity in a formatted column makes the fit and the view agree on how a value with no
    // finite digits is shown.
    rows[kRows - 14][10] = std::numeric_limits<double>::infinity();
    Grid grid;
    grid.resize(640, 300);
    grid.bind(db::Recordset(
        {"Codigo", "Descripcion", "Cantidad", "Sel", "Nota", "Pares", "Otros", "Saldo", "Id", "Total", "Leido"},
        std::move(rows)));
    // Grid column 3 is Cantidad, 4 is Sel, 8 is Saldo, 10 is Total and 11 is Leido.
    grid.setColFormat(3, QStringLiteral("##,##0.00"));
    grid.setColCheckBox(4, true);
    grid.setColFormat(8, QStringLiteral("##,##0.00"));
    grid.setColFormat(10, QStringLiteral("0"));
    // Gives one cell of column 10 a pattern of its own, besides the column's 0 pattern.
    grid.gridModel()->styleRef(2, 10).format = QStringLiteral("##,##0.0000");
    grid.setColFormat(11, QStringLiteral("#,##0.00"));
    // Bolds one row across all columns, so the fit must measure that row with the bold font.
    for (int c = 1; c < grid.cols(); ++c)
        grid.setCellBold(kRows - 10, c, true);
    grid.setRowHidden(kRows - 5, true); // (a model row) holds the widest text of the last column
    grid.show();

    // autoSizeCols(1) fits columns 1 onward by the grid's own measure.
    grid.autoSizeCols(1);
    std::vector<int> fitted;
    for (int c = 1; c < grid.cols(); ++c)
        fitted.push_back(grid.columnWidth(c));
    // Precision -1 makes both header views measure every row, which gives the reference widths.
    grid.horizontalHeader()->setResizeContentsPrecision(-1);
    grid.verticalHeader()->setResizeContentsPrecision(-1);
    std::vector<int> measured;
    for (int c = 1; c < grid.cols(); ++c) {
        grid.resizeColumnToContents(c);
        measured.push_back(grid.columnWidth(c));
    }
    EXPECT_EQ(fitted, measured);
}

namespace {

// The width of a column holding `texts`, in the grid and in the list: sized to
// every row, or by the toolkit's own measure of every row (what the delegate
// asks for each text, the blanks that end it counted).
int gridColumn(const QStringList &texts, bool toolkit)
{
    std::vector<QVariantList> rows;
    for (const QString &t : texts)
        rows.push_back({t});
    Grid grid;
    grid.resize(640, 300);
    grid.bind(db::Recordset({"Nombre"}, std::move(rows)));
    grid.show();
    // false sizes the column with the grid's autoSizeCols; true asks Qt to measure every row of
    // column 1.
    if (!toolkit) {
        grid.autoSizeCols(1);
    } else {
        grid.verticalHeader()->setResizeContentsPrecision(-1);
        grid.resizeColumnToContents(1);
    }
    return grid.columnWidth(1);
}

// The ListView counterpart of gridColumn: one column is filled through addColumn and addItems,
// then sized by autoSize or by the toolkit's measure.
int listColumn(const QStringList &texts, bool toolkit)
{
    ListView list;
    list.resize(640, 300);
    list.addColumn("Nombre");
    std::vector<QStringList> items;
    for (const QString &t : texts)
        items.push_back({t});
    list.addItems(items);
    list.show();
    if (!toolkit) {
        list.autoSize();
        return list.columnWidth(0);
    }
    list.header()->setResizeContentsPrecision(-1);
    // The toolkit width is the larger of the widest cell and the heading, the width a column needs
    // to show both in full.
    return std::max(static_cast<QAbstractItemView &>(list).sizeHintForColumn(0), list.header()->sectionSizeHint(0));
}

} // namespace

// Texts padded with blanks, as a fixed-length column comes back from the
// server: the delegate draws no blank that ends a line, and a padded text is
// drawn whole in a column as wide as its last character. Wherever the widest
// text stands, with fewer blanks than narrower ones, the column is as wide as
// the delegate asks for that text, every text shown whole; in the grid and in
// the list, in Latin-1 and beyond, on one line or several.
TEST(GridColumnFitTest, TextsPaddedWithBlanksFitTheWidestAsShown)
{
    // Forty trailing blanks make the narrower texts longer in characters than the widest one.
    const QString blanks(40, u' ');
    const struct {
        const char *name;
        QStringList texts; // the widest first
    } cases[] = {
        {"texts ending in blanks",
         {QStringLiteral("WWWWWWWWWWWW  "), QStringLiteral("iiii") + blanks, QStringLiteral("A\nB") + blanks}},
        {"lines broken after their blanks",
         {QStringLiteral("WWWWWWWWWWWW  "), QStringLiteral("ii") + blanks + QStringLiteral("\nx")}},
        {"beyond Latin-1",
         {QStringLiteral("ŴŴŴŴŴŴŴŴŴŴŴŴ  "), QStringLiteral("ĳ") + blanks + QStringLiteral("\nΔ"),
          QStringLiteral("Δ") + blanks}},
    };
    // shown drops the blanks that end each line, giving each text as it is drawn.
    const auto shown = [](const QString &text) {
        QStringList lines = text.split(u'\n');
        for (QString &line : lines)
            while (line.endsWith(u' '))
                line.chop(1);
        return lines.join(u'\n');
    };
    for (const auto &c : cases) {
        QStringList visible;
        for (const QString &t : c.texts)
            visible << shown(t);
        // Each case runs with the widest text first and then last, so the fit cannot depend on
        // where the widest row stands.
        for (const bool reversed : {false, true}) {
            QStringList texts = c.texts;
            if (reversed)
                std::reverse(texts.begin(), texts.end());
            const struct {
                const char *name;
                int (*column)(const QStringList &, bool);
            } views[] = {{"the grid", gridColumn}, {"the list", listColumn}};
            for (const auto &[view, column] : views) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? ", the widest last, " : ", the widest first, ") + view);
                // The first check pins the view's own sizing to the toolkit's measure of the
                // widest text alone, two ending blanks included; the second requires every trimmed
                // text to fit.
                const int fitted = column(texts, false);
                EXPECT_EQ(fitted, column({c.texts.first()}, true)) << "as wide as the widest text asks";
                EXPECT_GE(fitted, column(visible, true)) << "every text whole";
            }
        }
    }
}

// The list sizes its columns to every row as well.
TEST(ListViewTest, AutoSizeFitsEveryRowAsTheViewsMeasureOfEveryRowDoes)
{
    ListView list;
    list.resize(400, 200);
    list.addColumn("Codigo");
    list.addColumn("Descripcion");
    std::vector<QStringList> rows;
    // 3000 rows put row 1500 fifteen hundred rows from each end.
    for (int r = 0; r < 3000; ++r)
        rows.push_back({QStringLiteral("A-%1").arg(r % 40), QStringLiteral("LINEA %1").arg(r % 7)});
    // Further than a thousand rows from either end, which the list's own measure would read.
    rows[1500] = {QStringLiteral("ART-1000000000-LARGO"), QStringLiteral("LA DESCRIPCION MAS LARGA DE LA LISTA  ")};
    list.addItems(rows);
    list.show();

    // Each autoSize width is compared with the larger of the cell measure and the heading's size
    // hint, measured over all rows.
    list.autoSize();
    const std::vector<int> fitted{list.columnWidth(0), list.columnWidth(1)};
    list.header()->setResizeContentsPrecision(-1);
    std::vector<int> measured;
    for (int c = 0; c < 2; ++c)
        measured.push_back(
            std::max(static_cast<QAbstractItemView &>(list).sizeHintForColumn(c), list.header()->sectionSizeHint(c)));
    EXPECT_EQ(fitted, measured);
}

// Pattern ##,##0.00 shows 1234.25 as 1,234.25 while value() still returns the double; a hidden
// column stays readable, and a width set in twips reads back unchanged.
TEST_F(GridTest, ColumnFormatsShowNumbersAndHiddenColumnsStayReadable)
{
    grid.setColFormat(4, "##,##0.00");
    EXPECT_EQ(grid.text(3, 4), "1,234.25");
    EXPECT_EQ(grid.value(3, 4).toDouble(), 1234.25);
    grid.setColHidden(1, true);
    EXPECT_TRUE(grid.colHidden(1));
    EXPECT_EQ(grid.text(1, 1), "01");
    grid.setColWidthTwips(2, 1500);
    EXPECT_EQ(grid.colWidthTwips(2), 1500);
}

TEST(GridShapeTest, AddressingFollowsTheFixedRowAndColumn)
{
    // The same answer under each shape a window may give its grid: the first
    // data cell moves with the fixed heading row and the fixed selector column.
    struct Case {
        int fixedRows;
        int fixedCols;
        int firstRow;
        int firstCol;
    };
    // Each case gives fixed rows, fixed columns and the grid index of the first data cell, which
    // is 1 where a fixed line exists and 0 otherwise.
    constexpr Case cases[] = {{1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "fixed rows " << c.fixedRows << ", fixed cols " << c.fixedCols);
        Grid g;
        // The fixed counts are set before bind so that the answer is laid out under that shape.
        g.setFixedRows(c.fixedRows);
        g.setFixedCols(c.fixedCols);
        g.bind(db::Recordset({"Codigo", "Nombre"}, {{"01", "CENTRAL"}, {"02", "NORTE"}}));
        EXPECT_EQ(g.rows(), 2 + c.fixedRows);
        EXPECT_EQ(g.cols(), 2 + c.fixedCols);
        EXPECT_EQ(g.dataRows(), 2);
        EXPECT_EQ(g.text(c.firstRow, c.firstCol), "01");
        EXPECT_EQ(g.text(c.firstRow + 1, c.firstCol + 1), "NORTE");
        // The horizontal header is shown only when there is a fixed heading row.
        EXPECT_EQ(g.horizontalHeader()->isVisibleTo(&g), c.fixedRows == 1);
        if (c.fixedRows == 1) {
            EXPECT_EQ(g.text(0, c.firstCol + 1), "Nombre");
        }
        // An empty list still adds a row; with 2 data rows its index is 2 plus the fixed row
        // count, for example 3 when a heading row exists.
        EXPECT_EQ(g.addRow(QStringList{}), 2 + c.fixedRows) << "a new row takes the next grid index";
        g.setText(2 + c.fixedRows, c.firstCol, "03");
        // clip joins the block's rows with newlines; a single column needs no tab.
        EXPECT_EQ(g.clip(c.firstRow + 1, c.firstCol, 2 + c.fixedRows, c.firstCol), "02\n03");
        g.setCurrentCell(c.firstRow, c.firstCol);
        EXPECT_EQ(g.row(), c.firstRow);
        EXPECT_EQ(g.col(), c.firstCol);
    }
}

TEST(GridFormatTest, EachValueShowsAsItsColumnPatternSays)
{
    const QDateTime stamp(QDate(2025, 6, 5), QTime(14, 7, 9));
    struct Case {
        QVariant value;
        const char *pattern;
        const char *shown;
        Qt::Alignment side; // the default side of the cell
    };
    // Each case gives a value, a pattern, the expected shown text and the default horizontal side:
    // numbers go right, while texts and dates go left, even a text the pattern can read as a
    // number.
    const Case cases[] = {
        {1234.5, "##,##0.00", "1,234.50", Qt::AlignRight},
        {-1234.567, "##,##0.00", "-1,234.57", Qt::AlignRight},
        {12.34565, "##,##0.0000", "12.3457", Qt::AlignRight},
        {7.1, "##,##0.00000", "7.10000", Qt::AlignRight},
        {1234567.891, "#,##0", "1,234,568", Qt::AlignRight},
        {0.0, "#,###.##", ".", Qt::AlignRight},
        {123, "00000", "00123", Qt::AlignRight},
        {1234.5, "\\Q#,##0.00", "Q1,234.50", Qt::AlignRight},
        {1234.5, "", "1234.5", Qt::AlignRight},
        {QStringLiteral("1,234.5"), "##,##0.00", "1,234.50", Qt::AlignLeft}, // a typed amount
        {QStringLiteral("ABC"), "##,##0.00", "ABC", Qt::AlignLeft},
        {QVariant(), "##,##0.00", "", Qt::AlignLeft},
        {stamp, "dd-MMM-yyyy", "05-jun-2025", Qt::AlignLeft},
        {stamp, "dd-MMM-yyyy HH:MM:SS AMPM", "05-jun-2025 02:07:09 PM", Qt::AlignLeft},
        {QDate(2025, 1, 2), "yyyy-MM-dd", "2025-01-02", Qt::AlignLeft},
        {3000000.0, "dd-MMM-yyyy", "3000000", Qt::AlignRight}, // beyond the last date: shown as it is
    };
    // Two columns: selector column 0 and the tested column 1; each case clears the rows and sets
    // its pattern first.
    Grid g;
    g.setCols(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " in " << c.pattern);
        g.clearRows();
        g.setColFormat(1, QString::fromUtf8(c.pattern));
        // The Null fills selector column 0, and the value goes to column 1.
        g.addRow(QVariantList{QVariant(), c.value});
        EXPECT_EQ(g.text(1, 1), QString::fromUtf8(c.shown));
        EXPECT_EQ(g.value(1, 1), c.value) << "the stored value stays as it was";
        // Model row 0 is grid row 1, since the heading row is the view's header.
        const auto align = g.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(align & Qt::AlignHorizontal_Mask, c.side);
    }

    // A number column keeps its texts right-aligned too; a set alignment wins over both.
    g.clearRows();
    // With no pattern, setting the Number data type right-aligns the text 12; setColAlignment then
    // overrides that with centring.
    g.setColFormat(1, QString());
    g.addRow(QStringList{QString(), QStringLiteral("12")});
    g.setColDataType(1, Grid::DataType::Number);
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    g.setColAlignment(1, Qt::AlignCenter);
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST_F(GridTest, ColoursAndBoldReachTheView)
{
    // The background starts at column 1, leaving column 0 in the grid's colour; grid row 2 is
    // model row 1.
    grid.setRowBackColor(2, QColor(255, 255, 192), 1);
    grid.setCellBold(2, 3, true);
    grid.setCellForeColor(2, 3, Qt::red);
    const QAbstractItemModel *m = grid.model();
    EXPECT_EQ(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_NE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192))
        << "column 0 keeps the grid's colour";
    EXPECT_TRUE(m->index(1, 3).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid.cellForeColor(2, 3), QColor(Qt::red));
    EXPECT_FALSE(grid.cellBold(1, 3));
}

TEST_F(GridTest, FillingNeverFiresTheUsersSignals)
{
    // Each call below changes content, position, width or order from code, and none of them may
    // emit afterEdit, rowColChanged or colResized.
    QSignalSpy edits(&grid, &Grid::afterEdit);
    QSignalSpy moves(&grid, &Grid::rowColChanged);
    QSignalSpy resized(&grid, &Grid::colResized);
    grid.bind(stock());
    grid.setText(1, 2, "X");
    grid.setRow(3);
    grid.setColWidthTwips(2, 3000);
    grid.autoSizeCols();
    grid.sortRows(2, Qt::DescendingOrder);
    EXPECT_EQ(edits.count() + moves.count() + resized.count(), 0);
    // setRow still moves the current row even though it fires no signal.
    EXPECT_EQ(grid.row(), 3);

    // A header resize to 100 pixels reports column 2 and 1500, which is 100 pixels at 15 twips
    // each.
    grid.horizontalHeader()->resizeSection(2, 100); // what the user's drag does
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 2);
    EXPECT_EQ(resized[0][1].toInt(), 1500);
}

TEST_F(GridTest, RowsSizedByChosenColumnsMatchTheFullSizingWhereOnlyTheyWrap)
{
    grid.clearRows();
    grid.setWordWrap(true);
    grid.setCols(4);
    // Column 2 is narrowed to 1200 twips so the long description wraps; carriage returns split the
    // first description into three lines.
    grid.setColWidthTwips(2, 1200);
    grid.addRow(QStringList{"", "A1", "ARROZ\rBOLSA 1 LB\rDISTRIBUIDORA", "5"});
    grid.addRow(QStringList{"", "A2", "FRIJOL", "7"});
    grid.addRow(QStringList{"", "A3", "UNA DESCRIPCION MUY LARGA QUE SE PARTE EN VARIAS LINEAS", "9"});
    grid.autoSizeRows();
    // rowHeight takes model rows, so 0 to 2 are the three data rows; the first and third must be
    // taller than the one-line second.
    const std::vector<int> full{grid.rowHeight(0), grid.rowHeight(1), grid.rowHeight(2)};
    ASSERT_GT(full[0], full[1]);
    ASSERT_GT(full[2], full[1]);
    // Every row is squeezed to 5 pixels, so the partial sizing has to rebuild each height.
    grid.verticalHeader()->setDefaultSectionSize(5);
    for (int r = 0; r < 3; ++r)
        grid.verticalHeader()->resizeSection(r, 5);

    // Sizing by columns 1 to 2 alone must give the full heights, since column 2 is the only one
    // that wraps.
    grid.autoSizeRows(1, 2);
    EXPECT_EQ((std::vector<int>{grid.rowHeight(0), grid.rowHeight(1), grid.rowHeight(2)}), full);
}

TEST_F(GridTest, EditsAskBeforeAndReportOldAndNewText)
{
    grid.setEditable(true);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    // The filter returns the key to keep it and 0 to drop it; control keys below 32, digits and
    // the point pass, so typing 7a.5x leaves 7.5.
    grid.setColKeyFilter(4, [](int key) { return key < 32 || (key >= '0' && key <= '9') || key == '.' ? key : 0; });
    std::vector<std::pair<int, int>> asked;
    // beforeEdit gets a pointer to a cancel flag, and setting the flag true refuses the edit.
    QObject::connect(&grid, &Grid::beforeEdit, [&](int row, int col, bool *cancel) {
        asked.emplace_back(row, col);
        *cancel = col != 4; // only the quantity may change
    });
    QSignalSpy after(&grid, &Grid::afterEdit);
    grid.show();

    // Column 2 is refused, so F2 must open no QLineEdit.
    grid.setCurrentCell(1, 2);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_EQ(grid.findChild<QLineEdit *>(), nullptr) << "a refused cell opens no editor";

    grid.setCurrentCell(1, 4);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "7a.5x");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.count() == 1; }, 1000)) << "the editor commits on Enter";
    EXPECT_EQ(after[0][0].toInt(), 1);
    EXPECT_EQ(after[0][1].toInt(), 4);
    // afterEdit carries row, column, old text and new text; 10.5 is the stock quantity of row 1.
    EXPECT_EQ(after[0][2].toString(), "10.5");
    EXPECT_EQ(after[0][3].toString(), "7.5") << "the key filter refused the letters";
    // beforeEdit is asked once for each attempt, the refused one included.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}}));
}

TEST_F(GridTest, CheckBoxColumnsToggleOnlyWhenAllowed)
{
    // Column 5 is added past the stock columns and headed Sel before it becomes a check box
    // column.
    grid.setCols(6);
    grid.setText(0, 5, "Sel");
    grid.setColCheckBox(5, true);
    grid.setEditable(true);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    bool refuse = true;
    QObject::connect(&grid, &Grid::beforeEdit, [&](int, int, bool *cancel) { *cancel = refuse; });
    QSignalSpy after(&grid, &Grid::afterEdit);
    grid.show();
    grid.setCurrentCell(2, 5);
    // Space toggles the current box only when beforeEdit leaves cancel false; the refused press
    // leaves it unticked and emits no afterEdit.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_FALSE(grid.checked(2, 5));
    refuse = false;
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(grid.checked(2, 5));
    ASSERT_EQ(after.count(), 1);
    // The new text of a ticked box reads 1.
    EXPECT_EQ(after[0][3].toString(), "1");
    // setChecked from code ticks the box without firing afterEdit; grid row 3 is model row 2,
    // which reads Checked.
    grid.setChecked(3, 5, true);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(grid.model()->index(2, 5).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(GridTest, SortsAsTextOrAsNumber)
{
    Grid g;
    g.bind(db::Recordset({"Codigo"}, {{"9"}, {"10"}, {"1,200"}, {"2"}}));
    // Text order compares characters, giving 1,200 < 10 < 2 < 9; number order reads 1,200 as 1200,
    // so descending gives 1200, 10, 9, 2.
    g.sortRows(1, Qt::AscendingOrder, Grid::SortKind::Text);
    EXPECT_EQ(g.block(1, 1, 4, 1), (std::vector<QStringList>{{"1,200"}, {"10"}, {"2"}, {"9"}}));
    g.sortRows(1, Qt::DescendingOrder, Grid::SortKind::Number);
    EXPECT_EQ(g.block(1, 1, 4, 1), (std::vector<QStringList>{{"1,200"}, {"10"}, {"9"}, {"2"}}));
}

TEST_F(GridTest, HeadingClickSortsAndASecondClickReverses)
{
    // Column 4, Cantidad, is declared numeric so that a heading click sorts it by value.
    grid.setColDataType(4, Grid::DataType::Number);
    grid.show();
    QHeaderView *header = grid.horizontalHeader();
    // Clicks 4 pixels inside the left edge of the column's heading, at half its height.
    auto click = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col) + 4, header->height() / 2));
    };
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r)
            out << grid.text(r, col);
        return out;
    };
    // Before setHeaderSort, the click must leave the bind order.
    click(4);
    EXPECT_EQ(column(4), QStringList({"10.5", "4", "1234.25", ""})) << "the grid sorts only when asked to";

    grid.setHeaderSort(true);
    click(4);
    // Ascending by value puts the Null first, then 4, 10.5 and 1234.25; the lot column shows that
    // the whole rows moved with them.
    EXPECT_EQ(column(4), QStringList({"", "4", "10.5", "1234.25"})) << "a number column sorts by value";
    EXPECT_EQ(column(3), QStringList({"L-4", "L-2", "L-1", "L-3"})) << "whole rows move";
    click(4);
    EXPECT_EQ(column(4), QStringList({"1234.25", "10.5", "4", ""}));
    // The two CENTRAL rows tie on Bodega, so only that column is checked.
    click(2);
    EXPECT_EQ(column(2), QStringList({"CENTRAL", "CENTRAL", "NORTE", "SUR"}));
    // Column 0 is the selector column, and clicking it must leave the previous order.
    click(0);
    EXPECT_EQ(column(2), QStringList({"CENTRAL", "CENTRAL", "NORTE", "SUR"})) << "the selector column does not sort";
}

TEST_F(GridTest, ClipTextOfABlock)
{
    // Cells are separated by tabs and rows by newlines; row 0 gives the headings.
    EXPECT_EQ(grid.clip(0, 1, 2, 3), "IdBodega\tBodega\tLote\n01\tCENTRAL\tL-1\n01\tCENTRAL\tL-2");
    // Row 4's quantity is Null, so the block ends in a tab followed by empty text.
    EXPECT_EQ(grid.clip(4, 3, 4, 4), "L-4\t");
}

TEST_F(GridTest, TotalsPerRunAndGrandTotal)
{
    grid.setColFormat(4, "##,##0.00");
    const QColor green(192, 255, 192), yellow(255, 255, 192);
    // Column -1 asks for the grand total over column 4; the next call adds a total for each run of
    // equal Bodega values.
    grid.subtotal(-1, 4, green, Qt::black, false);
    grid.subtotal(2, 4, yellow, Qt::black, false);
    // 4 data rows, 3 warehouse runs, 1 grand total.
    ASSERT_EQ(grid.rows(), 1 + 4 + 3 + 1);
    // The rows are L-1, L-2, Total CENTRAL at 3 (10.5 + 4 = 14.50), L-3, Total NORTE at 5, L-4,
    // Total SUR at 7 where the Null adds nothing, and the grand total 1,248.75 at 8.
    EXPECT_TRUE(grid.isSubtotal(3));
    EXPECT_EQ(grid.text(3, 2), "Total CENTRAL");
    EXPECT_EQ(grid.text(3, 4), "14.50");
    EXPECT_EQ(grid.text(3, 3), "") << "a total row carries no lot";
    EXPECT_EQ(grid.text(5, 4), "1,234.25");
    EXPECT_EQ(grid.text(7, 4), "0.00");
    EXPECT_EQ(grid.text(8, 4), "1,248.75");
    // Each total row takes the background passed for its level.
    EXPECT_EQ(grid.cellBackColor(8, 1), green);
    EXPECT_EQ(grid.cellBackColor(3, 1), yellow);

    // removeSubtotals drops the four total rows, leaving the heading and the four data rows.
    grid.removeSubtotals();
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_FALSE(grid.isSubtotal(3));
}

TEST_F(GridTest, GrandTotalIsCaptionedInTheFirstShownColumn)
{
    const struct {
        std::vector<int> hidden;
        int captionCol;
    } cases[] = {{{}, 1}, {{1}, 2}, {{1, 2}, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.captionCol);
        // Rebinding gives each case the stock rows without the previous total; the hidden flag is
        // then set for every column, shown or not.
        grid.bind(stock());
        for (int col = 1; col < grid.cols(); ++col)
            grid.setColHidden(col, std::find(c.hidden.begin(), c.hidden.end(), col) != c.hidden.end());
        grid.subtotal(-1, 4, Qt::green, Qt::black, false);
        // The grand total is the last row.
        const int total = grid.rows() - 1;
        ASSERT_TRUE(grid.isSubtotal(total));
        for (int col = 1; col < 4; ++col)
            EXPECT_EQ(grid.text(total, col), col == c.captionCol ? QStringLiteral("Total General") : QString()) << col;
    }
}

TEST(KeyOfferTest, AKeyTheWindowTakesNeverReachesTheControl)
{
    bool take = true;
    std::vector<int> offered;
    // offer records each key and accepts it while take is true, which marks the key as handled by
    // the window.
    auto offer = [&](QKeyEvent *event) {
        offered.push_back(event->key());
        if (take)
            event->accept();
    };

    // The grid: a taken arrow leaves the current row where it was.
    Grid grid;
    grid.bind(stock());
    grid.show();
    grid.setCurrentCell(1, 1);
    QObject::connect(&grid, &Grid::keyDown, offer);
    // The accepted Down leaves row 1 current; the declined one moves to row 2.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.row(), 1);
    take = false;
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(offered, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));

    // The list: a taken Enter activates no row.
    ListView list;
    list.addColumn("CODIGO");
    list.addItem("A");
    list.show();
    list.setSelectedRow(0);
    QSignalSpy activated(&list, &ListView::itemActivated);
    QObject::connect(&list, &ListView::keyDown, offer);
    take = true;
    // An accepted Return activates nothing; a declined one activates the selected row.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
    take = false;
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // Releases are offered too.
    QSignalSpy released(&list, &ListView::keyUp);
    // A release alone is enough to produce keyUp.
    QTest::keyRelease(&list, Qt::Key_A);
    EXPECT_EQ(released.count(), 1);
}

TEST(ListViewTest, ItemsWithSubItemsKeysAndTags)
{
    ListView list;
    // Widths are given in twips: 1000 twips rounds down to 66 pixels, which reads back as 990 at
    // 15 twips per pixel.
    list.addColumn("CODIGO", 1000);
    list.addColumn("DESCRIPCION", 4000);
    list.setColumnTag(1, "D");
    // addItem returns the row index and stores its second argument as the row's key.
    const int row = list.addItem("01", "K01");
    list.setSubItem(row, 1, "ABARROTES");
    EXPECT_EQ(list.text(0), "01");
    EXPECT_EQ(list.subItem(0, 1), "ABARROTES");
    EXPECT_EQ(list.key(0), "K01");
    EXPECT_EQ(list.columnTag(1), "D");
    EXPECT_EQ(list.columnWidthTwips(0), 990) << "twips round down to whole pixels";
    // A row past the end reads empty.
    EXPECT_EQ(list.subItem(3, 1), "");
}

TEST(ListViewTest, SortedListComparesTextsAndToggles)
{
    ListView list;
    list.addColumn("CODIGO");
    list.addColumn("NOMBRE");
    // Sorted on key column 0, the codes compare as text, so the order is 10, 2, 9.
    list.setSorted(true);
    list.setSortKey(0);
    for (const auto &[code, name] :
         std::vector<std::pair<QString, QString>>{{"9", "norte"}, {"10", "Central"}, {"2", "SUR"}}) {
        const int r = list.addItem(code, code);
        list.setSubItem(r, 1, name);
    }
    EXPECT_EQ(list.text(0), "10");
    EXPECT_EQ(list.text(2), "9");
    EXPECT_EQ(list.subItem(0, 1), "Central") << "sub-items travel with their row";
    // Toggling the current key column reverses the order; toggling another column sorts by that
    // column ascending.
    list.toggleSort(0);
    EXPECT_EQ(list.text(0), "9");
    list.toggleSort(1);
    EXPECT_EQ(list.sortOrder(), Qt::AscendingOrder);
    // Central, norte, SUR is the expected order, which holds only when case is ignored, since
    // uppercase S sorts before lowercase n by code point.
    EXPECT_EQ(list.subItem(0, 1), "Central");
    EXPECT_EQ(list.subItem(2, 1), "SUR");
}

TEST(ListViewTest, EnterActivatesOnlyARowAndFillingIsQuiet)
{
    ListView list;
    list.addColumn("CODIGO");
    QSignalSpy activated(&list, &ListView::itemActivated);
    QSignalSpy selected(&list, &ListView::selectionChangedByUser);
    QSignalSpy ticked(&list, &ListView::itemCheckedByUser);
    list.show();
    // Return on an empty list activates nothing.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);

    list.setCheckBoxes(true);
    list.addItem("A");
    list.addItem("B");
    list.setSelectedRow(1);
    list.setChecked(0, true);
    // Selecting and ticking from code emit neither user signal.
    EXPECT_EQ(selected.count() + ticked.count(), 0);

    // Return activates the selected row 1; Up then moves to row 0 as a user change, and Space
    // unticks row 0, ticked above.
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 1);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(selected.count(), 1);
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(ticked.count(), 1);
    EXPECT_FALSE(list.checked(0));
}

} // namespace

namespace {

// Adds nothing to qinv::test::WindowTest and only names the fixture.
class GridWindowTest : public qinv::test::WindowTest {};

TEST_F(GridWindowTest, SavedWorkbookHoldsTheGridAsShownAndTheWindowLooksTidy)
{
    // ui::form gives the window by reference; it is shown before the grid is styled and captured
    // by shot.
    auto &w = ui::form<qinv::test::frmGridMuestra>();
    w.showForm();
    Grid &grid = *w.grid;
    grid.setColFormat(4, "##,##0.00");
    grid.setColCheckBox(5, true);
    grid.setChecked(2, 5, true);
    grid.setRowBackColor(3, QColor(255, 255, 192), 1);
    grid.autoSizeCols(1);
    qinv::test::shot(w, "grid");

    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xlsx");
    // Saves from column 1, leaving out the selector column, so sheet column 1 holds IdBodega and
    // sheet row 1 holds the headings.
    grid.saveWorkbook(path, 1);
    auto book = sheet::Workbook::open(path);
    auto &sh = book.sheet();
    EXPECT_EQ(sh.text(1, 1), "IdBodega");
    EXPECT_EQ(sh.text(2, 1), "01") << "codes keep their leading zeros";
    // Sheet row 4 is grid row 3, NORTE's 1234.25 in Cantidad, read back as a number despite its
    // pattern.
    EXPECT_EQ(sh.number(4, 4), 1234.25) << "formatted numbers become numbers again";
    // Last row 5 is the heading plus four data rows.
    EXPECT_EQ(sh.lastRow(), 5);
}

} // namespace

#include "tst_grid.moc"
