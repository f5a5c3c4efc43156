/*
 * Builds the toolbar, the header layout and the grid vsData with its fixed heading row 0 and fixed
 * column 0. The data uses row 1 on and column 1 on, both in showRows and in currentDataRow.
 */
#include "catalogs/GridCatalog.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"

namespace qinv {

GridCatalog::GridCatalog(const char *name, const QString &caption, const QStringList &headings,
                         const std::vector<int> &widths)
{
    setObjectName(QLatin1String(name));
    setCaption(caption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_toolbar = AddToolbar(layout);
    m_header = new QVBoxLayout;
    m_header->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(m_header);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    // One column more than the headings, for the fixed column 0. For example, 3 headings give 4
    // columns, and the headings fill columns 1 to 3.
    m_vsData->setCols(int(headings.size()) + 1);
    for (int c = 0; c < int(headings.size()); ++c)
        m_vsData->setText(0, c + 1, headings[c]);
    // The widths are indexed from column 0, so widths[0] sizes the fixed column; columns past the
    // end of the list keep the grid's own width.
    for (int c = 0; c < int(widths.size()); ++c)
        m_vsData->setColWidthTwips(c, widths[size_t(c)]);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->setStretchFactor(m_vsData, 1);
}

void GridCatalog::addButtons(const std::vector<Button> &buttons)
{
    AddToolButtons(m_toolbar, this, buttons);
}

int GridCatalog::currentDataRow() const
{
    const int row = m_vsData->row();
    // The dataRows check gives -1 on an empty grid even when a current row is set; row 0 is the
    // heading row.
    return m_vsData->dataRows() >= 1 && row >= 1 && row < m_vsData->rows() ? row : -1;
}

void GridCatalog::showRows(const std::vector<QStringList> &rows, bool fit)
{
    m_vsData->setDataRows(rows, 1);
    // Sizing starts at column 1, so the fixed column keeps the width it was given.
    if (fit)
        m_vsData->autoSizeCols(1);
}

} // namespace qinv
