/*
 * Encodes bytes, or a text taken one byte per character, into Base64. Every three input bytes
 * become four characters of the table. A last group of one or two bytes is filled with zero bits,
 * and the places it does not use are written over with '='. The 64-character table is built once,
 * on first use.
 */
#include "shell/Base64.h"

#include <array>

namespace qinv {
namespace {

using Alphabet = std::array<char16_t, 64>;

// Fills 26 capitals, 26 small letters, 10 digits, '+' and '/', in that order, so index 0 is 'A'
// and 63 is '/'.
Alphabet buildAlphabet()
{
    Alphabet alphabet{};
    std::size_t i = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        alphabet[i++] = c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        alphabet[i++] = c;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        alphabet[i++] = c;
    alphabet[i++] = u'+';
    alphabet[i] = u'/';
    return alphabet;
}

// Built on first use and kept for the rest of the run.
const Alphabet &alphabet()
{
    static const Alphabet table = buildAlphabet();
    return table;
}

} // namespace

QString EncodeBase64(const QString &text)
{
    // One byte per QChar: a character outside one UTF-16 unit, stored as a surrogate pair, becomes
    // two '?'.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text)
        *out++ = c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
    return EncodeBase64Bytes(bytes);
}

QString EncodeBase64Bytes(const QByteArray &bytes)
{
    const Alphabet &table = alphabet();
    const qsizetype n = bytes.size();
    // Empty input gives an empty string, with no padding.
    if (n == 0)
        return {};

    // Four characters for each started group of three bytes: 4 bytes give 8 characters.
    QString result(4 * ((n + 2) / 3), Qt::Uninitialized);
    QChar *out = result.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < n; i += 3) {
        const unsigned b0 = in[i];
        // Bytes past the end read as 0, so the last group is always complete before padding.
        const unsigned b1 = i + 1 < n ? in[i + 1] : 0;
        const unsigned b2 = i + 2 < n ? in[i + 2] : 0;
        *out++ = QChar(table[b0 >> 2]);
        *out++ = QChar(table[((b0 & 3) << 4) | (b1 >> 4)]);
        *out++ = QChar(table[((b1 & 15) << 2) | (b2 >> 6)]);
        *out++ = QChar(table[b2 & 63]);
    }
    // Positions past the last one that carries bits of the input are padding.
    const qsizetype firstPad = (4 * n + 2) / 3;
    QChar *data = result.data();
    for (qsizetype i = firstPad; i < result.size(); ++i)
        data[i] = u'=';
    return result;
}

} // namespace qinv
