#pragma once

#include <QString>

#include <functional>

#include "shell/RefusedRows.h"

namespace qinv::sheet {
class Sheet;
}

namespace qinv::compras {

// The template of new costs: from row 2 the presentation in column 1 and its
// new cost in column 2, until a row whose presentation is 0 (or row 100000).
// Each row goes to `store`, which answers the server's refusal ("" when the
// cost was taken) or raises when its statement cannot run. A refused row is
// filled red with the reason in column 3; a taken one light green, its
// column 3 as it was. A row that cannot be read or stored is refused the
// same way and its reason handed to `rowFailed` as well.
struct NewCostLoad {
    bool reachedLastRow = false; // no row ended the template
    RefusedRows refused;         // in order, with the reason written beside each
};
NewCostLoad LoadNewCosts(sheet::Sheet &sheet, const std::function<QString(qint32 presentation, double cost)> &store,
                         const std::function<void(const QString &reason)> &rowFailed);

} // namespace qinv::compras
