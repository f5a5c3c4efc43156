/*
 * Serves detail windows that run one query and show its rows in a grid or a list view. A
 * DetailColumn table gives each column's header, width, source field, format, null text and
 * visibility. A subclass adds a grid or a list, storing that table, and every activation runs
 * statement() and refills the view through fill(). FromCaller windows query through a hidden
 * connection-string label and re-enable gCallerForm when they close.
 */
#include "queries/ItemDetailWindow.h"

#include <vector>

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>

#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// A column without a source stays empty. Without a pattern it shows the field's text, or whenNull
// when the field is null; with one, FormatOr formats the value and falls back to whenNull.
QString cellText(const db::Recordset &answer, const DetailColumn &column)
{
    if (!column.source)
        return {};
    const db::Field field = answer[QLatin1String(column.source)];
    const QString whenNull = QString::fromUtf8(column.whenNull);
    if (!column.pattern)
        return field.textOr(whenNull);
    return FormatOr(field.value(), QString::fromUtf8(column.pattern), whenNull);
}

} // namespace

// "12" and "-7" come back unchanged, while "1.5", " 12" and "" give "".
QString WholeNumberKey(const QString &text)
{
    // Anchored at the very end: "$" alone would let a final line break through.
    static const QRegularExpression wholeNumber(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+")));
    return wholeNumber.match(text).hasMatch() ? text : QString();
}

ItemDetailWindow::ItemDetailWindow(Opening opening) : m_opening(opening)
{
    setKeyPreview(true);
    if (m_opening == Opening::FromCaller) {
        // Only FromCaller windows get this hidden label; for the others m_cString stays null,
        // which load checks.
        m_cString = ui::named<QLabel>("cString");
        m_cString->setParent(this);
        m_cString->hide();
    }
}

ui::Grid *AddDetailGrid(QBoxLayout *layout, const char *name, int fixedColTwips, std::span<const DetailColumn> columns)
{
    auto *grid = ui::addNamed<ui::Grid>(layout, name);
    // Row 0 and column 0 are fixed, and grid column c shows columns[c - 1], so a three-entry table
    // makes a four-column grid.
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setCols(int(columns.size()) + 1);
    grid->setColWidthTwips(0, fixedColTwips);
    for (int c = 1; c <= int(columns.size()); ++c) {
        const DetailColumn &column = columns[size_t(c - 1)];
        grid->setText(0, c, QString::fromUtf8(column.header));
        grid->setColWidthTwips(c, column.widthTwips);
        grid->setColAlignment(c, column.alignment | Qt::AlignVCenter);
        grid->setColHidden(c, column.hidden);
    }
    return grid;
}

std::span<const DetailColumn> StockGridColumns()
{
    // Dua and the two dates at the end have no source, so they stay empty. Hidden columns with a
    // source are still filled from their fields.
    static const DetailColumn columns[] = {
        {.header = "IdBodega", .widthTwips = 1080, .source = "IdBodega", .hidden = true},
        {.header = "Bodega", .widthTwips = 3570, .source = "Nombre"},
        {.header = "IdLote", .widthTwips = 1080, .source = "IdLote", .hidden = true},
        {.header = "Lote", .widthTwips = 1845, .source = "Numero_Lote", .hidden = true},
        {.header = "F. Produccion",
         .widthTwips = 1095,
         .source = "FECHA_PRODUCCION",
         .pattern = "dd-MMM-yyyy",
         .whenNull = "N/A",
         .hidden = true},
        {.header = "F. Vencimiento",
         .widthTwips = 1095,
         .source = "FECHA_VENCIMIENTO",
         .pattern = "dd-MMM-yyyy",
         .whenNull = "N/A",
         .hidden = true},
        {.header = "Reservado",
         .widthTwips = 1005,
         .source = "Reservado",
         .pattern = kStockQuantityPattern,
         .alignment = Qt::AlignRight},
        {.header = "Disponible",
         .widthTwips = 1005,
         .source = "Disponible",
         .pattern = kStockQuantityPattern,
         .alignment = Qt::AlignRight},
        {.header = "Dua", .widthTwips = 1080, .hidden = true},
        {.header = "Fecha Emision", .widthTwips = 1080, .hidden = true},
        {.header = "Fecha Vence", .widthTwips = 1080, .hidden = true},
    };
    return columns;
}

ui::Grid *ItemDetailWindow::addGrid(QBoxLayout *layout, const char *name, int fixedColTwips,
                                    std::span<const DetailColumn> columns)
{
    // Only the span is kept, so the table must outlive the window, as the static array in
    // StockGridColumns does.
    m_columns = columns;
    m_grid = AddDetailGrid(layout, name, fixedColTwips, columns);
    return m_grid;
}

ui::ListView *ItemDetailWindow::addList(QBoxLayout *layout, const char *name, std::span<const DetailColumn> columns)
{
    m_columns = columns;
    m_list = ui::addNamed<ui::ListView>(layout, name);
    for (const DetailColumn &column : columns)
        m_list->addColumn(QString::fromUtf8(column.header), column.widthTwips, column.alignment);
    return m_list;
}

void ItemDetailWindow::onActivate()
{
    load();
}

void ItemDetailWindow::load()
{
    // A connection string already in the label is kept; only an empty label takes the session's.
    if (m_cString && m_cString->text().isEmpty())
        m_cString->setText(gLogin.gConnectionString);
    const QString sql = statement();
    // The rows are cleared before the empty-statement check, so an empty statement leaves an empty
    // view.
    clearRows();
    if (sql.isEmpty())
        return;
    Guarded([&] {
        if (m_opening == Opening::FromCaller) {
            // The scope lives through both Execute and fill. FromCaller windows query through the
            // label's connection string, and the others through the default scope.
            DbScope scope(QString(), 0, m_cString->text());
            fill(Execute(sql));
        } else {
            DbScope scope;
            fill(Execute(sql));
        }
    });
}

void ItemDetailWindow::fill(db::Recordset answer)
{
    std::vector<QStringList> rows;
    for (; !answer.eof(); answer.moveNext()) {
        QStringList cells;
        // Grid rows begin with an empty cell for the fixed column, so cell indices match grid
        // columns. List rows have no such cell.
        if (m_grid)
            cells << QString(); // the fixed column
        for (const DetailColumn &column : m_columns)
            cells << cellText(answer, column);
        rows.push_back(std::move(cells));
    }
    if (m_list) {
        // The list takes all rows at once, while the grid gets them one row at a time.
        m_list->addItems(rows);
        m_list->autoSize();
        return;
    }
    for (const QStringList &cells : rows)
        m_grid->addRow(cells);
    m_grid->autoSizeCols(1);
}

void ItemDetailWindow::clearRows()
{
    if (m_list)
        m_list->clear();
    else
        m_grid->clearRows();
}

bool ItemDetailWindow::onKeyPreview(QKeyEvent *event)
{
    // Only Esc closes the window; other keys are passed on.
    if (event->key() != Qt::Key_Escape)
        return false;
    unload();
    return true;
}

void ItemDetailWindow::onUnload()
{
    if (m_opening != Opening::FromCaller)
        return;
    // A null caller is skipped.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

} // namespace qinv
