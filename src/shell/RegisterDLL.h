#pragma once

#include <QString>

// Self-registration of a component library: the library's own registration
// entry point is run, as the HTTP and JSON library needs on a workstation that
// has never registered it.
namespace qinv {

// Runs "DllRegisterServer" (or "DllUnregisterServer") of the library at
// dllPath on a thread of its own and waits for it at most `waitMs`. True when
// the entry point ran to its end, whatever it answered. False for a missing
// file, a library that does not load, a missing entry point (the library is
// freed again), a thread that cannot start, and a wait that runs out; after
// the last two the library stays loaded and the thread is left to finish.
bool RegisterDllServer(const QString &dllPath, bool unregister, int waitMs = 10000);

// Registers the HTTP and JSON library kept in "librerias" beside the program;
// the result is not examined. Where no such library exists (there is no COM
// outside Windows) nothing happens.
void RegisterHttpLibrary();

} // namespace qinv
