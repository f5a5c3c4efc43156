/*
 * Builds item-search windows: a search box over a grid whose columns come from a Design, where
 * Enter calls the stored procedure vekGetArticulos and FillGrid turns its answer into text rows
 * bound to the grid. SetupGrid, FillGrid and applyColumns share one layout, with column 0 fixed
 * and design column i at grid column i+1. Search-box keys reach onSearchKey through the event
 * filter, while grid keys and row changes arrive as signals. Subclasses react through the virtual
 * hooks, and m_itemRow remembers the last reported row so onItemRowChanged runs once per change.
 */
#include "lookups/ItemSearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Row 0 takes the headings and each column gets key, format, alignment and hidden flag; three
// design columns land at grid columns 1, 2 and 3.
void applyColumns(ui::Grid *grid, const std::vector<GridColumn> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const int col = int(i) + 1;
        const GridColumn &c = columns[i];
        grid->setText(0, col, c.heading);
        grid->setColKey(col, c.heading);
        grid->setColFormat(col, c.colFormat);
        grid->setColAlignment(col, c.alignment);
        grid->setColHidden(col, c.hidden);
    }
}

} // namespace

void SetupGrid(ui::Grid *grid, const std::vector<GridColumn> &columns)
{
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    // One more than the design columns for the fixed column: four design columns give five grid
    // columns.
    grid->setCols(int(columns.size()) + 1);
    grid->clearRows();
    applyColumns(grid, columns);
}

void FillGrid(ui::Grid *grid, const std::vector<GridColumn> &columns, const db::Recordset &answer)
{
    QStringList headings;
    std::vector<int> index;
    for (const GridColumn &c : columns) {
        headings << c.heading;
        // Every named field is resolved before any row is built; a column without a field gets -1
        // and later an empty text.
        index.push_back(c.field.isEmpty() ? -1 : answer.requiredColumn(c.field));
    }
    std::vector<QVariantList> rows;
    rows.reserve(size_t(answer.recordCount()));
    for (const QVariantList &row : answer.rows()) {
        QVariantList texts;
        texts.reserve(qsizetype(columns.size()));
        for (size_t c = 0; c < columns.size(); ++c) {
            if (index[c] < 0) {
                texts << QString();
                continue;
            }
            const db::Field field(columns[c].field, row.value(index[c]));
            // A key column takes toText, otherwise a textFormat goes through VbFormat, otherwise
            // textOr with an empty fallback.
            if (columns[c].key)
                texts << field.toText();
            else if (!columns[c].textFormat.isEmpty())
                texts << format::VbFormat(field.value(), columns[c].textFormat);
            else
                texts << field.textOr(QString());
        }
        rows.push_back(std::move(texts));
    }
    // The bound recordset names its columns by the headings, which is what GridColumnOf and
    // itemCell look up; applyColumns runs again after bind so formats and hidden flags are laid on
    // the bound columns.
    grid->bind(db::Recordset(headings, std::move(rows)));
    applyColumns(grid, columns);
}

int GridColumnOf(const ui::Grid *grid, const QString &heading)
{
    // Scans only non-fixed columns, comparing row 0; the first matching heading wins.
    for (int c = grid->fixedCols(); c < grid->cols(); ++c)
        if (grid->text(0, c) == heading)
            return c;
    return -1;
}

bool HasCurrentDataRow(const ui::Grid *grid)
{
    // Row 0 is the heading row, so a current row of 1 or more with at least one data row is
    // needed.
    return grid->row() >= 1 && grid->dataRows() >= 1;
}

void SelectGridRow(ui::Grid *grid, int row)
{
    int col = grid->fixedCols();
    // Skips hidden columns left to right but stops at the last one, so a grid whose columns are
    // all hidden still gets a current cell.
    while (col < grid->cols() - 1 && grid->colHidden(col))
        ++col;
    grid->setCurrentCell(row, col);
}

db::Recordset GetArticulosCommand(const QString &opcion, const QString &consulta)
{
    DbScope connection;
    return gDb.gConnection->callProcedure(
        QStringLiteral("vekGetArticulos"),
        {{QStringLiteral("Opcion"), 2, opcion}, {QStringLiteral("Consulta"), 100, consulta}});
}

