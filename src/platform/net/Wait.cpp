#include "platform/net/Wait.h"

namespace qinv::net {

namespace {

WaitHook *&currentHook()
{
    static WaitHook *hook = nullptr;
    return hook;
}

int &depth()
{
    thread_local int level = 0;
    return level;
}

} // namespace

WaitHook *waitHook()
{
    return currentHook();
}

void setWaitHook(WaitHook *hook)
{
    currentHook() = hook;
}

WaitScope::WaitScope() : m_hook(currentHook())
{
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
