#pragma once

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace qinv::db {
class Recordset;
}

namespace qinv::ui {

class GridModel;
class ShownCurrentSelection;

// The program's grid. Rows and columns are addressed as the windows have
// always addressed them: with a fixed heading row, row 0 is the heading and
// data start at row 1; with a fixed selector column, column 0 is that narrow
// column and data start at column 1. Setting cells, binding answers and
// sorting never fire the user-action signals.
class Grid final : public QTableView {
    Q_OBJECT
public:
    enum class DataType { Text, Number, Date, Boolean };
    enum class SortKind { Text, Number };

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Shape.
    void setFixedRows(int rows); // 0 or 1
    void setFixedCols(int cols); // 0 or 1
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    int rows() const;       // fixed rows included
    int cols() const;       // fixed column included
    void setRows(int rows); // cuts or appends empty rows
    void setCols(int cols);
    // Data rows only.
    int dataRows() const { return rows() - m_fixedRows; }

    // Binds an answer: one column per answer column after the fixed one, the
    // column names as headings, then its rows in order.
    // A caller done with the answer passes it moved: the grid then keeps its
    // rows packed, in a fraction of the answer's room, instead of sharing them.
    void bind(const db::Recordset &answer);
    void bind(db::Recordset &&answer);
    // Appends a row whose cells, from column 0, are `cells`; returns its row.
    int addRow(const QStringList &cells = {});
    int addRow(const QVariantList &values);
    void removeRow(int row);
    // Every data row replaced at once (one signal to the view however many
    // rows come), each row's cells placed from column `firstCol` on; the
    // columns, their headings, widths and formats stay.
    void setDataRows(const std::vector<QVariantList> &rows, int firstCol = 0);
    void setDataRows(std::vector<QVariantList> &&rows, int firstCol = 0);
    void setDataRows(const std::vector<QStringList> &rows, int firstCol = 0);
    // Leaves the heading row only.
    void clearRows() { setRows(m_fixedRows); }

    // Cells. text() is the cell as shown (column format applied); value() is
    // what was stored.
    QString text(int row, int col) const;
    // The cell of the current row when that row holds data, empty otherwise.
    QString currentText(int col) const;
    void setText(int row, int col, const QString &text);
    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant &value);
    bool checked(int row, int col) const;
    void setChecked(int row, int col, bool checked);
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellForeColor(int row, int col, const QColor &color);
    void setCellBold(int row, int col, bool bold);
    QColor cellBackColor(int row, int col) const;
    QColor cellForeColor(int row, int col) const;
    bool cellBold(int row, int col) const;
    // Colours a block of a row, columns `fromCol` to `toCol` (-1 = last).
    void setRowBackColor(int row, const QColor &color, int fromCol = 0, int toCol = -1);

    // Columns.
    void setColKey(int col, const QString &key);
    QString colKey(int col) const;
    int colIndex(const QString &key) const; // -1 when no column has that key
    void setColFormat(int col, const QString &vbPattern);
    QString colFormat(int col) const;
    void setColDataType(int col, DataType type);
    void setColAlignment(int col, Qt::Alignment alignment);
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    void setColHidden(int col, bool hidden);
    bool colHidden(int col) const;
    void setColCheckBox(int col, bool on);
    void setColEditable(int col, bool on);
    // The cell editor's key filter of a column: gets the typed character's
    // code and returns it, another one, or 0 to refuse the key.
    void setColKeyFilter(int col, std::function<int(int)> filter);

    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

    // The current cell, or -1.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCurrentCell(int row, int col);
    QList<int> selectedRows() const;

    // Sorts the data rows by a column; totals are taken out first.
    void sortRows(int col, Qt::SortOrder order, SortKind kind = SortKind::Text);
    // Clicking a heading sorts by that column, a second click reverses.
    void setHeaderSort(bool on) { m_headerSort = on; }

    // Columns and rows sized to their content; `toCol` -1 is the last column.
    void autoSizeCols(int fromCol = 0, int toCol = -1);
    // Runs `change`, which writes into `row` only, then sizes the shown columns
    // `fromCol` to `toCol` (-1 = last) to their contents as autoSizeCols does,
    // measuring only what the change can have moved: a cell of the row grown
    // past its column widens it, and a column whose widest cell was the row's
    // and is narrower now is measured again, so it narrows too. The other
    // columns are left as they are.
    void fitColsToRowChange(int row, const std::function<void()> &change, int fromCol = 0, int toCol = -1);
    void autoSizeRows();
    // The data rows sized to the tallest cell of the shown columns `fromCol` to
    // `toCol` (-1 = last): for a large grid whose only tall cells are in a few
    // columns, sizing by those alone is many times faster than by all.
    void autoSizeRows(int fromCol, int toCol);

    // The cells of a block as shown, rows first; and as clipboard text (cells
    // joined by tabs, rows by line breaks).
    std::vector<QStringList> block(int row1, int col1, int row2, int col2) const;
    QString clip(int row1, int col1, int row2, int col2) const;
    // The grid as shown, from column `fromCol`, as a new workbook at `path`: the
    // heading row first, then the rows, texts that read as numbers as numbers.
    void saveWorkbook(const QString &path, int fromCol = 0) const;

    // Totals: a sum of `totalCol` over the whole grid (`groupCol` -1, a row at
    // the end, captioned in its first shown column) or per run of rows equal in
    // columns up to `groupCol` (a row after each run, captioned in `groupCol`).
    // A second call for the same group fills the same total rows.
    void subtotal(int groupCol, int totalCol, const QColor &back, const QColor &fore, bool bold,
                  const QString &format = QStringLiteral("##,##0.00"), const QString &caption = {});
    void removeSubtotals();
    bool isSubtotal(int row) const;

    GridModel *gridModel() const { return m_model; }

    // A typed key finds a row by the first column the user sees (never the
    // fixed selector column), whether a row is current or not.
    void keyboardSearch(const QString &search) override;

signals:
    // User actions only.
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col, const QString &oldText, const QString &newText);
    void colResized(int col, int twips);
    void rowColChanged(int row, int col);
    void cellDoubleClicked(int row, int col);
    // Keys reaching the grid (not its cell editor). A slot that accepts the
    // event keeps the grid from handling it.
    void keyDown(QKeyEvent *event);
    void keyUp(QKeyEvent *event);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class GridDelegate;
    int toModelRow(int row) const { return row - m_fixedRows; }
    int toGridRow(int modelRow) const { return modelRow + m_fixedRows; }
    void bindRows(const QStringList &columns, std::vector<QVariantList> rows);
    bool askBeforeEdit(int row, int col);
    void commitEdit(int row, int col, const QVariant &value, bool checkState);
    void userResized(int logical, int oldSize, int newSize);

    GridModel *m_model;
    ShownCurrentSelection *m_selection = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editable = false;
    bool m_headerSort = false;
    int m_sortCol = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_quiet = 0; // programmatic changes in progress
};

} // namespace qinv::ui
