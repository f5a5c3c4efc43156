#pragma once

#include "platform/ui/Grid.h"

namespace qinv::bench {

// The grid's own sizing of its columns to every row, or the toolkit's sizing
// to contents, which measures a thousand rows.
enum class Sizing { EveryRow, Toolkit };

// Sizes the grid's shown columns from `fromCol` on as `sizing` tells.
inline void sizeColumns(qinv::ui::Grid &grid, int fromCol, Sizing sizing)
{
    if (sizing == Sizing::EveryRow) {
        grid.autoSizeCols(fromCol);
        return;
    }
    for (int c = fromCol; c < grid.cols(); ++c)
        if (!grid.isColumnHidden(c))
            grid.resizeColumnToContents(c);
}

} // namespace qinv::bench
