/*
 * Builds each CSV line in m_line, using m_first to decide whether a comma separator is needed.
 * flushLine then ends the line with CR LF, encodes it to Windows-1252, writes and flushes it, and
 * resets both members. Every failure throws a SheetError with a Spanish message and the native
 * path.
 */
#include "platform/sheet/Csv.h"

#include <cerrno>

#include <QDir>

#include "platform/format/Cp1252.h"
#include "platform/sys/Sys.h"

namespace qinv::sheet {

CsvWriter::CsvWriter(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // errno is read right away, before any later call can overwrite it.
        const int number = errno;
        throw SheetError(QStringLiteral("No se puede crear el archivo %1: %2")
                             .arg(QDir::toNativeSeparators(path), sys::fileErrorText(m_file, number)));
    }
}

CsvWriter::~CsvWriter() = default;

void CsvWriter::field(const QString &text, bool quote)
{
    // Every field except the first of a line is preceded by a comma.
    if (!m_first)
        m_line += u',';
    m_first = false;
    // A field asked to be plain is still quoted when it holds a comma, a double quote, CR or LF.
    if (!quote && (text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n')))
        quote = true;
    if (!quote) {
        m_line += text;
        return;
    }
    QString doubled = text;
    // For example, a"b is written as "a""b".
    doubled.replace(u'"', QLatin1String("\"\""));
    m_line += u'"' + doubled + u'"';
}

CsvWriter &CsvWriter::plain(const QString &text)
{
    field(text, false);
    return *this;
}

CsvWriter &CsvWriter::quoted(const QString &text)
{
    field(text, true);
    return *this;
}

CsvWriter &CsvWriter::number(double value)
{
    field(plainNumber(value), false);
    return *this;
}

void CsvWriter::flushLine()
{
    m_line += QLatin1String("\r\n");
    const QByteArray bytes = format::toWindows1252(m_line);
    m_line.clear();
    m_first = true;
    // A short write or a failed flush throws. The line was already cleared, so it is not retried.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        const int number = errno;
        throw SheetError(QStringLiteral("No se puede escribir el archivo %1: %2")
                             .arg(QDir::toNativeSeparators(m_file.fileName()), sys::fileErrorText(m_file, number)));
    }
}

void CsvWriter::endLine()
{
    flushLine();
}

void CsvWriter::line(const QStringList &fields)
{
    for (const QString &f : fields)
        plain(f);
    endLine();
}

void CsvWriter::close()
{
    // A line that was started but never ended is still written out, with its CR LF.
    if (!m_first)
        flushLine();
    m_file.close();
    // The error is checked after closing, so a failure from the final flush on close is also
    // reported.
    if (m_file.error() != QFileDevice::NoError) {
        const int number = errno;
        throw SheetError(QStringLiteral("No se puede escribir el archivo %1: %2")
                             .arg(QDir::toNativeSeparators(m_file.fileName()), sys::fileErrorText(m_file, number)));
    }
}

} // namespace qinv::sheet
