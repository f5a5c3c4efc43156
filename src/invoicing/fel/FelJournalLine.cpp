#include "invoicing/fel/FelJournalLine.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qinv::fel {

namespace {

namespace json = net::json;
using json::Json;

// An object found whole in the line: its "{", and just past its "}".
struct WholeObject {
    qsizetype at = 0;
    qsizetype end = 0;
};

// What a reading expects next in the object or array it is in.
enum class Awaits : quint8 {
    FirstKey,  // just after "{": a key, or "}"
    Key,       // after "," in an object
    Colon,     // after a key
    Value,     // after ":"
    FirstItem, // just after "[": a value, or "]"
    Item,      // after "," in an array
    Separator, // after a value: ",", or the closing bracket
};

// Where a reading stands inside a token.
enum class Within : quint8 {
    Nothing,   // between tokens
    Text,      // a string
    Escape,    // just after "\" in a string
    Hex,       // the four digits of "\u"
    LowEscape, // after a high surrogate's "\uXXXX": the "\" of its low half
    LowU,      // and its "u"
    Utf8,      // the continuation bytes of a character of several bytes
    Number,
    Literal, // true, false, null
};

enum class NumberPart : quint8 { Minus, Zero, Whole, Point, Fraction, E, ExponentSign, Exponent };

struct OpenBracket {
    qsizetype at = -1; // an object's "{"
    int height = 1;    // how deep the brackets it holds nest, itself counted
    bool array = false;
    Awaits awaits = Awaits::FirstKey;
};

// Whether the number the reader of JSON would make of the text is finite: the reader takes a number that fits
// no 64-bit integer as a double, and refuses one beyond the double's range. A number of at most 300 digits
// before its exponent's point is far inside it; any other is read as the reader reads it, with the point of
// the C library's locale.
bool finiteNumber(const char *text, qsizetype size, qsizetype wholeDigits, qint64 exponent)
{
    if (wholeDigits + std::max<qint64>(exponent, 0) <= 300)
        return true;
    std::string number(text, size_t(size));
    const lconv *locale = std::localeconv();
    const char point = locale && locale->decimal_point && *locale->decimal_point ? *locale->decimal_point : '.';
    std::replace(number.begin(), number.end(), '.', point);
    return std::isfinite(std::strtod(number.c_str(), nullptr));
}

// One reading of JSON, from the "{" of a line where it began, one byte at a time, as json::tryParse would
// read the object that begins there: every byte the reader of JSON refuses ends it. Every object it opens on
// its way is read as it would be read from its own "{": when one closes, the entry that "{" begins ends there.
class ObjectReading {
public:
    enum class Step { Reading, Opened, Closed, Refused };

    explicit ObjectReading(qsizetype at) { m_open.push_back({at}); }

    // Begins again at another "{", as new, keeping only the room it had.
    void restart(qsizetype at)
    {
        std::vector<OpenBracket> room = std::move(m_open);
        room.clear();
        *this = ObjectReading();
        m_open = std::move(room);
        m_open.push_back({at});
    }

    // Reads the byte at `at`; an object that closes whole there joins `found`. Opened: the byte began an
    // object inside this one. Closed: the object this reading began at has closed.
    Step read(const char *line, qsizetype at, std::vector<WholeObject> &found)
    {
        const auto c = static_cast<unsigned char>(line[at]);
        switch (m_within) {
        case Within::Nothing:
            return between(c, at, found);
        case Within::Text:
            if (c == '"') {
                m_within = Within::Nothing;
                m_open.back().awaits = m_key ? Awaits::Colon : Awaits::Separator;
            } else if (c == '\\') {
                m_within = Within::Escape;
            } else if (c < 0x20) {
                return Step::Refused;
            } else if (c >= 0x80 && !leadByte(c)) {
                return Step::Refused;
            }
            return Step::Reading;
        case Within::Escape:
            if (c == 'u')
                return startHex();
            if (c != '"' && c != '\\' && c != '/' && c != 'b' && c != 'f' && c != 'n' && c != 'r' && c != 't')
                return Step::Refused;
            m_within = Within::Text;
            return Step::Reading;
        case Within::Hex:
            return hexDigit(c);
        case Within::LowEscape:
            if (c != '\\')
                return Step::Refused;
            m_within = Within::LowU;
            return Step::Reading;
        case Within::LowU:
            return c == 'u' ? startHex() : Step::Refused;
        case Within::Utf8:
            if (c < m_utf8Low || c > m_utf8High)
                return Step::Refused;
            m_utf8Low = 0x80;
            m_utf8High = 0xBF;
            if (--m_utf8Left == 0)
                m_within = Within::Text;
            return Step::Reading;
        case Within::Number:
            return numberByte(line, c, at, found);
        case Within::Literal:
            if (c != static_cast<unsigned char>(*m_literal))
                return Step::Refused;
            if (*++m_literal == '\0') {
                m_within = Within::Nothing;
                m_open.back().awaits = Awaits::Separator;
            }
            return Step::Reading;
        }
        return Step::Refused;
    }

private:
    ObjectReading() = default;

