#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QFormLayout;
class QLabel;
class QLineEdit;

namespace qinv::traslados {

struct NewLine;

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

// Writes a line to its transfer. A refusal of the server is shown in its box
// titled "ERROR"; false then, and the quantity window keeps its values.
bool WriteLine(const NewLine &line);

// The layout of a quantity window: the chosen line in bold labels, each
// beside its heading, and the quantity box last.
class QuantityForm {
public:
    explicit QuantityForm(QWidget *window);
    QLabel *label(const char *heading, const char *name);
    // Digits and one decimal point only, typed or pasted.
    QLineEdit *quantity(const char *heading);

private:
    QFormLayout *m_form;
};

} // namespace qinv::traslados
