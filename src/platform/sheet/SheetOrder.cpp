#include "platform/sheet/SheetOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"

namespace qinv::sheet::detail {

namespace {

// A sheet out of order is held whole to be ordered, with what it is made into: no more than a part the reading
// holds whole, which the largest template the loads read (some 16 MB) is well within.
constexpr qsizetype MostOrderedPart = MaxWholePart;

// A cell at a column no cell has: what else a row element holds, kept after the row's cells.
constexpr quint32 AfterTheCells = 0xFFFF;

class OrderedBytes final : public ByteSource {
public:
    explicit OrderedBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qsizetype read(char *data, qsizetype max) override
    {
        const qsizetype taken = std::min(max, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, size_t(taken));
        m_at += taken;
        return taken;
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

class SheetOrderer {
public:
    SheetOrderer(const QByteArray &bytes, const QString &workbookPath, const SheetData &sheet)
        : m_bytes(bytes), m_workbookPath(workbookPath), m_sheet(sheet)
    {
    }

    QByteArray run()
    {
        OrderedBytes source(m_bytes);
        XmlReader x(source, m_workbookPath, m_sheet.part);
        if (x.next() != XmlReader::Token::StartElement || x.name() != "worksheet")
            x.fail(QStringLiteral("no es una hoja de cálculo"));
        qint64 rowsBegin = -1, rowsEnd = -1;
        while (x.nextChild()) {
            if (x.name() != "sheetData" || x.isEmptyElement()) {
                x.skipElement();
                continue;
            }
            if (rowsBegin >= 0)
                cannotSave(m_workbookPath,
                           QStringLiteral("la hoja %1 tiene más de una sección de filas").arg(m_sheet.name));
            const std::string_view name = x.qualifiedName();
            const size_t colon = name.rfind(':');
            m_prefix = colon == std::string_view::npos ? QByteArray() : QByteArray(name.data(), qsizetype(colon + 1));
            rowsBegin = x.tokenEnd();
            collectRows(x);
            rowsEnd = x.tokenBegin();
        }
        x.expectEnd();
        if (rowsBegin < 0)
            return m_bytes;
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) { return a.key < b.key; });
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const RowTag &a, const RowTag &b) { return a.number < b.number; });
        QByteArray out;
        out.reserve(m_bytes.size() + qsizetype(m_cells.size()) * 4 + 1024);
        out.append(m_bytes.constData(), qsizetype(rowsBegin));
        writeRows(out);
        out += m_others;
        out.append(m_bytes.constData() + rowsEnd, m_bytes.size() - qsizetype(rowsEnd));
        return out;
    }

private:
    // A cell element: its start tag written again (in m_tags) and the rest of it as it was (in m_bytes).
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

    QByteArray bytesOf(qint64 begin, qint64 end) const { return m_bytes.mid(qsizetype(begin), qsizetype(end - begin)); }

    // An element that is not a cell, kept as it was: after the cells of `row`, or after the rows.
    void keepOther(XmlReader &x, quint32 row)
    {
        const qint64 begin = x.tokenBegin();
        x.skipElement();
        if (row == 0) {
            m_others += bytesOf(begin, x.tokenEnd());
            return;
        }
        m_cells.push_back({cellKey(row, AfterTheCells), 0, 0, quint32(begin), quint32(x.tokenEnd())});
    }

    // The rows and cells where the reading takes them: a row without a number after the one before, a cell
    // without a reference after the one before in the row, a cell's reference naming the row of the cells after
    // it in the element. The reading refused what is not a row or cell reference.
    void collectRows(XmlReader &x)
    {
        quint32 row = 0;
        while (x.nextChild()) {
            if (x.name() != "row") {
                keepOther(x, 0);
                continue;
            }
            bool present = false;
            const std::string_view r = x.attribute("r", &present);
            if (present ? !parseIndex(r, row) || row < 1 || row > quint32(MaxRows) : ++row > quint32(MaxRows))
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
            collectCells(x, row);
        }
    }

