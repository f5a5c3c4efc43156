#pragma once

#include <array>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the 8-bit code page of the workstations: INI files and comma-separated exports are
// written in it. Kept inline in this header because the libraries that use it (ini, sheet) link no
// common library, and a converter this small is not worth one.
namespace qinv::format {

// Bytes 0x80-0x9F. The five bytes the code page leaves undefined map to the control characters of the
// same number, as Windows converts them, so that every byte of a file survives a read and a write.
inline constexpr std::array<char16_t, 32> Cp1252HighBytes = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(Cp1252HighBytes[code - 0x80]) : QChar(code);
    }
    return text;
}

// A character the code page lacks becomes '?', as the ANSI conversion of Windows writes it; one per
// UTF-16 unit, since that conversion works unit by unit.
inline QByteArray toWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            for (std::size_t i = 0; i < Cp1252HighBytes.size(); ++i) {
                if (Cp1252HighBytes[i] == code) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        *out++ = byte;
    }
    return bytes;
}

} // namespace qinv::format
