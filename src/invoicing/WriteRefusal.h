#pragma once

#include <QString>

#include <optional>

namespace qinv {

namespace db {
class Recordset;
}

// The refusal that the answer row of a storing statement carries, if any: a
// text in its column Error (other than "0"), or a number other than 0 in
// Error or ERRNUM with its ERRDESC. No row, or none of these columns, refuses
// nothing: the electronic-document steps have always been stored unread.
std::optional<QString> WriteRefusal(const db::Recordset &answer);

// Runs a storing statement on a connection of its own. False when the server
// refuses the row, after its text was shown with ShowError; a failing
// statement raises.
bool RunWrite(const QString &sql);

} // namespace qinv
