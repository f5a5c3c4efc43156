#include "platform/sheet/TreeShape.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/XmlMarkup.h"
#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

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
// is refused at once, before the parser can read past it, and named for what it begins.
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
        std::string after;
        for (size_t k = i + 1; k < i + 8 && at(k) != '\0'; ++k)
            after += at(k);
        damaged(exclamationRefusal(after));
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
