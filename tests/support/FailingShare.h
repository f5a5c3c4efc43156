#pragma once

#include <QFile>

#include <algorithm>
#include <cerrno>

#include "platform/sys/Sys.h"

namespace qinv::test {

// A disk or a network share that fails part way through a write in place: the write named fails after
// writing the bytes given (an I/O error), the sync named reports an error the share held back, the cut
// named fails; from the write or sync named "broken", every one fails.
class FailingShare final : public sys::InPlaceWrites {
public:
    struct Failures {
        int write = 0;
        qint64 writtenFirst = 0;
        int writesBrokenFrom = 0;
        int sync = 0;
        int syncsBrokenFrom = 0;
        int resize = 0;
    };

    explicit FailingShare(const Failures &failures) : m_fail(failures) { sys::setInPlaceWrites(this); }
    ~FailingShare() override { sys::setInPlaceWrites(nullptr); }
    FailingShare(const FailingShare &) = delete;
    FailingShare &operator=(const FailingShare &) = delete;

    qint64 write(QFile &file, qint64 offset, const char *data, qint64 size) override
    {
        const int n = ++m_writes;
        if (m_fail.writesBrokenFrom > 0 && n >= m_fail.writesBrokenFrom)
            return failed(-1);
        if (n != m_fail.write)
            return InPlaceWrites::write(file, offset, data, size);
        const qint64 part = std::min(size, m_fail.writtenFirst);
        if (part > 0 && InPlaceWrites::write(file, offset, data, part) != part)
            return -1;
        return failed(part > 0 ? part : -1);
    }
    bool sync(QFile &file) override
    {
        const int n = ++m_syncs;
        // The bytes go out all the same; the share says only afterwards that they may not have arrived.
        InPlaceWrites::sync(file);
        const bool refused = n == m_fail.sync || (m_fail.syncsBrokenFrom > 0 && n >= m_fail.syncsBrokenFrom);
        return refused ? failed(false) : true;
    }
    bool resize(QFile &file, qint64 size) override
    {
        return ++m_resizes == m_fail.resize ? failed(false) : InPlaceWrites::resize(file, size);
    }

private:
    template <class T> static T failed(T answer)
    {
        errno = EIO;
        return answer;
    }

    Failures m_fail;
    int m_writes = 0;
    int m_syncs = 0;
    int m_resizes = 0;
};

} // namespace qinv::test
