#pragma once

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/sys/Sys.h"

namespace qinv::test {

// A network share may end a read early, as if the file ended there, or fail it with an I/O error, after
// part of the file came: here a file whose reads stop after `cut` bytes.
class BrokenOffFile final : public QFile {
public:
    BrokenOffFile(const QString &name, qint64 cut, bool fails) : QFile(name), m_left(cut), m_fails(fails) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_left == 0) {
            if (!m_fails)
                return 0;
            errno = EIO;
            setErrorString(qt_error_string(EIO));
            return -1;
        }
        const qint64 got = QFile::readData(data, std::min(maxSize, m_left));
        if (got > 0)
            m_left -= got;
        return got;
    }

private:
    qint64 m_left;
    bool m_fails;
};

// While it lives, what reads the file at `path` through sys::readFile reads a BrokenOffFile of it.
class BrokenOffReads final {
public:
    BrokenOffReads(const QString &path, qint64 cut, bool fails)
    {
        sys::setFileToRead([=](const QString &name) -> std::unique_ptr<QFile> {
            if (name == path)
                return std::make_unique<BrokenOffFile>(name, cut, fails);
            return std::make_unique<QFile>(name);
        });
    }
    ~BrokenOffReads() { sys::setFileToRead({}); }
    BrokenOffReads(const BrokenOffReads &) = delete;
    BrokenOffReads &operator=(const BrokenOffReads &) = delete;
};

} // namespace qinv::test
