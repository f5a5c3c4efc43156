#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

namespace qinv::traslados {

// The transfer a line window writes to, as the window that opened the line
// entry hands it over: the transfer editor and the second flow's document
// window both add lines through the same windows, each to its own transfer.
struct LineTarget {
    int numero = 0;
    // The exit warehouse, whose stock is offered and from which the line leaves.
    QString bodegaSalida;
    // Disabled while lines are added; enabled and activated again at the end,
    // which makes it read its lines again.
    QPointer<ui::Form> opener;
};

// A presentation or lot id as a line window holds it, as text: a whole
// number, or a DbError naming `what`, so a broken row never reaches the
// statement.
int lineId(const QString &text, const QString &what);

} // namespace qinv::traslados
