#include "platform/sheet/XmlStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/sheet/Refusals.h"

namespace qinv::sheet::detail {

namespace {

constexpr qsizetype ChunkSize = 256 * 1024;
// No tag, comment or value of a workbook comes near this (its texts come a piece at a time); a longer
// one is a damaged or hostile part, refused before it can take the memory.
constexpr qsizetype MaxToken = 64 * 1024 * 1024;
// Character data is reported in pieces of at most this many bytes: well within the first chunk, so
// that no text, however long, makes the buffer grow.
constexpr qsizetype TextPiece = 64 * 1024;
// The longest reference the reader resolves: "&" and at most twelve more bytes up to its ";".
constexpr qsizetype LongestReference = 13;

// The classes of a byte in the markup, looked up in one table: the reader asks for them at every byte of a tag,
// and a lookup is small enough that the compiler keeps it inline at every such place.
enum : unsigned char { SpaceByte = 1, NameStartByte = 2, NameByte = 4 };

constexpr std::array<unsigned char, 256> ByteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = SpaceByte;
    for (int u = 0; u < 256; ++u) {
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
        if (letter)
            classes[size_t(u)] = NameStartByte | NameByte;
        else if ((u >= '0' && u <= '9') || u == '-' || u == '.')
            classes[size_t(u)] = NameByte;
    }
    return classes;
}();

inline bool isSpace(char c)
{
    return ByteClasses[static_cast<unsigned char>(c)] & SpaceByte;
}

inline bool isNameChar(char c)
{
    return ByteClasses[static_cast<unsigned char>(c)] & NameByte;
}

inline bool isNameStart(char c)
{
    return ByteClasses[static_cast<unsigned char>(c)] & NameStartByte;
}

std::string_view localPart(std::string_view qualified)
{
    const size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

QString tooDeep()
{
    return QStringLiteral("elementos anidados a más de %1 niveles").arg(counted(MaxDepth));
}

QString tooLongName()
{
    return QStringLiteral("un nombre de elemento de más de %1 caracteres").arg(counted(MaxNameLength));
}

// The format has no document type declaration; refusing one shuts out the entities it could declare.
QString doctypeRefusal()
{
    return QStringLiteral("una declaración de tipo de documento, que un libro no lleva");
}

QString tooManyAttributes()
{
    return QStringLiteral("un elemento con más de %1 atributos").arg(counted(MaxAttributes));
}

QString repeatedAttribute()
{
    return QStringLiteral("un elemento con dos atributos del mismo nombre");
}

// Whether two of the `count` names `nameAt` gives are the same, where they are many: they are placed in a
// table by a hash of their names (`table`, kept from one element to the next), and sorted only where their
// hashes meet far more often than chance has them, so that an element of thousands of attributes costs
// little more than reading it, whatever their names.
template <typename NameAt, typename Hash, typename Same, typename Less>
Q_NEVER_INLINE bool manyRepeated(size_t count, NameAt nameAt, Hash hash, Same same, Less less,
                                 std::vector<quint32> &table)
{
    size_t size = 32;
    while (size < 2 * count)
        size *= 2;
    table.assign(size, 0);
    size_t probes = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t at = hash(nameAt(i)) & (size - 1);
        for (; table[at] != 0; at = (at + 1) & (size - 1)) {
            if (same(nameAt(table[at] - 1), nameAt(i)))
                return true;
            if (++probes > 4 * count) {
                std::vector<quint32> order(count);
                for (size_t k = 0; k < count; ++k)
                    order[k] = quint32(k);
                std::sort(order.begin(), order.end(), [&](quint32 x, quint32 y) { return less(nameAt(x), nameAt(y)); });
                return std::adjacent_find(order.begin(), order.end(), [&](quint32 x, quint32 y) {
                           return same(nameAt(x), nameAt(y));
                       }) != order.end();
            }
        }
        table[at] = quint32(i + 1);
    }
    return false;
}

// The same for any number of names: the few an element carries are compared one with another.
template <typename NameAt, typename Hash, typename Same, typename Less>
bool anyRepeated(size_t count, NameAt nameAt, Hash hash, Same same, Less less, std::vector<quint32> &table)
{
    constexpr size_t FewNames = 8;
    if (count > FewNames)
        return manyRepeated(count, nameAt, hash, same, less, table);
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (same(nameAt(i), nameAt(j)))
                return true;
        }
    }
    return false;
}

} // namespace

XmlReader::XmlReader(ByteSource &source, QString fileName, QString partName)
    : m_source(source), m_fileName(std::move(fileName)), m_partName(std::move(partName))
{
    m_buf.resize(ChunkSize);
}

