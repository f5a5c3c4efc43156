/*
 * Checks that qinv::EncodeBase64 encodes text as one byte per character. It also checks that
 * EncodeBase64Bytes agrees with QByteArray::toBase64 on arbitrary bytes, and that the output has
 * no line breaks however long the input.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include "shell/Base64.h"

namespace {

// Inputs of one to four characters cover each padding case, and the last three non-ASCII cases
// include characters beyond a single byte.
TEST(Base64, TextsAsOneBytePerCharacter)
{
    struct Case {
        QString text;
        const char *base64;
    };
    const Case cases[] = {
        {QString(), ""},
        {QStringLiteral("a"), "YQ=="},
        {QStringLiteral("ab"), "YWI="},
        {QStringLiteral("abc"), "YWJj"},
        {QStringLiteral("abcd"), "YWJjZA=="},
        {QStringLiteral("\u00E9"), "6Q=="},
        {QStringLiteral("\u20AC"), "Pw=="},
        {QStringLiteral("\u00FF\u0100"), "/z8="},
        {QStringLiteral("<dte:GTDocumento Version=\"0.1\">"), "PGR0ZTpHVERvY3VtZW50byBWZXJzaW9uPSIwLjEiPg=="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base64);
        EXPECT_EQ(qinv::EncodeBase64(c.text), QLatin1String(c.base64));
    }
}

// 100000 characters make 33334 groups of three, the last holding one byte. That gives 4 × 33334 =
// 133336 signs, ending in two pads.
TEST(Base64, LongTextIsOneLine)
{
    const QString encoded = qinv::EncodeBase64(QString(100000, u'x'));
    EXPECT_EQ(encoded.size(), 133336);
    EXPECT_FALSE(encoded.contains(u'\n'));
    EXPECT_FALSE(encoded.contains(u'\r'));
    EXPECT_TRUE(encoded.endsWith(QLatin1String("eA==")));
}

TEST(Base64, BytesAgreeWithQtsEncoder)
{
    // A fixed seed gives the same bytes on every run. Sizes 0 to 64 cover every remainder modulo
    // three and all the short inputs.
    QRandomGenerator random(20240611);
    std::vector<qsizetype> sizes{1000, 4097, 65536};
    for (qsizetype n = 0; n <= 64; ++n)
        sizes.push_back(n);
    for (const qsizetype size : sizes) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        SCOPED_TRACE(size);
        EXPECT_EQ(qinv::EncodeBase64Bytes(bytes), QString::fromLatin1(bytes.toBase64()));
    }

    // All 256 byte values, read as Latin-1 text, must encode like the bytes, so characters up to
    // U+00FF map to their own byte.
    QByteArray everyByte(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        everyByte[i] = static_cast<char>(i);
    EXPECT_EQ(qinv::EncodeBase64(QString::fromLatin1(everyByte)), QString::fromLatin1(everyByte.toBase64()));
}

} // namespace
