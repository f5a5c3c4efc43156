#pragma once

#include <vector>

#include "support/WindowTest.h"

namespace qinv::test {

// A window fixture for tables of cases that look, case by case, at what the
// server received and the boxes shown since a mark.
class TransfersTest : public WindowTest {
public:
    // The boxes shown since the last call.
    std::vector<Box> newBoxes()
    {
        const std::vector<Box> &all = dialogs.shown();
        std::vector<Box> out(all.begin() + std::ptrdiff_t(m_seenBoxes), all.end());
        m_seenBoxes = all.size();
        return out;
    }
    // The statements since markSent().
    void markSent() { m_sent = server.statements().size(); }
    QStringList sentSinceMark() const { return server.textsSince(m_sent); }

private:
    size_t m_seenBoxes = 0;
    size_t m_sent = 0;
};

} // namespace qinv::test
