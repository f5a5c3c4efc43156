/*
 * Builds a two-grid window. vsData has fixed item columns; vxData stays hidden until a caller
 * binds its own answer to it and shows it. fillItemsWithoutCost switches back to vsData and the
 * fixed caption before filling, and exportShownGrid exports whichever grid is visible.
 */
#include "movements/frmMov_NoCostoInv.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "movements/MovCommon.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// fillItemsWithoutCost restores this caption after another caller has replaced it.
const QString kCaption = QStringLiteral("Productos sin Costo");

const std::vector<GridColumn> &itemColumns()
{
    // Built once, on the first call; SetupGrid and FillGrid both read this same list, so headings
    // and bound fields cannot drift apart.
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo"), .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Articulo"), .field = QStringLiteral("Descripcion"), .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Presentacion"),
         .field = QStringLiteral("Presentacion"),
         .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Proveedor"), .field = QStringLiteral("Proveedor"), .alignment = Qt::AlignLeft},
    };
    return columns;
}

} // namespace

frmMov_NoCostoInv::frmMov_NoCostoInv()
{
    setObjectName(QStringLiteral("frmMov_NoCostoInv"));
    setCaption(kCaption);

    auto *layout = new QVBoxLayout(this);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, itemColumns());
    // Column 0 is kept narrow, and every fill sets it again after autosizing starts from column 1.
    m_vsData->setColWidthTwips(0, 105);
    for (const auto &[col, width] : {std::pair{1, 1185}, {2, 1125}, {3, 1080}, {4, 1080}})
        m_vsData->setColWidthTwips(col, width);
    // Only the fixed row and column are set here; a caller that uses this grid supplies its
    // columns along with its answer.
    m_vxData = ui::addNamed<ui::Grid>(layout, "vxData");
    m_vxData->setFixedRows(1);
    m_vxData->setFixedCols(1);
    m_vxData->setColWidthTwips(0, 105);
    m_vxData->hide();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cExportar = ui::addNamed<QPushButton>(buttons, "cExportar", QStringLiteral("Exportar a Excel"));
    m_cSalir = ui::addNamed<QPushButton>(buttons, "cSalir", QStringLiteral("Salir"));
    resize(ui::twips(7200), ui::twips(4800));

    connect(m_cExportar, &QPushButton::clicked, this, [this] { Guarded([this] { exportShownGrid(); }); });
    connect(m_cSalir, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmMov_NoCostoInv::fillItemsWithoutCost(const db::Recordset &answer)
{
    // The window may still show another caller's list (a count creation's
    // transfers): the items go into the design's grid, under its caption.
    m_vxData->hide();
    // The hidden grid is emptied too, so a previous caller's rows do not linger behind vsData.
    m_vxData->clearRows();
    m_vsData->show();
    setCaption(kCaption);
    FillGrid(m_vsData, itemColumns(), answer);
    m_vsData->setColWidthTwips(0, 105);
    // Autosizing starts at column 1 and leaves column 0 at its 105 twips.
    m_vsData->autoSizeCols(1);
}

void frmMov_NoCostoInv::clearItemsWithoutCost()
{
    m_vsData->clearRows();
    m_vsData->autoSizeCols(1);
}

void frmMov_NoCostoInv::exportShownGrid()
{
    ui::Grid *grid = m_vsData;
    // vxData is exported only while a caller has it shown; in every other case vsData is exported.
    // vxData's columns are sized from column 1 before export.
    if (!m_vxData->isHidden()) {
        m_vxData->autoSizeCols(1);
        grid = m_vxData;
    }
    // The workbook takes columns from 1 on, leaving out the narrow column 0, under the window's
    // current caption.
    ShowGridWorkbook(*grid, 1, caption());
}

} // namespace qinv
