#pragma once

namespace qinv::net {

// The one object of a kind that the program or a test put in place (a
// transport, the wait hook); not owned.
template <class T> struct Installed {
    static T *get() { return slot(); }
    static void set(T *object) { slot() = object; }

private:
    static T *&slot()
    {
        static T *object = nullptr;
        return object;
    }
};

} // namespace qinv::net
