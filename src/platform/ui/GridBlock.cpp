/*
 * Puts a block of the grid on the clipboard as tab-separated text, then builds a one-sheet
 * workbook from the same cells and hands it to ShowWorkbook to open.
 */
#include "platform/ui/GridBlock.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/sheet/Workbook.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OpenWorkbook.h"

namespace qinv::ui {

void ShowGridBlock(const Grid &grid, int row1, int col1, int row2, int col2, const QString &fileName)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(grid.clip(row1, col1, row2, col2));

    sheet::Workbook book;
    sheet::Sheet &sheet = book.sheet();
    const std::vector<QStringList> cells = grid.block(row1, col1, row2, col2);
    // Grid index 0 lands at sheet row and column 1, so the block's first cell is A1. A cell that
    // pastedValue reads as a Double is written as a number, any other non-empty cell as text, and
    // an empty cell is left blank.
    for (size_t r = 0; r < cells.size(); ++r) {
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            const QVariant value = sheet::pastedValue(cells[r][c]);
            const int row = int(r) + 1;
            const int column = int(c) + 1;
            if (value.typeId() == QMetaType::Double)
                sheet.setNumber(row, column, value.toDouble());
            else if (!cells[r][c].isEmpty())
                sheet.setText(row, column, value.toString());
        }
    }
    ShowWorkbook(book, fileName);
}

} // namespace qinv::ui
