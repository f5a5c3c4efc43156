#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace qinv::lots {

// The window that waited for a child of this folder gets the user back: the
// open window of that name is enabled and activated (its activation reads its
// rows again). Nothing happens when it is not open.
void GiveBack(const QString &windowName);

// The boxes of a lot as both lot edit windows show them: the item, the key
// (only shown), the number (upper case), the quantity with its label, and the
// two dates, masked day-month-year, in that tab order; each box selects its
// text on entry.
struct LotFields {
    QLabel *idArticulo;
    QLabel *descripcion;
    QLineEdit *idLote;
    QLineEdit *numero;
    QLabel *lol;
    QLineEdit *cantidad;
    QLineEdit *produccion;
    QLineEdit *vencimiento;
};
LotFields AddLotFields(QBoxLayout *layout, const char *produccionName, const char *vencimientoName);

// "@FECHA_PRODUCCION='yyyy-MM-dd'" and the same for the expiry date, each
// only when its box holds a real date, with `separator` before and `after`
// behind it: both lot windows send their dates to the same procedure so.
QString LotDateParameters(const QLineEdit *produccion, const QLineEdit *vencimiento, const QString &separator,
                          const QString &after = {});

} // namespace qinv::lots
