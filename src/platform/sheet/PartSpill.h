#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/sheet/XmlStream.h"
#include "platform/sheet/ZipPackage.h"

class QFile;

// Where the save of a workbook makes a worksheet part it patches, and where it takes the old part's bytes
// from: both within the bounds the reading keeps, so that saving a sheet takes no more memory than reading it.
namespace qinv::sheet::detail {

// A patched part is held in memory up to the size of a part the reading holds whole: more than the sheet
// of the largest template the loads read (100,000 rows of five columns, some 16 MB), so that saving one
// costs no file of its own. A larger part goes on in a file, a piece at a time.
inline constexpr qsizetype HeldPart = MaxWholePart;
inline constexpr qsizetype SpillPiece = 1024 * 1024;
// The bytes of the original part held at most before those gone through are written out or let go.
inline constexpr qsizetype HeldOriginal = 1024 * 1024;

// A part as it is made: in memory while it is small, as nearly every sheet is, else in a file of the save's own
// folder beside the file saved (`target`; refusals name the workbook `workbookPath`, as the user named it): from the
// start when the part it is made from is larger than it may hold (the size the package states is never less than what
// the part turns out to be), or from when it grows past that. Beside the file saved, because the new package is
// written there too: a folder the user may not write in, or a full disk, stops the save where it would have stopped
// anyway, and the system's temporary folder may be memory itself or a smaller disk. The file goes with the save's
// folder, whatever became of the save; one cut short leaves that folder alone.
class PartSpill {
public:
    PartSpill(QString workbookPath, SaveTarget &target, QString part, qint64 expected);
    ~PartSpill();
    PartSpill(const PartSpill &) = delete;
    PartSpill &operator=(const PartSpill &) = delete;

    QByteArray &buffer() { return m_buffer; }

    // After bytes were added: once there are too many to hold, they go on in the file. A part larger than
    // a workbook's part may be to be read is not written: the workbook saved would not open again.
    void settle()
    {
        if (m_written + m_buffer.size() > MaxStreamedPart || m_buffer.size() >= std::max(m_held, SpillPiece))
            settleMore();
    }

    // The whole part: its bytes, or the file that holds them, as many as were written to it.
    PartData finish();

private:
    void settleMore();
    void writeOut();
    [[noreturn]] void failed(const QString &what, int number) const;

    QString m_workbookPath;
    SaveTarget &m_target;
    QString m_part;
    qsizetype m_held; // how much of the part may be held before it goes on in the file; 0 once it does
    QByteArray m_buffer;
    qint64 m_written = 0; // bytes gone on in the file
    std::unique_ptr<QFile> m_file;
};

// The bytes of the part being patched as its reader takes them from the package, from the first one
// not yet written out or let go: what goes into the new part as it was is copied from here. Before more
// are taken while many are held, `settle` writes out or lets go of what has been gone through.
class KeptSource final : public ByteSource {
public:
    KeptSource(ByteSource &from, std::function<void()> settle) : m_from(from), m_settle(std::move(settle)) {}

    qsizetype read(char *data, qsizetype max) override;

    // The byte at `offset` in the part, which is held.
    const char *at(qint64 offset) const { return m_bytes.data() + (offset - m_base); }
    // The bytes before `offset` are no longer needed.
    void release(qint64 offset) { m_released = qsizetype(offset - m_base); }

private:
    qsizetype held() const { return qsizetype(m_bytes.size()) - m_released; }

    ByteSource &m_from;
    std::function<void()> m_settle;
    std::vector<char> m_bytes;
    qint64 m_base = 0;        // the offset in the part of m_bytes[0]
    qsizetype m_released = 0; // bytes at the front of m_bytes let go
};

} // namespace qinv::sheet::detail
