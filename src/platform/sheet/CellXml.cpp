/*
 * Escapes cell texts and builds range references for the sheet XML, writing all text into the
 * output as UTF-8.
 */
#include "platform/sheet/CellXml.h"

#include <string_view>

#include "platform/sheet/XmlMarkup.h"

namespace qinv::sheet::detail {

void appendXml(QByteArray &out, QStringView text, bool attribute)
{
    const QByteArray utf8 = text.toUtf8();
    detail::appendXml(out, std::string_view(utf8.constData(), size_t(utf8.size())), attribute);
}

void appendCellText(QByteArray &out, QString text)
{
    // The text is cut before escaping, so the limit counts its own characters, not the longer
    // escapes.
    if (text.size() > MaxCellText)
        text.truncate(MaxCellText);
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // When escapeAt reports an escape-like sequence at this position, only its underscore
        // becomes "_x005F_". The rest of the sequence is copied as it stands on the following
        // iterations.
        if (escapeAt(text, i)) {
            escaped += QStringLiteral("_x005F_");
            continue;
        }
        // For example, U+0001 becomes "_x0001_" and a carriage return becomes "_x000D_". The hex
        // is upper-cased and the 'X' is then turned back to 'x'.
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
            escaped += QStringLiteral("_x%1_").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        else
            escaped += QChar(c);
    }
    appendXml(out, escaped, false);
}

QByteArray Bounds::ref() const
{
    QByteArray out;
    appendRef(out, firstRow, firstColumn);
    // A single cell gives "B12", and a larger area gives "A1:C5".
    if (lastRow != firstRow || lastColumn != firstColumn) {
        out += ':';
        appendRef(out, lastRow, lastColumn);
    }
    return out;
}

} // namespace qinv::sheet::detail
