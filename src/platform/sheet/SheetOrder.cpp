#include "platform/sheet/SheetOrder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/OrderedFormulas.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"

namespace qinv::sheet::detail {

namespace {

// A sheet out of order is held whole to be ordered: no more than a part the reading holds whole, which the
// largest template the loads read (some 16 MB) is well within.
constexpr qsizetype MostOrderedPart = MaxWholePart;

// A cell at a column no cell has: what else a row element holds, kept after the row's cells.
constexpr quint32 AfterTheCells = 0xFFFF;

// The ordered sheet is made as the save reads it, this much at a time.
constexpr qsizetype OrderedPiece = 64 * 1024;

void appendDecimal(QByteArray &out, quint32 value)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, qsizetype(end - digits));
}

std::string_view viewOf(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    return std::string_view(bytes.constData() + begin, size_t(end - begin));
}

// A formula's text as an element carries it. A carriage return goes as a character reference, which a parser would
// otherwise read as a line feed.
void appendFormulaText(QByteArray &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

// Reads the part it was made from as it is.
class BytesSource final : public ByteSource {
public:
    explicit BytesSource(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype read(char *data, qsizetype max) override
    {
        const qsizetype taken = std::min(max, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, size_t(taken));
        m_at += taken;
        return taken;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

// The sheet ordered, made a piece at a time as it is read from what the reading took of the part, which it holds:
// never a copy of the whole part beside the part itself.
class OrderedSheet final : public ByteSource {
public:
    OrderedSheet(QByteArray bytes, const QString &workbookPath, const SheetData &sheet)
        : m_bytes(std::move(bytes)), m_workbookPath(workbookPath), m_sheet(sheet)
    {
    }

    // Takes the rows and cells apart and puts them in order; refuses a sheet the save could not follow.
    void order()
    {
        BytesSource source(m_bytes);
        XmlReader x(source, m_workbookPath, m_sheet.part);
        if (x.next() != XmlReader::Token::StartElement || x.name() != "worksheet")
            x.fail(QStringLiteral("no es una hoja de cálculo"));
        m_rowsBegin = m_rowsEnd = -1;
        OrderedFormulas formulas(m_workbookPath, m_sheet);
        // The room for the places of the rows and cells, taken at once from how many the reading found, rather than
        // grown (and copied) a dozen times beside the part; never more than the part could hold ("<c/>", "<row/>").
        m_cells.reserve(size_t(std::min<quint64>(m_sheet.rowChildren, quint64(m_bytes.size()) / 4)));
        m_rows.reserve(size_t(std::min<quint64>(m_sheet.rowElements, quint64(m_bytes.size()) / 6)));
        while (x.nextChild()) {
            if (x.name() != "sheetData" || x.isEmptyElement()) {
                x.skipElement();
                continue;
            }
            if (m_rowsBegin >= 0)
                cannotSave(m_workbookPath,
                           QStringLiteral("la hoja %1 tiene más de una sección de filas").arg(m_sheet.name));
            const std::string_view name = x.qualifiedName();
            const size_t colon = name.rfind(':');
            m_rowName = colon == std::string_view::npos ? QByteArray() : QByteArray(name.data(), qsizetype(colon + 1));
            m_rowName += "row";
            m_rowsBegin = x.tokenEnd();
            collectRows(x, formulas);
            m_rowsEnd = x.tokenBegin();
        }
        x.expectEnd();
        formulas.finish();
        if (m_rowsBegin < 0)
            m_rowsBegin = m_rowsEnd = m_bytes.size();
        // Of the elements of one place, the first written first: each ends where no other does.
        std::sort(m_cells.begin(), m_cells.end(),
                  [](const Cell &a, const Cell &b) { return a.key != b.key ? a.key < b.key : a.restEnd < b.restEnd; });
        std::sort(m_rows.begin(), m_rows.end(), [](const RowTag &a, const RowTag &b) {
            return a.number != b.number ? a.number < b.number : a.nameBegin < b.nameBegin;
        });
        // Gone through once before it is read, for its size and for a cell written twice, so that the save is
        // refused before it writes anything.
        qint64 rowBytes = 0;
        QByteArray piece;
        for (Cursor at{m_cells.begin(), m_rows.begin()}; !at.done(*this);) {
            piece.resize(0);
            writeRow(piece, at, true);
            rowBytes += piece.size();
        }
        m_size = m_rowsBegin + rowBytes + m_others.size() + (m_bytes.size() - m_rowsEnd);
        m_at = {m_cells.begin(), m_rows.begin()};
    }

    qint64 size() const { return m_size; }

    qsizetype read(char *data, qsizetype max) override
    {
        qsizetype given = 0;
        while (given < max) {
            if (m_pieceAt == m_piece.size() && !nextPiece())
                break;
            const size_t taken = std::min(size_t(max - given), m_piece.size() - m_pieceAt);
            std::memcpy(data + given, m_piece.data() + m_pieceAt, taken);
            m_pieceAt += taken;
            given += qsizetype(taken);
        }
        return given;
    }

private:
    // A cell element: its start tag written again (in m_tags) and the rest of it as it was (in m_bytes); one whose
    // start tag says where it is, as it was whole (no tag in m_tags); one whose formula changes, written again whole
    // (in m_tags, no rest). restEnd is where the element ends.
    struct Cell {
        quint64 key = 0;
        quint32 tagBegin = 0, tagEnd = 0;
        quint32 restBegin = 0, restEnd = 0;
    };
    // A row element's name and attributes but its number (in m_tags).
    struct RowTag {
        quint32 number = 0;
        quint32 nameBegin = 0, nameEnd = 0;
        quint32 attributesBegin = 0, attributesEnd = 0;
    };
    struct Cursor {
        std::vector<Cell>::const_iterator cell;
        std::vector<RowTag>::const_iterator tag;
        bool done(const OrderedSheet &sheet) const { return cell == sheet.m_cells.end() && tag == sheet.m_rows.end(); }
    };
    enum class Stage { Head, Rows, Tail, Done };

    // An element that is not a cell, kept as it was: after the cells of `row`, or after the rows.
    void keepOther(XmlReader &x, quint32 row)
    {
        const qint64 begin = x.tokenBegin();
        x.skipElement();
        if (row == 0) {
            m_others.append(m_bytes.constData() + begin, qsizetype(x.tokenEnd() - begin));
            return;
        }
        m_cells.push_back({cellKey(row, AfterTheCells), 0, 0, quint32(begin), quint32(x.tokenEnd())});
    }

    // The rows and cells where the reading takes them (CellPlace.h). The reading refused what is not a row or cell
    // reference.
    void collectRows(XmlReader &x, OrderedFormulas &formulas)
    {
        quint32 row = 0;
        while (x.nextChild()) {
            if (x.name() != "row") {
                keepOther(x, 0);
                continue;
            }
            bool present = false;
            const std::string_view r = x.attribute("r", &present);
            if (!placeRow(present, r, row, row))
                x.fail(QStringLiteral("una referencia de fila no válida"));
            RowTag tag{row, quint32(m_tags.size()), 0, 0, 0};
            m_tags.append(x.qualifiedName().data(), qsizetype(x.qualifiedName().size()));
            tag.nameEnd = tag.attributesBegin = quint32(m_tags.size());
            for (const XmlReader::Attribute &a : x.attributes()) {
                if (a.name != "r" && a.qualified != "spans")
                    appendAttribute(m_tags, a);
            }
            tag.attributesEnd = quint32(m_tags.size());
            m_rows.push_back(tag);
            if (x.isEmptyElement()) {
                x.skipElement();
                continue;
            }
            collectCells(x, row, formulas);
        }
    }

    void collectCells(XmlReader &x, const quint32 own, OrderedFormulas &formulas)
    {
        quint32 column = 0;
        while (x.nextChild()) {
            if (x.name() != "c") {
                keepOther(x, own);
                continue;
            }
            bool present = false;
            const std::string_view ref = x.attribute("r", &present);
            quint32 cellRow = 0, cellColumn = 0;
            if (!placeCell(present, ref, own, column, cellRow, cellColumn))
                x.fail(QStringLiteral("una referencia de celda no válida"));
            column = cellColumn;
            const bool empty = x.isEmptyElement();
            Cell cell{cellKey(cellRow, cellColumn), 0, 0, quint32(x.tokenBegin()), 0};
            if (!present) {
                // Its place written out: after the order it no longer follows the cell it came after.
                cell.tagBegin = quint32(m_tags.size());
                m_tags += '<';
                m_tags.append(x.qualifiedName().data(), qsizetype(x.qualifiedName().size()));
                m_tags += " r=\"";
                appendColumnName(m_tags, cellColumn);
                appendDecimal(m_tags, cellRow);
                m_tags += '"';
                for (const XmlReader::Attribute &a : x.attributes())
                    appendAttribute(m_tags, a);
                m_tags += empty ? "/>" : ">";
                cell.tagEnd = quint32(m_tags.size());
                cell.restBegin = quint32(x.tokenEnd());
            }
            if (empty || !formulas.any())
                x.skipElement();
            else
                collectFormulas(x, cell, formulas);
            cell.restEnd = quint32(x.tokenEnd());
            m_cells.push_back(cell);
        }
    }

    // The content of a cell element, its start tag gone through: its formulas met in the order of the file, and the
    // cell written again whole (in m_tags, nothing of it in m_bytes) where one of them is to be the cell's own.
    void collectFormulas(XmlReader &x, Cell &cell, OrderedFormulas &formulas)
    {
        QByteArray whole;
        bool rewritten = false;
        qint64 copied = cell.restBegin;
        while (x.nextChild()) {
            // Only a formula that names a group can come to be the cell's own.
            if (x.name() != "f" || x.attribute("t") != "shared") {
                x.skipElement();
                continue;
            }
            const qint64 begin = x.tokenBegin();
            // What the tag says, kept apart from the reader's buffer, which the text after it may move; and the tag
            // as a formula of the cell's own writes it: what else it says (that it is computed every time, ...)
            // stays, what made it part of the group goes.
            bool hasRef = false, hasSi = false;
            const std::string ref(x.attribute("ref", &hasRef)), si(x.attribute("si", &hasSi));
            QByteArray name(x.qualifiedName().data(), qsizetype(x.qualifiedName().size()));
            QByteArray start = '<' + name;
            for (const XmlReader::Attribute &a : x.attributes()) {
                if (a.qualified != "t" && a.qualified != "si" && a.qualified != "ref")
                    appendAttribute(start, a);
            }
            m_formulaText.clear();
            x.readElementText([&](std::string_view piece) { m_formulaText.append(piece); });
            std::string own;
            if (!formulas.met(rowOf(cell.key), columnOf(cell.key), {"shared", ref, hasRef, si, hasSi}, m_formulaText,
                              own))
                continue;
            if (!rewritten)
                whole = m_tags.mid(cell.tagBegin, cell.tagEnd - cell.tagBegin);
            rewritten = true;
            whole.append(m_bytes.constData() + copied, qsizetype(begin - copied));
            whole += start + '>';
            appendFormulaText(whole, own);
            whole += "</" + name + '>';
            copied = x.tokenEnd();
        }
        if (!rewritten)
            return;
        whole.append(m_bytes.constData() + copied, qsizetype(x.tokenEnd() - copied));
        cell.tagBegin = quint32(m_tags.size());
        m_tags += whole;
        cell.tagEnd = quint32(m_tags.size());
        cell.restBegin = quint32(x.tokenEnd());
    }

    // The attributes of the row elements `first` to `last` of one number, made one: each as the last element that
    // has it gives it, where the first that has it put it.
    void appendRowAttributes(QByteArray &out, std::vector<RowTag>::const_iterator first,
                             std::vector<RowTag>::const_iterator last) const
    {
        const RowTag *only = nullptr;
        int attributed = 0;
        for (auto t = first; t != last; ++t) {
            if (t->attributesEnd > t->attributesBegin) {
                only = &*t;
                ++attributed;
            }
        }
        if (attributed == 1)
            out.append(m_tags.constData() + only->attributesBegin, only->attributesEnd - only->attributesBegin);
        if (attributed <= 1)
            return;
        struct Attribute {
            std::string_view name, whole;
        };
        std::vector<Attribute> all;
        for (auto t = first; t != last; ++t) {
            // As appendAttribute wrote them: ` name="value"` or ` name='value'`, one after another.
            const std::string_view tags = viewOf(m_tags, t->attributesBegin, t->attributesEnd);
            for (size_t at = 0; at < tags.size();) {
                const size_t equals = tags.find('=', at);
                const size_t end = tags.find(tags[equals + 1], equals + 2) + 1;
                all.push_back({tags.substr(at + 1, equals - at - 1), tags.substr(at, end - at)});
                at = end;
            }
        }
        for (auto a = all.begin(); a != all.end(); ++a) {
            const auto same = [&](const Attribute &b) { return b.name == a->name; };
            if (std::any_of(all.begin(), a, same))
                continue;
            const auto winner = std::find_if(all.rbegin(), all.rend(), same);
            out.append(winner->whole.data(), qsizetype(winner->whole.size()));
        }
    }

    // The next row at `at`: the row elements of its number made one, with every cell of it. Refused, `checked`,
    // when the same cell is written twice.
    void writeRow(QByteArray &out, Cursor &at, bool checked) const
    {
        const auto cellsEnd = m_cells.end();
        const auto rowsEnd = m_rows.end();
        const quint32 row = std::min(at.cell != cellsEnd ? rowOf(at.cell->key) : quint32(MaxRows) + 1,
                                     at.tag != rowsEnd ? at.tag->number : quint32(MaxRows) + 1);
        const auto first = at.tag;
        while (at.tag != rowsEnd && at.tag->number == row)
            ++at.tag;
        // The name of the last row element of the number.
        const std::string_view name = first != at.tag ? viewOf(m_tags, (at.tag - 1)->nameBegin, (at.tag - 1)->nameEnd)
                                                      : viewOf(m_rowName, 0, m_rowName.size());
        out += '<';
        out.append(name.data(), qsizetype(name.size()));
        out += " r=\"";
        appendDecimal(out, row);
        out += '"';
        appendRowAttributes(out, first, at.tag);
        if (at.cell == cellsEnd || rowOf(at.cell->key) != row) {
            out += "/>";
            return;
        }
        out += '>';
        for (; at.cell != cellsEnd && rowOf(at.cell->key) == row; ++at.cell) {
            const auto next = at.cell + 1;
            if (checked && columnOf(at.cell->key) != AfterTheCells && next != cellsEnd && next->key == at.cell->key)
                cannotSave(m_workbookPath, QStringLiteral("la celda %1 de la hoja %2 está escrita más de una vez")
                                               .arg(cellName(int(row), int(columnOf(at.cell->key))), m_sheet.name));
            out.append(m_tags.constData() + at.cell->tagBegin, at.cell->tagEnd - at.cell->tagBegin);
            out.append(m_bytes.constData() + at.cell->restBegin, at.cell->restEnd - at.cell->restBegin);
        }
        out += "</";
        out.append(name.data(), qsizetype(name.size()));
        out += '>';
    }

    bool nextPiece()
    {
        m_piece = {};
        m_pieceAt = 0;
        switch (m_stage) {
        case Stage::Head:
            m_piece = viewOf(m_bytes, 0, m_rowsBegin);
            m_stage = Stage::Rows;
            return true;
        case Stage::Rows:
            if (m_at.done(*this)) {
                m_piece = viewOf(m_others, 0, m_others.size());
                m_stage = Stage::Tail;
                return true;
            }
            m_out.resize(0);
            while (m_out.size() < OrderedPiece && !m_at.done(*this))
                writeRow(m_out, m_at, false);
            m_piece = viewOf(m_out, 0, m_out.size());
            return true;
        case Stage::Tail:
            m_piece = viewOf(m_bytes, m_rowsEnd, m_bytes.size());
            m_stage = Stage::Done;
            return true;
        case Stage::Done:
            break;
        }
        return false;
    }

    const QByteArray m_bytes;
    const QString &m_workbookPath;
    const SheetData &m_sheet;
    qsizetype m_rowsBegin = 0, m_rowsEnd = 0; // sheetData's content
    QByteArray m_rowName;                     // of a row that only cells of other row elements make
    QByteArray m_tags;
    QByteArray m_others; // what sheetData holds that is not a row
    std::string m_formulaText;
    std::vector<Cell> m_cells;
    std::vector<RowTag> m_rows;
    qint64 m_size = 0;

    Stage m_stage = Stage::Head;
    Cursor m_at;
    QByteArray m_out;         // rows made, for the piece being read
    std::string_view m_piece; // of m_bytes, m_out or m_others
    size_t m_pieceAt = 0;
};

[[noreturn]] void tooLargeToOrder(const QString &workbookPath, const SheetData &sheet)
{
    cannotSave(workbookPath, QStringLiteral("la hoja %1 tiene filas o celdas fuera de orden y pasa de %2 bytes, "
                                            "más de los que se ordenan para guardarla")
                                 .arg(sheet.name, counted(MostOrderedPart)));
}

} // namespace

std::unique_ptr<ByteSource> orderedSheet(ByteSource &part, const QString &workbookPath, const SheetData &sheet,
                                         qint64 &size)
{
    // The size the package states is never less than what the part turns out to be: a part it states too large
    // is refused before any of it is inflated, and the room for one it states within bounds taken at once.
    if (size > MostOrderedPart)
        tooLargeToOrder(workbookPath, sheet);
    QByteArray bytes;
    if (size > 0)
        bytes.reserve(qsizetype(size));
    std::vector<char> piece;
    for (;;) {
        qsizetype got = 0;
        if (bytes.size() < bytes.capacity()) {
            // Straight into the room taken, which a part as large as it states fills.
            const qsizetype at = bytes.size();
            const qsizetype room = std::min(bytes.capacity(), MostOrderedPart + 1) - at;
            bytes.resize(at + room);
            got = part.read(bytes.data() + at, room);
            bytes.resize(at + std::max<qsizetype>(got, 0));
        } else {
            // Room is taken anew only for bytes that came: the read that finds the end takes none.
            piece.resize(OrderedPiece);
            got = part.read(piece.data(), qsizetype(piece.size()));
            if (got > 0)
                bytes.append(piece.data(), got);
        }
        if (got <= 0)
            break;
        if (bytes.size() > MostOrderedPart)
            tooLargeToOrder(workbookPath, sheet);
    }
    auto ordered = std::make_unique<OrderedSheet>(std::move(bytes), workbookPath, sheet);
    ordered->order();
    size = ordered->size();
    return ordered;
}

} // namespace qinv::sheet::detail
