/*
 * Nested WaitScopes on one thread count as one wait: only the outermost calls begin and end.
 */
#include "platform/net/Wait.h"

#include "platform/net/Installed.h"

namespace qinv::net {

namespace {

int &depth()
{
    thread_local int level = 0;
    return level;
}

} // namespace

WaitHook *waitHook()
{
    return Installed<WaitHook>::get();
}

void setWaitHook(WaitHook *hook)
{
    Installed<WaitHook>::set(hook);
}

WaitScope::WaitScope() : m_hook(waitHook())
{
    // The hook is taken when the scope is built, so end goes to the hook that got begin.
    if (depth()++ == 0 && m_hook)
        m_hook->begin();
}

WaitScope::~WaitScope()
{
    if (--depth() == 0 && m_hook)
        m_hook->end();
}

void WaitScope::progress()
{
    if (m_hook)
        m_hook->progress();
}

} // namespace qinv::net
