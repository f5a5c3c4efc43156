#include "platform/sheet/PartSpill.h"

#include <algorithm>
#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include "platform/sheet/Refusals.h"
#include "platform/sys/NewFile.h"
#include "platform/sys/Sys.h"

namespace qinv::sheet::detail {

PartSpill::PartSpill(QString workbookPath, SaveTarget &target, QString part, qint64 expected)
    : m_workbookPath(std::move(workbookPath)), m_target(target), m_part(std::move(part)),
      m_held(expected > HeldPart ? 0 : HeldPart)
{
    m_buffer.reserve(qsizetype(expected > HeldPart ? 2 * SpillPiece : std::max<qint64>(expected, 0)));
}

PartSpill::~PartSpill() = default;

void PartSpill::settleMore()
{
    if (m_written + m_buffer.size() > MaxStreamedPart)
        cannotSave(m_workbookPath, QStringLiteral("la parte %1 tendría más de %2 bytes, más de los que se leen")
                                       .arg(m_part, counted(MaxStreamedPart)));
    if (m_buffer.size() >= std::max(m_held, SpillPiece))
        writeOut();
}

PartData PartSpill::finish()
{
    settle();
    if (!m_file)
        return {m_part, std::move(m_buffer), {}};
    writeOut();
    m_file->close();
    return {m_part, {}, m_file->fileName(), m_written};
}

void PartSpill::writeOut()
{
    if (!m_file) {
        m_file = std::make_unique<QFile>(m_target.makePartFile());
        errno = 0;
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            failed(QStringLiteral("no se pudo abrir el archivo temporal"), errno);
    }
    // Written as the new package is, from its start to its end, through the calls of new files: a disk through FUSE
    // takes that, as it takes nothing else from every writer.
    if (!sys::writeForward(m_file->handle(), m_written, m_buffer.constData(), m_buffer.size()))
        failed(QStringLiteral("no se pudo escribir el archivo temporal"), errno);
    m_written += m_buffer.size();
    // What was held in memory is given back: from here on only a piece is.
    if (m_held > 0) {
        m_held = 0;
        m_buffer = QByteArray();
        m_buffer.reserve(2 * SpillPiece);
    } else {
        m_buffer.resize(0);
    }
}

void PartSpill::failed(const QString &what, int number) const
{
    // A write through the calls of new files leaves errno alone to say why.
    const QString why = !m_file->isOpen() ? sys::fileErrorText(*m_file, number)
                        : number > 0      ? sys::errnoText(number)
                                          : QStringLiteral("ocurrió un error al escribirlo");
    cannotSave(m_workbookPath, QStringLiteral("%1: %2").arg(what, why));
}

qsizetype KeptSource::read(char *data, qsizetype max)
{
    if (held() >= HeldOriginal)
        m_settle();
    const qsizetype got = m_from.read(data, max);
    if (got <= 0)
        return got;
    // The bytes let go are taken out once they are as many as those held, so that each byte is
    // moved at most once on average.
    if (m_released > 0 && m_released >= held()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + m_released);
        m_base += m_released;
        m_released = 0;
    }
    m_bytes.insert(m_bytes.end(), data, data + got);
    return got;
}

} // namespace qinv::sheet::detail