    Step between(unsigned char c, qsizetype at, std::vector<WholeObject> &found)
    {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return Step::Reading;
        OpenBracket &top = m_open.back();
        switch (top.awaits) {
        case Awaits::FirstKey:
            if (c == '}')
                return close(at, found);
            [[fallthrough]];
        case Awaits::Key:
            if (c != '"')
                return Step::Refused;
            m_within = Within::Text;
            m_key = true;
            return Step::Reading;
        case Awaits::Colon:
            if (c != ':')
                return Step::Refused;
            top.awaits = Awaits::Value;
            return Step::Reading;
        case Awaits::FirstItem:
            if (c == ']')
                return close(at, found);
            [[fallthrough]];
        case Awaits::Value:
        case Awaits::Item:
            return value(c, at);
        case Awaits::Separator:
            if (c == ',') {
                top.awaits = top.array ? Awaits::Item : Awaits::Key;
                return Step::Reading;
            }
            if (c == (top.array ? ']' : '}'))
                return close(at, found);
            return Step::Refused;
        }
        return Step::Refused;
    }

    Step value(unsigned char c, qsizetype at)
    {
        switch (c) {
        case '{':
            open({at});
            return Step::Opened;
        case '[':
            open({-1, 1, true, Awaits::FirstItem});
            return Step::Reading;
        case '"':
            m_within = Within::Text;
            m_key = false;
            return Step::Reading;
        case 't':
            return literal("rue");
        case 'f':
            return literal("alse");
        case 'n':
            return literal("ull");
        case '-':
            return number(at, NumberPart::Minus, 0);
        case '0':
            return number(at, NumberPart::Zero, 1);
        default:
            if (c >= '1' && c <= '9')
                return number(at, NumberPart::Whole, 1);
            return Step::Refused;
        }
    }

    // An object or array held more than json::MaxDepth deep can never be read whole: what it holds already
    // nests too deep. Only the brackets above it are kept; once the reading is back down to them, it ends.
    // Each "{" it would still have taken begins a reading of its own, which finds the same.
    void open(const OpenBracket &bracket)
    {
        constexpr size_t kept = json::MaxDepth + 1;
        if (m_open.size() == 2 * kept) {
            m_open.erase(m_open.begin(), m_open.begin() + kept);
            m_cutBelow = true;
        }
        m_open.push_back(bracket);
    }

    Step close(qsizetype at, std::vector<WholeObject> &found)
    {
        const OpenBracket closed = m_open.back();
        m_open.pop_back();
        if (!closed.array && closed.height <= json::MaxDepth)
            found.push_back({closed.at, at + 1});
        if (m_open.empty())
            return m_cutBelow ? Step::Refused : Step::Closed;
        OpenBracket &outer = m_open.back();
        outer.height = std::max(outer.height, closed.height + 1);
        outer.awaits = Awaits::Separator;
        return Step::Reading;
    }

    Step literal(const char *rest)
    {
        m_within = Within::Literal;
        m_literal = rest;
        return Step::Reading;
    }

    Step number(qsizetype at, NumberPart part, qsizetype wholeDigits)
    {
        m_within = Within::Number;
        m_number = part;
        m_numberFrom = at;
        m_wholeDigits = wholeDigits;
        m_exponent = 0;
        m_negativeExponent = false;
        return Step::Reading;
    }

    Step numberGoesOn(NumberPart part)
    {
        m_number = part;
        return Step::Reading;
    }

    // A byte of a number, or the first byte past it, which is then read as the next token.
    Step numberByte(const char *line, unsigned char c, qsizetype at, std::vector<WholeObject> &found)
    {
        const bool digit = c >= '0' && c <= '9';
        const bool e = c == 'e' || c == 'E';
        switch (m_number) {
        case NumberPart::Minus:
            if (!digit)
                return Step::Refused;
            m_wholeDigits = 1;
            return numberGoesOn(c == '0' ? NumberPart::Zero : NumberPart::Whole);
        case NumberPart::Zero:
        case NumberPart::Whole:
            if (digit && m_number == NumberPart::Whole) {
                ++m_wholeDigits;
                return Step::Reading;
            }
            if (c == '.')
                return numberGoesOn(NumberPart::Point);
            if (e)
                return numberGoesOn(NumberPart::E);
            break;
        case NumberPart::Point:
            return digit ? numberGoesOn(NumberPart::Fraction) : Step::Refused;
        case NumberPart::Fraction:
            if (digit)
                return Step::Reading;
            if (e)
                return numberGoesOn(NumberPart::E);
            break;
        case NumberPart::E:
            if (c == '+' || c == '-') {
                m_negativeExponent = c == '-';
                return numberGoesOn(NumberPart::ExponentSign);
            }
            [[fallthrough]];
        case NumberPart::ExponentSign:
            if (!digit)
                return Step::Refused;
            m_number = NumberPart::Exponent;
            [[fallthrough]];
        case NumberPart::Exponent:
            if (!digit)
                break;
            // Far past any double's range; the rest of the digits no longer matter.
            m_exponent = std::min<qint64>(m_exponent * 10 + (c - '0'), qint64(1) << 40);
            return Step::Reading;
        }
        if (!finiteNumber(line + m_numberFrom, at - m_numberFrom, m_wholeDigits,
                          m_negativeExponent ? -m_exponent : m_exponent))
            return Step::Refused;
        m_within = Within::Nothing;
        m_open.back().awaits = Awaits::Separator;
        return between(c, at, found);
    }

