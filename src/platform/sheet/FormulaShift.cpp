#include "platform/sheet/FormulaShift.h"

#include <algorithm>
#include <array>

#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Names of sheets, functions and defined names: letters (any beyond ASCII too), digits, "_", "." and "\".
bool isWordChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

bool startsWord(char c)
{
    return isLetter(c) || c == '_' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

// What may follow a reference: an operator, a separator, a closing parenthesis or brace, a space, or the spill
// operator "#"; anything else makes the letters and digits part of a longer name.
constexpr std::string_view AfterReference = " \t\r\n+-*/^&=<>%,;):}#";
constexpr std::string_view Operators = " \t\r\n+-*/^&=<>%,;(){}:@";

constexpr std::array<std::string_view, 16> ErrorValues = {
    "#NULL!",  "#DIV/0!", "#VALUE!", "#REF!",     "#NAME?",    "#NUM!",  "#N/A",      "#GETTING_DATA",
    "#SPILL!", "#CALC!",  "#FIELD!", "#BLOCKED!", "#CONNECT!", "#BUSY!", "#UNKNOWN!", "#PYTHON!"};

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}

void appendColumnLetters(std::string &out, quint32 column)
{
    char letters[4];
    int n = 0;
    while (column > 0 && n < 4) {
        letters[n++] = char('A' + (column - 1) % 26);
        column = (column - 1) / 26;
    }
    while (n > 0)
        out += letters[--n];
}

// Goes through a formula a token at a time, noting the relative parts of its references. A token is read whole
// before the next is looked at: a quote, a bracket or a sheet name never leaves the scanner in the middle of one.
class FormulaScanner {
public:
    using Part = MovableFormula::Part;

    FormulaScanner(std::string_view text, std::vector<Part> &parts) : m_s(text), m_parts(parts) {}

    bool run(QString *why)
    {
        while (m_i < m_s.size()) {
            if (!token()) {
                if (why)
                    *why = m_why;
                return false;
            }
        }
        return true;
    }

private:
    // A column or row of a reference at `at`, "$" first when absolute.
    struct Coordinate {
        size_t begin = 0, end = 0; // of the letters or digits, the "$" left out
        bool absolute = false;
        quint32 value = 0;
    };

    char at(size_t i) const { return i < m_s.size() ? m_s[i] : '\0'; }

    bool fail(const QString &why)
    {
        m_why = why;
        return false;
    }

    bool columnAt(size_t i, Coordinate &c) const
    {
        c.absolute = at(i) == '$';
        c.begin = c.end = i + (c.absolute ? 1 : 0);
        quint32 value = 0;
        while (isLetter(at(c.end)) && c.end - c.begin < 3) {
            const char letter = at(c.end);
            value = value * 26 + quint32((letter >= 'a' ? letter - 'a' : letter - 'A') + 1);
            ++c.end;
        }
        c.value = value;
        return c.end > c.begin && !isLetter(at(c.end)) && value <= quint32(MaxColumns);
    }

    bool rowAt(size_t i, Coordinate &c) const
    {
        c.absolute = at(i) == '$';
        c.begin = c.end = i + (c.absolute ? 1 : 0);
        quint64 value = 0;
        while (isDigit(at(c.end)) && c.end - c.begin < 7) {
            value = value * 10 + quint64(at(c.end) - '0');
            ++c.end;
        }
        c.value = quint32(value);
        return c.end > c.begin && !isDigit(at(c.end)) && value >= 1 && value <= quint64(MaxRows);
    }

    bool endsReference(size_t i) const { return i >= m_s.size() || isOneOf(m_s[i], AfterReference); }

    // Whether the name that starts at `i` ends in "!": the second sheet of a range of sheets ("Hoja1:Hoja3!").
    bool sheetNameAt(size_t i) const
    {
        size_t j = i;
        while (isWordChar(at(j)))
            ++j;
        return j > i && at(j) == '!';
    }

    // Whether the word from `begin` to `end` reads as a cell ("Q4"). A spreadsheet quotes a sheet of such a name
    // ('Q4'!B2): written plain before "!", it is no sheet's name, and what it means is not guessed.
    bool readsAsCell(size_t begin, size_t end) const
    {
        Coordinate column, row;
        return columnAt(begin, column) && rowAt(column.end, row) && row.end == end;
    }

    // Past the sheet the second end of a range names ("Hoja1!A1:Hoja1!B2", "'Hoja 1'!A:'Hoja 1'!B"), from `i`;
    // `i` itself where no sheet is named there.
    size_t afterSheetOf(size_t i) const
    {
        size_t j = i;
        if (at(j) == '\'') {
            for (++j; j < m_s.size(); ++j) {
                if (m_s[j] != '\'')
                    continue;
                if (at(j + 1) != '\'')
                    break;
                ++j;
            }
            return at(j) == '\'' && at(j + 1) == '!' ? j + 2 : i;
        }
        if (!startsWord(at(j)))
            return i;
        while (isWordChar(at(j)))
            ++j;
        return at(j) == '!' && !readsAsCell(i, j) ? j + 1 : i;
    }

