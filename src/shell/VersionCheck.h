#pragma once

#include <QString>

// The two checks after every login: the update check sends an outdated
// program to the updater, the version gate lets the server stop a version at
// login and, through the re-check timer of zCommon, at any time later.
namespace qinv {

// True when `candidate` is a later version than `current`. The parts between
// dots are compared from the left, as numbers where both are whole numbers
// ("1.0.1.1000" is later than "1.0.1.915") and by character codes otherwise;
// when all parts of the shorter are equal, the longer is the later one.
bool IsNewerVersion(const QString &candidate, const QString &current);

// What the updater is started with, as the login window holds it.
struct UpdaterLogin {
    QString usuario;  // the text of the user box
    QString clave;    // the text of the password box
    int conexion = 0; // the connection row, from 0
};

// Once per login, after the system data: when SYSDATA's QZVER is later than
// the program's version, starts the updater (or, with another copy running,
// only says so) and ends the program; otherwise runs the version gate. True
// when the program goes on; false once it has ended the program, so the
// caller stops at once.
bool CheckProgramUpdate(const UpdaterLogin &login);

enum class GateCheck {
    AtLogin, // a gate that cannot be asked shuts the program: the error, then the end
    Recheck, // a gate that cannot be asked is skipped silently: the timer keeps its last interval
};

// The longest re-check interval, in milliseconds.
inline constexpr int kMaxRecheckInterval = 65535;

// Asks the server, on a connection of its own, whether this module's version
// may run. A refusal is shown and ends the program; on a re-check, once no
// operation is in progress (its boxes, dialogs and service waits closed, its
// statements run). Otherwise the re-check
// timer zCommon.timerVersion restarts with the interval the server answered,
// held to 0..65,535 ms; 0, a negative or a Null interval stops the re-checks.
// True when the program goes on.
bool CheckAllowedVersion(const QString &modulo, const QString &version, GateCheck when = GateCheck::AtLogin);

} // namespace qinv
