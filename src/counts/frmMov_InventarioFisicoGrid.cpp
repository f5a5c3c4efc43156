/*
 * Shows the lines of one count, whose number is in the Tag, one row per item, presentation and
 * lot, with a hidden key column. The first activation reads the count's warehouse into a hidden
 * label and then loads every line. Enter, Insert and F2, and the toolbar buttons, open the item
 * search, the add window or the detail window. This window stays disabled until that window gives
 * it back. After a change, those windows call GetConteoLinea so that only the selected row is read
 * again.
 */
#include "counts/frmMov_InventarioFisicoGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventarioFisicoAData.h"
#include "counts/frmMov_InventarioFisicoGridDet.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

frmMov_InventarioFisicoGrid::frmMov_InventarioFisicoGrid()
{
    setObjectName(QStringLiteral("frmMov_InventarioFisicoGrid"));
    setCaption(QStringLiteral("Inventario Fisico"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(
        m_toolbar, this,
        {
            {"N", "Nuevo", "Agregar Articulo", QStyle::SP_FileIcon, [this] { nuevo(); }},
            {"C", "Conteos", "Ver conteos ingresados", QStyle::SP_FileDialogDetailedView, [this] { conteos(); }},
            {"S", "Salir", "Salir", QStyle::SP_ArrowBack, nullptr},
        });

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Column 0 is a fixed marker column and row 0 holds the headings. Data sits in columns 1 to 7,
    // so there are 8 columns.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColCantidad + 1);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_InventarioFisicoGrid::onGridKey);
    // The item search checks the cycle-count lock against the warehouse of
    // the window it serves; the lines do not carry it, the count's header does.
    m_idBodega = ui::addNamed<QLabel>(layout, "IdBodega");
    m_idBodega->hide();

    layOutColumns();
    resize(ui::twips(12000), ui::twips(7200));
}

void frmMov_InventarioFisicoGrid::onActivate()
{
    // Only the first activation loads. Later activations come from child windows returning, and
    // those have already refreshed the row they changed.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    Guarded([this] {
        // A header without IDBODEGA leaves the label empty.
        m_idBodega->setText(RunSql(inventario::headerSql(numero()))[QStringLiteral("IDBODEGA")].textOr(QString()));
    });
    GetConteos();
}

void frmMov_InventarioFisicoGrid::layOutColumns()
{
    // ColIdTabla is 1, so column c takes headings[c - 1]. For example, ColCantidad (7) takes
    // "Cantidad".
    const char *const headings[] = {"IdTabla", "Codigo", "Articulo", "Presentacion", "Proveedor", "Lote", "Cantidad"};
    m_vsData->setCols(ColCantidad + 1);
    for (int c = ColIdTabla; c <= ColCantidad; ++c)
        m_vsData->setText(0, c, QString::fromLatin1(headings[c - 1]));
    m_vsData->setColWidthTwips(0, 105);
    m_vsData->setColHidden(ColIdTabla, true);
    m_vsData->setColFormat(ColCantidad, format::patterns::Quantity);
    m_vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
}

void frmMov_InventarioFisicoGrid::GetConteos()
{
    // If the read fails, the column layout and the bold marking are skipped.
    if (!Guarded([this] { m_vsData->bind(RunSql(inventario::gridLinesSql(numero()))); }))
        return;
    // Binding lays the columns out anew: the design comes back after it.
    layOutColumns();
    // Rows start after the heading row. A line whose quantity is above zero is shown bold.
    for (int row = m_vsData->fixedRows(); row < m_vsData->rows(); ++row)
        if (ParseAmount(m_vsData->value(row, ColCantidad)) > 0)
            setBold(row, true);
    m_vsData->autoSizeCols(1);
}

void frmMov_InventarioFisicoGrid::setBold(int row, bool bold)
{
    for (int c = ColIdTabla; c <= ColCantidad; ++c)
        m_vsData->setCellBold(row, c, bold);
}

qint64 frmMov_InventarioFisicoGrid::selectedLine() const
{
    const int row = m_vsData->row();
    // The heading row and an empty grid both give 0, which callers take to mean that no line is
    // selected.
    if (row < m_vsData->fixedRows() || m_vsData->dataRows() == 0)
        return 0;
    return qint64(ParseAmount(m_vsData->value(row, ColIdTabla)));
}

void frmMov_InventarioFisicoGrid::GetConteoLinea()
{
    const qint64 line = selectedLine();
    if (line == 0)
        return;
    // The row is captured before the read, so the refresh goes to the row that was selected when
    // the call began.
    const int row = m_vsData->row();
    Guarded([&] {
        // The raw total goes into the cell. The column's Quantity format decides how it is shown.
        const QVariant conteo = RunSql(inventario::gridLineTotalSql(line))[QStringLiteral("Conteo")].value();
        // The columns fit their contents again, wider or narrower, measuring
        // the whole grid only where this row held a column's widest cell.
        m_vsData->fitColsToRowChange(
            row,
            [&] {
                m_vsData->setValue(row, ColCantidad, conteo);
                // Bold follows the new total, so a line brought down to zero loses its bold.
                setBold(row, ParseAmount(conteo) > 0);
            },
            1);
    });
}

void frmMov_InventarioFisicoGrid::onGridKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        agregar();
        break;
    case Qt::Key_F2:
        conteos();
        break;
    case Qt::Key_Insert:
        nuevo();
        break;
    default:
        // Other keys are not accepted and are left to the grid's own handling.
        return;
    }
    event->accept();
}

void frmMov_InventarioFisicoGrid::nuevo()
{
    // No line needs to be selected: the search adds lines of any item.
    // The search learns whom it serves as it loads: a movement document left
    // open must not make it search for an exit.
    gHand.gNewRecord = true;
    gHand.gItemPickContext = 3;
    Guarded([this] {
        ui::Form &search = Window(QStringLiteral("frmMov_ArtCon"));
        // The grid is disabled only after Window returns the search, so a failed lookup leaves it
        // enabled.
        setEnabled(false);
        search.showForm();
    });
}

void frmMov_InventarioFisicoGrid::agregar()
{
    const qint64 line = selectedLine();
    if (line == 0)
        return;
    auto &add = ui::form<frmMov_InventarioFisicoAData>();
    // serve runs on every open, so the add window always takes the line selected now.
    add.serve(*this, line);
    // The grid stays disabled until the add window gives it back, either by Esc in the locations
    // or when it closes.
    setEnabled(false);
    add.showForm();
}

void frmMov_InventarioFisicoGrid::conteos()
{
    const qint64 line = selectedLine();
    if (line == 0)
        return;
    auto &detail = ui::form<frmMov_InventarioFisicoGridDet>();
    detail.serve(*this, line);
    // The detail window re-enables the grid when it closes.
    setEnabled(false);
    detail.showForm();
}

} // namespace qinv
