#pragma once

#include <vector>

#include "support/WindowTest.h"

namespace qinv::test {

// A window fixture for checks that run a table of cases and look at the boxes
// each case showed.
class NewBoxesTest : public WindowTest {
protected:
    // The boxes shown since the last call.
    std::vector<Box> newBoxes()
    {
        const std::vector<Box> &all = dialogs.shown();
        std::vector<Box> out(all.begin() + std::ptrdiff_t(m_seen), all.end());
        m_seen = all.size();
        return out;
    }

private:
    size_t m_seen = 0;
};

} // namespace qinv::test