    void note(const Coordinate &c, bool row)
    {
        if (!c.absolute)
            m_parts.push_back({quint32(c.begin), quint32(c.end), row, c.value});
    }

    // A cell ("B3", "$B$3"), a range of cells ("A1:B2"), of whole columns ("A:C") or of whole rows ("2:5") at the
    // scanner, within the sheet's bounds and followed by what may follow a reference; the second end of a range
    // may name its sheet again ("Datos!B2:Datos!B10"). Letters and digits beyond the bounds are a name, as the
    // format has it. A word that reads as a cell before ":" is always the first end of a range, never a sheet.
    bool reference()
    {
        Coordinate first, second;
        if (columnAt(m_i, first)) {
            if (rowAt(first.end, second) && endsReference(second.end)) {
                note(first, false);
                note(second, true);
                m_i = second.end;
                Coordinate column, row;
                if (at(m_i) == ':' && columnAt(afterSheetOf(m_i + 1), column) && rowAt(column.end, row) &&
                    endsReference(row.end)) {
                    note(column, false);
                    note(row, true);
                    m_i = row.end;
                }
                return true;
            }
            if (at(first.end) == ':' && columnAt(afterSheetOf(first.end + 1), second) && endsReference(second.end)) {
                note(first, false);
                note(second, false);
                m_i = second.end;
                return true;
            }
        }
        if (rowAt(m_i, first) && at(first.end) == ':' && rowAt(afterSheetOf(first.end + 1), second) &&
            endsReference(second.end)) {
            note(first, true);
            note(second, true);
            m_i = second.end;
            return true;
        }
        return false;
    }

    // "[...]", brackets within it counted and "'" escaping the character after it, as structured references and
    // the workbooks of external references are written.
    bool brackets()
    {
        int depth = 0;
        for (size_t j = m_i; j < m_s.size(); ++j) {
            const char c = m_s[j];
            if (c == '\'') {
                ++j;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                m_i = j + 1;
                return true;
            }
        }
        return fail(QStringLiteral("un corchete sin cerrar"));
    }

    // Up to the quote that closes the one at the scanner, a doubled one standing for itself.
    bool quoted(char quote)
    {
        for (size_t j = m_i + 1; j < m_s.size(); ++j) {
            if (m_s[j] != quote)
                continue;
            if (at(j + 1) == quote) {
                ++j;
                continue;
            }
            m_i = j + 1;
            return true;
        }
        return fail(quote == '"' ? QStringLiteral("un texto entre comillas sin cerrar")
                                 : QStringLiteral("un nombre de hoja entre apóstrofos sin cerrar"));
    }

    void skipWord()
    {
        while (isWordChar(at(m_i)))
            ++m_i;
    }

    enum class Prefix { None, Sheet, Refused };

    // After a sheet's or workbook's name, plain from `word` on or quoted: the "!" that ends it, with the second
    // name of a range of sheets before. A plain name that reads as a cell is refused: see readsAsCell.
    Prefix sheetPrefix(size_t word = std::string_view::npos)
    {
        const size_t end = m_i;
        if (at(m_i) == ':' && sheetNameAt(m_i + 1)) {
            const size_t second = ++m_i;
            skipWord();
            if (readsAsCell(second, m_i))
                return plainCellName(second, m_i);
        }
        if (at(m_i) != '!')
            return Prefix::None;
        if (word != std::string_view::npos && readsAsCell(word, end))
            return plainCellName(word, end);
        ++m_i;
        m_operand = false;
        return Prefix::Sheet;
    }

    Prefix plainCellName(size_t begin, size_t end)
    {
        fail(QStringLiteral("una hoja sin apóstrofos cuyo nombre se lee como una celda («%1»)")
                 .arg(QString::fromUtf8(m_s.data() + begin, qsizetype(end - begin))));
        return Prefix::Refused;
    }

    // A sheet's name that must end in "!" where it stands.
    bool sheetPrefixOr(size_t word, const char *why)
    {
        switch (sheetPrefix(word)) {
        case Prefix::Sheet:
            return true;
        case Prefix::Refused:
            return false;
        case Prefix::None:
            break;
        }
        return fail(QString::fromUtf8(why));
    }

