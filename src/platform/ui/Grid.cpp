/*
 * Implements Grid, a table view over a GridModel that numbers its rows with the heading row
 * counted as row 0 when shown, and converts to model rows through toModelRow and toGridRow. Column
 * 0 can be a fixed selector column that is never current. Every change made by code runs under a
 * QuietScope on m_quiet, and the rowColChanged and colResized signals fire only while m_quiet is
 * zero, so only the user's actions reach the window. User edits pass through the delegate, then
 * askBeforeEdit (beforeEdit) and commitEdit (afterEdit). Sorting, subtotal rows, column and row
 * fitting and export work on the model rows directly.
 */
#include "platform/ui/Grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ViewSupport.h"

namespace qinv::ui {

namespace {

// Applies a column's key filter to the characters typed into the cell editor.
class KeyFilter final : public QObject {
public:
    // Parented to the editor, so the filter is destroyed along with the editor it watches.
    KeyFilter(std::function<int(int)> filter, QObject *parent) : QObject(parent), m_filter(std::move(filter)) {}

protected:
    // Only single-character key presses are filtered. The column's filter returns the code
    // unchanged to let the key through, another code to send a replacement key press to the same
    // editor, or 0 to drop it. For example, a filter that returns 0 for letters swallows "x".
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() != 1)
            return false;
        const int code = text.at(0).unicode();
        const int kept = m_filter(code);
        if (kept == code)
            return false;
        if (kept != 0) {
            QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(kept)));
            QCoreApplication::sendEvent(watched, &changed);
        }
        return true;
    }

private:
    std::function<int(int)> m_filter;
};

double numberOf(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

// Whether a number shows under `pattern` as its digits and characters at fixed
// places only: digit places and grouping commas, then a point and a fixed
// count of decimals, or no point ("##,##0.00", "0"); a number's text under it
// grows with its digits alone.
bool digitsPattern(const QString &pattern)
{
    // Trace for "##,##0.00": '#' and '0' mark places, the commas pass, '.' sets point, and the two
    // '0's after it are fixed decimals, so the result is true. In "#.#" a '#' after the point
    // fails, and "0%" fails on '%'. A pattern with no place, such as "" or ",", gives false.
    bool place = false;
    bool point = false;
    for (const QChar c : pattern) {
        if (c == u'0' || (!point && c == u'#'))
            place = true;
        else if (c == u'.' && !point)
            point = true;
        else if (point || c != u',')
            return false;
    }
    return place;
}

// Sizes a column as the view sizes one to its contents, over every row rather
// than the first thousand: the widest cell, one pixel more for the grid line,
// and never narrower than its heading. The cells are read from the model as
// the delegate shows them: the text, bold or not, a check box or not. A number
// whose text grows with its digits alone (an integer shown plain, or a number
// under a pattern of digits) is handed over as a number, not formatted.
void fitColumn(Grid &grid, const QStyleOptionViewItem &option, int col)
{
    const GridModel &model = *grid.gridModel();
    const GridModel::Column &column = model.column(col);
    const bool check = column.checkBox;
    const bool columnDigits = digitsPattern(column.format);
    // Tells widestCellWidth how each row's cell is drawn. A check box is measured without text, a
    // number that grows with its digits is passed as a number with its pattern, and any other cell
    // is passed as its display text.
    const auto cellText = [&](int r) -> std::optional<CellText> {
        const GridModel::Row &row = model.row(r);
        // A row may carry no styles, or fewer than the columns, and then the cell has no style of
        // its own.
        const GridModel::CellStyle *style =
            row.styles && size_t(col) < row.styles->size() ? &(*row.styles)[size_t(col)] : nullptr;
        CellText cell;
        cell.bold = style && style->bold;
        cell.check = check;
        if (check)
            return cell;
        // A cell's own format overrides the column's format, and its digits test is made again for
        // that pattern.
        const bool own = style && !style->format.isEmpty();
        const QString &pattern = own ? style->format : column.format;
        if (pattern.isEmpty() || (own ? digitsPattern(pattern) : columnDigits)) {
            const QVariant value = model.value(r, col);
            // Text stored without a pattern is measured as stored.
            if (pattern.isEmpty() && value.typeId() == QMetaType::QString) {
                cell.text = value.toString();
                return cell;
            }
            // Without a pattern a fraction shows as many digits as it needs (up
            // to fifteen): only an integer's text grows with its digits alone.
            const bool fraction = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
            // With no pattern, the integer 12345 goes on as a number, but 1.5 falls through to its
            // display text. Under "0.00" both go on as numbers.
            if (format::HoldsNumber(value) && (!pattern.isEmpty() || !fraction)) {
                const double number = value.toDouble();
                // Infinite and NaN values are measured as their display text.
                if (std::isfinite(number)) {
                    cell.number = number;
                    cell.pattern = pattern;
                    return cell;
                }
            }
        }
        cell.text = model.displayText(r, col);
        return cell;
    };
    const auto numberText = [&](int r) { return model.displayText(r, col); };
    const QHeaderView *rows = grid.verticalHeader();
    // Rows hidden in the vertical header are left out of the measure.
    int content = widestCellWidth(
        grid, option, col, [rows](int r) { return rows->isSectionHidden(r); }, cellText, numberText);
    if (grid.showGrid())
        content += 1;
    QHeaderView *columns = grid.horizontalHeader();
    // When the header is hidden, the heading's size hint does not widen the column.
    columns->resizeSection(col, std::max(content, columns->isHidden() ? 0 : columns->sectionSizeHint(col)));
}

} // namespace

