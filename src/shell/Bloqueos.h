#pragma once

#include <QString>

// Documents that several users edit at once are guarded by locks the server
// keeps; the client only asks for them, keeps the id and gives it back.
namespace qinv {

// Asks for the lock of a document (`idLock` the one the window already holds,
// 0 if none). Returns the server's lock id; 0 means refused, and the server's
// reason has been shown.
int AcquireDbLock(int idLock, const QString &proceso, const QString &serie, int numero);

// Gives a lock back; an id of 0 or less sends nothing.
void ReleaseDbLock(int idLock);

// True when the transfer may still be edited; otherwise the server's reason is shown.
bool CheckTrasladoEditable(int numero);

// True when the presentation has a cost above 0 for that stock row (customs
// declaration and line); otherwise the refusal is shown.
bool CheckPresentacionCost(int idPresentacion, int idDua, int lineaDua);

} // namespace qinv
