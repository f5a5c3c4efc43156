/*
 * Converts between Basic-style values and the texts users see. It parses amounts the way Basic's
 * Val reads them, replaces Nulls, pads texts, writes amounts in Spanish words, names months and
 * weekdays, lays account codes into masks and splits barcodes. General formatting of numbers and
 * dates goes to format::VbFormat, which textOf and FormatOr wrap. The texts in the anonymous
 * namespace are the messages of the exceptions thrown for overflow, bad calls and type mismatch.
 * GetContaCuentaName is the only function here that reaches the database, through RunSql.
 */
#include "shell/Formato.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QRegularExpression>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "shell/Database.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Basic's run-time errors, in the words the users have always seen.
const char *const kOverflow = format::OverflowText;
const char *const kTypeMismatch = "No coinciden los tipos";
const char *const kBadCall = "Llamada a procedimiento o argumento no válidos";

// Each table starts at January or Sunday at index 0, so callers subtract 1 from the 1-based month
// or day after checking its range.
constexpr std::array<const char *, 12> kMonthsEs = {"Enero",      "Febrero", "Marzo",     "Abril",
                                                    "Mayo",       "Junio",   "Julio",     "Agosto",
                                                    "Septiembre", "Octubre", "Noviembre", "Diciembre"};
constexpr std::array<const char *, 12> kMonthsEn = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
constexpr std::array<const char *, 12> kMonthAbbrevEn = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char *, 7> kWeekdaysEs = {"Domingo", "Lunes",   "Martes", "Miercoles",
                                                     "Jueves",  "Viernes", "Sabado"};
