/*
 * Tests the shell's formatting helpers: parsing typed amounts, padding and trimming text,
 * replacing nulls in variants and fields, amounts in Spanish words, month and weekday names, long
 * dates, account codes laid into a mask, list membership, barcode parts and date stamps. Most
 * tests are table-driven: each case pairs an input with the exact expected output, and the loop
 * prints the input when a case fails. Only ContaCuentaTest needs a signed-in session and the fake
 * server, because the account name is read from a stored procedure.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>

#include <stdexcept>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// ParseAmount reads the leading number and ignores what follows. Commas anywhere are dropped as
// thousands separators, spaces are skipped, and an exponent counts only when digits follow it (7e
// gives 7). A second point ends the number (1.2.3 gives 1.2), and one sign may come before the
// digits with only spaces between. Text starting with a symbol such as $ or with two signs gives
// 0, as do null and empty values. Numeric variants are taken as they are.
TEST(FormatoTest, ParseAmountReadsTypedAmounts)
{
    struct Case {
        QVariant value;
        double amount;
    };
    const Case cases[] = {
        {QStringLiteral("1,234.56"), 1234.56},
        {QStringLiteral(""), 0},
        {QVariant(), 0},
        {QVariant(QMetaType(QMetaType::QString)), 0},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("-1,000"), -1000},
        {QStringLiteral("1 234"), 1234},
        {QStringLiteral(" - 5"), -5},
        {QStringLiteral("1e3"), 1000},
        {QStringLiteral("2.5E-1x"), 0.25},
        {QStringLiteral("7e"), 7},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("5."), 5},
        {QStringLiteral("1,5"), 15}, // a comma never is the decimal point
        {QStringLiteral("1.2.3"), 1.2},
        {QStringLiteral("+-5"), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("$100"), 0},
        {QVariant(12.75), 12.75},
        {QVariant(qint64(-3)), -3},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ParseAmount(c.value), c.amount) << c.value.toString().toStdString();
    // Fields are read through their value, with the same rules and null giving 0.
    EXPECT_DOUBLE_EQ(ParseAmount(db::Field(QStringLiteral("X"), QStringLiteral("2,000.5"))), 2000.5);
    EXPECT_DOUBLE_EQ(ParseAmount(db::Field(QStringLiteral("X"), QVariant())), 0);
    // A result beyond the range of double throws overflow_error instead of yielding infinity.
    EXPECT_THROW(ParseAmount(QStringLiteral("1e999")), std::overflow_error);
}

// PadText trims both ends and then pads with spaces up to the width. Only upper-case D pads on the
// right; I, lower-case d and an empty side all pad on the left. Text already longer than the width
// comes back whole, not cut. Non-text values are converted first, and null becomes all spaces.
TEST(FormatoTest, PadTextTrimsAndPadsTheChosenSide)
{
    EXPECT_EQ(PadText(QStringLiteral(" AB "), 5, QStringLiteral("D")), QStringLiteral("AB   "));
    EXPECT_EQ(PadText(QStringLiteral(" AB "), 5, QStringLiteral("I")), QStringLiteral("   AB"));
    EXPECT_EQ(PadText(QStringLiteral(" AB "), 5, QStringLiteral("d")), QStringLiteral("   AB"));
    EXPECT_EQ(PadText(QStringLiteral(" AB "), 5, QString()), QStringLiteral("   AB"));
    EXPECT_EQ(PadText(QStringLiteral("ABCDEFG"), 5, QStringLiteral("D")), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(PadText(QStringLiteral("ABCDEFG"), 5, QStringLiteral("I")), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(PadText(QVariant(12), 4, QStringLiteral("I")), QStringLiteral("  12"));
    EXPECT_EQ(PadText(QVariant(), 3, QStringLiteral("D")), QStringLiteral("   "));
}

// The QVariant overload replaces only a null variant; an empty or null QString inside a valid
// variant, or 0, is kept. The Field overloads return the type of the default, so a number field
// read with a text default comes back as the text 12.5.
TEST(FormatoTest, ReplaceNullReplacesOnlyNull)
{
    EXPECT_EQ(ReplaceNull(QVariant(), QVariant(QStringLiteral("N/A"))), QVariant(QStringLiteral("N/A")));
    EXPECT_EQ(ReplaceNull(QVariant(QString()), QVariant(QStringLiteral("N/A"))), QVariant(QString()));
    EXPECT_EQ(ReplaceNull(QVariant(QStringLiteral("")), QVariant(QStringLiteral("N/A"))), QVariant(QStringLiteral("")));
    EXPECT_EQ(ReplaceNull(QVariant(0), QVariant(5)), QVariant(0));

    const db::Field null(QStringLiteral("TipoDua"), QVariant());
    const db::Field empty(QStringLiteral("TipoDua"), QStringLiteral(""));
    const db::Field number(QStringLiteral("Costo"), 12.5);
    EXPECT_EQ(ReplaceNull(null, QStringLiteral("ERROR")), QStringLiteral("ERROR"));
    EXPECT_EQ(ReplaceNull(empty, QStringLiteral("ERROR")), QString());
    EXPECT_EQ(ReplaceNull(number, QStringLiteral("")), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(ReplaceNull(null, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(ReplaceNull(number, 0.0), 12.5);
    EXPECT_EQ(ReplaceNull(null, QVariant(7)), QVariant(7));
}

// One row of the amount-in-words table: the amount and the exact upper-case text, written without
// accents.
struct WordsCase {
    double amount;
    const char *words;
};

// The whole part is spelled by millions, thousands and units, and the cents always as two digits
// over 100. UN stands before a noun (UN MIL, VEINTIUN), and CIEN stands alone but becomes CIENTO
// before more. When nothing follows the millions, two spaces precede CON. A negative amount gives
// CERO with its cents, and 0.999 rounds up to UN.
constexpr WordsCase wordsCases[] = {
    {0.5, "CERO CON 50/100"},
    {0, "CERO CON 00/100"},
    {1, "UN CON 00/100"},
    {10, "DIEZ CON 00/100"},
    {15, "QUINCE CON 00/100"},
    {16, "DIECISEIS CON 00/100"},
    {20, "VEINTE CON 00/100"},
    {21, "VEINTIUN CON 00/100"},
    {35, "TREINTA Y CINCO CON 00/100"},
    {40, "CUARENTA CON 00/100"},
    {100, "CIEN CON 00/100"},
    {101, "CIENTO UN CON 00/100"},
    {115, "CIENTO QUINCE CON 00/100"},
    {999, "NOVECIENTOS NOVENTA Y NUEVE CON 00/100"},
    {1000, "UN MIL CON 00/100"},
    {1250.75, "UN MIL DOSCIENTOS CINCUENTA CON 75/100"},
    {21001, "VEINTIUN MIL UN CON 00/100"},
    {100000, "CIEN MIL CON 00/100"},
    {1000000, "UN MILLON  CON 00/100"},
    {1000001, "UN MILLON UN CON 00/100"},
    {2500000, "DOS MILLONES QUINIENTOS MIL CON 00/100"},
    {101000000, "CIENTO UN MILLONES  CON 00/100"},
    // The millions group decides the plural: 2,000 millions are MILLONES.
    {2000000000, "DOS MIL MILLONES  CON 00/100"},
    {1001000000, "UN MIL UN MILLONES  CON 00/100"},
    {2147483647.99, "DOS MIL CIENTO CUARENTA Y SIETE MILLONES CUATROCIENTOS OCHENTA Y TRES MIL SEISCIENTOS "
                    "CUARENTA Y SIETE CON 99/100"},
    {-5.25, "CERO CON 25/100"},
    // Half to even on the double times 100: 12.5 goes down to 12, 13.5 up to 14.
    {0.125, "CERO CON 12/100"},
    {0.135, "CERO CON 14/100"},
    {0.999, "UN CON 00/100"},
};

// From 2147483648, one past the largest 32-bit int, upward the call throws overflow_error.
TEST(FormatoTest, AmountInWords)
{
    for (const auto &c : wordsCases)
        EXPECT_EQ(GetAmountInWords(c.amount), QLatin1String(c.words)) << c.amount;
    EXPECT_THROW(GetAmountInWords(2147483648.0), std::overflow_error);
    EXPECT_THROW(GetAmountInWords(1e12), std::overflow_error);
}

// Months run 1 to 12 and weekdays 1 to 7 starting with Sunday; true picks Spanish and false
// English. Spanish weekday names carry no accents. Any number outside the range gives an empty
// string rather than throwing.
TEST(FormatoTest, MonthAndWeekdayNames)
{
    const char *es[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                        "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const char *en[] = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    const char *abbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(GetMonthName(m, true), QLatin1String(es[m - 1]));
        EXPECT_EQ(GetMonthName(m, false), QLatin1String(en[m - 1]));
        EXPECT_EQ(GetMonthAbbrev(m), QLatin1String(abbrev[m - 1]));
    }
    const char *daysEs[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
    const char *daysEn[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(GetWeekdayName(d, true), QLatin1String(daysEs[d - 1]));
        EXPECT_EQ(GetWeekdayName(d, false), QLatin1String(daysEn[d - 1]));
    }
    for (int outside : {0, 13, -1}) {
        EXPECT_EQ(GetMonthName(outside, true), QString());
        EXPECT_EQ(GetMonthName(outside, false), QString());
        EXPECT_EQ(GetMonthAbbrev(outside), QString());
    }
    for (int outside : {0, 8})
        EXPECT_EQ(GetWeekdayName(outside, false), QString());
}

// GetPaddedMonthName pads the Spanish name on the right to ten characters, the length of
// Septiembre; out-of-range months give an empty, unpadded string.
TEST(FormatoTest, PaddedMonthNamesAreTenCharactersLong)
{
    const std::pair<int, const char *> cases[] = {
        {1, "Enero     "},  {5, "Mayo      "},  {6, "Junio     "}, {9, "Septiembre"},
        {10, "Octubre   "}, {12, "Diciembre "}, {0, ""},           {13, ""},
    };
    for (const auto &[month, padded] : cases)
        EXPECT_EQ(GetPaddedMonthName(month), QLatin1String(padded)) << month;
}

// Weekday, day without a leading zero, month and year, all named in Spanish.
TEST(FormatoTest, LongDates)
{
    EXPECT_EQ(FormatLongDate(QDate(2025, 6, 5)), QStringLiteral("Jueves, 5 de Junio de 2025"));
    EXPECT_EQ(FormatLongDate(QDate(2025, 6, 1)), QStringLiteral("Domingo, 1 de Junio de 2025"));
    EXPECT_EQ(FormatLongDate(QDate(2024, 12, 28)), QStringLiteral("Sabado, 28 de Diciembre de 2024"));
    EXPECT_EQ(FormatLongDate(QDate(2025, 9, 10)), QStringLiteral("Miercoles, 10 de Septiembre de 2025"));
}

// In the mask, # marks a digit and any other character is a separator. A code must fill an exact
// number of leading groups: with #.##.### the lengths 1, 3 and 6 are placed as 1, 1.23 and
// 1.23.456, while 2, 4, 7 or empty give Error. An empty mask gives an empty result.
TEST(FormatoTest, AccountCodesInTheMask)
{
    struct Case {
        const char *mask;
        const char *code;
        const char *shown;
    };
    const Case cases[] = {
        {"#.##.###", "1", "1"},
        {"#.##.###", "123", "1.23"},
        {"#.##.###", "123456", "1.23.456"},
        {"#.##.###", "12", "Error"},
        {"#.##.###", "1234", "Error"},
        {"#.##.###", "1234567", "Error"},
        {"#.##.###", "", "Error"},
        {"#.##.###-", "123456", "1.23.456"}, // a trailing separator is ignored
        {"#.##.###-", "123", "1.23"},
        {"##-##", "12", "12"},
        {"##-##", "1234", "12-34"},
        {"####", "12", "Error"},
        {"", "123", ""},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatContaCuenta(QLatin1String(c.code), QLatin1String(c.mask)), QLatin1String(c.shown))
            << c.mask << " / " << c.code;

    // Without a mask argument the session's gSys.gContaFormatoCuentas is used; once it is cleared
    // the result is empty.
    gSys.gContaFormatoCuentas = QStringLiteral("#.##.###");
    EXPECT_EQ(FormatContaCuenta(QStringLiteral("123456")), QStringLiteral("1.23.456"));
    gSys.gContaFormatoCuentas.clear();
    EXPECT_EQ(FormatContaCuenta(QStringLiteral("123456")), QString());
}

// TrimBlanks strips only the plain space, leaving tabs, line ends and non-breaking spaces in
// place. FindLastSpace returns the 1-based position of the last space, or 0 when there is none: in
// UNA DOS TRES it is 8.
TEST(FormatoTest, TextUtilities)
{
    struct Trim {
        const char *text;
        const char *trimmed;
    };
    const Trim trims[] = {
        {"  AB C  ", "AB C"},   {"\tAB\t", "\tAB\t"}, {" AB\r\n ", "AB\r\n"}, {"   ", ""}, {"", ""},
        {"\u00a0A", "\u00a0A"},
    };
    for (const auto &t : trims)
        EXPECT_EQ(TrimBlanks(QString::fromUtf8(t.text)), QString::fromUtf8(t.trimmed)) << t.text;

    EXPECT_EQ(FindLastSpace(QStringLiteral("SIN_BLANCOS")), 0);
    EXPECT_EQ(FindLastSpace(QString()), 0);
    EXPECT_EQ(FindLastSpace(QStringLiteral("UNA DOS TRES")), 8);
    EXPECT_EQ(FindLastSpace(QStringLiteral("FIN ")), 4);
    EXPECT_EQ(FindLastSpace(QStringLiteral(" X")), 1);

    struct Case {
        const char *list;
        const char *item;
        bool in;
    };
    // IsInList splits on commas exactly, with no trimming or case folding, so an empty item is
    // found in an empty list or beside a doubled or trailing comma.
    const Case cases[] = {
        {"A,B,C", "B", true},  {"A, B", "B", false}, {"A,,B", "", true},   {"", "", true},       {"", "A", false},
        {"A,B,C", "b", false}, {"%", "%", true},     {"AB,C", "A", false}, {"A,B,C,", "", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsInList(QLatin1String(c.list), QLatin1String(c.item)), c.in) << c.list << " / " << c.item;
}

// The last digit is a check digit, the six before it the lot, and everything before those the
// presentation id. Part 1 is the presentation and part 2 the lot, both parsed as integers, so
// leading zeros go.
TEST(FormatoTest, BarcodeParts)
{
    // Presentation 1234, lot 000567, check digit 8.
    EXPECT_EQ(GetBarcodePart(QStringLiteral("12340005678"), 1), 1234);
    EXPECT_EQ(GetBarcodePart(QStringLiteral("12340005678"), 2), 567);
    EXPECT_EQ(GetBarcodePart(QStringLiteral("91234569"), 1), 9);
    EXPECT_EQ(GetBarcodePart(QStringLiteral("91234569"), 2), 123456);

    // Seven or fewer characters leave no presentation; part numbers other than 1 and 2, and a
    // non-digit in the part asked for, also throw invalid_argument.
    EXPECT_THROW(GetBarcodePart(QStringLiteral("1234567"), 1), std::invalid_argument); // no presentation id left
    EXPECT_THROW(GetBarcodePart(QStringLiteral("1234567"), 2), std::invalid_argument);
    EXPECT_THROW(GetBarcodePart(QString(), 2), std::invalid_argument);
    EXPECT_THROW(GetBarcodePart(QStringLiteral("12340005678"), 3), std::invalid_argument);
    EXPECT_THROW(GetBarcodePart(QStringLiteral("12340005678"), 0), std::invalid_argument);
    EXPECT_THROW(GetBarcodePart(QStringLiteral("AB340005678"), 1), std::invalid_argument);
    EXPECT_THROW(GetBarcodePart(QStringLiteral("1234000X678"), 2), std::invalid_argument);
    // A ten-digit presentation is too large for the result and throws overflow_error.
    EXPECT_THROW(GetBarcodePart(QStringLiteral("99999999999000001"), 1), std::overflow_error);
}

// FormatStamp shows a two-digit day, a lower-case Spanish month abbreviation, the year and a
// 12-hour time with AM or PM; null, empty text and a null Field all show N/A. FormatOr applies the
// given format, with Spanish month abbreviations too, and returns the fallback for null.
TEST(FormatoTest, StampsAndShownDates)
{
    const QDateTime stamp(QDate(2025, 6, 5), QTime(14, 7, 9));
    EXPECT_EQ(FormatStamp(QVariant(stamp)), QStringLiteral("05-jun-2025 02:07:09 PM"));
    EXPECT_EQ(FormatStamp(QVariant()), QStringLiteral("N/A"));
    EXPECT_EQ(FormatStamp(QVariant(QStringLiteral(""))), QStringLiteral("N/A"));
    EXPECT_EQ(FormatStamp(db::Field(QStringLiteral("FechaCrea"), QVariant())), QStringLiteral("N/A"));
    EXPECT_EQ(FormatStamp(db::Field(QStringLiteral("FechaCrea"), stamp)), QStringLiteral("05-jun-2025 02:07:09 PM"));
    EXPECT_EQ(FormatOr(QVariant(QDate(2025, 1, 2)), QStringLiteral("dd-MMM-yyyy"), QStringLiteral("N/A")),
              QStringLiteral("02-ene-2025"));
    EXPECT_EQ(FormatOr(QVariant(), QStringLiteral("dd-MMM-yyyy"), QString()), QString());
}

// The same signed-in fixture, for the helper that asks the server.
class ContaCuentaTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn();
    }
};

// GetContaCuentaName runs vekGetContaCuentas with option 07 and the code, returns the Cuenta
// column of the first row, and closes its connection. An apostrophe in the code reaches the server
// intact as the IdCuenta value.
TEST_F(ContaCuentaTest, NameOfAnAccountComesFromTheServer)
{
    server.on(QStringLiteral("vekGetContaCuentas"), {{QStringLiteral("Opcion"), QStringLiteral("07")}})
        .row({QStringLiteral("Cuenta")}, {QStringLiteral("CAJA GENERAL")});
    EXPECT_EQ(GetContaCuentaName(QStringLiteral("1.01")), QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetContaCuentas @Opcion='07', @IdCuenta='1.01'"));
    EXPECT_EQ(server.openNow(), 0);

    GetContaCuentaName(QStringLiteral("1'01"));
    EXPECT_EQ(server.last().param(QStringLiteral("IdCuenta")), QStringLiteral("1'01"));
}

// No row means an unknown account and gives an empty string, but a row whose Cuenta is null, or a
// failed call, throws DbError; the connection is closed in all three cases.
TEST_F(ContaCuentaTest, NoRowGivesEmptyAndNullOrFailureRaise)
{
    server.on(QStringLiteral("vekGetContaCuentas"), {{QStringLiteral("IdCuenta"), QStringLiteral("9")}})
        .rows({QStringLiteral("Cuenta")});
    server.on(QStringLiteral("vekGetContaCuentas"), {{QStringLiteral("IdCuenta"), QStringLiteral("8")}})
        .row({QStringLiteral("Cuenta")}, {QVariant()});
    server.on(QStringLiteral("vekGetContaCuentas"), {{QStringLiteral("IdCuenta"), QStringLiteral("7")}})
        .fails(QStringLiteral("Invalid object name"));
    EXPECT_EQ(GetContaCuentaName(QStringLiteral("9")), QString());
    EXPECT_THROW(GetContaCuentaName(QStringLiteral("8")), db::DbError);
    EXPECT_THROW(GetContaCuentaName(QStringLiteral("7")), db::DbError);
    EXPECT_EQ(server.openNow(), 0);
}

} // namespace
