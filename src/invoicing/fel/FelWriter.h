#pragma once

#include <QLatin1StringView>
#include <QString>

#include <vector>

// Lines of the FEL document: each line is its leading blanks, one element
// (or a start or end tag) and CR LF. The certifier signs the text as it is,
// so the writer never adds or drops a blank of its own.
namespace qinv::fel {

struct Attr {
    QLatin1StringView name;
    QString value;
};
using Attrs = std::vector<Attr>;

// Element text and attribute values are escaped; an attribute value also has
// its double quotes escaped. Only the characters that would break the document
// change, so ordinary values go in exactly as the columns give them.
QString escapeText(const QString &value);
QString escapeAttr(const QString &value);
// A CDATA section holding the value; a "]]>" inside it closes one section and
// opens the next, so the value comes back whole.
QString cdata(const QString &value);

// "<tag a="1" b="2">" and the empty element "<tag a="1"></tag>", never self-closing.
QString startTag(QLatin1StringView tag, const Attrs &attrs = {});
QString emptyElement(QLatin1StringView tag, const Attrs &attrs = {});

class FelWriter {
public:
    void line(int indent, const QString &text);
    // Lines written elsewhere, as they are.
    void append(const QString &lines) { m_text += lines; }
    void open(int indent, QLatin1StringView tag, const Attrs &attrs = {}) { line(indent, startTag(tag, attrs)); }
    void close(int indent, QLatin1StringView tag);
    void empty(int indent, QLatin1StringView tag, const Attrs &attrs) { line(indent, emptyElement(tag, attrs)); }
    // <tag>value</tag>, the value escaped.
    void text(int indent, QLatin1StringView tag, const QString &value);
    // <tag><![CDATA[value]]></tag>.
    void cdataText(int indent, QLatin1StringView tag, const QString &value);

    const QString &str() const { return m_text; }
    QString take() { return std::move(m_text); }

private:
    QString m_text;
};

} // namespace qinv::fel
