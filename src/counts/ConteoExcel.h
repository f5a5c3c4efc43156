#pragma once

#include <QString>

namespace qinv::sheet {
class Sheet;
}

namespace qinv::inventario {

// The workbook of counted quantities: from row 1 (no title row), column A
// the location, B the item or bar code, C the quantity.
inline constexpr int kCountLoadLastRow = 100000;

struct CountLoad {
    int sent = 0;            // rows sent to the server
    bool reachedEnd = false; // the last row was sent without meeting an empty column B
};

// Sends one row statement per row under load number `carga` until the first
// row whose column B is empty (a row after it is never read) or `lastRow`.
// A and B are read as the cells show them, so a long numeric code keeps every
// digit; C is read only when B is not empty, an empty C being 0. A code the
// server does not know gets A to C yellow, "*" in D, and itself plus CR LF
// appended to `notFound`. A C that is no number (sheet::SheetError) and a
// failing statement (db::DbError) stop the load where they happen; the rows
// sent before stay sent, and what `notFound` holds stays there.
CountLoad LoadConteos(sheet::Sheet &sheet, qint64 numero, qint64 carga, const QString &idUsuario, QString &notFound,
                      int lastRow = kCountLoadLastRow);

} // namespace qinv::inventario
