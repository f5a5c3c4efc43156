#pragma once

namespace qinv::net {

// What the user sees while a request blocks the window thread. The program's
// windows layer installs one that disables the windows and shows the wait
// cursor; without one the call simply blocks.
class WaitHook {
public:
    virtual ~WaitHook() = default;
    // Before the first byte goes out.
    virtual void begin() = 0;
    // A transfer made progress that a window shows: repaint, take no input.
    virtual void progress() = 0;
    // After the exchange, before the caller reads the answer.
    virtual void end() = 0;
};

WaitHook *waitHook();
void setWaitHook(WaitHook *hook); // not owned; nullptr removes it

// begin() and end() of the installed hook around one exchange. Nested scopes
// (a call made from inside another) only count.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
    void progress();

private:
    WaitHook *m_hook;
};

} // namespace qinv::net
