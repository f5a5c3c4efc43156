/*
 * Checks VbFormat, its Spanish month names, HoldsNumber and ParseVbDateTime against tables that
 * give an input and the exact text expected from it. Each table is run in a loop that streams the
 * failing input, so one bad row does not hide the others. Numbers go through placeholder, section,
 * percent, scaling and scientific patterns. Dates go through the letter codes on one fixed moment,
 * and the two kinds meet through day serials. Values outside the date range must throw
 * std::overflow_error under a date pattern, variants are formatted by the type they hold, and
 * shown dates must parse back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include <QDateTime>
#include <QVariant>

#include "platform/format/VbFormat.h"

using namespace qinv::format;

namespace {

// One row of the number table: the value, the pattern and the exact text expected; both strings
// become QString through fromUtf8 only at the check.
struct NumberCaseVbformat {
    double value;
    const char *pattern;
    const char *shown;
};

// The trailing comma in #,##0, divides by 1000, so 1234567 becomes 1234.567 and shows 1,235. In
// 000-0000 the extra digits go to the leftmost placeholder, so 12345678 shows 1234-5678. With an
// empty middle section a negative value falls back to the first section and keeps its minus sign.
// Under yes/no, which matches in either case, any nonzero value, even -3, shows Yes.
constexpr NumberCaseVbformat numberCasesVbformat[] = {
    // The program's own patterns.
    {1234.5, "##,##0.00", "1,234.50"},
    {0, "##,##0.00", "0.00"},
    {-1234.567, "##,##0.00", "-1,234.57"},
    {1234567.891, "#,##0", "1,234,568"},
    {12.34565, "##,##0.0000", "12.3457"},
    {7.1, "##,##0.00000", "7.10000"},
    {5, "##0.00", "5.00"},
    {123, "00000", "00123"},
    {1234.5, "\\Q#,##0.00", "Q1,234.50"},
    {-1234.5, "\\Q#,##0.00", "-Q1,234.50"},
    {1500, "$ ##,##0.00", "$ 1,500.00"},
    // "#" shows no zero: the bare point of 0 and the trailing point of whole numbers are what was always shown.
    {0, "#,###.##", "."},
    {5, "#,###.##", "5."},
    {0.5, "#,###.##", ".5"},
    {1234.5, "#,###.##", "1,234.5"},
    {0.4, "#", ""},
    // Rounding half away from zero on the 15-digit decimal text, not on the binary value.
    {2.675, "0.00", "2.68"},
    {1.005, "0.00", "1.01"},
    {0.125, "0.00", "0.13"},
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {99.995, "0.00", "100.00"},
    {999999.995, "#,##0.00", "1,000,000.00"},
    {1e20, "0", "100000000000000000000"},
    // A negative value that rounds to zero keeps its sign.
    {-0.001, "0.00", "-0.00"},
    // Percent, scaling, scientific, literals between placeholders.
    {0.256, "0.0%", "25.6%"},
    {0.145, "0%", "15%"},
    {1234567, "#,##0,", "1,235"},
    {12345.678, "0.00E+00", "1.23E+04"},
    {0.00012, "0.0E-00", "1.2E-04"},
    {0, "0.00E+00", "0.00E+00"},
    {1234567, "000-0000", "123-4567"},
    {12345678, "000-0000", "1234-5678"},
    // Sections positive;negative;zero; an empty one falls back to the first.
    {-5, "0.00;(0.00)", "(5.00)"},
    {0, "0.00;(0.00);\"Cero\"", "Cero"},
    {-5, "0.00;;\"Cero\"", "-5.00"},
    {0, "0.00;(0.00);", "0.00"},
    // No pattern and named patterns.
    {1234.5, "", "1234.5"},
    {0.1 + 0.2, "", "0.3"},
    {1e-5, "", "1E-05"},
    {-0.5, "", "-0.5"},
    {1e15, "", "1E+15"},
    {1234.5, "Standard", "1,234.50"},
    {0.5, "Percent", "50.00%"},
    {0, "Yes/No", "No"},
    {-3, "yes/no", "Yes"},
};

TEST(VbFormatTest, NumbersFollowTheClassicPatterns)
{
    for (const auto &c : numberCasesVbformat)
        EXPECT_EQ(VbFormat(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.value << " in " << c.pattern;
}

// Patterns only: every row is applied to the same moment, which is built in the test below.
struct DateCase {
    const char *pattern;
    const char *shown;
};

// Thursday 5 June 2025, 14:07:09.
constexpr DateCase dateCases[] = {
    {"dd-MMM-yyyy", "05-jun-2025"},
    {"dd-mmm-yyyy", "05-jun-2025"},
    {"yyyy-MM-dd", "2025-06-05"},
    {"dd-MMM-yyyy HH:MM:SS AMPM", "05-jun-2025 02:07:09 PM"},
    {"dd-MMM-yyyy   HH:MM:SS", "05-jun-2025   14:07:09"},
    {"MMDDYYYYHHMMSS", "06052025140709"},
    {"dd-MM-YY hh:mm:ss", "05-06-25 14:07:09"},
    {"d/m/yy h:n:s", "5/6/25 14:7:9"},
    {"dddd d \\d\\e mmmm \\d\\e yyyy", "jueves 5 de junio de 2025"},
    {"ddd dd", "jue 05"},
    {"h:nn am/pm", "2:07 pm"},
    {"hh:mm A/P", "02:07 P"},
    {"w ww q y", "5 23 2 156"},
    {"\"Hoy es\" dd", "Hoy es 05"},
    {"yyy", "25156"},
    {"Short Date", "05/06/2025"},
    {"Medium Date", "05-jun-25"},
};

// Next to HH, MM reads as minutes, so HH:MM:SS gives 14:07:09 and adding AMPM turns the hour into
// 02. The row w ww q y gives weekday 5 counted from Sunday, week 23, quarter 2 and day of year 156
// (31+28+31+30+31+5). The row yyy gives 25156, the two-digit year followed by the day of year.
TEST(VbFormatTest, DatesFollowTheClassicLettersWithTheFixedSpanishNames)
{
    const QDateTime when(QDate(2025, 6, 5), QTime(14, 7, 9));
    for (const auto &c : dateCases)
        EXPECT_EQ(VbFormat(when, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown)) << c.pattern;
}

// Hour 0 must show as 12 AM and hour 12 as 12 PM, the two edges of the twelve-hour clock.
TEST(VbFormatTest, TwelveHourClockAndMonthTables)
{
    const QString stamp = patterns::Stamp;
    EXPECT_EQ(VbFormat(QDateTime(QDate(2024, 1, 31), QTime(0, 30, 0)), stamp),
              QStringLiteral("31-ene-2024 12:30:00 AM"));
    EXPECT_EQ(VbFormat(QDateTime(QDate(2024, 12, 1), QTime(12, 0, 1)), stamp),
              QStringLiteral("01-dic-2024 12:00:01 PM"));
    EXPECT_EQ(VbFormat(QDateTime(QDate(2024, 9, 2), QTime(11, 59, 59)), stamp),
              QStringLiteral("02-sep-2024 11:59:59 AM"));

    // Each month must give the same abbreviation from SpanishMonthAbbrev and from the MMM code.
    const char *abbrev[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(SpanishMonthAbbrev(m), QLatin1String(abbrev[m - 1]));
        EXPECT_EQ(VbFormat(QDate(2025, m, 1), QStringLiteral("MMM")), QLatin1String(abbrev[m - 1]));
    }
    // Months outside 1 to 12 give an empty string, not an error.
    EXPECT_EQ(SpanishMonthAbbrev(0), QString());
    EXPECT_EQ(SpanishMonthAbbrev(13), QString());
    // Full names keep their accents: 10 September 2025 is a Wednesday and 7 June 2025 a Saturday.
    EXPECT_EQ(VbFormat(QDate(2025, 9, 10), QStringLiteral("mmmm dddd")), QStringLiteral("septiembre miércoles"));
    EXPECT_EQ(VbFormat(QDate(2025, 6, 7), QStringLiteral("dddd")), QStringLiteral("sábado"));
}

// Six in the evening adds 18/24 = 0.75 to the serial 45813, and 45813.5 read under a date pattern
// is noon of that same day.
TEST(VbFormatTest, DatesAndNumbersCrossAsDaySerials)
{
    // Day 0 is 30 December 1899; a date under a number pattern is its serial.
    EXPECT_EQ(VbFormat(QDate(2025, 6, 5), QStringLiteral("0")), QStringLiteral("45813"));
    EXPECT_EQ(VbFormat(QDateTime(QDate(2025, 6, 5), QTime(18, 0)), QStringLiteral("0.00")), QStringLiteral("45813.75"));
    EXPECT_EQ(VbFormat(45813.5, QStringLiteral("dd-mm-yyyy hh:nn")), QStringLiteral("05-06-2025 12:00"));
    // An invalid QDate or QDateTime gives an empty string instead of a date.
    EXPECT_EQ(VbFormat(QDate(), QStringLiteral("dd-MMM-yyyy")), QString());
    EXPECT_EQ(VbFormat(QDateTime(), QStringLiteral("dd-MMM-yyyy")), QString());
}

TEST(VbFormatTest, NumbersBeyondTheDatesGiveTheOverflowErrorUnderADatePattern)
{
    // NaN, both infinities, 2^63, 1e300 and -1e20 lie far outside the range; 2958466 is one day
    // past the last serial 2958465, and -657435 is one day before the first, -657434.
    const double outside[] = {std::nan(""),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              9223372036854775808.0, // 2^63
                              1e300,
                              -1e20,
                              2958466.0,
                              -657435.0};
    for (const double value : outside) {
        SCOPED_TRACE(value);
        // A try block is used instead of EXPECT_THROW so that the exception's message text can be
        // compared as well.
        try {
            VbFormat(value, QStringLiteral("dd-MMM-yyyy"));
            ADD_FAILURE() << "no error";
        } catch (const std::overflow_error &e) {
            EXPECT_STREQ(e.what(), "Desbordamiento");
        }
        // The QVariant overload must throw the same type under a pattern that also has hours.
        EXPECT_THROW(VbFormat(QVariant(value), QStringLiteral("dd-mm-yyyy hh:nn")), std::overflow_error);
    }
    // The first and the last day Basic holds.
    EXPECT_EQ(VbFormat(-657434.5, QStringLiteral("dd-mm hh:nn")), QStringLiteral("01-01 12:00"));
    EXPECT_EQ(VbFormat(2958465.5, QStringLiteral("dd-mm-yyyy hh:nn")), QStringLiteral("31-12-9999 12:00"));
    // Under a number pattern the same values are numbers.
    EXPECT_EQ(VbFormat(3000000.0, QStringLiteral("0")), QStringLiteral("3000000"));
}

// A null variant shows as empty unless the pattern has a fourth section, and true shows as -1.
// Text that reads as a number or a date is formatted as one, while text that reads as neither,
// such as ABC or N/A, comes back unchanged. Among the text codes, > upper-cases the text, @ fills
// from the right with spaces, and a leading ! makes it fill from the left.
TEST(VbFormatTest, VariantsFormatByWhatTheyHold)
{
    struct Case {
        QVariant value;
        const char *pattern;
        const char *shown;
    };
    const Case cases[] = {
        {QVariant(), "##,##0.00", ""},
        {QVariant(QMetaType(QMetaType::QString)), "dd-MMM-yyyy", ""},
        {QVariant(), "0;-0;\"cero\";\"nada\"", "nada"},
        {QVariant(1234.5), "##,##0.00", "1,234.50"},
        {QVariant(5), "00", "05"},
        {QVariant(qint64(-7)), "0;(0)", "(7)"},
        {QVariant(true), "0", "-1"},
        {QVariant(QStringLiteral("1,234.5")), "##,##0.00", "1,234.50"},
        {QVariant(QStringLiteral(" 42 ")), "0000", "0042"},
        {QVariant(QStringLiteral("ABC")), "##,##0.00", "ABC"},
        {QVariant(QStringLiteral("2025-06-05 14:07:09")), "dd-MMM-yyyy HH:MM:SS AMPM", "05-jun-2025 02:07:09 PM"},
        {QVariant(QStringLiteral("05-jun-2025")), "yyyy-MM-dd", "2025-06-05"},
        {QVariant(QStringLiteral("N/A")), "dd-MMM-yyyy", "N/A"},
        {QVariant(QStringLiteral("abc")), ">", "ABC"},
        {QVariant(QStringLiteral("12")), "@@@@", "  12"},
        {QVariant(QStringLiteral("12")), "!@@@@", "12  "},
        {QVariant(QStringLiteral("texto")), "", "texto"},
        {QVariant(QDateTime(QDate(2025, 6, 5), QTime(9, 5, 0))), "dd-MMM-yyyy hh:mm", "05-jun-2025 09:05"},
        {QVariant(QDate(2025, 2, 28)), "dd-MMM-yyyy", "28-feb-2025"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VbFormat(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.value.toString().toStdString() << " in " << c.pattern;
}

// HoldsNumber goes by the stored type alone: the string 1234.5 and true are not numbers here, even
// though VbFormat above formats both as numbers.
TEST(VbFormatTest, OnlyValuesHeldAsNumbersCountAsNumbers)
{
    struct Case {
        QVariant value;
        bool number;
    };
    const Case cases[] = {
        {QVariant(5), true},        {QVariant(qint64(-7)), true},
        {QVariant(short(3)), true}, {QVariant(1.5f), true},
        {QVariant(1234.5), true},   {QVariant(QStringLiteral("1234.5")), false},
        {QVariant(true), false},    {QVariant(QDate(2025, 6, 5)), false},
        {QVariant(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HoldsNumber(c.value), c.number) << c.value.typeName();
}

// These rows read month names in any case, full or abbreviated, the day before the month with
// slashes or dashes, the two-digit year 45 as 1945, ISO text with T and milliseconds, and 12 a.m.
// as hour 0. An impossible day, an unknown month, hour 25, 13 with PM, a plain word and a digit
// string all give an invalid QDateTime.
TEST(VbFormatTest, ShownDatesReadBack)
{
    struct Case {
        const char *text;
        QDateTime read;
    };
    const QDate june5(2025, 6, 5);
    const Case cases[] = {
        {"05-jun-2025", QDateTime(june5, QTime(0, 0))},
        {"05-JUN-2025", QDateTime(june5, QTime(0, 0))},
        {"5-Junio-2025", QDateTime(june5, QTime(0, 0))},
        {"05/06/2025", QDateTime(june5, QTime(0, 0))},
        {"05-06-25", QDateTime(june5, QTime(0, 0))},
        {"2025-06-05", QDateTime(june5, QTime(0, 0))},
        {"2025-06-05 14:30:05", QDateTime(june5, QTime(14, 30, 5))},
        {"2025-06-05T14:30:05.250", QDateTime(june5, QTime(14, 30, 5, 250))},
        {"05-jun-2025 02:07:09 PM", QDateTime(june5, QTime(14, 7, 9))},
        {"05-jun-2025 12:07:09 a.m.", QDateTime(june5, QTime(0, 7, 9))},
        {"01/01/45", QDateTime(QDate(1945, 1, 1), QTime(0, 0))},
        {"31/02/2025", QDateTime()},
        {"05-xyz-2025", QDateTime()},
        {"05-jun-2025 25:00", QDateTime()},
        {"13:00 PM", QDateTime()},
        {"hola", QDateTime()},
        {"", QDateTime()},
        {"12345", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseVbDateTime(QString::fromUtf8(c.text)), c.read) << c.text;

    // addMonths clamps to the end of a shorter month and keeps the clamped day, so the loop visits
    // 31 January, 28 February and then the 28th of each later month, stopping when the year
    // reaches 2026. Each of these dates, shown with ShownDate and upper-cased, must parse back to
    // itself.
    for (QDate d(2025, 1, 31); d.year() == 2025; d = d.addMonths(1))
        EXPECT_EQ(ParseVbDateTime(VbFormat(d, patterns::ShownDate).toUpper()).date(), d) << d.month();
}

} // namespace
