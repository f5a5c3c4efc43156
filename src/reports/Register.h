#pragma once

namespace qinv {

// Puts every window and layout of this folder that another folder or the main
// window opens into the registry of windows by name (shell/Windows.h).
void RegisterReportWindows();

} // namespace qinv
