/*
 * Encodes code points as UTF-8, builds the Spanish sentences that name a refused markup construct
 * or a broken bound, and escapes UTF-8 text for writing back as XML. The bound sentences read
 * their numbers from the shared limits, so a change to a limit changes its message too.
 */
#include "platform/sheet/XmlMarkup.h"

#include "platform/sheet/Refusals.h"
#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

// The byte count follows the range of the code point. For example, 0xE9 takes two bytes:
// 0xC0|(0xE9>>6) gives 0xC3, and 0x80|(0xE9&0x3F) gives 0xA9. The reader's reference resolver
// refuses zero, surrogates and anything above 0x10FFFF before calling this.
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

QString tooManyAttributes()
{
    return QStringLiteral("un elemento con más de %1 atributos").arg(counted(MaxAttributes));
}

QString repeatedAttribute()
{
    return QStringLiteral("un elemento con dos atributos del mismo nombre");
}

QString malformedComment()
{
    return QStringLiteral("un comentario mal formado");
}

QString malformedCdata()
{
    return QStringLiteral("una sección CDATA mal formada");
}

// A valid "<!--" or "<![CDATA[" was already taken by the reader, so any leading '-' or '[' here
// means a damaged one.
QString exclamationRefusal(std::string_view after)
{
    if (after.starts_with('-'))
        return malformedComment();
    if (after.starts_with('['))
        return malformedCdata();
    if (after.starts_with("DOCTYPE"))
        return doctypeDeclaration();
    return QStringLiteral("una etiqueta mal formada");
}

void appendXml(QByteArray &out, std::string_view utf8, bool attribute)
{
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            // A double quote is escaped only inside an attribute value, where it could close the
            // quotes. In element text it stays as written.
            out += attribute ? "&quot;" : "\"";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace qinv::sheet::detail