class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Each editor of a column that has a key filter gets its own KeyFilter, owned by the editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto &column = m_grid->m_model->column(index.column());
        if (column.keyFilter)
            editor->installEventFilter(new KeyFilter(column.keyFilter, editor));
        return editor;
    }

    // The model is not written directly. The edit goes through commitEdit, so afterEdit carries
    // the old and new text. An editor that is not a line edit is read through its "text" property.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const auto *line = qobject_cast<QLineEdit *>(editor);
        const QString text = line ? line->text() : editor->property("text").toString();
        m_grid->commitEdit(m_grid->toGridRow(index.row()), index.column(), text, false);
    }

    // For checkable cells, a left-button release, Space or Select toggles the value. The window is
    // asked first through beforeEdit, and the new value is the negation of the stored bool.
    // commitEdit is told it is a check state, so afterEdit reports "0" and "1".
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto type = event->type();
        bool toggle = false;
        if (type == QEvent::MouseButtonRelease)
            toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // Press and double-click are consumed so that only the release toggles, and a
            // double-click does not open an editor on a check cell.
            return true;
        }
        if (!toggle)
            return false;
        const int row = m_grid->toGridRow(index.row());
        if (m_grid->askBeforeEdit(row, index.column()))
            m_grid->commitEdit(row, index.column(), !m_grid->m_model->value(index.row(), index.column()).toBool(),
                               true);
        return true;
    }

private:
    Grid *m_grid;
};

// The model learns the fixed column count before it is set on the view. The header and selection
// settings follow, and the grid starts with two columns.
Grid::Grid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    m_model->setFixedCols(m_fixedCols);
    setModel(m_model);
    // The fixed selector column is never current: the keys act on the row
    // from its first column the user works in.
    m_selection = keepCurrentShown(
        this, [this](int col) { return col >= m_fixedCols && !isColumnHidden(col) && columnWidth(col) > 0; });
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    // Rows are fixed at the font height plus six pixels, and the user cannot resize them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Tab goes on to the next control of the window; the arrows move between cells.
    setTabKeyNavigation(false);
    setCols(2);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::userResized);
    // A click on the current sort column while it is ascending sorts descending; any other click
    // sorts ascending. Number columns sort by value and the rest by text. The fixed column and a
    // grid without header sorting ignore clicks.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (!m_headerSort || col < m_fixedCols)
            return;
        const Qt::SortOrder order =
            m_sortCol == col && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        sortRows(col, order, m_model->column(col).type == GridModel::Type::Number ? SortKind::Number : SortKind::Text);
    });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { emit cellDoubleClicked(toGridRow(i.row()), i.column()); });
}

Grid::~Grid() = default;

