#pragma once

#include <QString>

// Rights are asked of the server every time, never kept in the client. Each
// check reports its own refusal unless the caller asks it to be silent.
namespace qinv {

// True when the user may use the option or operation `idMenu`. `especial` is
// passed through to the server ("" or "S").
bool CheckMenuPermission(const QString &idMenu, const QString &idUsuario, bool silent,
                         const QString &especial = QString());

// True when the user may work with the warehouse. A Null answer is a refusal.
bool CheckBodegaAccess(const QString &idBodega, const QString &idUsuario, bool silent);

// True when the server restricts the option at this hour; the user is told
// the restriction's fixed text.
bool IsOptionRestricted(const QString &idMenu);

} // namespace qinv
