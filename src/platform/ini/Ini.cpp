#include "platform/ini/Ini.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QStringView>

#include "platform/format/Cp1252.h"
#include "platform/sys/Sys.h"

namespace qinv {
namespace {

using format::fromWindows1252;
using format::toWindows1252;

// What fits in the 255-character buffer the program always passed, less its terminating NUL.
constexpr qsizetype MaxReadLength = 254;

// Blanks around names and values in the file: space, tab and vertical tab.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Names passed by the caller lose surrounding spaces only; a tab stays part of the name.
QString trimmedSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

using Line = IniText::Line;

// CR LF, LF and a lone CR each end a line, for reading and writing alike: a
// line end the writer kept must be one the reader sees.
std::vector<Line> splitLines(const QByteArray &data)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end == data.size()) {
            lines.push_back({data.mid(start), {}});
            break;
        }
        const qsizetype next =
            (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ? end + 2 : end + 1;
        lines.push_back({data.mid(start, end - start), data.mid(end, next - end)});
        start = next;
    }
    return lines;
}

enum class Kind { Blank, Comment, Section, Key, Entry };

struct ParsedLine {
    Kind kind = Kind::Blank;
    QString name;             // section or key name, trimmed
    qsizetype valueStart = 0; // a key's value: first character after the blanks that follow '='
};

// One character per byte, so positions in the text are positions in the line's bytes.
ParsedLine parseLine(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    if (start == text.size())
        return {};
    if (text[start] == u'[') {
        // The name ends at the first ']' or, when there is none, at the end of the line; what
        // follows the ']' is ignored.
        qsizetype close = text.indexOf(u']', start + 1);
        if (close < 0)
            close = text.size();
        return {Kind::Section, trimmedBlanks(QStringView(text).mid(start + 1, close - start - 1)).toString(), 0};
    }
    if (text[start] == u';')
        return {Kind::Comment, {}};
    const qsizetype equals = text.indexOf(u'=', start);
    if (equals < 0)
        return {Kind::Entry, trimmedBlanks(QStringView(text).mid(start)).toString(), 0};
    qsizetype valueStart = equals + 1;
    while (valueStart < text.size() && isBlank(text[valueStart]))
        ++valueStart;
    return {Kind::Key, trimmedBlanks(QStringView(text).mid(start, equals - start)).toString(), valueStart};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key is, or where it would go. Only the first section of a name counts, and in it the first
// key of a name, as with the private-profile functions.
struct Location {
    qsizetype section = -1;   // line of the section header
    qsizetype key = -1;       // line of the key
    qsizetype lastEntry = -1; // last entry line of the section, or its header when it has none
    ParsedLine keyLine;
};

Location locate(const std::vector<Line> &lines, const QString &section, const QString &key)
{
    Location where;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        ParsedLine line = parseLine(fromWindows1252(lines[i].text));
        if (line.kind == Kind::Section) {
            if (where.section >= 0)
                break;
            if (sameName(line.name, section))
                where.section = where.lastEntry = i;
        } else if (where.section >= 0 && (line.kind == Kind::Key || line.kind == Kind::Entry)) {
            where.lastEntry = i;
            if (line.kind == Kind::Key && where.key < 0 && sameName(line.name, key)) {
                where.key = i;
                where.keyLine = line;
            }
        }
    }
    return where;
}

// One pair of matching quotes around a stored value is removed; quotes that do not match stay.
QString withoutQuotes(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2).toString();
    return value.toString();
}

QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

// Lines added to a file follow its own line ends (those of its first line);
// a new file gets those of Windows.
QByteArray lineEndOf(const std::vector<Line> &lines)
{
    for (const Line &line : lines)
        if (!line.end.isEmpty())
            return line.end;
    return QByteArrayLiteral("\r\n");
}

} // namespace

IniText::IniText(const QString &iniFile) : m_file(iniFile)
{
    std::optional<QByteArray> read = sys::readFile(iniFile, &m_failure);
    m_read = read.has_value();
    if (read) {
        m_lines = splitLines(*read);
        m_failure.clear(); // a file that is not there reads as empty
    }
}

QString IniText::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    // Windows drops trailing blanks of the default, not leading ones.
    QString result = withoutTrailingSpaces(defaultValue);
    const Location where = locate(m_lines, trimmedSpaces(section), trimmedSpaces(key));
    if (where.key >= 0) {
        const QString text = fromWindows1252(m_lines[where.key].text);
        result = withoutQuotes(trimmedBlanks(QStringView(text).mid(where.keyLine.valueStart)));
    }
    return result.left(MaxReadLength);
}

QString IniNotReadText(const QString &iniFile, const QString &failure)
{
    return QStringLiteral("No se pudo leer el archivo %1: %2.").arg(QDir::toNativeSeparators(iniFile), failure);
}

QString IniText::setting(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (!m_read)
        throw std::runtime_error(IniNotReadText(m_file, m_failure).toStdString());
    return value(section, key, defaultValue);
}

QString ReadIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue)
{
    return IniText(iniFile).value(section, key, defaultValue);
}

QString ReadIniSetting(const QString &iniFile, const QString &section, const QString &key, const QString &defaultValue)
{
    return IniText(iniFile).setting(section, key, defaultValue);
}

sys::Written WriteIniValue(const QString &iniFile, const QString &section, const QString &key, const QString &value)
{
    return WriteIniValues(iniFile, {{section, key, value}});
}

sys::Written WriteIniValues(const QString &iniFile, const std::vector<IniValue> &values, QString *unreadable)
{
    // Written back from a read cut short, the file would lose every setting past the cut.
    QString failure;
    const std::optional<QByteArray> read = sys::readFile(iniFile, &failure);
    if (!read) {
        if (unreadable)
            *unreadable = failure;
        return {sys::Saved::No, failure};
    }
    std::vector<Line> lines = splitLines(*read);
    const QByteArray lineEnd = lineEndOf(lines);
    qsizetype growth = 0;
    for (const IniValue &change : values) {
        QString oneLine = change.value;
        oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
        const QString sectionName = trimmedSpaces(change.section);
        const QString keyName = trimmedSpaces(change.key);
        growth += oneLine.size() + sectionName.size() + keyName.size() + 8;
        const Location where = locate(lines, sectionName, keyName);
        if (where.key >= 0) {
            // The line keeps its own layout up to the old value; only the value changes.
            Line &line = lines[where.key];
            line.text = line.text.left(where.keyLine.valueStart) + toWindows1252(oneLine);
            continue;
        }
        const QByteArray keyLine = toWindows1252(keyName) + '=' + toWindows1252(oneLine);
        std::vector<Line> added;
        if (where.section < 0)
            added.push_back({'[' + toWindows1252(sectionName) + ']', lineEnd});
        added.push_back({keyLine, lineEnd});
        const qsizetype after = where.section >= 0 ? where.lastEntry : qsizetype(lines.size()) - 1;
        if (after >= 0 && lines[after].end.isEmpty())
            lines[after].end = lineEnd;
        lines.insert(lines.begin() + (after + 1), added.begin(), added.end());
    }

    QByteArray output;
    output.reserve(read->size() + growth);
    for (const Line &line : lines)
        output += line.text + line.end;
    // Another copy of the program reading the file meanwhile (a printing station rereads its settings
    // every pass) sees the old settings or the new ones, never a file cut short. A file the user may
    // write in a folder the user may not (the program's folder, shared by a group) is written in place.
    return sys::replaceFile(iniFile, output);
}

} // namespace qinv
