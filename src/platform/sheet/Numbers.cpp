#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/sheet/Csv.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

constexpr qint64 MsecsPerDay = 86400000;

// Day 0 of the serial numbers. The 1900 system counts 29 February 1900, a day that never was, so from
// 1 March 1900 on its serials count from 30 December 1899, and before that from 31 December.
const QDate Epoch1900(1899, 12, 30);
const QDate Epoch1904(1904, 1, 1);
constexpr qint64 FirstSerialAfterFalseLeapDay = 61;

// The serials and days a workbook's dates remember: a few thousand, so that the dates of a sheet (a few years of
// days, their most used times) are worked out once, in little memory however many the sheet holds.
constexpr size_t CachedSerials = 4096;
constexpr size_t CachedDays = 4096;

size_t slotOf(quint64 key, size_t size)
{
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (size - 1);
}

// Most numbers of a sheet are written -?digits[.digits] with few digits. Their digits make a whole number of at
// most 2^53 and the point divides it by a power of ten of at most 10^22, both exact as doubles: the quotient,
// rounded once, is the double nearest the text, as from_chars gives it. False, with `value` untouched, for any
// other spelling (an exponent, more digits), which from_chars reads.
bool parseShortDecimal(std::string_view text, double &value)
{
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 MostExact = quint64(1) << 53;
    constexpr size_t MostDigits = 19; // their whole number fits in 64 bits
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    quint64 whole = 0;
    size_t digits = 0;
    size_t decimals = 0;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > MostDigits)
                return false;
            whole = whole * 10 + quint64(c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || whole > MostExact || decimals >= std::size(PowersOfTen))
        return false;
    const double magnitude = double(whole) / PowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

void appendExactNumber(QByteArray &out, double value)
{
    if (value == 0 || !std::isfinite(value)) {
        out += '0';
        return;
    }
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr - buffer);
}

bool parseNumber(std::string_view text, double &value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    if (parseShortDecimal(text, value))
        return true;
    // Only plain decimal spellings; from_chars alone would also take "inf", "nan" and the like.
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    if (!digit)
        return false;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
}

bool parseNumber(QStringView text, double &value)
{
    if (text.size() > 64)
        return false;
    const QByteArray latin = text.toLatin1();
    return parseNumber(std::string_view(latin.constData(), size_t(latin.size())), value);
}

double serialFromDateTime(const QDateTime &value, bool date1904)
{
    const QDate date = value.date();
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(MsecsPerDay);
    if (date1904)
        return double(Epoch1904.daysTo(date)) + fraction;
    qint64 days = Epoch1900.daysTo(date);
    if (days < FirstSerialAfterFalseLeapDay && days > 0)
        --days;
    return double(days) + fraction;
}

bool wallClockFromSerial(double serial, bool date1904, QDate &date, int &msecs)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        return false;
    auto days = qint64(std::floor(serial));
    qint64 ms = std::llround((serial - double(days)) * double(MsecsPerDay));
    if (ms >= MsecsPerDay) {
        ++days;
        ms -= MsecsPerDay;
    }
    if (date1904)
        date = Epoch1904.addDays(days);
    else if (days >= FirstSerialAfterFalseLeapDay || days < 0)
        date = Epoch1900.addDays(days);
    else if (days == FirstSerialAfterFalseLeapDay - 1)
        date = QDate(1900, 2, 28); // the false 29 February
    else
        date = Epoch1900.addDays(days + 1);
    msecs = int(ms);
    return true;
}

