#include "platform/sheet/XmlStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/XmlMarkup.h"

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

std::string_view localPart(std::string_view qualified)
{
    const size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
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
            fail(exclamationRefusal(head.substr(2)));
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

void appendAttribute(QByteArray &out, std::string_view qualified, std::string_view value)
{
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out += ' ';
    out.append(qualified.data(), qsizetype(qualified.size()));
    out += '=';
    out += quote;
    out.append(value.data(), qsizetype(value.size()));
    out += quote;
}

} // namespace qinv::sheet::detail