void XmlReader::fail(const QString &what) const
{
    damagedWorkbook(m_fileName, what, m_partName);
}

// Keeps the unread bytes, moved to the front, and reads more after them. False at the end of the part.
bool XmlReader::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_pos, size_t(m_len - m_pos));
        m_base += m_pos;
        m_len -= m_pos;
        m_pos = 0;
    }
    if (m_len == qsizetype(m_buf.size())) {
        if (m_len >= MaxToken)
            fail(QStringLiteral("un elemento demasiado grande"));
        m_buf.resize(m_buf.size() * 2);
    }
    const qsizetype got = m_source.read(m_buf.data() + m_len, qsizetype(m_buf.size()) - m_len);
    if (got <= 0) {
        m_eof = true;
        return false;
    }
    m_len += got;
    return true;
}

bool XmlReader::ensureMore(qsizetype count)
{
    while (m_len - m_pos < count) {
        if (!fill())
            return false;
    }
    return true;
}

// The position of `what` at or after m_pos + from, reading more as needed; -1 when the part ends first.
// Positions are relative to m_pos, which stays valid while the buffer moves.
qsizetype XmlReader::findFrom(qsizetype from, std::string_view what)
{
    return findWithin(from, what, std::numeric_limits<qsizetype>::max());
}

qsizetype XmlReader::findWithin(qsizetype from, std::string_view what, qsizetype most)
{
    for (;;) {
        const qsizetype held = std::min(m_len - m_pos, most);
        const char *begin = m_buf.data() + m_pos;
        const char *end = begin + held;
        const char *hit = end;
        if (what.size() == 1) {
            if (from < held)
                if (const void *found = std::memchr(begin + from, what.front(), size_t(held - from)))
                    hit = static_cast<const char *>(found);
        } else if (from < held) {
            hit = std::search(begin + from, end, what.begin(), what.end());
        }
        if (hit != end)
            return hit - begin;
        if (held >= most || !fill())
            return -1;
        from = std::max<qsizetype>(from, held - qsizetype(what.size()) + 1);
    }
}

qsizetype XmlReader::pieceEnd(qsizetype length, bool references) const
{
    const char *piece = m_buf.data() + m_pos;
    // Not before a continuation byte of a character, of which there are at most three.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(piece[length]) & 0xC0) == 0x80; ++back)
        --length;
    if (!references)
        return length;
    // Not after the "&" of a reference whose ";" is not in the piece.
    for (qsizetype i = length - 1; i >= 0 && i >= length - LongestReference; --i) {
        if (piece[i] == ';')
            break;
        if (piece[i] == '&')
            return i;
    }
    return length;
}

void XmlReader::skipPast(std::string_view terminator, const char *what)
{
    const qsizetype at = findFrom(0, terminator);
    if (at < 0)
        fail(QStringLiteral("%1 sin cerrar").arg(QLatin1String(what)));
    m_pos += at + qsizetype(terminator.size());
}

