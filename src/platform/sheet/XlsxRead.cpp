#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <QDir>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/PartXml.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XmlStream.h"
#include "platform/sheet/ZipPackage.h"

namespace qinv::sheet::detail {

namespace {

[[noreturn]] void notAWorkbook(const QString &path)
{
    throw SheetError(QStringLiteral("El archivo no es un libro de Excel: %1").arg(QDir::toNativeSeparators(path)));
}

// A workbook that holds more than this program reads: a few megabytes of file can claim millions of
// cells or texts, which would take more memory than the workstation has. The limit is shown as the
// program shows its numbers.
[[noreturn]] void tooLarge(const QString &path, const QString &what, quint64 limit)
{
    workbookTooLarge(path, what.arg(counted(qint64(limit))));
}

[[noreturn]] void textsTooLarge(const QString &path)
{
    tooLarge(path, QStringLiteral("sus textos pasan de %1 caracteres"), MaxSharedCharacters);
}

// Whether an element or attribute is named `what`, compared inline: a sheet's names are met millions of times, and
// a call for each costs more than the comparison. Forced, so that what else is compiled in the same unit (and makes
// the compiler weigh its inlining otherwise) does not decide it.
template <size_t N> [[gnu::always_inline]] constexpr bool is(std::string_view name, const char (&what)[N])
{
    if (name.size() != N - 1)
        return false;
    for (size_t i = 0; i + 1 < N; ++i) {
        if (name[i] != what[i])
            return false;
    }
    return true;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One text of the workbook (a shared string, an inline string, a formula's text) as it is read, a
// piece at a time: decoded, its escapes resolved, and refused the moment it holds more characters
// than the workbook's texts have room for, so that a text of a hostile file is refused before it
// takes the memory, not after.
class TextGatherer {
public:
    // `room`: the characters the texts of the workbook may still take. An error value's text has no
    // escapes.
    TextGatherer(const QString &path, qsizetype room, bool escaped = true)
        : m_path(path), m_room(room), m_escaped(escaped)
    {
    }

    void add(std::string_view piece)
    {
        decode(piece, false);
        if (m_pending.size() >= kResolveEvery) {
            resolve(false);
            check();
        }
    }

    QString take()
    {
        decode({}, true);
        resolve(true);
        check();
        return std::move(m_text);
    }

private:
    static constexpr qsizetype kResolveEvery = 4096;

    // Adds a piece of UTF-8 to what is pending, read as written: a byte-order mark that starts the text or
    // a piece is a character like any other, and the bytes of a character a piece leaves unfinished wait
    // for the next one, so that a text, its invalid bytes included, reads the same wherever its pieces end.
    void decode(std::string_view piece, bool last)
    {
        if (m_unfinished.empty()) {
            const size_t complete = last ? piece.size() : completeBytes(piece);
            appendUtf8(piece.substr(0, complete));
            if (complete < piece.size())
                m_unfinished.assign(piece.substr(complete));
            return;
        }
        m_unfinished.append(piece);
        const size_t complete = last ? m_unfinished.size() : completeBytes(m_unfinished);
        appendUtf8(std::string_view(m_unfinished).substr(0, complete));
        m_unfinished.erase(0, complete);
    }

    // Qt's conversion drops a byte-order mark that starts what it converts, and only there: the marks that
    // start the bytes are taken as characters first. Invalid bytes become the same replacement characters
    // wherever the bytes are cut between whole characters.
    void appendUtf8(std::string_view bytes)
    {
        static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        while (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
            m_pending += QChar(QChar::ByteOrderMark);
            bytes.remove_prefix(ByteOrderMark.size());
        }
        if (bytes.empty())
            return;
        if (m_pending.isEmpty())
            m_pending = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        else
            m_pending += QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }

    // How many of `bytes` go before the character they end within, if they end within one: its first byte
    // is among the last three and says how many the character takes. A byte that can begin no character
    // is one of its own to the decoder (a replacement character).
    static size_t completeBytes(std::string_view bytes)
    {
        const size_t size = bytes.size();
        for (size_t i = size; i > 0 && i + 3 > size; --i) {
            const auto byte = static_cast<unsigned char>(bytes[i - 1]);
            if (byte < 0x80)
                break;
            if (byte >= 0xC0) {
                const size_t needs = byte >= 0xF5 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
                return size - (i - 1) < needs ? i - 1 : size;
            }
        }
        return size;
    }

    void check() const
    {
        if (m_text.size() > m_room)
            textsTooLarge(m_path);
    }

    // Moves what is pending into the text, escapes resolved. While more may come, its last six
    // characters stay pending: they may begin an escape that the next piece completes.
    void resolve(bool whole)
    {
        const qsizetype last = whole ? m_pending.size() : m_pending.size() - 6;
        if (last <= 0)
            return;
        // Every escape starts with an underscore, which most texts lack; a search for a single character is
        // the quick one.
        if (whole && m_text.isEmpty() && (!m_escaped || !m_pending.contains(u'_'))) {
            m_text = std::exchange(m_pending, QString());
            return;
        }
        qsizetype i = 0;
        while (i < last) {
            const qsizetype underscore = m_escaped ? m_pending.indexOf(u'_', i) : -1;
            const qsizetype runEnd = underscore < 0 || underscore > last ? last : underscore;
            m_text.append(QStringView(m_pending).sliced(i, runEnd - i));
            i = runEnd;
            if (i == last)
                break;
            char16_t code = 0;
            if (escapeAt(m_pending, i, &code)) {
                m_text += QChar(code);
                i += 7;
            } else {
                m_text += u'_';
                ++i;
            }
        }
        m_pending.remove(0, i);
    }

    const QString &m_path;
    qsizetype m_room;
    bool m_escaped;
    QString m_text;
    QString m_pending;
    std::string m_unfinished;
};

// The last piece of a relationship type names what it points at: "worksheet", "styles", ...
QString relationKind(const QString &type)
{
    return type.mid(type.lastIndexOf(u'/') + 1);
}

struct Relation {
    QString kind;
    QString target;
};

// A spreadsheet program of wide use holds at most 10,000 sheets in a workbook, and workbooks hold a handful, or a
// few hundred at most. Each sheet is one relationship of the workbook, which has a few more of its own (styles,
// theme, shared strings, calculation chain, external links, pivot caches): twice the sheets leaves room for every
// one. Past these a workbook is hostile, a few megabytes that would take hundreds of megabytes of names, and is
// refused as its parts are read, before anything is kept of them.
constexpr qsizetype MaxSheets = 10000;
constexpr qsizetype MaxRelationships = 2 * MaxSheets;

std::map<QString, Relation> readRelations(const ZipReader &zip, const QString &path, const QString &part)
{
    std::map<QString, Relation> relations;
    const QString relsPart = relsPartOf(part);
    if (!zip.contains(relsPart))
        return relations;
    pugi::xml_document doc;
    parsePart(doc, zip.read(relsPart), path, relsPart);
    qsizetype count = 0;
    for (const pugi::xml_node &r : doc.document_element().children()) {
        if (!named(r, "Relationship"))
            continue;
        if (++count > MaxRelationships)
            partTooLarge(path, relsPart, MaxRelationships, QStringLiteral("relaciones"));
        if (attr(r, "TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            continue;
        relations[attr(r, "Id")] = {relationKind(attr(r, "Type")), resolveTarget(part, attr(r, "Target"))};
    }
    return relations;
}

// A sheet as the workbook part lists it: its name and the relationship that leads to its part.
struct ListedSheet {
    QString name;
    QString relationId;
};

// What the package reading takes of the workbook part. Its tree is let go before the next part is read, so that
// no two trees of a package are held at once.
std::vector<ListedSheet> readWorkbookPart(BookData &book, const ZipReader &zip)
{
    pugi::xml_document workbook;
    parsePart(workbook, zip.read(book.workbookPart), book.path, book.workbookPart);
    const pugi::xml_node top = workbook.document_element();
    if (!named(top, "workbook"))
        notAWorkbook(book.path);
    const QString date1904 = attr(child(top, "workbookPr"), "date1904");
    book.date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
    std::vector<ListedSheet> sheets;
    for (const pugi::xml_node &s : child(top, "sheets").children()) {
        if (!named(s, "sheet"))
            continue;
        if (qsizetype(sheets.size()) == MaxSheets)
            partTooLarge(book.path, book.workbookPart, MaxSheets, QStringLiteral("hojas"));
        sheets.push_back({attr(s, "name"), attrLocal(s, "id")});
    }
    return sheets;
}

// The text of a shared string or an inline string: its own text, or the text of its runs; the
// phonetic guide some workbooks carry is not part of it.
void readRichText(XmlReader &x, TextGatherer &text)
{
    int openRuns = 0;
    for (;;) {
        if (x.nextChild()) {
            if (is(x.name(), "t"))
                x.readElementText([&](std::string_view piece) { text.add(piece); });
            else if (is(x.name(), "r"))
                ++openRuns;
            else
                x.skipElement();
        } else if (openRuns > 0) {
            --openRuns;
        } else {
            break;
        }
    }
}

// The text of an element, read as a text of the workbook.
QString gatherText(XmlReader &x, TextGatherer &&text)
{
    x.readElementText([&](std::string_view piece) { text.add(piece); });
    return text.take();
}

// The characters of the own texts of the sheets read, `sheet` left out: they count with the shared
// strings in the limit of the workbook's texts.
qsizetype sheetTextCharacters(const BookData &book, const SheetData *sheet)
{
    qsizetype characters = 0;
    for (const SheetData *other : book.sheetData) {
        if (other != sheet && other->loaded) {
            for (const QString &text : other->texts)
                characters += text.size();
        }
    }
    return characters;
}

void readSharedStrings(BookData &book, const ZipReader &zip)
{
    if (book.sharedStringsPart.isEmpty() || !zip.contains(book.sharedStringsPart))
        return;
    const std::unique_ptr<ByteSource> source = zip.stream(book.sharedStringsPart);
    XmlReader x(*source, book.path, book.sharedStringsPart);
    if (x.next() != XmlReader::Token::StartElement || x.name() != "sst")
        x.fail(QStringLiteral("no es una lista de textos"));
    const qsizetype sheetTexts = sheetTextCharacters(book, nullptr);
    while (x.nextChild()) {
        if (x.name() != "si") {
            x.skipElement();
            continue;
        }
        if (book.sharedStrings.size() >= MaxSharedTexts)
            tooLarge(book.path, QStringLiteral("tiene más de %1 textos"), MaxSharedTexts);
        TextGatherer text(book.path, MaxSharedCharacters - sheetTexts - book.sharedStrings.characters());
        readRichText(x, text);
        book.sharedStrings.append(text.take());
    }
    x.expectEnd();
    book.sharedStrings.squeeze();
}

// Read once, before the first sheet; a list that could not be read is not kept, so that no sheet is
// read against part of it.
void loadSharedStrings(BookData &book, const ZipReader &zip)
{
    try {
        readSharedStrings(book, zip);
    } catch (...) {
        book.sharedStrings.clear();
        throw;
    }
    book.sharedStringsLoaded = true;
}

class WorksheetParser {
public:
    // `partBytes`: the size the package states for the sheet's XML, or -1.
    // `mostCells`: how many cells the sheet may hold, those of the workbook's other sheets counted;
    // `textRoom`: how many characters its own texts may take, likewise.
    WorksheetParser(BookData &book, SheetData &sheet, XmlReader &x, qint64 partBytes, quint64 mostCells,
                    qsizetype textRoom)
        : m_book(book), m_sheet(sheet), m_x(x), m_partBytes(partBytes), m_mostCells(mostCells), m_textRoom(textRoom)
    {
    }

    void run()
    {
        if (m_x.next() != XmlReader::Token::StartElement || m_x.name() != "worksheet")
            m_x.fail(QStringLiteral("no es una hoja de cálculo"));
        while (m_x.nextChild()) {
            if (m_x.name() == "sheetData") {
                if (m_sheet.cells.capacity() == 0)
                    reserveForBytes();
                readSheetData();
            } else {
                if (m_x.name() == "dimension")
                    reserveFor(m_x.attribute("ref"));
                m_x.skipElement();
            }
        }
        m_x.expectEnd();
        m_sheet.inOrder = m_inOrder;
        m_sheet.rowElements = m_rowElements;
        m_sheet.rowChildren = m_rowChildren;
        if (!m_sorted) {
            // Producers are to write rows and cells in order; a file that does not is read all the
            // same, a later cell of the same place winning.
            std::stable_sort(m_sheet.cells.begin(), m_sheet.cells.end(), [](const CellRec &a, const CellRec &b) {
                return cellKey(a.row, a.column) < cellKey(b.row, b.column);
            });
            std::vector<CellRec> unique;
            unique.reserve(m_sheet.cells.size());
            for (const CellRec &c : m_sheet.cells) {
                if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
                    unique.back() = c;
                else
                    unique.push_back(c);
            }
            m_sheet.cells.swap(unique);
        }
    }

private:
    static constexpr quint64 kMostReservedCells = quint64(1) << 21;
    static constexpr qint64 kLeastBytesPerCell = 15;

    // The most cells worth reserving: no more than the sheet may hold, nor than its XML has room for (no cell
    // takes fewer than 15 bytes of it, "<c><v>1</v></c>"), so that the cells never outgrow the room and are
    // never copied over as they grow. Room reserved and never written takes no memory. Where the package
    // states no size for the XML, a cap of 2,097,152 cells holds.
    quint64 mostReserved() const
    {
        const quint64 room = m_partBytes > 0 ? quint64(m_partBytes / kLeastBytesPerCell) : kMostReservedCells;
        return std::min(room, m_mostCells);
    }

    // The used range the producer states ("A1:E100001") sizes the cells at once, instead of
    // growing them a hundred thousand times. Only a hint: a range that is wrong or absurdly large
    // reserves no more than the above, and the cells grow as they come.
    void reserveFor(std::string_view range)
    {
        const size_t colon = range.find(':');
        quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        if (colon == std::string_view::npos || !parseCellName(range.substr(0, colon), firstRow, firstColumn) ||
            !parseCellName(range.substr(colon + 1), lastRow, lastColumn) || lastRow < firstRow ||
            lastColumn < firstColumn)
            return;
        const quint64 cells = quint64(lastRow - firstRow + 1) * quint64(lastColumn - firstColumn + 1);
        m_sheet.cells.reserve(size_t(std::min(cells, mostReserved())));
    }

    // A sheet that states no used range (as streaming writers leave it out) is sized from its XML instead.
    void reserveForBytes()
    {
        if (m_partBytes > 0)
            m_sheet.cells.reserve(size_t(mostReserved()));
    }

    [[noreturn]] void badReference(const QString &reference)
    {
        throw SheetError(QStringLiteral("Referencia de celda no válida en la hoja %1 de %2: %3")
                             .arg(m_sheet.name, QDir::toNativeSeparators(m_book.path), reference));
    }

    void readSheetData()
    {
        quint32 row = 0;
        while (m_x.nextChild()) {
            if (!is(m_x.name(), "row")) {
                m_x.skipElement();
                continue;
            }
            bool present = false;
            const std::string_view r = m_x.attribute("r", &present);
            const quint32 previous = row;
            if (!placeRow(present, r, previous, row))
                badReference(QStringLiteral("fila %1").arg(present ? toQString(r) : QString::number(previous + 1)));
            if (row <= previous)
                m_inOrder = false;
            ++m_rowElements;
            readRow(row);
        }
    }

    void readRow(quint32 row)
    {
        quint32 column = 0;
        while (m_x.nextChild()) {
            ++m_rowChildren;
            if (is(m_x.name(), "c"))
                readCell(row, column);
            else
                m_x.skipElement();
        }
    }

    // What a cell's type says its value is. Most cells are numbers, which carry no type or "n"; a type not
    // known here is read as a number too.
    enum class ValueKind { Number, SharedText, InlineText, FormulaText, Bool, Error, Date };

    // Asked once a cell, millions of times a sheet: told apart by length and letters, inline, with no call.
    static ValueKind kindOf(std::string_view type)
    {
        if (type.size() == 1) {
            switch (type[0]) {
            case 's':
                return ValueKind::SharedText;
            case 'b':
                return ValueKind::Bool;
            case 'e':
                return ValueKind::Error;
            case 'd':
                return ValueKind::Date;
            }
        } else if (is(type, "str")) {
            return ValueKind::FormulaText;
        } else if (is(type, "inlineStr")) {
            return ValueKind::InlineText;
        }
        return ValueKind::Number;
    }

    // A cell of the row element at `row`, after the cell at `column` before it in the element.
    void readCell(quint32 row, quint32 &column)
    {
        CellRec cell;
        // The attributes a cell may carry, in one pass over them; the first of a name counts.
        std::string_view ref, style, type;
        bool present = false, styled = false, typed = false;
        for (const XmlReader::Attribute &a : m_x.attributes()) {
            if (is(a.name, "r") && !present) {
                ref = a.raw;
                present = true;
            } else if (is(a.name, "s") && !styled) {
                style = a.raw;
                styled = true;
            } else if (is(a.name, "t") && !typed) {
                type = a.raw;
                typed = true;
            }
        }
        quint32 cellRow = 0, cellColumn = 0;
        if (!placeCell(present, ref, row, column, cellRow, cellColumn)) {
            if (present)
                badReference(toQString(ref));
            badReference(QStringLiteral("columna %1 de la fila %2").arg(column + 1).arg(row));
        }
        // A cell of another row, or one not after the one before it, is patched only once the sheet is ordered.
        if (cellRow != row || cellColumn <= column)
            m_inOrder = false;
        column = cellColumn;
        cell.row = cellRow;
        cell.column = quint16(cellColumn);
        parseIndex(style, cell.style); // a format that cannot be named is the default one
        const ValueKind kind = kindOf(type);
        // The value of a cell of text is one of the sheet's own texts, read as such; the value of any
        // other cell is short.
        const bool textValue =
            kind == ValueKind::InlineText || kind == ValueKind::FormulaText || kind == ValueKind::Error;
        const bool escaped = kind != ValueKind::Error;
        QString valueText; // of a cell of text
        QString inlineText;
        bool hasInline = false;
        bool hasValue = m_x.readPlainChild("v", m_value);
        if (hasValue && textValue)
            valueText = textOf(m_value, escaped);
        while (m_x.nextChild()) {
            if (is(m_x.name(), "v")) {
                if (textValue)
                    valueText = gatherText(m_x, TextGatherer(m_book.path, m_textRoom, escaped));
                else
                    m_value = m_x.readElementText();
                hasValue = true;
            } else if (is(m_x.name(), "is")) {
                TextGatherer text(m_book.path, m_textRoom);
                readRichText(m_x, text);
                inlineText = text.take();
                hasInline = true;
            } else if (is(m_x.name(), "f")) {
                noteFormula(cellRow, cellColumn);
            } else {
                m_x.skipElement();
            }
        }
        store(cell, kind, hasValue, valueText, hasInline, inlineText);
    }

    // A formula that reaches beyond its cell is noted for the save; its text is the spreadsheet's to compute.
    void noteFormula(quint32 row, quint32 column)
    {
        const std::string_view type = m_x.attribute("t");
        if (type.empty() || type == "normal") {
            m_x.skipElement();
            return;
        }
        // What the tag says is kept apart from the reader's buffer, which the text after it may move.
        bool hasRef = false, hasSi = false;
        const std::string attributes[] = {std::string(type), std::string(m_x.attribute("ref", &hasRef)),
                                          std::string(m_x.attribute("si", &hasSi))};
        bool hasText = false;
        m_x.readElementText([&](std::string_view piece) { hasText = hasText || !piece.empty(); });
        m_sheet.formulas.note(row, column, {attributes[0], attributes[1], hasRef, attributes[2], hasSi}, hasText);
    }

    QString textOf(std::string_view value, bool escaped) const
    {
        TextGatherer text(m_book.path, m_textRoom, escaped);
        text.add(value);
        return text.take();
    }

    // The cell's value is in m_value, or for a cell of text in `valueText` and `inlineText`.
    void store(CellRec &cell, ValueKind kind, bool hasValue, const QString &valueText, bool hasInline,
               const QString &inlineText)
    {
        if (!hasValue && kind != ValueKind::InlineText) // an inline string's text may stand in its own element
            return;
        switch (kind) {
        case ValueKind::Number:
            storeNumber(cell, m_value);
            return;
        case ValueKind::InlineText:
            if (hasInline && !inlineText.isEmpty())
                addOwnText(cell, CellType::OwnText, inlineText);
            else if (hasValue && !valueText.isEmpty())
                addOwnText(cell, CellType::OwnText, valueText);
            return;
        case ValueKind::SharedText: {
            quint32 index = 0;
            if (!parseIndex(m_value, index) || index >= m_book.sharedStrings.size())
                unreadable(cell, m_value);
            if (m_book.sharedStrings.isEmpty(index))
                return;
            cell.type = CellType::SharedText;
            cell.text = index;
            break;
        }
        case ValueKind::FormulaText:
            if (!valueText.isEmpty())
                addOwnText(cell, CellType::OwnText, valueText);
            return;
        case ValueKind::Bool:
            cell.type = CellType::Bool;
            cell.number = (m_value == "1" || m_value == "true") ? 1 : 0;
            break;
        case ValueKind::Error:
            addOwnText(cell, CellType::Error, valueText);
            return;
        case ValueKind::Date:
            if (!serialFromIsoText(toQString(m_value), m_book.date1904, cell.number))
                unreadable(cell, m_value);
            cell.type = CellType::Number;
            break;
        }
        push(cell);
    }

    void storeNumber(CellRec &cell, const std::string &value)
    {
        if (value.empty())
            return;
        if (!parseNumber(std::string_view(value), cell.number))
            unreadable(cell, value);
        cell.type = CellType::Number;
        push(cell);
    }

    [[noreturn]] void unreadable(const CellRec &cell, const std::string &value)
    {
        damagedWorkbook(m_book.path, QStringLiteral("la celda %1 de la hoja %2 no se puede leer: \"%3\"")
                                         .arg(cellName(int(cell.row), int(cell.column)), m_sheet.name,
                                              toQString(std::string_view(value).substr(0, 40))));
    }

    // The text was read within the room left; it takes its share of it.
    void addOwnText(CellRec &cell, CellType type, const QString &text)
    {
        m_textRoom -= text.size();
        cell.type = type;
        cell.text = quint32(m_sheet.texts.size());
        m_sheet.texts.push_back(text);
        push(cell);
    }

    void push(const CellRec &cell)
    {
        const quint64 key = cellKey(cell.row, cell.column);
        if (m_sheet.cells.size() >= m_mostCells)
            tooLarge(m_book.path, QStringLiteral("tiene más de %1 celdas con datos"), MaxReadCells);
        if (key <= m_lastKey && !m_sheet.cells.empty())
            m_sorted = false;
        m_lastKey = key;
        m_sheet.cells.push_back(cell);
    }

    BookData &m_book;
    SheetData &m_sheet;
    XmlReader &m_x;
    qint64 m_partBytes = -1;
    quint64 m_mostCells = 0;
    qsizetype m_textRoom = 0;
    quint64 m_lastKey = 0;
    bool m_sorted = true;
    bool m_inOrder = true; // as the save patches a sheet: see SheetData::inOrder
    quint64 m_rowElements = 0, m_rowChildren = 0;

    std::string m_value; // of the cell being read, its room kept from cell to cell
};

} // namespace

std::vector<std::unique_ptr<SheetData>> readPackage(BookData &book, const QString &path)
{
    book.path = path;
    book.mode = Mode::Package;
    ZipReader zip(path);
    const std::map<QString, Relation> root = readRelations(zip, path, QString());
    for (const auto &[id, relation] : root) {
        if (relation.kind == QLatin1String("officeDocument"))
            book.workbookPart = relation.target;
    }
    if (book.workbookPart.isEmpty() || !zip.contains(book.workbookPart))
        notAWorkbook(path);
    const std::vector<ListedSheet> listed = readWorkbookPart(book, zip);

    const std::map<QString, Relation> relations = readRelations(zip, path, book.workbookPart);
    for (const auto &[id, relation] : relations) {
        if (relation.kind == QLatin1String("sharedStrings"))
            book.sharedStringsPart = relation.target;
        else if (relation.kind == QLatin1String("styles"))
            book.stylesPart = relation.target;
        else if (relation.kind == QLatin1String("calcChain"))
            book.calcChainPart = relation.target;
    }
    if (!book.stylesPart.isEmpty() && zip.contains(book.stylesPart))
        book.styles.load(zip.read(book.stylesPart), path, book.stylesPart);
    else
        book.stylesPart.clear();

    std::vector<std::unique_ptr<SheetData>> sheets;
    for (const ListedSheet &s : listed) {
        const auto relation = relations.find(s.relationId);
        // Chart sheets and the old dialog and macro sheets are not worksheets.
        if (relation == relations.end() || relation->second.kind != QLatin1String("worksheet"))
            continue;
        if (!zip.contains(relation->second.target))
            damagedWorkbook(path, QStringLiteral("falta la hoja %1").arg(s.name));
        auto sheet = std::make_unique<SheetData>();
        sheet->name = s.name;
        sheet->part = relation->second.target;
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty())
        damagedWorkbook(path, QStringLiteral("no tiene hojas de cálculo"));
    return sheets;
}

void loadWorksheet(BookData &book, SheetData &sheet)
{
    if (sheet.loaded || sheet.part.isEmpty())
        return;
    // A sheet is read when it is first asked for: from the file the workbook was opened from, and only while it is
    // as it was then, so that no sheet of another workbook put in its place is taken for one of this.
    ZipReader zip(book.held ? book.held->file : book.path, book.path);
    if (book.held && stampOf(book.held->file) != book.held->stamp)
        throw SheetError(QStringLiteral("El libro %1 cambió desde que se abrió; vuelva a abrirlo para leer la hoja %2")
                             .arg(QDir::toNativeSeparators(book.path), sheet.name));
    if (!book.sharedStringsLoaded)
        loadSharedStrings(book, zip);
    quint64 otherCells = 0;
    for (const SheetData *other : book.sheetData) {
        if (other != &sheet && other->loaded)
            otherCells += other->cells.size();
    }
    const std::unique_ptr<ByteSource> source = zip.stream(sheet.part);
    XmlReader x(*source, book.path, sheet.part);
    sheet.cells = {};
    sheet.texts = {};
    try {
        WorksheetParser(book, sheet, x, zip.statedSize(sheet.part), MaxReadCells - std::min(otherCells, MaxReadCells),
                        MaxSharedCharacters - book.sharedStrings.characters() - sheetTextCharacters(book, &sheet))
            .run();
    } catch (...) {
        // What was read of a sheet that could not be read whole is not kept.
        sheet.cells = {};
        sheet.texts = {};
        throw;
    }
    sheet.loaded = true;
}

} // namespace qinv::sheet::detail
