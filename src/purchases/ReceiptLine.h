#pragma once

#include <QString>

namespace qinv::compras {

// A key that goes into a statement bare: the whole number the text reads as,
// written from its value. Raises a clear error for anything else.
QString WholeKey(const QString &text);

// One line of a purchase receipt as it is stored: added with the item,
// presentation and lot ('B'), or changed by its line id ('C'). Either way it
// carries the warehouse, the receipt's price type and rate, the quantity and
// the price; the server derives tax, net price, cost and total from them.
struct ReceiptLine {
    QString idMovimiento; // add
    QString numero;       // add
    QString idArticulo;   // add
    QString idPresentacion;
    QString idLote;
    QString idTabla; // change
    QString idBodega;
    QString tipoPrecio; // the receipt's price-type letter
    double tasa = 0;
    double cantidad = 0;
    double precio = 0;
};
QString AddLineStatement(const ReceiptLine &line);
QString ChangeLineStatement(const ReceiptLine &line);

} // namespace qinv::compras