XmlReader::Token XmlReader::next()
{
    m_attributes.clear();
    m_emptyElement = false;
    if (m_pendingEnd) {
        // The name views of the empty element stay valid: nothing was read since.
        m_pendingEnd = false;
        m_tokenBegin = m_tokenEnd;
        if (m_open.empty())
            m_rootSeen = true;
        return Token::EndElement;
    }
    if (m_inCdata) {
        m_tokenBegin = m_base + m_pos;
        readCdata();
        m_tokenEnd = m_base + m_pos;
        return Token::Text;
    }
    if (m_base == 0 && m_pos == 0 && ensure(3) && view(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3; // a byte-order mark some producers put before the declaration
    for (;;) {
        if (!ensure(1)) {
            if (!m_open.empty() || !m_rootSeen)
                fail(QStringLiteral("el contenido termina antes de tiempo"));
            m_tokenBegin = m_tokenEnd = m_base + m_pos;
            return Token::End;
        }
        m_tokenBegin = m_base + m_pos;
        if (m_buf[size_t(m_pos)] != '<') {
            readText();
            if (m_open.empty()) {
                if (std::any_of(m_text.begin(), m_text.end(), [](char c) { return !isSpace(c); }))
                    fail(QStringLiteral("texto fuera del elemento raíz"));
                continue;
            }
            m_tokenEnd = m_base + m_pos;
            return Token::Text;
        }
        ensure(9);
        const std::string_view head = view(m_pos, std::min(m_len, m_pos + 9));
        const char second = head.size() > 1 ? head[1] : '\0';
        if (second != '?' && second != '!' && second != '/') {
            // A start tag, by far the most frequent token.
            if (m_open.empty() && m_rootSeen)
                fail(QStringLiteral("un segundo elemento raíz"));
            readTag();
            m_tokenEnd = m_base + m_pos;
            if (m_emptyElement)
                m_pendingEnd = true;
            return Token::StartElement;
        }
        // An end tag, the next most frequent, told by its second byte alone.
        if (second == '/') {
            readEndTag();
            m_tokenEnd = m_base + m_pos;
            if (m_open.empty())
                m_rootSeen = true;
            return Token::EndElement;
        }
        if (second == '?') {
            skipPast("?>", "una instrucción de proceso");
        } else if (head.starts_with("<!--")) {
            skipPast("-->", "un comentario");
        } else if (head.starts_with("<![CDATA[")) {
            if (m_open.empty())
                fail(QStringLiteral("texto fuera del elemento raíz"));
            m_pos += 9;
            m_inCdata = true;
            readCdata();
            m_tokenEnd = m_base + m_pos;
            return Token::Text;
        } else {
            fail(doctypeRefusal());
        }
    }
}

void XmlReader::readText()
{
    // A byte more than a piece, to see whether the piece would end within a character.
    const qsizetype at = findWithin(0, "<", TextPiece + 1);
    qsizetype length = at;
    if (at < 0)
        length = m_len - m_pos <= TextPiece ? m_len - m_pos : pieceEnd(TextPiece, true); // the part ends first
    const std::string_view raw = view(m_pos, m_pos + length);
    if (raw.find('&') == std::string_view::npos) {
        m_text = raw;
    } else {
        m_textStore.clear();
        resolveInto(m_textStore, raw);
        m_text = m_textStore;
    }
    m_pos += length;
}

// The next piece of a CDATA section whose start is behind: up to its "]]>", which is passed over, or
// a piece's length.
void XmlReader::readCdata()
{
    // Two bytes more, so that a "]]>" beginning within the piece is seen whole.
    const qsizetype window = TextPiece + 2;
    const qsizetype at = findWithin(0, "]]>", window);
    qsizetype length = at;
    if (at < 0) {
        if (m_len - m_pos < window)
            fail(QStringLiteral("una sección CDATA sin cerrar"));
        length = pieceEnd(TextPiece, false);
    }
    m_text = view(m_pos, m_pos + length);
    m_pos += length;
    if (at >= 0) {
        m_pos += 3;
        m_inCdata = false;
    }
}

// The start tag at m_pos, read whole into the buffer first: a quoted value may hold a '>'.
void XmlReader::readTag()
{
    qsizetype i = 1;
    char quote = 0;
    // Each attribute has one quoted value: an element of millions is refused here, before its tag is
    // held whole.
    qsizetype values = 0;
    for (;;) {
        if (m_pos + i >= m_len) {
            if (!fill())
                fail(QStringLiteral("una etiqueta sin cerrar"));
            continue;
        }
        // Most of a tag is names and values: run over them to the next byte that matters.
        const char *const tag = m_buf.data() + m_pos;
        const char *const end = m_buf.data() + m_len;
        const char *at = tag + i;
        if (quote) {
            at = static_cast<const char *>(std::memchr(at, quote, size_t(end - at)));
            if (!at)
                at = end;
        } else {
            while (at < end && *at != '>' && *at != '"' && *at != '\'' && *at != '<')
                ++at;
        }
        i = at - tag;
        if (at == end)
            continue;
        const char c = *at;
        if (quote) {
            if (c == quote) {
                quote = 0;
                if (++values > MaxAttributes)
                    fail(tooManyAttributes());
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if (c == '<') {
            fail(QStringLiteral("una etiqueta mal formada"));
        }
        ++i;
    }
    const qsizetype tagEnd = m_pos + i; // the '>'
    qsizetype p = m_pos + 1;
    if (!isNameStart(m_buf[size_t(p)]))
        fail(QStringLiteral("una etiqueta mal formada"));
    const qsizetype nameBegin = p;
    while (p < tagEnd && isNameChar(m_buf[size_t(p)]))
        ++p;
    if (p - nameBegin > MaxNameLength)
        fail(tooLongName());
    if (qsizetype(m_open.size()) >= MaxDepth)
        fail(tooDeep());
    m_qualifiedName = view(nameBegin, p);
    m_localName = localPart(m_qualifiedName);
    for (;;) {
        const qsizetype before = p;
        while (p < tagEnd && isSpace(m_buf[size_t(p)]))
            ++p;
        if (p == tagEnd)
            break;
        if (m_buf[size_t(p)] == '/') {
            if (p + 1 != tagEnd)
                fail(QStringLiteral("una etiqueta mal formada"));
            m_emptyElement = true;
            break;
        }
        if (p == before || !isNameStart(m_buf[size_t(p)]))
            fail(QStringLiteral("un atributo mal formado"));
        const qsizetype attrBegin = p;
        while (p < tagEnd && isNameChar(m_buf[size_t(p)]))
            ++p;
        const std::string_view attrName = view(attrBegin, p);
        while (p < tagEnd && isSpace(m_buf[size_t(p)]))
            ++p;
        if (p == tagEnd || m_buf[size_t(p)] != '=')
            fail(QStringLiteral("un atributo sin valor"));
        ++p;
        while (p < tagEnd && isSpace(m_buf[size_t(p)]))
            ++p;
        if (p == tagEnd || (m_buf[size_t(p)] != '"' && m_buf[size_t(p)] != '\''))
            fail(QStringLiteral("un atributo sin comillas"));
        const char q = m_buf[size_t(p)];
        const qsizetype valueBegin = ++p;
        while (p < tagEnd && m_buf[size_t(p)] != q)
            ++p;
        m_attributes.push_back({localPart(attrName), attrName, view(valueBegin, p)});
        ++p;
    }
    // A cell's attributes ("r", "s", "t") differ in their first letter: most comparisons end there.
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && a.front() == b.front() && a == b;
    };
    if (m_attributes.size() > 1 && anyRepeated(
                                       m_attributes.size(), [&](size_t i) { return m_attributes[i].qualified; },
                                       std::hash<std::string_view>(), same, std::less<>(), m_nameTable))
        fail(repeatedAttribute());
    m_pos = tagEnd + 1;
    if (!m_emptyElement)
        m_open.emplace_back(m_qualifiedName);
}

void XmlReader::readEndTag()
{
    const qsizetype at = findFrom(2, ">");
    if (at < 0)
        fail(QStringLiteral("una etiqueta de cierre sin cerrar"));
    qsizetype end = m_pos + at;
    while (end > m_pos + 2 && isSpace(m_buf[size_t(end - 1)]))
        --end;
    const std::string_view name = view(m_pos + 2, end);
    if (m_open.empty() || name != m_open.back())
        fail(QStringLiteral("una etiqueta de cierre que no corresponde"));
    m_endName = std::move(m_open.back());
    m_open.pop_back();
    m_qualifiedName = m_endName;
    m_localName = localPart(m_qualifiedName);
    m_pos += at + 1;
}

std::string_view XmlReader::attribute(std::string_view localName, bool *present) const
{
    for (const Attribute &a : m_attributes) {
        // The first letter settles most comparisons without a call.
        if (a.name.size() == localName.size() && !localName.empty() && a.name.front() == localName.front() &&
            a.name == localName) {
            if (present)
                *present = true;
            return a.raw;
        }
    }
    if (present)
        *present = false;
    return {};
}

std::string XmlReader::decoded(std::string_view raw) const
{
    if (raw.find('&') == std::string_view::npos)
        return std::string(raw);
    std::string out;
    resolveInto(out, raw);
    return out;
}

void XmlReader::resolveInto(std::string &out, std::string_view raw) const
{
    out.reserve(out.size() + raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const size_t amp = raw.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(i));
            break;
        }
        out.append(raw.substr(i, amp - i));
        const size_t semi = raw.find(';', amp);
        if (semi == std::string_view::npos || semi - amp > 12)
            fail(QStringLiteral("una referencia de entidad mal formada"));
        const std::string_view entity = raw.substr(amp + 1, semi - amp - 1);
        if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "amp") {
            out += '&';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            if (digits.empty())
                fail(QStringLiteral("una referencia de carácter mal formada"));
            char32_t code = 0;
            for (const char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    fail(QStringLiteral("una referencia de carácter mal formada"));
                code = code * (hex ? 16 : 10) + char32_t(d);
                if (code > 0x10FFFF)
                    fail(QStringLiteral("una referencia de carácter mal formada"));
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                fail(QStringLiteral("una referencia de carácter mal formada"));
            appendUtf8(out, code);
        } else {
            fail(QStringLiteral("la entidad no definida &%1;")
                     .arg(QString::fromUtf8(entity.data(), qsizetype(entity.size()))));
        }
        i = semi + 1;
    }
}

bool XmlReader::nextChild()
{
    for (;;) {
        switch (next()) {
        case Token::StartElement:
            return true;
        case Token::EndElement:
            return false;
        case Token::Text:
            break;
        case Token::End:
            fail(QStringLiteral("el contenido termina antes de tiempo"));
        }
    }
}

void XmlReader::expectEnd()
{
    // next() itself refuses a second root and text outside the root.
    if (next() != Token::End)
        fail(QStringLiteral("contenido después del elemento raíz"));
}

void XmlReader::skipElement()
{
    const size_t target = m_open.size() - (m_pendingEnd ? 0 : 1);
    for (;;) {
        const Token t = next();
        if (t == Token::End)
            fail(QStringLiteral("el contenido termina antes de tiempo"));
        if (t == Token::EndElement && m_open.size() == target)
            return;
    }
}

bool XmlReader::readPlainChild(std::string_view name, std::string &text)
{
    if (m_pendingEnd || m_open.empty() || qsizetype(m_open.size()) >= MaxDepth)
        return false;                                  // an empty element has no children; a child too deep is refused
    const qsizetype open = qsizetype(name.size()) + 2; // "<v>"
    if (!ensure(2 * open + 1))
        return false;
    const char *p = m_buf.data() + m_pos;
    if (p[0] != '<' || std::memcmp(p + 1, name.data(), name.size()) != 0 || p[open - 1] != '>')
        return false;
    // A value too long for a piece of text is left to the reading of the element, a piece at a time.
    const qsizetype at = findWithin(open, "<", TextPiece); // the buffer may move: positions are from m_pos
    if (at < 0 || !ensure(at + open + 1))
        return false;
    p = m_buf.data() + m_pos;
    if (p[at + 1] != '/' || std::memcmp(p + at + 2, name.data(), name.size()) != 0 || p[at + open] != '>')
        return false;
    const std::string_view raw(p + open, size_t(at - open));
    if (raw.find('&') != std::string_view::npos)
        return false;
    text.assign(raw);
    m_attributes.clear();
    m_tokenBegin = m_base + m_pos;
    m_pos += at + open + 1;
    m_tokenEnd = m_base + m_pos;
    return true;
}

std::string XmlReader::readElementText()
{
    std::string result;
    readElementText([&](std::string_view piece) {
        if (qsizetype(result.size() + piece.size()) > MaxToken)
            fail(QStringLiteral("un elemento demasiado grande"));
        result.append(piece);
    });
    return result;
}

void XmlReader::readElementText(const std::function<void(std::string_view)> &take)
{
    const size_t target = m_open.size() - (m_pendingEnd ? 0 : 1);
    for (;;) {
        const Token t = next();
        if (t == Token::End)
            fail(QStringLiteral("el contenido termina antes de tiempo"));
        if (t == Token::Text)
            take(m_text);
        else if (t == Token::EndElement && m_open.size() == target)
            return;
    }
}

namespace {

// The encodings the tree's parser tells a part by, as it tells them: by a byte-order mark, or by how its first
// "<" is written. Every other part it reads byte by byte (UTF-8, or Latin-1 where the declaration says so): the
// markup is the same ASCII in both, and a Latin-1 byte above 0x7F becomes two such bytes, alike to the parser.
enum class Wide { None, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

Wide wideEncodingOf(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return Wide::None;
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if ((b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) ||
        (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<'))
        return Wide::Utf32BE;
    if ((b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) ||
        (b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0))
        return Wide::Utf32LE;
    if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<'))
        return Wide::Utf16BE;
    if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0))
        return Wide::Utf16LE;
    return Wide::None;
}

// The text of a part read byte by byte, as the parser holds it: it reads no further than the first zero byte.
// Past the end every character is that zero.
class ByteText {
public:
    explicit ByteText(std::string_view bytes) : m_bytes(bytes.substr(0, bytes.find('\0'))) {}

    size_t size() const { return m_bytes.size(); }
    char at(size_t i) const { return i < m_bytes.size() ? m_bytes[i] : '\0'; }
    char32_t code(size_t i) const { return static_cast<unsigned char>(m_bytes[i]); }
    size_t find(std::string_view what, size_t from) const { return m_bytes.find(what, from); }
    qsizetype utf8Length(size_t begin, size_t end) const { return qsizetype(end - begin); }

private:
    std::string_view m_bytes;
};

// A part in UTF-16 or UTF-32 read where it lies, a code unit a character. The parser turns a unit below 0x80 into
// that ASCII byte and any other into bytes above 0x7F, which are alike to it: they may stand only in names and
// texts. So the markup is followed on the units themselves, without a copy of the part in UTF-8. Only where no
// unit is dropped: UTF-32 always, UTF-16 when its surrogates come in pairs (the two of a pair are four bytes).
template <int Width, bool BigEndian> class WideText {
public:
    explicit WideText(const QByteArray &bytes) : m_data(reinterpret_cast<const unsigned char *>(bytes.constData()))
    {
        const size_t units = size_t(bytes.size()) / Width; // the parser leaves out a last unit cut short
        m_size = 0;
        while (m_size < units && unit(m_size) != 0)
            ++m_size;
    }

    size_t size() const { return m_size; }
    char at(size_t i) const
    {
        if (i >= m_size)
            return '\0';
        const char32_t u = unit(i);
        return u < 0x80 ? char(u) : '\x80';
    }
    char32_t code(size_t i) const { return unit(i); }
    size_t find(std::string_view what, size_t from) const
    {
        for (size_t i = from; i + what.size() <= m_size; ++i) {
            size_t k = 0;
            while (k < what.size() && at(i + k) == what[k])
                ++k;
            if (k == what.size())
                return i;
        }
        return std::string_view::npos;
    }
    qsizetype utf8Length(size_t begin, size_t end) const
    {
        qsizetype length = 0;
        for (size_t i = begin; i < end; ++i) {
            const char32_t u = unit(i);
            const bool pairHalf = Width == 2 && u >= 0xD800 && u <= 0xDFFF;
            length += u < 0x80 ? 1 : u < 0x800 ? 2 : pairHalf ? 2 : u < 0x10000 ? 3 : 4;
        }
        return length;
    }

    char32_t unit(size_t i) const
    {
        const unsigned char *p = m_data + i * Width;
        char32_t u = 0;
        for (int k = 0; k < Width; ++k)
            u |= char32_t(p[BigEndian ? k : Width - 1 - k]) << (8 * (Width - 1 - k));
        return u;
    }

private:
    const unsigned char *m_data;
    size_t m_size = 0;
};

// Whether the parser drops units of this UTF-16 text: a low surrogate that follows no high one, and a high one
// that no low one follows.
template <bool BigEndian> bool dropsUnits(const WideText<2, BigEndian> &text)
{
    const size_t units = text.size();
    for (size_t i = 0; i < units; ++i) {
        const char32_t u = text.unit(i);
        if (u < 0xD800 || u > 0xDFFF)
            continue;
        if (u >= 0xDC00 || i + 1 == units || text.unit(i + 1) < 0xDC00 || text.unit(i + 1) > 0xDFFF)
            return true;
        ++i;
    }
    return false;
}

// The UTF-8 the parser makes of a UTF-16 text whose lone surrogates it drops.
template <bool BigEndian> std::string utf8Of(const WideText<2, BigEndian> &text)
{
    const size_t units = text.size();
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const char32_t u = text.unit(i);
        if (u < 0xD800 || u > 0xDFFF) {
            appendUtf8(out, u);
        } else if (u < 0xDC00 && i + 1 < units && text.unit(i + 1) >= 0xDC00 && text.unit(i + 1) <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u & 0x3FF) << 10) + (text.unit(i + 1) & 0x3FF));
            ++i;
        }
    }
    return out;
}

