#pragma once

#include <QString>

#include "platform/net/Json.h"

// The Salvadoran electronic tax document (DTE) as a JSON object.
namespace qinv {

// The Salvadoran service settings of the current processing, read from
// Parametros at the start of each one and kept until the next.
inline QString gFesvFirmador;
inline QString gFesvAmbiente;
inline QString gFesvUsuario;
inline QString gFesvPassword;

// R8 and R2 of the document: half to even on the double as read or computed,
// as Basic's Round does (0.125 -> 0.12, 0.375 -> 0.38).
double RoundHalfEven(double value, int decimals);

// The document of type "01", "03", "04", "05" (the credit note of a return),
// "07", "11" or "14" from the header and line rows the server prepares. The
// signer signs exactly this object and the stored text is what was sent, so
// members stand in the order of each type's layout. It only reads: a missing
// row or column, a Null in a column the document writes and an amount too
// large for words raise an error for the caller.
net::json::Json BuildDteJson(const QString &serie, int numero, const QString &tipo);

} // namespace qinv
