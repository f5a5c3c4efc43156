/*
 * Reproduces Basic's Format for numbers, dates, times, texts and variants, turning a value and a
 * pattern into display text. Each public VbFormat first swaps a named pattern for its fixed form
 * with resolveNamed, then classifies the pattern with kindOf and routes the value to formatNumber
 * (through the decimal digit form built by decimalOf and roundedDigits), to formatDate (with
 * fromSerial and serialOf converting between day serials and date and time parts) or to
 * formatText. Patterns are cut into ";" sections by splitSections; number patterns use up to four
 * sections, while date and text patterns use only the first. ParseVbDateTime reads dates written
 * as text for the string branch of the QVariant overload, and the Spanish tables supply every
 * month and weekday name.
 */
#include "platform/format/VbFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <QRegularExpression>

namespace qinv::format {

namespace {

// The workstations the program was written for ran in Spanish; these tables
// stand in for the system's names so every machine shows the same texts.
constexpr std::array<const char *, 12> kMonthAbbrev = {"ene", "feb", "mar", "abr", "may", "jun",
                                                       "jul", "ago", "sep", "oct", "nov", "dic"};
constexpr std::array<const char *, 12> kMonthName = {"enero",      "febrero", "marzo",     "abril",
                                                     "mayo",       "junio",   "julio",     "agosto",
                                                     "septiembre", "octubre", "noviembre", "diciembre"};
// Weekday tables are indexed from 1 = Sunday, the numbering that weekdayNumber produces.
constexpr std::array<const char *, 7> kWeekdayAbbrev = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
constexpr std::array<const char *, 7> kWeekdayName = {"domingo", "lunes",   "martes", "miércoles",
                                                      "jueves",  "viernes", "sábado"};

// Fixed forms of the named date patterns (the system's short and long forms
// would otherwise depend on the machine).
const QString kShortDate = QStringLiteral("dd/mm/yyyy");
// The backslashes make "de" print as written; unescaped, the "d" would be taken as a day letter.
const QString kLongDate = QStringLiteral("dddd, d \\d\\e mmmm \\d\\e yyyy");
const QString kLongTime = QStringLiteral("hh:nn:ss AMPM");

// Serial 0. A value on this day that carries a time is shown as the time alone, and bare times are
// placed on it.
const QDate kSerialBase(1899, 12, 30);

bool isAt(const QString &s, qsizetype i, QLatin1String word)
{
    // Near the end of the string the view is shorter than the word, so the comparison fails
    // instead of reading past the end.
    return QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Splits at ";" outside quotes and escapes.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (quoted) {
            cur += c;
            // The closing quote is kept in the section, so the later tokenizers still see quoted
            // text as literal.
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            cur += c;
            quoted = true;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // Both the backslash and the escaped character are kept for the same reason; a
            // trailing backslash falls to the last branch as plain text.
            cur += c;
            cur += pattern.at(++i);
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always appended, so the list is never empty: "" gives one empty section
    // and "0;" gives "0" and "". Callers rely on this when they take at(0).
    out << cur;
    return out;
}

enum class Kind { Number, Date, Text };

// Which kind of value a pattern lays out, by its letters outside quotes and
// escapes: a single date letter makes it a date pattern (which is why number
// patterns escape their letters, as in "\Q#,##0.00").
Kind kindOf(const QString &pattern)
{
    bool date = false;
    bool text = false;
    bool digits = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // toLatin1 gives 0 for characters outside Latin-1, which is why the branches below test lc
        // != 0 before strchr: strchr would otherwise match the string's terminator.
        const char lc = c.toLower().toLatin1();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote swallows the rest of the pattern.
            i = end < 0 ? pattern.size() : end;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (lc == 'e' && i + 1 < pattern.size() &&
                   (pattern.at(i + 1) == QLatin1Char('+') || pattern.at(i + 1) == QLatin1Char('-'))) {
            ++i;
        } else if (lc != 0 && std::strchr("dmyhnswqc", lc)) {
            date = true;
        } else if (lc == 't' && isAt(pattern, i, QLatin1String("ttttt"))) {
            date = true;
        } else if (lc == 'a' && (isAt(pattern, i, QLatin1String("am/pm")) || isAt(pattern, i, QLatin1String("ampm")) ||
                                 isAt(pattern, i, QLatin1String("a/p")))) {
            date = true;
        } else if (lc != 0 && std::strchr("@&<>!", lc)) {
            text = true;
        } else if (lc == '0' || lc == '#') {
            digits = true;
        }
    }
    // Date letters win over everything else. Text needs a text symbol with no "0" or "#", so "@;0"
    // is a number pattern, and the empty pattern falls to Number.
    if (date)
        return Kind::Date;
    return text && !digits ? Kind::Text : Kind::Number;
}

// The named patterns. "General Number" and "General Date" resolve to the
// empty pattern, which every kind treats as its general form.
QString resolveNamed(const QString &pattern)
{
    struct Named {
        const char *name;
        const char *pattern;
    };
    // Names match case-insensitively; any other string, including an unknown name, passes through
    // unchanged as a literal pattern.
    static constexpr Named named[] = {
        {"General Number", ""},
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Scientific", "0.00E+00"},
        {"Yes/No", "\"Yes\";\"Yes\";\"No\""},
        {"True/False", "\"True\";\"True\";\"False\""},
        {"On/Off", "\"On\";\"On\";\"Off\""},
        {"General Date", ""},
        {"Short Date", "dd/mm/yyyy"},
        {"Medium Date", "dd-mmm-yy"},
        {"Long Date", "dddd, d \\d\\e mmmm \\d\\e yyyy"},
        {"Short Time", "hh:nn"},
        {"Medium Time", "hh:nn AMPM"},
        {"Long Time", "hh:nn:ss AMPM"},
    };
    for (const auto &n : named)
        if (pattern.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(n.pattern);
    return pattern;
}

// ---------------------------------------------------------------- numbers

// A non-negative value as decimal digits: value = 0.<digits> x 10^pointPos.
// No digits means zero.
struct Decimal {
    QByteArray digits;
    int pointPos = 0;
};

// Basic turned a double into text with 15 significant digits before laying it
// out, and rounded that decimal text half away from zero. So 2.675 (stored as
// 2.67499999999999982...) reads 2.67500000000000 and "0.00" shows 2.68, where
// rounding the binary value would give 2.67.
Decimal decimalOf(double value)
{
    Decimal d;
    const double a = std::fabs(value);
    // Zero, infinities and NaN all leave the digits empty, so a pattern section shows them as
    // zero.
    if (a == 0 || !std::isfinite(a))
        return d;
    // Fourteen decimals after the first digit give the 15 significant digits. For 2.675 the text
    // is "2.67500000000000e+00", so digits become "267500000000000", pointPos 1, then "2675" once
    // trailing zeros go.
    const QByteArray s = QByteArray::number(a, 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype e = s.indexOf('e');
    d.digits = s.left(1) + s.mid(2, e - 2);
    d.pointPos = s.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// The digits of round(value x 10^decimals), half away from zero, without
// leading zeros ("" for zero).
QByteArray roundedDigits(const Decimal &d, int decimals)
{
    if (d.digits.isEmpty())
        return {};
    // keep counts the digits before the rounding position. For 2.675 ("2675", pointPos 1) with 2
    // decimals, keep is 3, r is "267", the next digit '5' rounds it up to "268".
    const int keep = d.pointPos + decimals;
    // A negative keep means the first digit lies at least two places below the last one kept, so
    // the value rounds to zero. With keep 0 the first digit still decides: 0.005 with 2 decimals
    // gives "1", that is 0.01.
    if (keep < 0)
        return {};
    QByteArray r = d.digits.left(keep);
    const bool up = keep < d.digits.size() && d.digits.at(keep) >= '5';
    // Pads when the value has fewer digits than places: 1200 ("12", pointPos 4) with 2 decimals
    // becomes "120000".
    if (r.size() < keep)
        r.append(QByteArray(keep - r.size(), '0'));
    if (up) {
        qsizetype i = r.size() - 1;
        // The carry runs left through nines: 9.995 with 2 decimals turns "999" into "000" and then
        // "1000", that is 10.00.
        while (i >= 0 && r.at(i) == '9')
            r[i--] = '0';
        if (i < 0)
            r.prepend('1');
        else
            r[i] = char(r.at(i) + 1);
    }
    qsizetype lead = 0;
    while (lead < r.size() && r.at(lead) == '0')
        ++lead;
    return r.mid(lead);
}

// The text Basic gives a number without a pattern: up to 15 significant
// digits, no trailing zeros, an exponent from 1E+15 up and below 0.0001.
QString generalNumber(double value)
{
    // Infinities and NaN are left to Qt's own number text.
    if (!std::isfinite(value))
        return QString::number(value);
    const Decimal d = decimalOf(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString digits = QString::fromLatin1(d.digits);
    const int exponent = d.pointPos - 1;
    QString s;
    // A decimal exponent of 15 or more, or below -4, switches to E notation: 0.0001 stays "0.0001"
    // but 0.00001 becomes "1E-05", and 123456789012345678 becomes "1.23456789012346E+17".
    if (exponent >= 15 || exponent < -4) {
        s = digits.left(1);
        if (digits.size() > 1)
            s += QLatin1Char('.') + digits.mid(1);
        s += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
             QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    } else if (d.pointPos <= 0) {
        // Values below 1: 0.05 (digits "5", pointPos -1) gives "0." + "0" + "5".
        s = QStringLiteral("0.") + QString(-d.pointPos, QLatin1Char('0')) + digits;
    } else if (d.pointPos >= digits.size()) {
        // Whole numbers get zeros up to the point: 1500 (digits "15", pointPos 4) gives "1500".
        s = digits + QString(d.pointPos - digits.size(), QLatin1Char('0'));
    } else {
        s = digits.left(d.pointPos) + QLatin1Char('.') + digits.mid(d.pointPos);
    }
    if (value < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

// text holds the literal text, "%" for Percent, and the letter and sign (such as "E+") for
// Exponent.
struct NumTok {
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent, Exponent } kind;
    QString text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<NumTok> tokenizeNumber(const QString &s)
{
    std::vector<NumTok> toks;
    // Only the first point before an exponent is the decimal point; later points, and any point or
    // comma after the exponent, become literals.
    bool seenPoint = false;
    bool seenExp = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = s.size();
            toks.push_back({NumTok::Literal, s.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                toks.push_back({NumTok::Literal, QString(s.at(++i))});
        } else if (c == QLatin1Char('0')) {
            toks.push_back({NumTok::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            toks.push_back({NumTok::Hash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExp) {
            toks.push_back({NumTok::Point, {}});
            seenPoint = true;
        } else if (c == QLatin1Char(',') && !seenExp) {
            toks.push_back({NumTok::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            toks.push_back({NumTok::Percent, QStringLiteral("%")});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !seenExp && i + 1 < s.size() &&
                   (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'))) {
            // The exponent token keeps its letter case and sign so the output can repeat them.
            toks.push_back({NumTok::Exponent, s.mid(i, 2)});
            seenExp = true;
            ++i;
        } else {
            toks.push_back({NumTok::Literal, QString(c)});
        }
    }
    return toks;
}

// The integer part: the digits fill the placeholders from the right, the
// leftmost placeholder takes every digit left over, "0" shows a zero where
// there is no digit and "#" shows nothing. Literals stay where they stand.
QString emitInteger(const std::vector<NumTok> &toks, QByteArray digits, bool grouping)
{
    // firstZero is the index, among the placeholders, of the first "0".
    int placeholders = 0;
    int firstZero = -1;
    for (const auto &t : toks) {
        if (t.kind == NumTok::Zero && firstZero < 0)
            firstZero = placeholders;
        if (t.isDigit())
            ++placeholders;
    }
    // Every placeholder from the first "0" rightwards must show a digit: in "#00" the value 5 gets
    // the digits "05".
    const int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    if (digits.size() < minDigits)
        digits.prepend(QByteArray(minDigits - digits.size(), '0'));
    const int n = int(digits.size());
    QString out;
    auto emitDigits = [&](int from, int to) {
        for (int i = std::max(from, 0); i < to; ++i) {
            out += QLatin1Char(digits.at(i));
            const int pos = n - 1 - i;
            if (grouping && pos > 0 && pos % 3 == 0)
                out += QLatin1Char(',');
        }
    };
    // With "#,##0" and the digits "1234567", offset is 3: the first placeholder takes "1234" and
    // the others "5", "6" and "7", giving "1,234,567" once emitDigits adds the group commas. A
    // negative offset (fewer digits than placeholders) leaves the leftmost placeholders empty.
    const int offset = n - placeholders;
    int j = 0;
    for (const auto &t : toks) {
        if (t.isDigit()) {
            // The first placeholder always starts at digit 0, so digits beyond the placeholder
            // count all land there.
            emitDigits(j == 0 ? 0 : offset + j, offset + j + 1);
            ++j;
        } else if (t.kind != NumTok::Comma) {
            out += t.text;
        }
    }
    // With no placeholder, such as a literal before the point, the digits follow the literals.
    if (placeholders == 0)
        emitDigits(0, n);
    return out;
}

// The decimal part: "0" always shows its digit, "#" drops trailing zeros.
QString emitFraction(const std::vector<NumTok> &toks, const QByteArray &digits)
{
    // lastZero is the last "0" placeholder; every position up to it or to the last non-zero digit
    // is shown, and "#" positions after both stay empty.
    int lastZero = -1;
    int k = 0;
    for (const auto &t : toks) {
        if (t.kind == NumTok::Zero)
            lastZero = k;
        if (t.isDigit())
            ++k;
    }
    int lastNonZero = -1;
    for (int i = 0; i < digits.size(); ++i)
        if (digits.at(i) != '0')
            lastNonZero = i;
    // ".0##" with the digits "500" shows "5"; "#" with "00" shows nothing, which yields "5." for
    // 5.
    const int shown = std::max(lastZero, lastNonZero);
    QString out;
    k = 0;
    for (const auto &t : toks) {
        if (t.isDigit()) {
            if (k <= shown)
                out += QLatin1Char(digits.at(k));
            ++k;
        } else if (t.kind != NumTok::Comma) {
            out += t.text;
        }
    }
    return out;
}

// One section applied to a value that is not negative.
QString formatSection(double value, const QString &section)
{
    const std::vector<NumTok> toks = tokenizeNumber(section);
    std::vector<NumTok> intToks, fracToks, expToks;
    bool hasPoint = false;
    QString expText;
    int percents = 0;
    // Tokens before the point go to the integer part, those after it to the fraction, and those
    // after the exponent marker to the exponent; "%" is counted wherever it is and still prints
    // from the list it landed in.
    for (const auto &t : toks) {
        if (t.kind == NumTok::Percent)
            ++percents;
        if (t.kind == NumTok::Point)
            hasPoint = true;
        else if (t.kind == NumTok::Exponent)
            expText = t.text;
        else if (!expText.isEmpty())
            expToks.push_back(t);
        else if (hasPoint)
            fracToks.push_back(t);
        else
            intToks.push_back(t);
    }
    auto countDigits = [](const std::vector<NumTok> &v) {
        return int(std::count_if(v.begin(), v.end(), [](const NumTok &t) { return t.isDigit(); }));
    };
    const int intPlaces = countDigits(intToks);
    const int fracPlaces = countDigits(fracToks);

    // A section with no placeholder, point or exponent ignores the value and prints its literals,
    // which is how "Yes", "No" and the other named word patterns work.
    if (intPlaces == 0 && fracPlaces == 0 && !hasPoint && expText.isEmpty()) {
        QString out;
        for (const auto &t : toks)
            out += t.kind == NumTok::Comma ? QStringLiteral(",") : t.text;
        return out;
    }

    // A comma between placeholders groups thousands; each comma after the
    // last integer placeholder divides the value by 1000.
    bool grouping = false;
    // In "#,##0," the first comma sets grouping and the trailing one sets scale 1, so 1234567
    // shows as "1,235".
    int scale = 0;
    int lastPlace = -1;
    for (int i = 0; i < int(intToks.size()); ++i)
        if (intToks[size_t(i)].isDigit())
            lastPlace = i;
    for (int i = 0; i < int(intToks.size()); ++i) {
        if (intToks[size_t(i)].kind != NumTok::Comma)
            continue;
        if (lastPlace >= 0 && i > lastPlace)
            ++scale;
        else
            grouping = true;
    }

    Decimal d = decimalOf(value);
    // Each "%" multiplies by 100 and each scaling comma divides by 1000, both by moving the
    // decimal point: 0.125 in "0.0%" gets pointPos 2 and shows "12.5%".
    if (!d.digits.isEmpty())
        d.pointPos += 2 * percents - 3 * scale;

    if (!expText.isEmpty()) {
        // The mantissa keeps at least one integer digit even for patterns like ".00E+00".
        const int mantissaInt = std::max(intPlaces, 1);
        const int significant = mantissaInt + fracPlaces;
        QByteArray digits(significant, '0');
        int exponent = 0;
        if (!d.digits.isEmpty()) {
            // Rounds to the significant places with the point set before the first digit: 12345 in
            // "0.00E+00" rounds "12345" to "123", exponent 5 - 1 = 4, giving "1.23E+04".
            digits = roundedDigits(Decimal{d.digits, 0}, significant);
            exponent = d.pointPos - mantissaInt;
            // A carry adds a digit: 9.996 rounds to "1000", truncated to "100" with the exponent
            // raised to 1, giving "1.00E+01".
            if (digits.size() > significant) {
                digits.truncate(significant);
                ++exponent;
            }
        }
        QByteArray intDigits = digits.left(mantissaInt);
        // Leading zeros are dropped so a "#" shows nothing for zero; a "0" placeholder puts the
        // zero back in emitInteger.
        while (intDigits.startsWith('0'))
            intDigits.remove(0, 1);
        QString out = emitInteger(intToks, intDigits, false);
        if (hasPoint)
            out += QLatin1Char('.');
        out += emitFraction(fracToks, digits.mid(mantissaInt));
        out += expText.at(0);
        // "E-" shows a sign only for negative exponents; "E+" always shows one.
        if (exponent < 0)
            out += QLatin1Char('-');
        else if (expText.at(1) == QLatin1Char('+'))
            out += QLatin1Char('+');
        // The number of "0"s after the exponent marker is its minimum width: exponent 4 in "E+00"
        // prints "04", in "E+#" just "4".
        const int expZeros =
            int(std::count_if(expToks.begin(), expToks.end(), [](const NumTok &t) { return t.kind == NumTok::Zero; }));
        bool placed = false;
        for (const auto &t : expToks) {
            if (t.isDigit()) {
                // The whole exponent prints at the first placeholder and the other placeholders
                // add nothing.
                if (!placed)
                    out += QString::number(std::abs(exponent)).rightJustified(expZeros, QLatin1Char('0'));
                placed = true;
            } else {
                out += t.kind == NumTok::Comma ? QStringLiteral(",") : t.text;
            }
        }
        return out;
    }

    // r holds round(value x 10^fracPlaces); its last fracPlaces digits are the fraction. 0.05 in
    // "0.00" gives r "5", no integer digits, fraction "05", and the "0" placeholder shows "0.05".
    const QByteArray r = roundedDigits(d, fracPlaces);
    const QByteArray intDigits = r.size() > fracPlaces ? r.left(r.size() - fracPlaces) : QByteArray();
    QByteArray frac = r.size() >= fracPlaces ? r.right(fracPlaces) : r;
    if (frac.size() < fracPlaces)
        frac.prepend(QByteArray(fracPlaces - frac.size(), '0'));

    QString out = emitInteger(intToks, intDigits, grouping);
    if (hasPoint)
        out += QLatin1Char('.'); // shown even with no digit after it: 5 in "#,###.##" is "5."
    return out + emitFraction(fracToks, frac);
}

// Sections: positive;negative;zero. The section is chosen by the value as
// given, before rounding, and a single section marks a negative value with a
// leading "-": Basic showed -0.001 in "0.00" as "-0.00", and this program
// keeps showing what it always showed.
QString formatNumber(double value, const QString &pattern)
{
    // The empty pattern, which "General Number" also resolves to, gives Basic's plain number text.
    if (pattern.isEmpty())
        return generalNumber(value);
    const QStringList sections = splitSections(pattern);
    auto apply = [](double v, const QString &section) {
        return section.isEmpty() ? generalNumber(v) : formatSection(v, section);
    };
    // The negative section gets the magnitude and must show any sign itself: "0;(0)" shows -5 as
    // "(5)". An empty or missing second section falls back to "-" plus the first.
    if (value < 0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return apply(-value, sections.at(1));
        return QLatin1Char('-') + apply(-value, sections.at(0));
    }
    // The zero section is used only for an exact 0; 0.001 takes the first section even if it
    // rounds to zero.
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return apply(0, sections.at(2));
    return apply(value, sections.at(0));
}

// ---------------------------------------------------------------- dates

struct DateTok {
    char kind; // 0 literal, 'A' AM/PM, else the pattern letter
    // The run length for letters, the matched length for AM/PM, 0 for literals.
    int length;
    QString text;
};

std::vector<DateTok> tokenizeDate(const QString &s)
{
    std::vector<DateTok> toks;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        const char lc = c.toLower().toLatin1();
        if (c == QLatin1Char('"')) {
            qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = s.size();
            toks.push_back({0, 0, s.mid(i + 1, end - i - 1)});
            // An unclosed quote makes end the string size, so i passes the end and the loop stops.
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                toks.push_back({0, 0, QString(s.at(i + 1))});
            // A trailing backslash is skipped without output.
            i += 2;
            continue;
        }
        // An "a" that does not start one of the AM/PM forms falls through and is emitted as a
        // literal.
        if (lc == 'a') {
            qsizetype len = 0;
            if (isAt(s, i, QLatin1String("am/pm")))
                len = 5;
            else if (isAt(s, i, QLatin1String("ampm")))
                len = 4;
            else if (isAt(s, i, QLatin1String("a/p")))
                len = 3;
            if (len > 0) {
                toks.push_back({'A', int(len), s.mid(i, len)});
                i += len;
                continue;
            }
        }
        const bool isLetter = lc != 0 && std::strchr("dmyhnswqc", lc) != nullptr;
        if (isLetter || (lc == 't' && isAt(s, i, QLatin1String("ttttt")))) {
            qsizetype run = 1;
            // Runs are counted case-insensitively and any excess starts a new token: "yyy" is "yy"
            // then "y" (day of year), and seven "d"s are "dddddd" then "d".
            while (i + run < s.size() && s.at(i + run).toLower() == c.toLower())
                ++run;
            int take = 1;
            switch (lc) {
            case 'd':
                take = int(std::min<qsizetype>(run, 6));
                break;
            case 'm':
                take = int(std::min<qsizetype>(run, 4));
                break;
            case 'y':
                take = run >= 4 ? 4 : (run >= 2 ? 2 : 1);
                break;
            case 'h':
            case 'n':
            case 's':
            case 'w':
                take = int(std::min<qsizetype>(run, 2));
                break;
            case 't':
                take = 5;
                break;
            default:
                take = 1;
                break;
            }
            toks.push_back({lc, take, {}});
            i += take;
            continue;
        }
        toks.push_back({0, 0, QString(c)});
        ++i;
    }
    return toks;
}

QString two(int n)
{
    // Zero-pads to two digits: 5 becomes "05".
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

int weekdayNumber(const QDate &d)
{
    // Qt numbers Monday 1 to Sunday 7, so Sunday becomes 7 % 7 + 1 = 1 and Monday 2.
    return d.dayOfWeek() % 7 + 1;
} // 1 = Sunday

// Declared ahead because generalDate and formatDate call each other.
QString formatDate(const QDate &date, const QTime &time, const QString &pattern);

QString generalDate(const QDate &date, const QTime &time)
{
    // Midnight counts as no time: serial 1.0 shows "31/12/1899" and serial 0.5 shows only
    // "12:00:00 PM".
    const bool hasTime = time.msecsSinceStartOfDay() != 0;
    if (date == kSerialBase && hasTime)
        return formatDate(date, time, kLongTime);
    QString s = formatDate(date, time, kShortDate);
    if (hasTime)
        s += QLatin1Char(' ') + formatDate(date, time, kLongTime);
    return s;
}

QString formatDate(const QDate &date, const QTime &time, const QString &pattern)
{
    if (pattern.isEmpty())
        return generalDate(date, time);
    const std::vector<DateTok> toks = tokenizeDate(pattern);
    bool twelveHour = false;
    // Any AM/PM token anywhere in the pattern puts every hour in the pattern on the 12-hour clock.
    for (const auto &t : toks)
        twelveHour = twelveHour || t.kind == 'A';
    QString out;
    // previous holds the last non-literal token, so in "hh:mm" the ":" does not hide the hour and
    // "mm" reads as minutes.
    char previous = 0;
    for (const auto &t : toks) {
        switch (t.kind) {
        case 0:
            out += t.text;
            break;
        case 'd':
            switch (t.length) {
            // One "d" is the day, two pad it, three and four give the weekday, five the short date
            // and six the long date.
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += two(date.day());
                break;
            case 3:
                out += SpanishWeekdayAbbrev(weekdayNumber(date));
                break;
            case 4:
                out += SpanishWeekdayName(weekdayNumber(date));
                break;
            case 5:
                out += formatDate(date, time, kShortDate);
                break;
            default:
                out += formatDate(date, time, kLongDate);
                break;
            }
            break;
        case 'm':
            // Right after an hour, "m" and "mm" (any case) are the minutes.
            if (t.length <= 2 && previous == 'h')
                out += t.length == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (t.length == 1)
                out += QString::number(date.month());
            else if (t.length == 2)
                out += two(date.month());
            else if (t.length == 3)
                out += SpanishMonthAbbrev(date.month());
            else
                out += SpanishMonthName(date.month());
            break;
        case 'n':
            out += t.length == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case 's':
            out += t.length == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case 'h': {
            int h = time.hour();
            if (twelveHour) {
                // 0 and 12 both show as 12, and 13 as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.length == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'y':
            // A single "y" is the day of the year, "yy" the last two digits, "yyyy" the full year.
            if (t.length == 1)
                out += QString::number(date.dayOfYear());
            else if (t.length == 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.year());
            break;
        case 'w':
            if (t.length == 1) {
                out += QString::number(weekdayNumber(date));
            } else {
                // Weeks start on Sunday and week 1 holds 1 January.
                const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
                out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            break;
        case 'q':
            // Months 1-3 give 1 and months 10-12 give 4.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case 't':
            out += formatDate(date, time, kLongTime);
            break;
        case 'c':
            out += generalDate(date, time);
            break;
        case 'A': {
            // Noon and later count as PM.
            const bool am = time.hour() < 12;
            if (t.length == 4) // "AMPM": the designator itself, always in capitals
                out += am ? QStringLiteral("AM") : QStringLiteral("PM");
            else if (t.length == 5) // "AM/PM", "am/pm": as written
                out += am ? t.text.left(2) : t.text.mid(3, 2);
            else // "A/P", "a/p"
                out += am ? t.text.left(1) : t.text.mid(2, 1);
            break;
        }
        default:
            break;
        }
        // Literals leave previous alone, so only the last letter token decides whether "m" means
        // minutes.
        if (t.kind != 0)
            previous = t.kind;
    }
    return out;
}

// Day numbers from 30 December 1899, the time as the fraction of a day.
double serialOf(const QDate &date, const QTime &time)
{
    const double days = double(kSerialBase.daysTo(date));
    const double frac = time.msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the time fraction is subtracted so the magnitude grows: 29 December
    // 1899 06:00 gives -1.25, which fromSerial reads back as the same date and time.
    return days >= 0 ? days + frac : days - frac;
}

void fromSerial(double serial, QDate *date, QTime *time)
{
    qint64 days = qint64(std::trunc(serial));
    // Rounds to whole seconds, dropping milliseconds; the date keeps the whole-day part truncated
    // towards zero.
    qint64 secs = std::llround(std::fabs(serial - double(days)) * 86400.0);
    // Rounding can reach a full day: 0.999999999 gives 86400 seconds, which becomes midnight of
    // day 1.
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    *date = kSerialBase.addDays(days);
    *time = QTime(0, 0).addSecs(int(secs));
}

// ---------------------------------------------------------------- texts

// "@" shows a character or a blank, "&" a character or nothing; they fill
// from the right unless "!" asks for left to right; "<" and ">" change case.
QString formatText(const QString &value, const QString &section)
{
    struct Tok {
        bool placeholder;
        QChar ch;
        QString text;
    };
    std::vector<Tok> toks;
    // Whichever of "<" or ">" comes last wins.
    bool upper = false;
    bool lower = false;
    bool leftToRight = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = section.size();
            toks.push_back({false, {}, section.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                toks.push_back({false, {}, QString(section.at(++i))});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            toks.push_back({true, c, {}});
        } else if (c == QLatin1Char('>')) {
            upper = true;
            lower = false;
        } else if (c == QLatin1Char('<')) {
            lower = true;
            upper = false;
        } else if (c == QLatin1Char('!')) {
            leftToRight = true;
        } else {
            toks.push_back({false, {}, QString(c)});
        }
    }
    const QString v = upper ? value.toUpper() : lower ? value.toLower() : value;
    const int places = int(std::count_if(toks.begin(), toks.end(), [](const Tok &t) { return t.placeholder; }));
    QString out;
    // With no placeholder the literals come first and the whole value is appended.
    if (places == 0) {
        for (const auto &t : toks)
            out += t.text;
        return out + v;
    }
    // n and places decide the fill: "abcde" in "@@@" gives "abc", "d", "e" (the first placeholder
    // takes the excess), and "ab" in "(@@@)" gives "( ab)".
    const int n = int(v.size());
    int j = 0;
    for (const auto &t : toks) {
        if (!t.placeholder) {
            out += t.text;
            continue;
        }
        QString piece;
        if (leftToRight) {
            // Left to right the last placeholder takes the remainder: "ab" in "!@@@" gives "ab ".
            piece = j == places - 1 ? v.mid(j) : (j < n ? QString(v.at(j)) : QString());
        } else {
            const int at = n - places + j;
            piece = j == 0 ? v.left(std::max(at + 1, 0)) : (at >= 0 ? QString(v.at(at)) : QString());
        }
        // An empty position shows a blank under "@" and nothing under "&".
        if (piece.isEmpty() && t.ch == QLatin1Char('@'))
            piece = QStringLiteral(" ");
        out += piece;
        ++j;
    }
    return out;
}

// A text that Basic would take for a number: digits with "," groups, a point,
// a sign and an exponent.
bool readNumber(const QString &text, double *value)
{
    // Accepts text like " -1,234.5e3 ", with commas anywhere after the first digit and blanks
    // around the sign.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*[+-]?\s*(?:\d[\d,]*(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?\s*$)"));
    if (!re.match(text).hasMatch())
        return false;
    QString t = text;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

QString formatDateParts(const QDate &date, const QTime &time, const QString &pattern)
{
    const QString p = resolveNamed(pattern);
    switch (kindOf(p)) {
    case Kind::Number:
        // A number pattern shows the serial number, so 31/12/1899 in "0.00" gives "1.00"; the
        // empty pattern, also classed as Number, gives the general date.
        return p.isEmpty() ? generalDate(date, time) : formatNumber(serialOf(date, time), p);
    case Kind::Text:
        // Text patterns lay out the general date text.
        return formatText(generalDate(date, time), splitSections(p).at(0));
    case Kind::Date:
        break;
    }
    return formatDate(date, time, splitSections(p).at(0));
}

int monthFromWord(const QString &word)
{
    // Only the Spanish names and abbreviations are known, in any case; anything else gives 0,
    // which makes the date invalid later.
    for (int m = 1; m <= 12; ++m)
        if (word.compare(SpanishMonthAbbrev(m), Qt::CaseInsensitive) == 0 ||
            word.compare(SpanishMonthName(m), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

int fullYear(const QString &text)
{
    const int y = text.toInt();
    // Longer years are kept; two digits below 30 fall in the 2000s, so "29" is 2029 and "30" is
    // 1930.
    if (text.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

} // namespace

QString SpanishMonthAbbrev(int month)
{
    // Any month outside 1-12 gives an empty string; the weekday functions below do the same
    // outside 1-7 (1 = Sunday).
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthAbbrev[size_t(month - 1)]) : QString();
}

QString SpanishMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthName[size_t(month - 1)]) : QString();
}

QString SpanishWeekdayAbbrev(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(kWeekdayAbbrev[size_t(weekday - 1)]) : QString();
}

QString SpanishWeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(kWeekdayName[size_t(weekday - 1)]) : QString();
}

QString VbFormat(double value, const QString &pattern)
{
    const QString p = resolveNamed(pattern);
    switch (kindOf(p)) {
    case Kind::Date: {
        // The serials of 1 January 100 and of the day after 31 December 9999.
        if (!(value > -657435.0 && value < 2958466.0))
            throw std::overflow_error(OverflowText);
        QDate date;
        QTime time;
        fromSerial(value, &date, &time);
        return formatDate(date, time, splitSections(p).at(0));
    }
    case Kind::Text:
        // Text patterns lay out Basic's general text of the number.
        return formatText(generalNumber(value), splitSections(p).at(0));
    case Kind::Number:
        break;
    }
    return formatNumber(value, p);
}

QString VbFormat(const QDateTime &value, const QString &pattern)
{
    // Invalid values give an empty string instead of formatting.
    if (!value.isValid())
        return {};
    return formatDateParts(value.date(), value.time(), pattern);
}

QString VbFormat(const QDate &value, const QString &pattern)
{
    if (!value.isValid())
        return {};
    // A date alone is taken at midnight, so the general form shows no time.
    return formatDateParts(value, QTime(0, 0), pattern);
}

QString VbFormat(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull()) {
        // The fourth section of a number pattern is the text for Null.
        const QStringList sections = splitSections(resolveNamed(pattern));
        return sections.size() >= 4 ? formatSection(0, sections.at(3)) : QString();
    }
    if (HoldsNumber(value))
        return VbFormat(value.toDouble(), pattern);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return VbFormat(value.toDateTime(), pattern);
    case QMetaType::QDate:
        return VbFormat(value.toDate(), pattern);
    case QMetaType::QTime:
        // A bare time sits on the base date, so the general form shows only the time.
        return formatDateParts(kSerialBase, value.toTime(), pattern);
    case QMetaType::Bool:
        return VbFormat(value.toBool() ? -1.0 : 0.0, pattern); // Basic's True is -1
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Character types format as their numeric code.
        return VbFormat(value.toDouble(), pattern);
    case QMetaType::QString:
        break;
    default:
        // Any other type is shown by its QVariant text, ignoring the pattern.
        return value.toString();
    }
    const QString text = value.toString();
    const QString p = resolveNamed(pattern);
    // The raw pattern is tested here, so only a truly empty pattern returns the text untouched;
    // "General Number" goes on to the checks below.
    if (pattern.isEmpty())
        return text;
    const Kind kind = kindOf(p);
    if (kind == Kind::Text)
        return formatText(text, splitSections(p).at(0));
    double number = 0;
    const bool isNumber = readNumber(text, &number);
    // Numeric text under a number pattern is formatted as that number: "1,234.5" with "Standard"
    // gives "1,234.50".
    if (kind == Kind::Number && isNumber)
        return formatNumber(number, p);
    // Other text is tried as a date, which serves date patterns and turns date text under a number
    // pattern into its serial.
    const QDateTime dt = ParseVbDateTime(text);
    if (dt.isValid())
        return formatDateParts(dt.date(), dt.time(), p);
    // Numeric text that is not a date, under a date pattern, is read as a serial.
    if (isNumber)
        return VbFormat(number, p);
    return text;
}

bool HoldsNumber(const QVariant &value)
{
    // Integer and floating types only; Bool and the character types are left to the caller's own
    // cases.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QDateTime ParseVbDateTime(const QString &input)
{
    // The time part: a blank or "T" separator, h:mm, optional :ss and .fff, and an optional a or p
    // with an optional m and dots, in either case.
    static const QString time =
        QStringLiteral(R"((?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?\s*([AaPp])?(?:\.?\s?[Mm]\.?)?)");
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:)") + time +
                                        QStringLiteral(")?$"));
    static const QRegularExpression named(QStringLiteral(R"(^(\d{1,2})[-/ .]([^\d\s\-/.]+)\.?[-/ .](\d{4}|\d{2})(?:)") +
                                          time + QStringLiteral(")?$"));
    static const QRegularExpression numeric(QStringLiteral(R"(^(\d{1,2})([-/.])(\d{1,2})\2(\d{4}|\d{2})(?:)") + time +
                                            QStringLiteral(")?$"));
    // mid(9) drops the separator group "(?:\s+|T)", so a bare time begins at the hour.
    static const QRegularExpression timeOnly(QStringLiteral("^") + time.mid(9) + QStringLiteral("$"));

    const QString text = input.trimmed();
    int year = 0;
    int month = 0;
    int day = 0;
    int timeAt = 0;
    QRegularExpressionMatch m;
    // The ISO form is tried first; the others read the day first, so "05/06/07" is 5 June 2007.
    // The backreference makes the numeric form need the same separator twice, so "1/2-2020" fails.
    if ((m = iso.match(text)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        timeAt = 4;
    } else if ((m = named.match(text)).hasMatch()) {
        day = m.captured(1).toInt();
        month = monthFromWord(m.captured(2));
        year = fullYear(m.captured(3));
        timeAt = 4;
    } else if ((m = numeric.match(text)).hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        year = fullYear(m.captured(4));
        timeAt = 5;
    } else if ((m = timeOnly.match(text)).hasMatch()) {
        year = kSerialBase.year();
        month = kSerialBase.month();
        day = kSerialBase.day();
        // timeAt is the index of the hour group; minute, second, fraction and the a/p letter
        // follow in that order.
        timeAt = 1;
    } else {
        return {};
    }
    const QDate date(year, month, day);
    // Impossible days such as 31/02, and unknown month words (month 0), give an invalid QDateTime.
    if (!date.isValid())
        return {};
    QTime t(0, 0);
    if (m.capturedLength(timeAt) > 0) {
        int hour = m.captured(timeAt).toInt();
        const int minute = m.captured(timeAt + 1).toInt();
        const int second = m.captured(timeAt + 2).toInt();
        // The fraction is padded on the right, so ".5" is 500 ms; a missing one pads to "000".
        const int msec = m.captured(timeAt + 3).leftJustified(3, QLatin1Char('0')).toInt();
        const QString half = m.captured(timeAt + 4).toLower();
        if (!half.isEmpty()) {
            // With a or p the hour must be 1-12: 12 a becomes 0, 12 p stays 12, 1 p becomes 13.
            if (hour < 1 || hour > 12)
                return {};
            hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
        }
        t = QTime(hour, minute, second, msec);
        // Out-of-range parts such as minute 60 or hour 24 make the QTime invalid and the parse
        // fails.
        if (!t.isValid())
            return {};
    }
    return QDateTime(date, t);
}

} // namespace qinv::format
