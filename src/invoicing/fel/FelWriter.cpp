/*
 * Builds the FEL document's text. The free functions escape values and form tags, and FelWriter
 * appends each piece as one indented line ending in CR LF. The text is kept in m_text until str()
 * or take().
 */
#include "invoicing/fel/FelWriter.h"

namespace qinv::fel {

namespace {

// Replaces &, < and > with entities in one pass. A double quote becomes &quot; only when quotes is
// set. For example, a"<b gives a"&lt;b for text and a&quot;&lt;b for an attribute. Every other
// character is copied unchanged.
QString escaped(const QString &value, bool quotes)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1StringView("&amp;");
            break;
        case u'<':
            out += QLatin1StringView("&lt;");
            break;
        case u'>':
            out += QLatin1StringView("&gt;");
            break;
        case u'"':
            out += quotes ? QLatin1StringView("&quot;") : QLatin1StringView("\"");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString escapeText(const QString &value)
{
    return escaped(value, false);
}

QString escapeAttr(const QString &value)
{
    return escaped(value, true);
}

QString cdata(const QString &value)
{
    QString inner = value;
    // Each "]]>" is split across two sections: a]]>b becomes <![CDATA[a]]]]><![CDATA[>b]]>, which
    // a parser reads back as a]]>b.
    inner.replace(QLatin1StringView("]]>"), QLatin1StringView("]]]]><![CDATA[>"));
    return QLatin1StringView("<![CDATA[") + inner + QLatin1StringView("]]>");
}

QString startTag(QLatin1StringView tag, const Attrs &attrs)
{
    QString s = QLatin1Char('<') + tag;
    for (const Attr &a : attrs)
        s += QLatin1Char(' ') + a.name + QLatin1StringView("=\"") + escapeAttr(a.value) + QLatin1Char('"');
    return s + QLatin1Char('>');
}

QString emptyElement(QLatin1StringView tag, const Attrs &attrs)
{
    return startTag(tag, attrs) + QLatin1StringView("</") + tag + QLatin1Char('>');
}

void FelWriter::line(int indent, const QString &text)
{
    // The indent is a count of blanks, not of levels: line(2, "<a>") appends "  <a>\r\n".
    m_text += QString(indent, QLatin1Char(' ')) + text + QLatin1StringView("\r\n");
}

void FelWriter::close(int indent, QLatin1StringView tag)
{
    line(indent, QLatin1StringView("</") + tag + QLatin1Char('>'));
}

void FelWriter::text(int indent, QLatin1StringView tag, const QString &value)
{
    line(indent, startTag(tag) + escapeText(value) + QLatin1StringView("</") + tag + QLatin1Char('>'));
}

void FelWriter::cdataText(int indent, QLatin1StringView tag, const QString &value)
{
    line(indent, startTag(tag) + cdata(value) + QLatin1StringView("</") + tag + QLatin1Char('>'));
}

} // namespace qinv::fel