// A part read whole, gone over once as the tree's parser goes over it (pugixml, with the options PartXml gives
// it): every node and attribute it would make is counted as it would make it, and the bounds of every part are
// kept. Where the parser would stop at a fault the count stops too, and the parser refuses the part; up to there
// the count follows the parser exactly, so that no markup hides from it (a quote, a "<" or a lone surrogate the
// parser reads otherwise). A document type declaration, and any other "<!" that is neither a comment nor CDATA,
// is refused at once, before the parser can read past it.
template <typename Text> class TreeShape {
public:
    TreeShape(const Text &text, const QString &fileName, const QString &partName)
        : m_text(text), m_fileName(fileName), m_partName(partName)
    {
    }

    TreeShapeCount run()
    {
        size_t i = 0;
        const size_t size = m_text.size();
        while (i < size) {
            if (at(i) == '<') {
                ++i;
                if (!readMarkup(i))
                    break;
                continue;
            }
            // Character data: a node within an element, unless it is only blanks; nothing outside.
            size_t j = i;
            while (isSpace(at(j)))
                ++j;
            if (j < size && at(j) != '<' && m_depth > 0)
                addNode();
            i = j < size && at(j) == '<' ? j : m_text.find("<", j);
            if (i == std::string_view::npos)
                break;
        }
        return m_count;
    }

private:
    // After a "<": the markup it opens. False where the parser stops at a fault.
    bool readMarkup(size_t &i)
    {
        const char c = at(i);
        if (isNameStart(c))
            return readElement(i);
        if (c == '/')
            return readEndTag(i);
        if (c == '?')
            return readInstruction(i);
        if (c == '!')
            return readExclamation(i);
        return false;
    }

    bool readElement(size_t &i)
    {
        if (m_depth >= MaxDepth)
            damaged(tooDeep());
        addNode();
        const size_t nameBegin = i;
        while (isNameChar(at(i)))
            ++i;
        if (qsizetype(i - nameBegin) > MaxNameLength || m_text.utf8Length(nameBegin, i) > MaxNameLength)
            damaged(tooLongName());
        open();
        const char after = at(i++);
        if (after == '>')
            return true;
        if (after == '/')
            return closeEmpty(i);
        return isSpace(after) && readAttributes(i, false);
    }

    // Within a start tag or the declaration, after the blank that follows its name, up to its end. Each attribute
    // is a node of the tree from its first letter on; its value ends at its next quote, whatever stands between.
    // `more`: of the declaration, whose attributes go on after an instruction.
    bool readAttributes(size_t &i, bool more)
    {
        m_names.clear();
        if (!more)
            m_nodeAttributes = 0;
        for (;;) {
            while (isSpace(at(i)))
                ++i;
            const char c = at(i);
            if (c == '>') {
                ++i;
                break;
            }
            if (c == '/') {
                ++i;
                if (!closeEmpty(i))
                    return false;
                break;
            }
            if (!isNameStart(c))
                return false;
            if (++m_nodeAttributes > MaxAttributes)
                damaged(tooManyAttributes());
            if (++m_count.attributes > MaxTreeAttributes)
                tooLarge(QStringLiteral("atributos"), MaxTreeAttributes);
            const size_t nameBegin = i;
            while (isNameChar(at(i)))
                ++i;
            m_names.push_back({nameBegin, i});
            char after = at(i++);
            if (isSpace(after)) {
                while (isSpace(at(i)))
                    ++i;
                after = at(i++);
            }
            if (after != '=')
                return false;
            while (isSpace(at(i)))
                ++i;
            const char quote = at(i);
            if (quote != '"' && quote != '\'')
                return false;
            const size_t end = m_text.find(std::string_view(&quote, 1), i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end + 1;
            if (isNameStart(at(i)))
                return false;
        }
        const auto same = [&](Name a, Name b) {
            if (a.end - a.begin != b.end - b.begin)
                return false;
            for (size_t k = 0; k < a.end - a.begin; ++k) {
                if (m_text.code(a.begin + k) != m_text.code(b.begin + k))
                    return false;
            }
            return true;
        };
        const auto less = [&](Name a, Name b) {
            for (size_t k = 0; k < a.end - a.begin && k < b.end - b.begin; ++k) {
                if (m_text.code(a.begin + k) != m_text.code(b.begin + k))
                    return m_text.code(a.begin + k) < m_text.code(b.begin + k);
            }
            return a.end - a.begin < b.end - b.begin;
        };
        const auto hash = [&](Name name) {
            size_t h = 14695981039346656037ull;
            for (size_t k = name.begin; k < name.end; ++k)
                h = (h ^ m_text.code(k)) * 1099511628211ull;
            return h;
        };
        if (anyRepeated(
                m_names.size(), [&](size_t k) { return m_names[k]; }, hash, same, less, m_nameTable))
            damaged(repeatedAttribute());
        return true;
    }

    // After the "/" of "/>".
    bool closeEmpty(size_t &i)
    {
        if (at(i) != '>')
            return false;
        ++i;
        close();
        return true;
    }

    // The name of an end tag is not compared with its start's: where they differ the parser stops, and the count
    // only goes on further than the parser.
    bool readEndTag(size_t &i)
    {
        if (m_depth == 0)
            return false;
        ++i;
        while (isNameChar(at(i)))
            ++i;
        while (isSpace(at(i)))
            ++i;
        if (at(i) != '>')
            return false;
        ++i;
        close();
        return true;
    }

    // "<?": the declaration, whose pseudo-attributes the parser keeps, or an instruction it passes over. It reads
    // the declaration as a start tag whose first "?>" stands for "/>", wherever that "?>" is, a quoted value
    // included: what follows the declaration is read with that "/" in place, and the declaration stays open, the
    // parent of what follows, when a ">" ends it first.
    bool readInstruction(size_t &i)
    {
        ++i;
        const size_t target = i;
        if (!isNameStart(at(i)))
            return false;
        while (isNameChar(at(i)))
            ++i;
        if (i >= m_text.size())
            return false;
        const bool declaration = i - target == 3 && (at(target) | 0x20) == 'x' && (at(target + 1) | 0x20) == 'm' &&
                                 (at(target + 2) | 0x20) == 'l';
        if (!declaration) {
            const size_t end = instructionEnd(i);
            if (end == std::string_view::npos)
                return false;
            i = end + 2;
            // Within a declaration that a ">" left open, the parser goes back to its attributes.
            return m_depth == 1 && m_declarationOpen ? readAttributes(i, true) : true;
        }
        if (m_depth > 0)
            return false;
        // A part has one declaration at most. The parser would look for the end of each from where it starts, over
        // the rest of the part: thousands of them would take it hours.
        if (m_declarationSeen)
            damaged(QStringLiteral("una segunda declaración XML"));
        m_declarationSeen = true;
        addNode();
        const char after = at(i++);
        if (after == '?') {
            if (at(i) != '>')
                return false;
            ++i;
            return true;
        }
        if (!isSpace(after))
            return false;
        while (isSpace(at(i)))
            ++i;
        const size_t end = instructionEnd(i);
        if (end == std::string_view::npos)
            return false;
        m_slash = end;
        open();
        m_declarationOpen = true;
        return readAttributes(i, false);
    }

    // "<!": a comment, which is no node, or a CDATA section, which is.
    bool readExclamation(size_t &i)
    {
        if (at(i + 1) == '-' && at(i + 2) == '-') {
            const size_t end = m_text.find("-->", i + 3);
            if (end == std::string_view::npos)
                return false;
            i = end + 3;
            return true;
        }
        if (startsWith(i + 1, "[CDATA[")) {
            addNode();
            const size_t end = m_text.find("]]>", i + 8);
            if (end == std::string_view::npos)
                return false;
            i = end + 3;
            return true;
        }
        damaged(doctypeRefusal());
    }

    bool startsWith(size_t i, std::string_view what) const
    {
        for (size_t k = 0; k < what.size(); ++k) {
            if (at(i + k) != what[k])
                return false;
        }
        return true;
    }

    // The first "?>" from i that is still one: not the end of the declaration, made "/>".
    size_t instructionEnd(size_t i) const
    {
        const size_t end = m_text.find("?>", i);
        return end != std::string_view::npos && end == m_slash ? m_text.find("?>", end + 1) : end;
    }

    char at(size_t i) const
    {
        const char c = m_text.at(i);
        return c == '?' && i == m_slash ? '/' : c;
    }

    void open()
    {
        ++m_depth;
        m_count.depth = std::max(m_count.depth, m_depth);
    }

    void close()
    {
        if (--m_depth == 0)
            m_declarationOpen = false;
    }

    void addNode()
    {
        if (++m_count.nodes > MaxTreeElements)
            tooLarge(QStringLiteral("elementos"), MaxTreeElements);
    }

    [[noreturn]] void damaged(const QString &what) const { damagedWorkbook(m_fileName, what, m_partName); }

    [[noreturn]] void tooLarge(const QString &what, qsizetype bound) const
    {
        partTooLarge(m_fileName, m_partName, bound, what);
    }

    struct Name {
        size_t begin;
        size_t end;
    };

    const Text &m_text;
    const QString &m_fileName;
    const QString &m_partName;
    qsizetype m_depth = 0;
    TreeShapeCount m_count;
    std::vector<Name> m_names;      // of the attributes of the current tag
    qsizetype m_nodeAttributes = 0; // of the current element or declaration
    std::vector<quint32> m_nameTable;
    bool m_declarationSeen = false;
    size_t m_slash = std::string_view::npos; // where the "?>" ending the declaration was made "/>"
    bool m_declarationOpen = false;          // the node of the first level is the declaration
};

template <typename Text> TreeShapeCount countShape(const Text &text, const QString &fileName, const QString &partName)
{
    return TreeShape<Text>(text, fileName, partName).run();
}

template <bool BigEndian>
TreeShapeCount countUtf16(const QByteArray &bytes, const QString &fileName, const QString &partName)
{
    const WideText<2, BigEndian> text(bytes);
    if (!dropsUnits(text))
        return countShape(text, fileName, partName);
    const std::string utf8 = utf8Of(text);
    return countShape(ByteText(utf8), fileName, partName);
}

} // namespace

TreeShapeCount countTreeShape(const QByteArray &bytes, const QString &fileName, const QString &partName)
{
    switch (wideEncodingOf(bytes)) {
    case Wide::Utf16LE:
        return countUtf16<false>(bytes, fileName, partName);
    case Wide::Utf16BE:
        return countUtf16<true>(bytes, fileName, partName);
    case Wide::Utf32LE:
        return countShape(WideText<4, false>(bytes), fileName, partName);
    case Wide::Utf32BE:
        return countShape(WideText<4, true>(bytes), fileName, partName);
    case Wide::None:
        break;
    }
    return countShape(ByteText(std::string_view(bytes.constData(), size_t(bytes.size()))), fileName, partName);
}

void checkTreeShape(const QByteArray &bytes, const QString &fileName, const QString &partName)
{
    countTreeShape(bytes, fileName, partName);
}

} // namespace qinv::sheet::detail
