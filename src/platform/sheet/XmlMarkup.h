#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

// What the streamed reader (XmlStream) and the check of parts read whole (TreeShape) both read markup by: the
// classes of its bytes, the sentences of its bounds, and the search for an attribute written twice.
namespace qinv::sheet::detail {

// The classes of a byte in the markup, looked up in one table: the reader asks for them at every byte of a tag,
// and a lookup is small enough that the compiler keeps it inline at every such place.
enum : unsigned char { SpaceByte = 1, NameStartByte = 2, NameByte = 4 };

inline constexpr std::array<unsigned char, 256> ByteClasses = [] {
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

void appendUtf8(std::string &out, char32_t code);

QString tooDeep();
QString tooLongName();
QString tooManyAttributes();
QString repeatedAttribute();
QString malformedComment();
QString malformedCdata();
// A "<!" that begins neither a comment ("<!--") nor a CDATA section ("<![CDATA["), named by what it does begin, for
// the end of the sentence of a damaged workbook: a comment or a CDATA section not well formed, a document type
// declaration, or else a tag not well formed. `after` holds what follows the "<!"; seven bytes tell them apart.
QString exclamationRefusal(std::string_view after);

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

// Text in UTF-8 as XML carries it, in an element or, with `attribute`, in a quoted attribute: what the save writes
// back into the parts it reads. A carriage return goes as a character reference, which a parser would otherwise read
// as a line feed.
void appendXml(QByteArray &out, std::string_view utf8, bool attribute = false);

} // namespace qinv::sheet::detail