QDateTime dateTimeFromSerial(double serial, bool date1904)
{
    QDate date;
    int msecs = 0;
    if (!wallClockFromSerial(serial, date1904, date, msecs))
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

QDateTime LocalDates::dateTime(double serial, bool date1904)
{
    // Dates without a time of day come back again and again, dates with one seldom: each kind has a table of its
    // own, so that a column of the second never pushes the first out.
    if (m_serials.empty())
        m_serials.resize(2 * CachedSerials);
    quint64 bits = 0;
    std::memcpy(&bits, &serial, sizeof bits);
    const size_t table = serial == std::floor(serial) ? 0 : CachedSerials;
    Serial &slot = m_serials[table + slotOf(bits ^ quint64(date1904), CachedSerials)];
    if (!slot.used || slot.serial != serial || slot.date1904 != date1904) {
        slot.value = dateTimeFromSerial(serial, date1904);
        slot.serial = serial;
        slot.date1904 = date1904;
        slot.used = true;
    }
    return slot.value;
}

QString LocalDates::text(double serial, bool date1904)
{
    QDate date;
    int msecs = 0;
    if (!wallClockFromSerial(serial, date1904, date, msecs))
        return {};
    if (date.year() < 1000 || date.year() > 9999 || !clocksKept(date)) {
        const QDateTime when = dateTime(serial, date1904);
        if (!when.isValid())
            return {};
        return when.toString(when.time().msecsSinceStartOfDay() == 0 ? QStringLiteral("dd/MM/yyyy")
                                                                     : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    char out[19];
    const auto put = [&out](size_t at, int value) {
        out[at] = char('0' + value / 10);
        out[at + 1] = char('0' + value % 10);
    };
    put(0, date.day());
    out[2] = '/';
    put(3, date.month());
    out[5] = '/';
    put(6, date.year() / 100);
    put(8, date.year() % 100);
    if (msecs == 0)
        return QString::fromLatin1(out, 10);
    const int seconds = msecs / 1000; // cut, as QTime::second() cuts them
    out[10] = ' ';
    put(11, seconds / 3600);
    out[13] = ':';
    put(14, seconds / 60 % 60);
    out[16] = ':';
    put(17, seconds % 60);
    return QString::fromLatin1(out, 19);
}

bool LocalDates::clocksKept(QDate day)
{
    if (m_days.empty())
        m_days.resize(CachedDays);
    const qint64 julianDay = day.toJulianDay();
    Day &slot = m_days[slotOf(quint64(julianDay), CachedDays)];
    if (!slot.used || slot.julianDay != julianDay) {
        // The time zone database never changes a zone's clocks twice within a day (its changes are days apart):
        // when both midnights are shown as written and stand as far from UTC, no change fell between them. A
        // midnight the clocks skip is invalid, and stands 0 from UTC whatever the zone: it keeps nothing.
        const QDate next = day.addDays(1);
        const QDateTime start(day, QTime(0, 0)), end(next, QTime(0, 0));
        slot.kept = start.isValid() && end.isValid() && start.date() == day && start.time() == QTime(0, 0) &&
                    end.date() == next && end.time() == QTime(0, 0) && start.offsetFromUtc() == end.offsetFromUtc();
        slot.julianDay = julianDay;
        slot.used = true;
    }
    return slot.kept;
}

bool serialFromIsoText(QStringView text, bool date1904, double &serial)
{
    // Qt reads yyyy-MM-dd, then 'T' or ' ' and a time of day; a time that ends in Z or holds a sign names its
    // offset from UTC, which the value keeps as written. A text without one is read as if it named UTC, so
    // that no local clock moves it.
    constexpr qsizetype DateLength = 10;
    const QStringView time = text.size() > DateLength + 1 ? text.sliced(DateLength + 1) : QStringView();
    QDateTime written;
    if (text.size() == DateLength)
        written = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
    else if (!time.isEmpty() && !time.endsWith(u'Z', Qt::CaseInsensitive) && !time.contains(u'+') &&
             !time.contains(u'-'))
        written = QDateTime::fromString(text.toString() + u'Z', Qt::ISODateWithMs);
    else
        written = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!written.isValid())
        return false;
    serial = serialFromDateTime(written, date1904);
    return true;
}

bool parseIndex(std::string_view text, quint32 &value)
{
    if (text.empty() || text.size() > 10)
        return false;
    quint64 parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        parsed = parsed * 10 + quint64(c - '0');
    }
    if (parsed > 0xFFFFFFFFu)
        return false;
    value = quint32(parsed);
    return true;
}

bool parseCellName(std::string_view name, quint32 &row, quint32 &column)
{
    size_t i = 0;
    quint32 col = 0;
    while (i < name.size() && i < 4) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + quint32(c - 'A' + 1);
        ++i;
    }
    if (i == 0 || col > quint32(MaxColumns))
        return false;
    quint64 r = 0;
    const size_t digitsBegin = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digitsBegin < 8) {
        r = r * 10 + quint64(name[i] - '0');
        ++i;
    }
    if (i == digitsBegin || i != name.size() || r < 1 || r > quint64(MaxRows))
        return false;
    row = quint32(r);
    column = col;
    return true;
}

void appendColumnName(QByteArray &out, quint32 column)
{
    char letters[4];
    int n = 0;
    while (column > 0 && n < 4) {
        const quint32 rest = (column - 1) % 26;
        letters[n++] = char('A' + rest);
        column = (column - 1) / 26;
    }
    while (n > 0)
        out += letters[--n];
}

bool escapeAt(QStringView text, qsizetype at, char16_t *code)
{
    if (at + 6 >= text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    char16_t value = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        value = char16_t(value * 16 + digit);
    }
    if (code)
        *code = value;
    return true;
}

} // namespace qinv::sheet::detail

namespace qinv::sheet {

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, what a worksheet keeps of a number and what Basic shows of one.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string text(buffer);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int point = exponent + 1; // digits before the decimal point
    std::string out = negative ? "-" : "";
    if (point <= 0) {
        out += "0." + std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) >= digits.size()) {
        out += digits + std::string(size_t(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    }
    return QString::fromLatin1(out);
}

} // namespace qinv::sheet
