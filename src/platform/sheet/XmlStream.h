#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

namespace qinv::sheet::detail {

// Bounds on the shape of a part's XML. Workbooks nest their elements a dozen levels deep, give one element a
// few dozen attributes at most (a row, a root with its namespaces) and name them in a few dozen characters;
// past these bounds a part is damaged or hostile, and is refused before it takes the memory: each open
// element keeps its name until its end tag, and each attribute of the current one takes a place.
// The depth and the length of a name are those a widely used XML parser keeps by default, the attributes
// those Java's XML parsers allow on one element.
inline constexpr qsizetype MaxDepth = 256;
inline constexpr qsizetype MaxNameLength = 50000;
inline constexpr qsizetype MaxAttributes = 10000;

// Where the bytes of one part come from, a piece at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `max` bytes into `data`; 0 at the end. Throws SheetError when the bytes cannot be had.
    virtual qsizetype read(char *data, qsizetype max) = 0;
};

// A pull reader over the XML of one part, a window of bytes at a time, so that a sheet of a hundred
// thousand rows is read without holding it whole. It knows what workbook parts use: elements,
// attributes, character data with the five predefined entities and character references, CDATA,
// comments and processing instructions. A document type declaration is refused outright (the
// format has none, and refusing it shuts out entity expansion); so is anything not well formed.
// Every failure is a SheetError naming the file and the part.
// Character data, CDATA included, comes in pieces of at most 64 KB that never split a character
// or a reference: a long text is several Text tokens in a row, read through the same window as the
// rest, so that whoever keeps it can refuse it before it takes the memory.
class XmlReader {
public:
    enum class Token { StartElement, EndElement, Text, End };

    struct Attribute {
        std::string_view name;      // local name
        std::string_view qualified; // name as written, with its prefix
        std::string_view raw;       // value as written, entities not resolved
    };

    XmlReader(ByteSource &source, QString fileName, QString partName);

    Token next();

    // Of the current start or end element: the name without its prefix, and the whole name.
    std::string_view name() const { return m_localName; }
    std::string_view qualifiedName() const { return m_qualifiedName; }
    bool isEmptyElement() const { return m_emptyElement; }
    const std::vector<Attribute> &attributes() const { return m_attributes; }
    // The raw value of an attribute by local name; empty when absent.
    std::string_view attribute(std::string_view localName, bool *present = nullptr) const;
    // A value with its entities resolved.
    std::string decoded(std::string_view raw) const;

    // Of the current text: resolved character data, UTF-8.
    std::string_view text() const { return m_text; }

    // Offsets in the part of the current token: its first byte and one past its last.
    qint64 tokenBegin() const { return m_tokenBegin; }
    qint64 tokenEnd() const { return m_tokenEnd; }

    // Inside an element (just after its start, or after a child was read or skipped): true on its next
    // child's start element, false on its own end element. Text between the children is passed over.
    bool nextChild();
    // After the root's end element: the rest of the part, where only comments and processing
    // instructions may stand.
    void expectEnd();
    // After a start element: every token up to and including its end element is passed over.
    void skipElement();
    // After a start element: its character data, all descendants' text joined; ends on its end element.
    // Meant for short values: text longer than a tag may be is refused as damaged.
    std::string readElementText();
    // The same handed to `take` a piece at a time as it is read, for texts of any length.
    void readElementText(const std::function<void(std::string_view)> &take);
    // After a start element: when its next child is written exactly <name>text</name> with plain
    // text (no markup, no entity), reads that child whole into `text` and returns true; otherwise
    // reads nothing and returns false. A sheet's cells are nearly all <c ...><v>42</v></c>: this
    // takes their value without three passes through next().
    bool readPlainChild(std::string_view name, std::string &text);

    [[noreturn]] void fail(const QString &what) const;

private:
    bool fill();
    // At least `count` bytes from m_pos in the buffer; false when the part ends first.
    bool ensure(qsizetype count) { return m_len - m_pos >= count || ensureMore(count); }
    bool ensureMore(qsizetype count);
    qsizetype findFrom(qsizetype from, std::string_view what);
    // As findFrom, but only among the first `most` bytes from m_pos; -1 when `what` does not end
    // within them or the part ends first. Fewer bytes than a chunk never make the buffer grow.
    qsizetype findWithin(qsizetype from, std::string_view what, qsizetype most);
    // Where a piece of text that can take up to `length` bytes from m_pos (the byte after them held)
    // ends so as to split no character, nor a reference when `references` are resolved in it.
    qsizetype pieceEnd(qsizetype length, bool references) const;
    void readTag();
    void readEndTag();
    void readText();
    void readCdata();
    void skipPast(std::string_view terminator, const char *what);
    void resolveInto(std::string &out, std::string_view raw) const;
    std::string_view view(qsizetype begin, qsizetype end) const { return {m_buf.data() + begin, size_t(end - begin)}; }

    ByteSource &m_source;
    QString m_fileName;
    QString m_partName;
    std::vector<char> m_buf;
    qsizetype m_pos = 0; // next unread byte in m_buf
    qsizetype m_len = 0; // bytes held in m_buf
    qint64 m_base = 0;   // offset in the part of m_buf[0]
    bool m_eof = false;
    bool m_rootSeen = false;
    bool m_pendingEnd = false; // an empty element's end is still to be reported
    bool m_inCdata = false;    // within a CDATA section, of which a piece was reported

    std::vector<std::string> m_open;
    std::string_view m_localName;
    std::string_view m_qualifiedName;
    std::string m_endName;
    bool m_emptyElement = false;
    std::vector<Attribute> m_attributes;
    std::vector<quint32> m_nameTable; // a table of the attributes' names, to find one written twice
    std::string_view m_text;
    std::string m_textStore;
    qint64 m_tokenBegin = 0;
    qint64 m_tokenEnd = 0;
};

// Writes ` name="value"`: the name with its prefix, the value as it is to be written (entities and all), in a
// quote that does not stand in it. An attribute read is written as it was read.
void appendAttribute(QByteArray &out, std::string_view qualified, std::string_view value);
inline void appendAttribute(QByteArray &out, const XmlReader::Attribute &a)
{
    appendAttribute(out, a.qualified, a.raw);
}

} // namespace qinv::sheet::detail