// Any positive count gives one heading row, and zero or less gives none; setFixedRows(3) keeps 1.
// The header is visible only with the heading row.
void Grid::setFixedRows(int rows)
{
    m_fixedRows = rows > 0 ? 1 : 0;
    horizontalHeader()->setVisible(m_fixedRows == 1);
}

// Like the heading row, any positive count means a single fixed column. When columns exist it is
// set to 225 twips wide.
void Grid::setFixedCols(int cols)
{
    m_fixedCols = cols > 0 ? 1 : 0;
    m_model->setFixedCols(m_fixedCols);
    if (m_fixedCols && cols > 0 && m_model->columnCount() > 0) {
        QuietScope q(m_quiet);
        setColumnWidth(0, twips(225));
    }
}

// Counts the heading row, so an empty grid with a heading has one row.
int Grid::rows() const
{
    return m_model->rowCount() + m_fixedRows;
}
int Grid::cols() const
{
    return m_model->columnCount();
}

// The heading row is not a model row: with a heading, setRows(5) leaves 4 data rows, and
// setRows(0) leaves none.
void Grid::setRows(int rows)
{
    QuietScope q(m_quiet);
    m_model->setRowCount(std::max(0, rows - m_fixedRows));
}

// Never fewer columns than the fixed one. The fixed column's width is set again because the column
// count changed.
void Grid::setCols(int cols)
{
    QuietScope q(m_quiet);
    m_model->setColumnCount(std::max(cols, m_fixedCols));
    if (m_fixedCols)
        setColumnWidth(0, twips(225));
}

void Grid::bind(const db::Recordset &answer)
{
    // The rows' lists are shared with the answer, not copied value by value.
    bindRows(answer.columns(), answer.rows());
}

// The column names are copied before takeRows moves the rows out of the answer.
void Grid::bind(db::Recordset &&answer)
{
    const QStringList columns = answer.columns();
    bindRows(columns, answer.takeRows());
}

// The previous sort no longer applies to the new rows, so the sort column is cleared and the next
// header click sorts ascending.
void Grid::bindRows(const QStringList &columns, std::vector<QVariantList> rows)
{
    QuietScope q(m_quiet);
    m_model->reset(columns, std::move(rows), m_fixedCols);
    if (m_fixedCols)
        setColumnWidth(0, twips(225));
    m_sortCol = -1;
}

// Each string is stored as text, and the new row's grid number is returned, heading included.
int Grid::addRow(const QStringList &cells)
{
    QVariantList values;
    values.reserve(cells.size());
    for (const QString &c : cells)
        values.append(c);
    QuietScope q(m_quiet);
    return toGridRow(m_model->appendRow(std::move(values)));
}

int Grid::addRow(const QVariantList &values)
{
    QuietScope q(m_quiet);
    return toGridRow(m_model->appendRow(values));
}

void Grid::setDataRows(const std::vector<QVariantList> &rows, int firstCol)
{
    QuietScope q(m_quiet);
    m_model->replaceRows(rows, firstCol);
}

void Grid::setDataRows(std::vector<QVariantList> &&rows, int firstCol)
{
    QuietScope q(m_quiet);
    m_model->replaceRows(std::move(rows), firstCol);
}

void Grid::setDataRows(const std::vector<QStringList> &rows, int firstCol)
{
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const QStringList &row : rows) {
        QVariantList cells;
        cells.reserve(row.size());
        for (const QString &text : row)
            cells << text;
        values.push_back(std::move(cells));
    }
    setDataRows(std::move(values), firstCol);
}

// The heading row and rows past the end are ignored.
void Grid::removeRow(int row)
{
    if (row < m_fixedRows || row >= rows())
        return;
    QuietScope q(m_quiet);
    m_model->removeRowAt(toModelRow(row));
}

// Out-of-range cells give an empty string, and the heading row gives the column's heading.
QString Grid::text(int row, int col) const
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return {};
    if (row < m_fixedRows)
        return m_model->column(col).heading;
    return m_model->displayText(toModelRow(row), col);
}

// Empty when no data row is current, or when there are no data rows.
QString Grid::currentText(int col) const
{
    const int current = row();
    return current >= m_fixedRows && dataRows() > 0 ? text(current, col) : QString();
}

