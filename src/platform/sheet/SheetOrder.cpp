#include "platform/sheet/SheetOrder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/sheet/OrderedSheet.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"

// Holding a sheet out of order whole, and writing its rows in order a piece at a time as the save reads it.
namespace qinv::sheet::detail {

namespace {

// A sheet out of order is held whole to be ordered: no more than a part the reading holds whole, which the
// largest template the loads read (some 16 MB) is well within.
constexpr qsizetype MostOrderedPart = MaxWholePart;

std::string_view viewOf(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    return std::string_view(bytes.constData() + begin, size_t(end - begin));
}

} // namespace

void OrderedSheet::appendDecimal(QByteArray &out, quint32 value)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, qsizetype(end - digits));
}

qsizetype OrderedSheet::read(char *data, qsizetype max)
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

// The attributes of the row elements `first` to `last` of one number, made one: each as the last element that
// has it gives it, where the first that has it put it.
void OrderedSheet::appendRowAttributes(QByteArray &out, std::vector<RowTag>::const_iterator first,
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
void OrderedSheet::writeRow(QByteArray &out, Cursor &at, bool checked) const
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

bool OrderedSheet::nextPiece()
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

namespace {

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