    bool number()
    {
        while (isDigit(at(m_i)))
            ++m_i;
        if (at(m_i) == '.') {
            ++m_i;
            while (isDigit(at(m_i)))
                ++m_i;
        }
        if ((at(m_i) == 'E' || at(m_i) == 'e') &&
            (isDigit(at(m_i + 1)) || (isOneOf(at(m_i + 1), "+-") && isDigit(at(m_i + 2))))) {
            m_i += 2;
            while (isDigit(at(m_i)))
                ++m_i;
        }
        if (m_i < m_s.size() && (isWordChar(m_s[m_i]) || isOneOf(m_s[m_i], "!([\"'$")))
            return fail(QStringLiteral("un número seguido de «%1»").arg(QChar::fromLatin1(m_s[m_i])));
        m_operand = true;
        return true;
    }

    bool name()
    {
        const size_t word = m_i;
        skipWord();
        if (at(m_i) == '(') { // a function
            m_operand = false;
            return true;
        }
        if (const Prefix prefix = sheetPrefix(word); prefix != Prefix::None)
            return prefix == Prefix::Sheet;
        if (at(m_i) == '[' && !brackets()) // a table's structured reference
            return false;
        m_operand = true;
        return true;
    }

    bool errorValue()
    {
        for (const std::string_view error : ErrorValues) {
            if (startsWithNoCase(m_s.substr(m_i), error)) {
                m_i += error.size();
                m_operand = true;
                return true;
            }
        }
        if (m_operand) { // the spill operator after a reference: "A1#"
            ++m_i;
            return true;
        }
        return fail(QStringLiteral("un valor de error desconocido"));
    }

    bool token()
    {
        const char c = m_s[m_i];
        if (c == '"') {
            m_operand = true;
            return quoted('"');
        }
        if (c == '\'') {
            if (!quoted('\''))
                return false;
            return sheetPrefixOr(std::string_view::npos, "un nombre entre apóstrofos que no nombra una hoja");
        }
        if (c == '[') {
            if (!brackets())
                return false;
            // A workbook's number before a sheet's name or a defined name ("[1]Hoja1!A1", "[1]!Total"), or a
            // structured reference of the table the formula is in.
            if (startsWord(at(m_i))) {
                const size_t word = m_i;
                skipWord();
                return sheetPrefixOr(word, "un nombre tras un corchete que no nombra una hoja");
            }
            if (const Prefix prefix = sheetPrefix(); prefix != Prefix::None)
                return prefix == Prefix::Sheet;
            m_operand = true;
            return true;
        }
        if (c == '#')
            return errorValue();
        if (c == '$' || isLetter(c) || isDigit(c)) {
            if (reference()) {
                m_operand = true;
                return true;
            }
            if (isDigit(c))
                return number();
            if (c == '$')
                return fail(QStringLiteral("un «$» que no es parte de una referencia"));
        }
        if (startsWord(c))
            return name();
        if (c == '.' && isDigit(at(m_i + 1)))
            return number();
        if (isOneOf(c, Operators)) {
            ++m_i;
            if (c == ')' || c == '}' || c == '%')
                m_operand = true;
            else if (!isOneOf(c, " \t\r\n"))
                m_operand = false;
            return true;
        }
        return fail(QStringLiteral("un «%1» que ninguna fórmula tiene ahí").arg(QString::fromUtf8(&c, 1)));
    }

    std::string_view m_s;
    std::vector<Part> &m_parts;
    size_t m_i = 0;
    bool m_operand = false; // the last token was a value or reference, which the spill operator may follow
    QString m_why;
};

} // namespace

bool MovableFormula::parse(std::string_view formula, QString *why)
{
    m_text.assign(formula);
    m_parts.clear();
    return FormulaScanner(m_text, m_parts).run(why);
}

bool MovableFormula::moved(qint64 rows, qint64 columns, std::string &out) const
{
    out.clear();
    out.reserve(m_text.size() + 8);
    size_t done = 0;
    for (const Part &p : m_parts) {
        out.append(m_text, done, p.begin - done);
        done = p.end;
        const qint64 by = p.row ? rows : columns;
        if (by == 0) {
            out.append(m_text, p.begin, p.end - p.begin);
            continue;
        }
        const qint64 value = qint64(p.value) + by;
        if (value < 1 || value > (p.row ? MaxRows : MaxColumns))
            return false;
        if (p.row)
            out += std::to_string(value);
        else
            appendColumnLetters(out, quint32(value));
    }
    out.append(m_text, done, std::string::npos);
    return true;
}

ShiftResult shiftFormula(std::string_view formula, qint64 rows, qint64 columns, std::string &out)
{
    MovableFormula f;
    if (!f.parse(formula))
        return ShiftResult::Unreadable;
    return f.moved(rows, columns, out) ? ShiftResult::Moved : ShiftResult::LeavesSheet;
}

} // namespace qinv::sheet::detail