constexpr std::array<const char *, 7> kWeekdaysEn = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// kHundreds[1] is CIEN, and wordsOf appends TO for 101 to 199. kTens leaves 1 and 2 empty because
// wordsOf builds the ten and twenty forms itself. kUnits[1] is UN, so 21 reads VEINTIUN.
constexpr std::array<const char *, 10> kHundreds = {
    "",           "CIEN",        "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
constexpr std::array<const char *, 10> kTens = {"",          "",        "",        "TREINTA", "CUARENTA",
                                                "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
constexpr std::array<const char *, 10> kUnits = {"",      "UN",   "DOS",   "TRES", "CUATRO",
                                                 "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
// Only 10 to 15 have names of their own; 16 to 19 are DIECI plus the unit, as in DIECISIETE.
constexpr std::array<const char *, 6> kTeens = {"DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE"};

// A value's text as Basic gave it: texts as they are,
// numbers and dates in their general form, Null as "".
QString textOf(const QVariant &value)
{
    // Only a QString passes through unchanged. Every other value, including Null, is formatted by
    // VbFormat with an empty pattern.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return format::VbFormat(value, QString());
}

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Reads the leading number of a text the way Basic's `Val` does.
double readLeadingNumber(const QString &text)
{
    // Blanks, tabs and line feeds are dropped everywhere first, as Val does, so "1 2.5" reads
    // 12.5. Other whitespace, such as a carriage return, stops the number.
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) {
        return at < s.size() && s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9');
    };
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    // anyDigit counts digits on either side of the point, so ".5" reads 0.5 while "-." and "abc"
    // read 0.
    bool anyDigit = false;
    while (isDigit(i)) {
        ++i;
        anyDigit = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    // The exponent is taken only when at least one digit follows the E and its optional sign.
    // "12e" and "12e+" therefore end at 12, and "1e3" reads 1000.
    qsizetype end = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number == QLatin1String("+") || number == QLatin1String("-") || number.isEmpty())
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number beyond double range, such as "1e999", fails or converts to a value that is not
    // finite, and raises overflow with Basic's text.
    if (!ok || !std::isfinite(value))
        throw std::overflow_error(kOverflow);
    return value;
}

// The words of 0 to 999.
QString wordsOf(int k)
{
    // Traces: 115 gives CIEN, then TO, a blank and QUINCE, reading CIENTO QUINCE. 100 stays CIEN,
    // 45 gives CUARENTA Y CINCO, and 0 gives the empty text.
    const int c = k / 100;
    const int s = k % 100;
    QString out = QLatin1String(kHundreds[size_t(c)]);
    if (c == 1 && s > 0)
        out += QLatin1String("TO");
    if (c > 0 && s > 0)
        out += QLatin1Char(' ');
    if (s >= 10 && s <= 15)
        return out + QLatin1String(kTeens[size_t(s - 10)]);
    if (s > 0) {
        const int t = s / 10;
        const int u = s % 10;
        if (t == 1)
            out += u > 0 ? QLatin1String("DIECI") : QLatin1String("DIEZ");
        else if (t == 2)
            out += u > 0 ? QLatin1String("VEINTI") : QLatin1String("VEINTE");
        else if (t > 2)
            out += QLatin1String(kTens[size_t(t)]) + (u > 0 ? QLatin1String(" Y ") : QLatin1String(""));
        out += QLatin1String(kUnits[size_t(u)]);
    }
    return out;
}

// A group of up to six digits: thousands, a blank, the rest.
QString groupWords(int n)
{
    // Example: 1250 gives t=1, read UN MIL, and h=250, read DOSCIENTOS CINCUENTA, joined by a
    // blank. n must be below 1,000,000 for t to stay within wordsOf's 0 to 999.
    const int t = n / 1000;
    const int h = n % 1000;
    QString out;
    if (t > 0)
        out += wordsOf(t) + QLatin1String(" MIL");
    if (t > 0 && h > 0)
        out += QLatin1Char(' ');
    if (h > 0)
        out += wordsOf(h);
    return out;
}

} // namespace

// Values HoldsNumber accepts skip text parsing altogether. Any other value is turned into text by
// textOf, all commas are removed and the rest is read: "1,234.5" gives 1234.5.
double ParseAmount(const QVariant &value)
{
    if (isNull(value))
        return 0;
    if (format::HoldsNumber(value))
        return value.toDouble();
    QString text = textOf(value);
    if (text.isEmpty())
        return 0;
    text.remove(QLatin1Char(','));
    return readLeadingNumber(text);
}

double ParseAmount(const db::Field &value)
{
    return ParseAmount(value.value());
}

QString TrimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// Example with width 4: "7" gives "7   " for side "D" and "   7" otherwise.
QString PadText(const QVariant &value, int width, const QString &side)
{
    const QString text = TrimBlanks(textOf(value));
    if (side == QLatin1String("D"))
        return text.leftJustified(width, QLatin1Char(' '), false);
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QVariant ReplaceNull(const QVariant &value, const QVariant &fallback)
{
    return isNull(value) ? fallback : value;
}

QVariant ReplaceNull(const db::Field &field, const QVariant &fallback)
{
    return field.isNull() ? fallback : field.value();
}

QString ReplaceNull(const db::Field &field, const QString &fallback)
{
    return field.textOr(fallback);
}

double ReplaceNull(const db::Field &field, double fallback)
{
    return field.doubleOr(fallback);
}

QString GetAmountInWords(double amount)
{
    // Rounded as Basic's Round does: the double times 100, half to even, so
    // 0.125 gives 0.12 and 0.135 gives 0.14. Deliberately not decimal rounding.
    const double rounded = std::nearbyint(amount * 100.0) / 100.0;
    // The cents are the last two characters of the rounded value formatted with two decimals, so
    // 1250.75 gives "75".
    const QString cents = format::VbFormat(rounded, QStringLiteral("##0.00")).right(2);
    // The range check comes before the qint32 cast, because converting an out-of-range double to
    // an integer is undefined behaviour.
    const double whole = std::floor(rounded);
    if (!std::isfinite(whole) || whole > std::numeric_limits<qint32>::max() ||
        whole < std::numeric_limits<qint32>::min())
        throw std::overflow_error(kOverflow);
    const qint32 n = qint32(whole);

    QString words;
    // A whole part of zero or less reads CERO.
    if (n <= 0) {
        words = QStringLiteral("CERO");
    } else {
        // Trace for 1250000.50: millions=1 and rest=250000, which gives "UN MILLON DOSCIENTOS
        // CINCUENTA MIL CON 50/100".
        const int millions = n / 1000000;
        const int rest = n % 1000000;
        if (millions > 0) {
            // The singular belongs to exactly one million; 2,000 millions are
            // "DOS MIL MILLONES". The trailing blank stays, so one million
            // reads "UN MILLON  CON 00/100" as the printed documents always had.
            words += groupWords(millions) + (millions > 1 ? QLatin1String(" MILLONES") : QLatin1String(" MILLON")) +
                     QLatin1Char(' ');
        }
        if (rest > 0)
            words += groupWords(rest);
    }
    return words + QLatin1String(" CON ") + cents + QLatin1String("/100");
}

QString GetMonthName(int month, bool spanish)
{
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(spanish ? kMonthsEs[size_t(month - 1)] : kMonthsEn[size_t(month - 1)]);
}

QString GetPaddedMonthName(int month)
{
    constexpr int width = 10; // "Septiembre", the longest
    const QString name = GetMonthName(month, true);
    return name.isEmpty() ? name : name.leftJustified(width, QLatin1Char(' '));
}

QString GetWeekdayName(int day, bool spanish)
{
    if (day < 1 || day > 7)
        return {};
    return QLatin1String(spanish ? kWeekdaysEs[size_t(day - 1)] : kWeekdaysEn[size_t(day - 1)]);
}

QString GetMonthAbbrev(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(kMonthAbbrevEn[size_t(month - 1)]);
}

QString FormatLongDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    // QDate numbers Monday 1 to Sunday 7. % 7 + 1 maps Sunday to 1 and Monday to 2, the numbering
    // GetWeekdayName uses. The year is zero-padded to four digits.
    return GetWeekdayName(d.dayOfWeek() % 7 + 1, true) + QLatin1String(", ") + QString::number(d.day()) +
           QLatin1String(" de ") + GetMonthName(d.month(), true) + QLatin1String(" de ") +
           QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

QString FormatContaCuenta(const QString &code)
{
    return FormatContaCuenta(code, gSys.gContaFormatoCuentas);
}

// A mask not ending in "#" first loses its last character. With "#.##.###", code "123" gives
// "1.23" and "1234567" gives "1.23.456" with one character left over, hence "Error". Code "12"
// ends inside a group, keeps counting past its end and also gives "Error".
QString FormatContaCuenta(const QString &code, const QString &maskIn)
{
    if (maskIn.isEmpty())
        return {};
    QString mask = maskIn;
    if (!mask.endsWith(QLatin1Char('#')))
        mask.chop(1);
    QString out;
    qsizetype used = 0;
    for (const QChar m : mask) {
        if (m == QLatin1Char('#')) {
            if (used < code.size())
                out += code.at(used);
            ++used;
        } else {
            // A code may end at any separator: "1" and "123" are accounts of
            // the upper levels of "#.##.###".
            if (used == code.size())
                return out;
            out += m;
        }
    }
    return used == code.size() ? out : QStringLiteral("Error");
}

QString GetContaCuentaName(const QString &idCuenta)
{
    // The statement runs in RunSql's own scope. An empty answer gives the empty text; otherwise
    // the text of the answer's Cuenta column is returned.
    db::Recordset rs = RunSql(db::Exec(QStringLiteral("Exec vekGetContaCuentas"))
                                  .text(QStringLiteral("Opcion"), QStringLiteral("07"))
                                  .text(QStringLiteral("IdCuenta"), idCuenta));
    if (rs.eof())
        return {};
    return rs.field(QStringLiteral("Cuenta")).toText();
}

int FindLastSpace(const QString &text)
{
    // lastIndexOf gives -1 when there is no blank, so the result is 0. For "ab c" it gives 2,
    // returned as 3.
    return int(text.lastIndexOf(QLatin1Char(' '))) + 1;
}

bool IsInList(const QString &list, const QString &item)
{
    // Pieces are not trimmed, so "A, B" holds " B" but not "B". An empty list splits into one
    // empty piece.
    return list.split(QLatin1Char(',')).contains(item);
}

qint32 GetBarcodePart(const QString &code, int part)
{
    if (part != 1 && part != 2)
        throw std::invalid_argument(kBadCall);
    // Trace: "12345678901" leaves the body "1234567890", so part 1 is "1234" and part 2 is
    // "567890". The pattern admits only digits with surrounding whitespace, which is trimmed
    // before conversion, so only the upper bound needs checking.
    const QString body = code.left(code.size() - 1); // the check digit goes
    if (body.size() < 7)
        throw std::invalid_argument(kBadCall);
    const QString piece = part == 1 ? body.left(body.size() - 6) : body.right(6);
    static const QRegularExpression number(QStringLiteral(R"(^\s*\d+\s*$)"));
    if (!number.match(piece).hasMatch())
        throw std::invalid_argument(kTypeMismatch);
    bool ok = false;
    const qlonglong value = piece.trimmed().toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        throw std::overflow_error(kOverflow);
    return qint32(value);
}

QString FormatOr(const QVariant &value, const QString &pattern, const QString &whenEmpty)
{
    // Only a QString that is empty counts as empty. A text of blanks, or a zero, is formatted.
    if (isNull(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return whenEmpty;
    return format::VbFormat(value, pattern);
}

QString FormatStamp(const QVariant &value)
{
    return FormatOr(value, format::patterns::Stamp, QStringLiteral("N/A"));
}

QString FormatStamp(const db::Field &field)
{
    return FormatStamp(field.value());
}

} // namespace qinv