void Grid::setText(int row, int col, const QString &text)
{
    setValue(row, col, text);
}

QVariant Grid::value(int row, int col) const
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return {};
    if (row < m_fixedRows)
        return m_model->column(col).heading;
    return m_model->value(toModelRow(row), col);
}

// Heading text lives in the model's column record, so the header change is signalled here by hand.
void Grid::setValue(int row, int col, const QVariant &value)
{
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return;
    QuietScope q(m_quiet);
    if (row < m_fixedRows) {
        m_model->column(col).heading = value.toString();
        emit m_model->headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    m_model->setValue(toModelRow(row), col, value);
}

// The heading row is never checked.
bool Grid::checked(int row, int col) const
{
    return row >= m_fixedRows && value(row, col).toBool();
}

void Grid::setChecked(int row, int col, bool on)
{
    setValue(row, col, on);
}

// The three cell style setters ignore the heading row and out-of-range cells, then call
// styleChanged on the model for that one cell.
void Grid::setCellBackColor(int row, int col, const QColor &color)
{
    if (row < m_fixedRows || row >= rows() || col < 0 || col >= cols())
        return;
    m_model->styleRef(toModelRow(row), col).back = color;
    m_model->styleChanged(toModelRow(row), col, col);
}

void Grid::setCellForeColor(int row, int col, const QColor &color)
{
    if (row < m_fixedRows || row >= rows() || col < 0 || col >= cols())
        return;
    m_model->styleRef(toModelRow(row), col).fore = color;
    m_model->styleChanged(toModelRow(row), col, col);
}

void Grid::setCellBold(int row, int col, bool bold)
{
    if (row < m_fixedRows || row >= rows() || col < 0 || col >= cols())
        return;
    m_model->styleRef(toModelRow(row), col).bold = bold;
    m_model->styleChanged(toModelRow(row), col, col);
}

// The getters give an invalid color, or false for bold, on the heading row or past the last row.
QColor Grid::cellBackColor(int row, int col) const
{
    return row >= m_fixedRows && row < rows() ? m_model->style(toModelRow(row), col).back : QColor();
}

QColor Grid::cellForeColor(int row, int col) const
{
    return row >= m_fixedRows && row < rows() ? m_model->style(toModelRow(row), col).fore : QColor();
}

bool Grid::cellBold(int row, int col) const
{
    return row >= m_fixedRows && row < rows() && m_model->style(toModelRow(row), col).bold;
}

// A negative or too-large toCol means the last column, so setRowBackColor(r, c) colours from
// fromCol to the end. A negative fromCol starts at 0.
void Grid::setRowBackColor(int row, const QColor &color, int fromCol, int toCol)
{
    if (row < m_fixedRows || row >= rows())
        return;
    if (toCol < 0 || toCol >= cols())
        toCol = cols() - 1;
    for (int c = std::max(0, fromCol); c <= toCol; ++c)
        m_model->styleRef(toModelRow(row), c).back = color;
    m_model->styleChanged(toModelRow(row), std::max(0, fromCol), toCol);
}

void Grid::setColKey(int col, const QString &key)
{
    m_model->column(col).key = key;
}
QString Grid::colKey(int col) const
{
    return m_model->column(col).key;
}

// The key match ignores case. -1 means no column has the key.
int Grid::colIndex(const QString &key) const
{
    for (int c = 0; c < cols(); ++c)
        if (m_model->column(c).key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void Grid::setColFormat(int col, const QString &vbPattern)
{
    m_model->column(col).format = vbPattern;
    viewport()->update();
}

QString Grid::colFormat(int col) const
{
    return m_model->column(col).format;
}

// Boolean columns also show as check boxes; other types leave the check box setting as it was.
void Grid::setColDataType(int col, DataType type)
{
    m_model->column(col).type = static_cast<GridModel::Type>(type);
    if (type == DataType::Boolean)
        setColCheckBox(col, true);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_model->column(col).alignment = alignment;
    viewport()->update();
}

// The width is given in twips and converted to pixels. The quiet scope keeps colResized from
// firing.
void Grid::setColWidthTwips(int col, int width)
{
    QuietScope q(m_quiet);
    setColumnWidth(col, twips(width));
}

int Grid::colWidthTwips(int col) const
{
    return toTwips(columnWidth(col));
}

void Grid::setColHidden(int col, bool hidden)
{
    QuietScope q(m_quiet);
    setColumnHidden(col, hidden);
}

bool Grid::colHidden(int col) const
{
    return isColumnHidden(col);
}

void Grid::setColCheckBox(int col, bool on)
{
    m_model->column(col).checkBox = on;
    viewport()->update();
}

void Grid::setColEditable(int col, bool on)
{
    m_model->column(col).editable = on;
}

void Grid::setColKeyFilter(int col, std::function<int(int)> filter)
{
    m_model->column(col).keyFilter = std::move(filter);
}

// Turning editing on marks every non-fixed column editable. Turning it off leaves each column's
// flag as set.
void Grid::setEditable(bool on)
{
    m_editable = on;
    m_model->setEditable(on);
    if (on)
        for (int c = m_fixedCols; c < cols(); ++c)
            m_model->column(c).editable = true;
}

// -1 when no cell is current.
int Grid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? toGridRow(i.row()) : -1;
}

int Grid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

// Keeps the current column, or moves to the first non-fixed column when the current one is fixed
// or there is none.
void Grid::setRow(int row)
{
    setCurrentCell(row, std::max(col(), m_fixedCols));
}

// The heading row or a row out of range clears the current cell. The column is clamped into range.
// rowColChanged is not emitted.
void Grid::setCurrentCell(int row, int col)
{
    QuietScope q(m_quiet);
    if (row < m_fixedRows || row >= rows()) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(m_model->index(toModelRow(row), std::clamp(col, 0, cols() - 1)));
}

// Grid row numbers in ascending order, whatever the order of selection.
QList<int> Grid::selectedRows() const
{
    QList<int> out;
    const auto rowsSelected = selectionModel()->selectedRows();
    for (const QModelIndex &i : rowsSelected)
        out << toGridRow(i.row());
    std::sort(out.begin(), out.end());
    return out;
}

// Subtotal rows are removed first so they are not sorted among the data. Keys are read once per
// row, and text numbers go through numberOf. The stable sort keeps tied rows in their old order
// both ascending and descending, because descending swaps the comparison instead of reversing.
// Text compares by code unit, so "B" sorts before "a".
void Grid::sortRows(int col, Qt::SortOrder order, SortKind kind)
{
    removeSubtotals();
    const int n = m_model->rowCount();
    std::vector<int> order_(static_cast<size_t>(n));
    std::iota(order_.begin(), order_.end(), 0);
    std::vector<QString> keys(static_cast<size_t>(n));
    std::vector<double> numbers(kind == SortKind::Number ? size_t(n) : 0);
    for (int r = 0; r < n; ++r) {
        keys[size_t(r)] = m_model->displayText(r, col);
        if (kind == SortKind::Number) {
            const QVariant v = m_model->value(r, col);
            numbers[size_t(r)] = v.typeId() == QMetaType::QString ? numberOf(v.toString()) : v.toDouble();
        }
    }
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        if (kind == SortKind::Number) {
            const double x = numbers[size_t(a)], y = numbers[size_t(b)];
            return descending ? y < x : x < y;
        }
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return descending ? c > 0 : c < 0;
    });
    QuietScope q(m_quiet);
    m_model->reorder(order_);
    m_sortCol = col;
    m_sortOrder = order;
}

