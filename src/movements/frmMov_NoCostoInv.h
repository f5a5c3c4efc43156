#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace qinv {

namespace db {
class Recordset;
}

namespace ui {
class Grid;
}

// A list its caller fills and shows beside itself, to be read or exported to
// a workbook: the items without cost of a document about to be posted
// (grid vsData, caption "Productos sin Costo"), or any answer the caller binds
// to the grid vxData after hiding vsData and setting the caption (the count
// creation lists pending transfers and reservations so). Closing it touches
// no other window.
class frmMov_NoCostoInv final : public ui::Form {
    Q_OBJECT
public:
    frmMov_NoCostoInv();

    // The items without cost: code, description, presentation, supplier, in
    // the design grid under the design caption, whatever the window showed.
    void fillItemsWithoutCost(const db::Recordset &answer);
    // The items' grid cut to its heading row, whichever grid and caption
    // the window shows.
    void clearItemsWithoutCost();
    // "Exportar a Excel": the grid shown, from column 1, with its headings.
    void exportShownGrid();

private:
    ui::Grid *m_vsData;
    ui::Grid *m_vxData;
    QPushButton *m_cExportar;
    QPushButton *m_cSalir;
};

} // namespace qinv