    Step hexDigit(unsigned char c)
    {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return Step::Refused;
        m_code = m_code * 16 + digit;
        if (--m_hexLeft > 0)
            return Step::Reading;
        const bool high = m_code >= 0xD800 && m_code <= 0xDBFF;
        const bool low = m_code >= 0xDC00 && m_code <= 0xDFFF;
        // A high surrogate's low half follows at once; a low half never stands alone.
        if (m_lowHalf) {
            m_lowHalf = false;
            if (!low)
                return Step::Refused;
            m_within = Within::Text;
            return Step::Reading;
        }
        if (low)
            return Step::Refused;
        m_within = high ? Within::LowEscape : Within::Text;
        m_lowHalf = high;
        return Step::Reading;
    }

    // The four hex digits of a \u escape follow.
    Step startHex()
    {
        m_within = Within::Hex;
        m_hexLeft = 4;
        m_code = 0;
        return Step::Reading;
    }

    // The first byte of a character of several bytes, well-formed UTF-8 as RFC 3629 gives it: the range of
    // its next byte and how many follow.
    bool leadByte(unsigned char c)
    {
        m_utf8Low = 0x80;
        m_utf8High = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            m_utf8Left = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_utf8Left = 2;
            if (c == 0xE0)
                m_utf8Low = 0xA0;
            else if (c == 0xED)
                m_utf8High = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_utf8Left = 3;
            if (c == 0xF0)
                m_utf8Low = 0x90;
            else if (c == 0xF4)
                m_utf8High = 0x8F;
        } else {
            return false;
        }
        m_within = Within::Utf8;
        return true;
    }

    std::vector<OpenBracket> m_open;
    bool m_cutBelow = false; // brackets below the first kept were let go
    Within m_within = Within::Nothing;
    bool m_key = false;
    const char *m_literal = nullptr;
    int m_hexLeft = 0;
    int m_code = 0;
    bool m_lowHalf = false;
    unsigned char m_utf8Low = 0x80;
    unsigned char m_utf8High = 0xBF;
    int m_utf8Left = 0;
    NumberPart m_number = NumberPart::Whole;
    qsizetype m_numberFrom = 0;
    qsizetype m_wholeDigits = 0;
    qint64 m_exponent = 0;
    bool m_negativeExponent = false;
};

// Whether the "{" at `at` may begin an object: a key or its "}" comes next, after blanks. Any other byte
// would end its reading at once.
bool mayBeginObject(const char *line, qsizetype size, qsizetype at)
{
    for (qsizetype i = at + 1; i < size; ++i) {
        const char c = line[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '"' || c == '}';
    }
    return false;
}

// The objects of the line that are whole, each where it begins and ends, in the order of their "{", all
// in one pass. A "{" that a reading takes as the start of an object inside its own is read by that reading;
// any other "{" begins a reading of its own. Readings that go on at once stand at once inside and outside a
// string, so there are never more than two of them: the line is read at most twice over. Readings that
// ended are kept for the next "{", with their room.
std::vector<WholeObject> wholeObjectsOf(const QByteArray &text)
{
    const char *line = text.constData();
    const qsizetype size = text.size();
    std::vector<WholeObject> found;
    std::vector<ObjectReading> readings;
    size_t going = 0;
    for (qsizetype at = 0; at < size; ++at) {
        if (going == 0) {
            const void *next = std::memchr(line + at, '{', size_t(size - at));
            if (!next)
                break;
            at = static_cast<const char *>(next) - line;
        }
        bool opened = false;
        for (size_t r = 0; r < going;) {
            const ObjectReading::Step step = readings[r].read(line, at, found);
            opened = opened || step == ObjectReading::Step::Opened;
            if (step != ObjectReading::Step::Closed && step != ObjectReading::Step::Refused)
                ++r;
            else if (r != --going)
                std::swap(readings[r], readings[going]);
        }
        if (line[at] != '{' || opened || !mayBeginObject(line, size, at))
            continue;
        if (going < readings.size())
            readings[going].restart(at);
        else
            readings.emplace_back(at);
        ++going;
    }
    // Found as they close: the inner ones first.
    std::sort(found.begin(), found.end(), [](const WholeObject &a, const WholeObject &b) { return a.at < b.at; });
    return found;
}

} // namespace

QList<LineEntry> entriesOf(const QByteArray &line)
{
    QList<LineEntry> entries;
    qsizetype from = 0;
    for (const WholeObject &object : wholeObjectsOf(line)) {
        if (object.at < from)
            continue;
        // The reader of JSON has the last word on what the reading found.
        std::optional<Json> entry = json::tryParse(line.mid(object.at, object.end - object.at));
        if (!entry || !entry->is_object())
            continue;
        entries.push_back({object.at, object.end - object.at, std::move(*entry)});
        from = object.end;
    }
    return entries;
}

} // namespace qinv::fel