// A negative or too-large toCol means the last column. Hidden columns and the fixed column are not
// resized.
void Grid::autoSizeCols(int fromCol, int toCol)
{
    if (toCol < 0 || toCol >= cols())
        toCol = cols() - 1;
    QuietScope q(m_quiet);
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = std::max(0, fromCol); c <= toCol; ++c)
        if (!isColumnHidden(c) && c >= m_fixedCols)
            fitColumn(*this, option, c);
}

// Measures one row's cells before and after `change`. A cell now wider than its column widens the
// column. A cell that shrank and had been at least the column's width may have been what held the
// column wide, so the whole column is refit: with a column of 80 px and the cell going from 80 to
// 50, the column is refit over every row. For the heading row or a row out of range, `change` only
// runs.
void Grid::fitColsToRowChange(int row, const std::function<void()> &change, int fromCol, int toCol)
{
    if (row < m_fixedRows || row >= rows()) {
        change();
        return;
    }
    if (toCol < 0 || toCol >= cols())
        toCol = cols() - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // As the view measures a column: the widest cell, one pixel more for the grid line.
    const int line = showGrid() ? 1 : 0;
    std::vector<int> shown;
    for (int c = std::max(fromCol, m_fixedCols); c <= toCol; ++c)
        if (!isColumnHidden(c))
            shown.push_back(c);
    const auto cellWidth = [&](int c) {
        const QModelIndex index = m_model->index(toModelRow(row), c);
        return itemDelegateForIndex(index)->sizeHint(option, index).width() + line;
    };
    std::vector<int> before;
    before.reserve(shown.size());
    for (int c : shown)
        before.push_back(cellWidth(c));
    change();
    // Taken after `change`, so only the widths set here are kept from colResized.
    QuietScope q(m_quiet);
    for (size_t i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        const int width = columnWidth(c);
        const int now = cellWidth(c);
        if (now > width)
            setColumnWidth(c, now);
        else if (now < before[i] && before[i] >= width)
            fitColumn(*this, option, c);
    }
}

