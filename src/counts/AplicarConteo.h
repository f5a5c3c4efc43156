#pragma once

#include <QString>
#include <QStringList>

// The application of a physical count: the server generates the movements of
// the differences, the client posts them one after the other, and the count
// is closed, which unlocks its warehouse.
namespace qinv::inventario {

enum class TipoAjuste { Directo = 1, Traslado = 2 };

struct Application {
    enum class Outcome {
        Refused, // the server refused to generate the movements
        Stopped, // a posting was refused; what was posted stays posted
        Done     // the count is applied and its warehouse unlocked
    };
    Outcome outcome = Outcome::Refused;
    // What the run did, in order: "generate", then per movement "exit",
    // "entry" or "transfer" with " posted", " refused" or " none", then "close".
    QStringList steps;
};

// Runs the whole application on one connection, telling the user between
// steps, and stops at the first posting the server refuses. `idBodegaTra`
// is the destination of kind 2, sent whatever the kind ("" when none).
Application AplicarConteo(qint64 numero, TipoAjuste tipo, const QString &idBodegaTra);

} // namespace qinv::inventario
