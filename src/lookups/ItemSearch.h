#pragma once

#include <vector>

#include <QString>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qinv {

namespace ui {
class Grid;
}

// One column of the item-pick grids, after the narrow fixed column. Cells hold
// texts: the answer's value as its text, or formatted by `textFormat` before it
// is stored; `colFormat` is applied when the text is shown. A column without an
// answer field stays empty: the window does not read it.
struct GridColumn {
    QString heading{};
    QString field{};
    bool hidden = false;
    QString textFormat{};
    QString colFormat{};
    Qt::Alignment alignment = {}; // none: numbers right, texts left
    // A key column: a Null in it is an error instead of an empty cell.
    bool key = false;
};

// Sets a grid up with its heading row, the fixed column and `columns`; no data rows.
void SetupGrid(ui::Grid *grid, const std::vector<GridColumn> &columns);
// The answer's rows as the grid's data rows, in the server's order. The whole
// answer is read before the grid is touched, so a missing column or a Null key
// leaves the grid as it was.
void FillGrid(ui::Grid *grid, const std::vector<GridColumn> &columns, const db::Recordset &answer);
// Grid column of a heading (column 0 is the fixed one), -1 when there is none.
int GridColumnOf(const ui::Grid *grid, const QString &heading);
// An action on the current row needs a current data row.
bool HasCurrentDataRow(const ui::Grid *grid);
// Makes `row` current where the keys can go on from it: the first shown data
// column, since the arrow keys do not move out of a hidden one.
void SelectGridRow(ui::Grid *grid, int row);

// The item search by barcode or text: vekGetArticulos called as a stored
// procedure with the positional text parameters Opcion (2) and Consulta (100),
// on the connection of the operation.
db::Recordset GetArticulosCommand(const QString &opcion, const QString &consulta);

// A window that finds presentations by one typed text (a barcode or words of a
// description) in the grid `vsArticulos`.
//
// Search box `Consulta` (at most 100 characters, taken as typed): its whole
// text is selected when it gets the focus; Enter searches, Esc closes the
// window, Down moves into a grid that holds rows (selecting row 1 when no row
// is current yet). In the grid, Esc goes back to the search box.
//
// A window that hands the focus back to this one (a quantity window after a
// line, the reservations) gives it to the control the user left, as the
// desktop does; only the first showing starts in the search box.
class ItemSearchForm : public ui::Form {
    Q_OBJECT
public:
    QLineEdit *searchBox() const { return m_Consulta; }
    ui::Grid *itemGrid() const { return m_vsArticulos; }

    // Runs the search with the text of the search box; false when it failed.
    bool searchArticulos();

    struct Design {
        const char *name = nullptr;
        QString caption;
        QString opcion;      // of the search command
        QString instruction; // caption of lblBuscar
        std::vector<GridColumn> columns;
    };

protected:
    explicit ItemSearchForm(const Design &design);

    // Where a window adds its own controls below the item grid.
    QVBoxLayout *formLayout() const { return m_layout; }
    // The text of the current item row in the column with that heading.
    QString itemCell(const QString &heading) const;
    bool hasItemRow() const;

    // The user went to the search box from another control of the window (not
    // the window getting its keys back there).
    virtual void onSearchFocus() {}
    // The item grid was filled by a search.
    virtual void onItemsFilled() {}
    // The current row of the item grid changed (by the user or by Down).
    virtual void onItemRowChanged() {}
    // A key pressed in the item grid other than Esc; true when it was used.
    virtual bool onItemKey(QKeyEvent *event);

    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onSearchKey(QKeyEvent *event);
    void onItemKeyDown(QKeyEvent *event);
    void onItemRowCol(int row, int col);
    void onFocusChanged(QWidget *old, QWidget *now);

    Design m_design;
    QVBoxLayout *m_layout;
    QLineEdit *m_Consulta;
    QLabel *m_lblBuscar;
    ui::Grid *m_vsArticulos;
    int m_itemRow = -1;
};

} // namespace qinv