void Grid::autoSizeRows()
{
    QuietScope q(m_quiet);
    resizeRowsToContents();
}

// Model rows are measured over the shown columns in the range, wrapped when word wrap is on. A row
// whose cells report no height keeps its size.
void Grid::autoSizeRows(int fromCol, int toCol)
{
    if (toCol < 0 || toCol >= cols())
        toCol = cols() - 1;
    QuietScope q(m_quiet);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    std::vector<int> shown;
    for (int c = std::max(fromCol, 0); c <= toCol; ++c)
        if (!isColumnHidden(c))
            shown.push_back(c);
    // As the view sizes a row: the cells wrapped at their column's width, one
    // pixel more for the grid line.
    const int line = showGrid() ? 1 : 0;
    // `r` is a model row, and it is also the section of the vertical header that shows it.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        int height = 0;
        for (int c : shown) {
            const QModelIndex index = m_model->index(r, c);
            // A rectangle of height 0 would read as "not wrapped" to the style.
            option.rect = QRect(0, 0, columnWidth(c) - line, 1);
            height = std::max(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
        }
        if (height > 0)
            verticalHeader()->resizeSection(r, height + line);
    }
}

// Corners may be given in either order and are clipped to the grid. Row 0 is the heading when
// shown: block(5,3,2,1) yields rows 2 to 5 of columns 1 to 3.
std::vector<QStringList> Grid::block(int row1, int col1, int row2, int col2) const
{
    std::vector<QStringList> out;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(0, row1);
    col1 = std::max(0, col1);
    row2 = std::min(row2, rows() - 1);
    col2 = std::min(col2, cols() - 1);
    for (int r = row1; r <= row2; ++r) {
        QStringList cells;
        for (int c = col1; c <= col2; ++c)
            cells << text(r, c);
        out.push_back(cells);
    }
    return out;
}

