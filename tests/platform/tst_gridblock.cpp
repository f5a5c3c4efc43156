// A grid block handed to the spreadsheet as a paste at A1 of a new workbook.
#include <QClipboard>
#include <QGuiApplication>

#include "platform/sheet/Workbook.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBlock.h"
#include "support/WindowTest.h"

using namespace qinv;

namespace qinv::test {
namespace {

class GridBlockTest : public WindowTest {};

TEST_F(GridBlockTest, ClipboardAndWorkbookHoldTheSameBlockFromA1)
{
    ui::Grid grid;
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setCols(5);
    grid.setRows(3);
    const QStringList heading = {"", "CODIGO", "DESCRIPCION", "EXISTENCIA", "FECHA"};
    const QStringList first = {">", "00123", "ARROZ", "1,234.50", "05-jun-2025"};
    const QStringList second = {"", "A-9", "", "-5", "0.5"};
    for (int c = 0; c < 5; ++c) {
        grid.setText(0, c, heading[c]);
        grid.setText(1, c, first[c]);
        grid.setText(2, c, second[c]);
    }

    // Rows 0 to 2 and columns 1 to 4 are taken, so the heading row comes along while the fixed
    // column with its ">" marker is left out.
    ui::ShowGridBlock(grid, 0, 1, 2, 4, QStringLiteral("Existencias"));

    // Cells are joined by tabs and rows by newlines, with no newline after the last row; the empty
    // description shows as two tabs in a row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("CODIGO\tDESCRIPCION\tEXISTENCIA\tFECHA\n"
                                                                   "00123\tARROZ\t1,234.50\t05-jun-2025\n"
                                                                   "A-9\t\t-5\t0.5"));
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    const QString path = dialogs.openedFiles().front();
    EXPECT_TRUE(path.endsWith(QLatin1String("/Existencias.xlsx"))) << path.toStdString();
    sheet::Workbook book = sheet::Workbook::open(path);
    sheet::Sheet &s = book.sheet();
    // Sheet coordinates start at 1, so a block of three rows and four columns placed at A1 ends at
    // row 3, column 4.
    EXPECT_EQ(s.lastRow(), 3);
    EXPECT_EQ(s.lastColumn(), 4);
    // "1,234.50", "-5" and "0.5" come back as doubles, "00123" and "05-jun-2025" stay text, and
    // the empty cell reads as an invalid QVariant.
    const std::vector<std::vector<QVariant>> expected = {
        {"CODIGO", "DESCRIPCION", "EXISTENCIA", "FECHA"},
        {"00123", "ARROZ", 1234.5, "05-jun-2025"},
        {"A-9", QVariant(), -5.0, 0.5},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(s.value(r + 1, c + 1), expected[size_t(r)][size_t(c)]) << "row " << r + 1 << ", column " << c + 1;
}

} // namespace
} // namespace qinv::test
