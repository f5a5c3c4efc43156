#include "platform/sheet/OrderedSheet.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/OrderedFormulas.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XmlMarkup.h"

// Taking a sheet out of order apart: where the reading places each row and cell, and each formula that names a group
// met in the order of the file.
namespace qinv::sheet::detail {

namespace {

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

} // namespace

OrderedSheet::OrderedSheet(QByteArray bytes, const QString &workbookPath, const SheetData &sheet)
    : m_bytes(std::move(bytes)), m_workbookPath(workbookPath), m_sheet(sheet)
{
}

// Takes the rows and cells apart and puts them in order; refuses a sheet the save could not follow.
void OrderedSheet::order()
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

// An element that is not a cell, kept as it was: after the cells of `row`, or after the rows.
void OrderedSheet::keepOther(XmlReader &x, quint32 row)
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
void OrderedSheet::collectRows(XmlReader &x, OrderedFormulas &formulas)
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

void OrderedSheet::collectCells(XmlReader &x, const quint32 own, OrderedFormulas &formulas)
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
void OrderedSheet::collectFormulas(XmlReader &x, Cell &cell, OrderedFormulas &formulas)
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
        if (!formulas.met(rowOf(cell.key), columnOf(cell.key), {"shared", ref, hasRef, si, hasSi}, m_formulaText, own))
            continue;
        if (!rewritten)
            whole = m_tags.mid(cell.tagBegin, cell.tagEnd - cell.tagBegin);
        rewritten = true;
        whole.append(m_bytes.constData() + copied, qsizetype(begin - copied));
        whole += start + '>';
        appendXml(whole, own);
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

} // namespace qinv::sheet::detail