ItemSearchForm::ItemSearchForm(const Design &design) : m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setCaption(design.caption);
    m_layout = new QVBoxLayout(this);
    m_Consulta = ui::addNamed<QLineEdit>(m_layout, "Consulta");
    m_Consulta->setMaxLength(100);
    m_lblBuscar = ui::addNamed<QLabel>(m_layout, "lblBuscar");
    m_lblBuscar->setText(design.instruction);
    m_lblBuscar->setTextFormat(Qt::PlainText);
    m_vsArticulos = ui::addNamed<ui::Grid>(m_layout, "vsArticulos");
    SetupGrid(m_vsArticulos, design.columns);
    setFocusProxy(m_Consulta);

    InstallSelectOnFocus(m_Consulta);
    m_Consulta->installEventFilter(this);
    // Runs onSearchFocus only when the focus comes from another control of this window.
    ui::OnEnterFromSibling(m_Consulta, [this] { onSearchFocus(); });
    connect(m_vsArticulos, &ui::Grid::keyDown, this, &ItemSearchForm::onItemKeyDown);
    connect(m_vsArticulos, &ui::Grid::rowColChanged, this, &ItemSearchForm::onItemRowCol);
    // Application-wide, so the focus proxy follows the last control the user was in.
    connect(qApp, &QApplication::focusChanged, this, &ItemSearchForm::onFocusChanged);
}

// The search box empties the lot grid when it gets the focus, so the window's
// focus must not fall back to it when the user was in a grid.
void ItemSearchForm::onFocusChanged(QWidget *, QWidget *now)
{
    // Only widgets inside this window; the form itself is excluded so the proxy never points at
    // itself.
    if (now && now != this && isAncestorOf(now))
        setFocusProxy(now);
}

void ItemSearchForm::onLoad()
{
    m_vsArticulos->clearRows();
}

bool ItemSearchForm::searchArticulos()
{
    // Guarded yields false when the body failed; m_itemRow goes back to -1 so the next reported
    // row, even row 1 again, counts as a change.
    return Guarded([this] {
        const db::Recordset answer = GetArticulosCommand(m_design.opcion, m_Consulta->text());
        FillGrid(m_vsArticulos, m_design.columns, answer);
        m_itemRow = -1;
        onItemsFilled();
        // Autosizing starts at column 1, leaving the fixed column's width alone.
        m_vsArticulos->autoSizeCols(1);
        m_vsArticulos->autoSizeRows();
    });
}

QString ItemSearchForm::itemCell(const QString &heading) const
{
    return m_vsArticulos->value(m_vsArticulos->row(), GridColumnOf(m_vsArticulos, heading)).toString();
}

bool ItemSearchForm::hasItemRow() const
{
    return HasCurrentDataRow(m_vsArticulos);
}

bool ItemSearchForm::onItemKey(QKeyEvent *)
{
    return false;
}

bool ItemSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the search box are tried; any key onSearchKey declines goes on to the
    // Form's filter.
    if (watched == m_Consulta && event->type() == QEvent::KeyPress && onSearchKey(static_cast<QKeyEvent *>(event)))
        return true;
    return ui::Form::eventFilter(watched, event);
}

bool ItemSearchForm::onSearchKey(QKeyEvent *event)
{
    // Any modifier but the keypad one leaves the key unhandled, so keypad Enter searches but
    // Shift+Enter does not.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (isEnterKey(event)) {
        searchArticulos();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        // Down over an empty grid is swallowed and the focus stays in the box.
        if (m_vsArticulos->dataRows() < 1)
            return true;
        // Read before the move: when a row was already current the focus moves without a row
        // change and no hook runs.
        const bool noRowYet = m_vsArticulos->row() < 1;
        if (noRowYet)
            SelectGridRow(m_vsArticulos, 1);
        m_vsArticulos->setFocus();
        if (noRowYet)
            onItemRowCol(1, 1);
        return true;
    }
    return false;
}

void ItemSearchForm::onItemKeyDown(QKeyEvent *event)
{
    // Esc is consumed here, so onItemKey never sees it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_Consulta->setFocus();
        return;
    }
    if (onItemKey(event))
        event->accept();
}

void ItemSearchForm::onItemRowCol(int row, int)
{
    // A column change within the same row does not reach onItemRowChanged.
    if (row == m_itemRow)
        return;
    m_itemRow = row;
    onItemRowChanged();
}

} // namespace qinv