    void collectCells(XmlReader &x, const quint32 own)
    {
        quint32 row = own, column = 0;
        while (x.nextChild()) {
            if (x.name() != "c") {
                keepOther(x, own);
                continue;
            }
            bool present = false;
            const std::string_view ref = x.attribute("r", &present);
            quint32 cellRow = row, cellColumn = column + 1;
            if (present ? !parseCellName(ref, cellRow, cellColumn) : cellColumn > quint32(MaxColumns))
                x.fail(QStringLiteral("una referencia de celda no válida"));
            row = cellRow;
            column = cellColumn;
            Cell cell{cellKey(cellRow, cellColumn), quint32(m_tags.size()), 0, 0, 0};
            m_tags += '<';
            m_tags.append(x.qualifiedName().data(), qsizetype(x.qualifiedName().size()));
            m_tags += " r=\"" + cellName(int(cellRow), int(cellColumn)).toLatin1() + '"';
            for (const XmlReader::Attribute &a : x.attributes()) {
                if (a.name != "r")
                    appendAttribute(m_tags, a);
            }
            const bool empty = x.isEmptyElement();
            m_tags += empty ? "/>" : ">";
            cell.tagEnd = quint32(m_tags.size());
            cell.restBegin = quint32(x.tokenEnd());
            x.skipElement();
            cell.restEnd = empty ? cell.restBegin : quint32(x.tokenEnd());
            m_cells.push_back(cell);
        }
    }

    void writeRows(QByteArray &out) const
    {
        auto cell = m_cells.begin();
        auto tag = m_rows.begin();
        while (cell != m_cells.end() || tag != m_rows.end()) {
            const quint32 row = std::min(cell != m_cells.end() ? rowOf(cell->key) : quint32(MaxRows) + 1,
                                         tag != m_rows.end() ? tag->number : quint32(MaxRows) + 1);
            // Of the row elements of this number, the name of the last, and the attributes of the last that has any.
            const RowTag *named = nullptr;
            const RowTag *attributed = nullptr;
            for (; tag != m_rows.end() && tag->number == row; ++tag) {
                named = &*tag;
                if (tag->attributesEnd > tag->attributesBegin)
                    attributed = &*tag;
            }
            const QByteArray name =
                named ? m_tags.mid(named->nameBegin, named->nameEnd - named->nameBegin) : m_prefix + "row";
            out += '<' + name + " r=\"" + QByteArray::number(row) + '"';
            if (attributed)
                out.append(m_tags.constData() + attributed->attributesBegin,
                           attributed->attributesEnd - attributed->attributesBegin);
            if (cell == m_cells.end() || rowOf(cell->key) != row) {
                out += "/>";
                continue;
            }
            out += '>';
            for (; cell != m_cells.end() && rowOf(cell->key) == row; ++cell) {
                const auto next = cell + 1;
                if (columnOf(cell->key) != AfterTheCells && next != m_cells.end() && next->key == cell->key)
                    cannotSave(m_workbookPath, QStringLiteral("la celda %1 de la hoja %2 está escrita más de una vez")
                                                   .arg(cellName(int(row), int(columnOf(cell->key))), m_sheet.name));
                out.append(m_tags.constData() + cell->tagBegin, cell->tagEnd - cell->tagBegin);
                out.append(m_bytes.constData() + cell->restBegin, cell->restEnd - cell->restBegin);
            }
            out += "</" + name + '>';
        }
    }

    const QByteArray &m_bytes;
    const QString &m_workbookPath;
    const SheetData &m_sheet;
    QByteArray m_prefix;
    QByteArray m_tags;
    QByteArray m_others; // what sheetData holds that is not a row
    std::vector<Cell> m_cells;
    std::vector<RowTag> m_rows;
};

} // namespace

std::unique_ptr<ByteSource> orderedSheet(ByteSource &part, const QString &workbookPath, const SheetData &sheet,
                                         qint64 &size)
{
    QByteArray bytes;
    std::vector<char> piece(64 * 1024);
    for (;;) {
        const qsizetype got = part.read(piece.data(), qsizetype(piece.size()));
        if (got <= 0)
            break;
        if (bytes.size() + got > MostOrderedPart)
            cannotSave(workbookPath,
                       QStringLiteral("la hoja %1 tiene filas o celdas fuera de orden y pasa de %2 bytes, "
                                      "más de los que se ordenan para guardarla")
                           .arg(sheet.name, counted(MostOrderedPart)));
        bytes.append(piece.data(), got);
    }
    QByteArray ordered = SheetOrderer(bytes, workbookPath, sheet).run();
    size = ordered.size();
    return std::make_unique<OrderedBytes>(std::move(ordered));
}

} // namespace qinv::sheet::detail
