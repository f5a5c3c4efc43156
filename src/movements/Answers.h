#pragma once

#include <QString>

#include <optional>

namespace qinv {

namespace db {
class Recordset;
}

// The refusal an answer row of a writing statement carries, if any: a text in
// its column Error (other than "0"), or an ERRNUM other than 0 with its
// ERRDESC. An answer without rows, or without those columns, refuses nothing.
std::optional<QString> AnswerRefusal(const db::Recordset &answer);

// Shows a refusal of the server: information icon, title "ERROR".
void ShowRefusal(const QString &text);

} // namespace qinv
