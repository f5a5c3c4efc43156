#pragma once

namespace qinv::sys {

// Calls of the system that a test may put others in place of, to fail as a disk or a share fails: the system's own
// until a test installs its, and again once it installs none.
template <class Calls> class Replaceable {
public:
    Calls &get() { return m_installed ? *m_installed : m_system; }
    // Not owned; nullptr puts back the system's.
    void install(Calls *calls) { m_installed = calls; }

private:
    Calls m_system;
    Calls *m_installed = nullptr;
};

} // namespace qinv::sys
