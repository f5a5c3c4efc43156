#pragma once

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/sys/Sys.h"

namespace qinv::test {

// A disk or a network share that fails part way through a write in place, while it lives. Calls are
// counted from 1; 0 fails none.
class FailingShare final : public sys::InPlaceWrites {
public:
    struct Failures {
        int write = 0; // this write fails with an I/O error after writing `part` bytes
        qint64 part = 0;
        int writesFrom = 0; // this write and every later one fail, writing nothing
        int sync = 0;       // this sync reports an error the share held back
        int syncsFrom = 0;  // this sync and every later one do
        int resize = 0;     // this cut fails
        // This write takes every byte and answers an I/O error for all of them, as NFS reports an earlier
        // write-back error on a later write.
        int lands = 0;
        int landsFrom = 0; // this write and every later one do
        // This read of the file back, through the writer's handle or a new one, fails with an I/O error.
        int read = 0;
        int readsFrom = 0; // this read and every later one do
    };

    explicit FailingShare(const Failures &failures) : m_fail(failures) { sys::setInPlaceWrites(this); }
    ~FailingShare() override { sys::setInPlaceWrites(nullptr); }
    FailingShare(const FailingShare &) = delete;
    FailingShare &operator=(const FailingShare &) = delete;

    qint64 write(QFile &file, qint64 offset, const char *data, qint64 size) override
    {
        const int n = ++m_writes;
        if (n == m_fail.lands || (m_fail.landsFrom > 0 && n >= m_fail.landsFrom)) {
            InPlaceWrites::write(file, offset, data, size);
            return failed(qint64(-1));
        }
        if (m_fail.writesFrom > 0 && n >= m_fail.writesFrom)
            return failed(-1);
        if (n != m_fail.write)
            return InPlaceWrites::write(file, offset, data, size);
        const qint64 part = std::min(size, m_fail.part);
        if (part > 0 && InPlaceWrites::write(file, offset, data, part) != part)
            return -1;
        return failed(part > 0 ? part : -1);
    }
    bool sync(QFileDevice &file) override
    {
        const int n = ++m_syncs;
        // The bytes go out all the same; the share says only afterwards that they may not have arrived.
        InPlaceWrites::sync(file);
        const bool refused = n == m_fail.sync || (m_fail.syncsFrom > 0 && n >= m_fail.syncsFrom);
        return refused ? failed(false) : true;
    }
    bool resize(QFile &file, qint64 size) override
    {
        return ++m_resizes == m_fail.resize ? failed(false) : InPlaceWrites::resize(file, size);
    }
    std::optional<QByteArray> read(QFile &file) override
    {
        const int n = ++m_reads;
        if (n == m_fail.read || (m_fail.readsFrom > 0 && n >= m_fail.readsFrom))
            return failed(std::optional<QByteArray>());
        return InPlaceWrites::read(file);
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
    int m_reads = 0;
};

} // namespace qinv::test