// Cells are joined with tabs and rows with newlines, with no trailing newline.
QString Grid::clip(int row1, int col1, int row2, int col2) const
{
    QStringList lines;
    for (const QStringList &cells : block(row1, col1, row2, col2))
        lines << cells.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

// The heading row becomes the sheet's header. Each other cell's shown text is turned back into a
// value by sheet::pastedValue.
void Grid::saveWorkbook(const QString &path, int fromCol) const
{
    const auto shown = block(0, fromCol, rows() - 1, cols() - 1);
    QStringList header;
    std::vector<QVariantList> data;
    data.reserve(shown.size());
    for (size_t r = 0; r < shown.size(); ++r) {
        if (int(r) < m_fixedRows) {
            header = shown[r];
            continue;
        }
        QVariantList values;
        for (const QString &t : shown[r])
            values << sheet::pastedValue(t);
        data.push_back(values);
    }
    sheet::Workbook::fromRows(header, data).saveAs(path);
}

// Walks backwards so each removal leaves the rows not yet visited where they are.
void Grid::removeSubtotals()
{
    QuietScope q(m_quiet);
    for (int r = m_model->rowCount() - 1; r >= 0; --r)
        if (m_model->row(r).subtotalGroup != GridModel::Row::NotSubtotal)
            m_model->removeRowAt(r);
}

bool Grid::isSubtotal(int row) const
{
    return row >= m_fixedRows && row < rows() &&
           m_model->row(toModelRow(row)).subtotalGroup != GridModel::Row::NotSubtotal;
}

// With a negative groupCol, one grand total row (group -1) sums every data row and is reused on
// later calls. Otherwise runs of rows with equal display text in the columns from the first
// non-fixed column through groupCol each get a total row after them. For example, A, A, B grouped
// on that column become A, A, Total A, B, Total B. Each total row gets the given colours, bold
// setting and total format.
void Grid::subtotal(int groupCol, int totalCol, const QColor &back, const QColor &fore, bool bold,
                    const QString &format, const QString &caption)
{
    QuietScope q(m_quiet);
    const int group = groupCol < 0 ? -1 : groupCol;
    const int firstGroupCol = m_fixedCols;
    auto styleRow = [&](int r) {
        for (int c = 0; c < cols(); ++c) {
            auto &s = m_model->styleRef(r, c);
            s.back = back;
            s.fore = fore;
            s.bold = bold;
        }
    };
    auto sameGroup = [&](int a, int b) {
        for (int c = firstGroupCol; c <= group; ++c)
            if (m_model->displayText(a, c) != m_model->displayText(b, c))
                return false;
        return true;
    };

    if (group < 0) {
        double sum = 0;
        int existing = -1;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const auto &rw = m_model->row(r);
            // An existing grand total row is found and rewritten rather than added again.
            if (rw.subtotalGroup == -1)
                existing = r;
            if (rw.subtotalGroup != GridModel::Row::NotSubtotal)
                continue;
            const QVariant v = rw.cell(totalCol);
            sum += v.typeId() == QMetaType::QString ? numberOf(v.toString()) : v.toDouble();
        }
        if (existing < 0) {
            GridModel::Row row;
            row.subtotalGroup = -1;
            // The caption goes where the user sees it: a hidden key column
            // would leave the grand total unlabelled.
            int captionCol = firstGroupCol;
            // Stops at the last column even if it is hidden.
            while (captionCol < cols() - 1 && colHidden(captionCol))
                ++captionCol;
            if (captionCol < cols())
                row.cellRef(captionCol) = caption.isEmpty() ? QStringLiteral("Total General") : caption;
            existing = m_model->rowCount();
            m_model->insertRowAt(existing, std::move(row));
            styleRow(existing);
        }
        m_model->styleRef(existing, totalCol).format = format;
        m_model->setValue(existing, totalCol, sum);
        return;
    }

    // Runs of data rows equal in the group columns; each run's total row follows it.
    int r = 0;
    while (r < m_model->rowCount()) {
        if (m_model->row(r).subtotalGroup != GridModel::Row::NotSubtotal) {
            ++r;
            continue;
        }
        const int start = r;
        double sum = 0;
        int end = r;
        while (end < m_model->rowCount() && m_model->row(end).subtotalGroup == GridModel::Row::NotSubtotal &&
               sameGroup(start, end)) {
            const QVariant v = m_model->value(end, totalCol);
            sum += v.typeId() == QMetaType::QString ? numberOf(v.toString()) : v.toDouble();
            ++end;
        }
        // The row just after a run is reused when it is already a total of this group. Otherwise a
        // new row copies the group-column values before groupCol and takes "Total " plus the group
        // value as its caption.
        int totalRow = end;
        if (!(totalRow < m_model->rowCount() && m_model->row(totalRow).subtotalGroup == group)) {
            GridModel::Row row;
            row.subtotalGroup = group;
            for (int c = firstGroupCol; c < group; ++c)
                row.cellRef(c) = m_model->value(start, c);
            row.cellRef(group) =
                caption.isEmpty() ? QStringLiteral("Total ") + m_model->displayText(start, group) : caption;
            m_model->insertRowAt(totalRow, std::move(row));
            styleRow(totalRow);
        }
        m_model->styleRef(totalRow, totalCol).format = format;
        m_model->setValue(totalRow, totalCol, sum);
        // Continues after the total row, so a run starts again with the next data row.
        r = totalRow + 1;
    }
}

