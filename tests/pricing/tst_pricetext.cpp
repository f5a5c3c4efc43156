// The presentation list's amounts, written directly, read exactly as the
// general pattern formatting writes them.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "platform/format/VbFormat.h"
#include "pricing/PriceText.h"

using namespace qinv;

namespace {

// This is the grid's pattern for presentation amounts. PriceText must match it character for
// character.
const QString kPattern = QStringLiteral("$ ##,##0.00");

TEST(PriceTextTest, SameTextAsThePatternFormatting)
{
    // The cases include a negative zero, exact and inexact half cents, values just under a half
    // cent, very large magnitudes, the smallest subnormal and the largest double.
    const double cases[] = {0,          -0.0,       0.004,
                            0.005,      0.015,      0.125,
                            0.135,      1.005,      2.675,
                            1234.5,     1234.565,   999.995,
                            999999.995, 1e15,       123456789012.345,
                            1e20,       -0.001,     -1234.5,
                            -999.995,   0.00499999, 7.11,
                            1470.588,   5e-324,     1.7976931348623157e308};
    for (double v : cases)
        EXPECT_EQ(PriceText(v), format::VbFormat(v, kPattern)) << v;

    // A sweep over magnitudes, with many values on a half cent.
    QRandomGenerator random(61);
    for (int i = 0; i < 20000; ++i) {
        // bounded excludes its upper end, so magnitudes run from 10^-3 up to 10^12.
        const double magnitude = std::pow(10.0, random.bounded(-3, 13));
        double v = random.generateDouble() * magnitude;
        if (i % 3 == 0)
            v = std::floor(v * 100) / 100 + 0.005;
        if (i % 5 == 0)
            v = -v;
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(PriceText(v), format::VbFormat(v, kPattern)) << v;
    }
}

TEST(PriceTextTest, ValuesAsAnswersHoldThem)
{
    // Both a null value and an empty string give empty text, not "$ 0.00".
    EXPECT_EQ(PriceText(QVariant()), QString());
    EXPECT_EQ(PriceText(QVariant(QString())), QString());
    EXPECT_EQ(PriceText(QVariant(1500)), QStringLiteral("$ 1,500.00"));
    // A numeric string is compared with what the pattern formatting makes of the same variant.
    EXPECT_EQ(PriceText(QVariant(QStringLiteral("12.5"))),
              format::VbFormat(QVariant(QStringLiteral("12.5")), kPattern));
    // The minus sign goes before the currency sign.
    EXPECT_EQ(PriceText(QVariant(qlonglong(-42))), QStringLiteral("-$ 42.00"));
}

} // namespace
