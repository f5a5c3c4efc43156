#pragma once

namespace qinv {

// The program's entry once the application exists: shows the first window.
void Main();

} // namespace qinv