// A handler of beforeEdit refuses the edit by setting the flag it is passed.
bool Grid::askBeforeEdit(int row, int col)
{
    bool cancel = false;
    emit beforeEdit(row, col, &cancel);
    return !cancel;
}

// The old text is read before the write and the new text after it, so both show as displayed, or
// "0"/"1" for a check state. Only the write is quiet, and afterEdit is always emitted.
void Grid::commitEdit(int row, int col, const QVariant &value, bool checkState)
{
    const QString oldText =
        checkState ? (checked(row, col) ? QStringLiteral("1") : QStringLiteral("0")) : text(row, col);
    {
        QuietScope q(m_quiet);
        m_model->setValue(toModelRow(row), col, value);
    }
    const QString newText =
        checkState ? (checked(row, col) ? QStringLiteral("1") : QStringLiteral("0")) : text(row, col);
    emit afterEdit(row, col, oldText, newText);
}

// The window is asked only when an editor would really open: the cell is editable, no edit is
// under way, and the trigger is one the grid accepts. A refusal returns false without editing.
bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && (index.flags() & Qt::ItemIsEditable) && trigger != QAbstractItemView::NoEditTriggers &&
        state() != QAbstractItemView::EditingState) {
        // Only a real start of editing asks the window.
        const bool starting = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
        if (starting && !askBeforeEdit(toGridRow(index.row()), index.column()))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void Grid::keyboardSearch(const QString &search)
{
    keyboardSearchShown(this, [&] { QTableView::keyboardSearch(search); });
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return moveCursorShown(this, action, [&] { return QTableView::moveCursor(action, modifiers); });
}

// The press rectangle is narrowed to a vertical line through the centre of the cell the selection
// helper makes current, so the row is selected as if that cell had been pressed.
void Grid::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // The fixed column's cells cannot be selected, and a selection of them
    // alone would select nothing: a press there selects its row from the cell
    // it makes current, as a press on that cell would.
    const QRect pressed = rect.normalized();
    const int right = columnAt(pressed.right());
    if (right >= 0 && right < m_fixedCols) {
        const QRect cell = visualRect(m_selection->shownIndex(indexAt(pressed.topRight())));
        if (!cell.isEmpty()) {
            const int x = cell.center().x();
            QTableView::setSelection(QRect(QPoint(x, pressed.top()), QPoint(x, pressed.bottom())), command);
            return;
        }
    }
    QTableView::setSelection(rect, command);
}

// keyDown is emitted inside windowTookKey, and the table acts on the key only when that returns
// false. The same holds for key release.
void Grid::keyPressEvent(QKeyEvent *event)
{
    if (!windowTookKey(event, [&] { emit keyDown(event); }))
        QTableView::keyPressEvent(event);
}

void Grid::keyReleaseEvent(QKeyEvent *event)
{
    if (!windowTookKey(event, [&] { emit keyUp(event); }))
        QTableView::keyReleaseEvent(event);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Moves made by code inside a quiet scope do not report rowColChanged.
    if (m_quiet == 0 && current.isValid())
        emit rowColChanged(toGridRow(current.row()), current.column());
}

// The edit is committed with no hint, so the current cell stays. Focus is put back on the grid
// first so that moving to the next or previous control starts from the grid.
void Grid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell being edited keeps the cell and leaves the grid, as Tab on the grid does.
    const bool leaving = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    if (!leaving)
        return;
    setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void Grid::focusInEvent(QFocusEvent *event)
{
    focusKeepingCurrent(this, m_quiet, [&] { QTableView::focusInEvent(event); });
}

// Reports the new width in twips, only for resizes made outside a quiet scope.
void Grid::userResized(int logical, int, int newSize)
{
    if (m_quiet == 0)
        emit colResized(logical, toTwips(newSize));
}

} // namespace qinv::ui
