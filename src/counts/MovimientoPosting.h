#pragma once

#include <QString>

// The posting of a pending movement document (P to O), as the count
// application calls it: without the user the movement window sends, on the
// connection that is open. It belongs with the movement documents.
namespace qinv::inventario {

struct Posting {
    qint64 error = 0; // 0: posted
    QString message;  // `MSG`, shown either way
    bool posted() const { return error == 0; }
};

QString postingSql(qint64 idMovimiento, const QString &idBodega, qint64 numero);
// Runs the posting on gConnection and reads `Error` and `MSG`.
Posting PostMovement(qint64 idMovimiento, const QString &idBodega, qint64 numero);

} // namespace qinv::inventario
