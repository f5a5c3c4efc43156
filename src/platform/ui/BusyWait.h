#pragma once

namespace qinv::ui {

// Makes every request of the network layer a wait the user cannot act into:
// the program's windows are disabled and show the wait cursor while it lasts,
// and what the user clicked or typed meanwhile is dropped, not replayed.
void installBusyWait();

} // namespace qinv::ui
