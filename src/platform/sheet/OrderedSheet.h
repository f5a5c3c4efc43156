#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

struct SheetData;
class OrderedFormulas;

// The ordered sheet is made as the save reads it, this much at a time.
inline constexpr qsizetype OrderedPiece = 64 * 1024;

// The sheet ordered (orderedSheet, SheetOrder.h), made a piece at a time as it is read from what the reading took of
// the part, which it holds: never a copy of the whole part beside the part itself. Taking the part apart is
// OrderedSheetParts.cpp, writing its rows in order SheetOrder.cpp.
class OrderedSheet final : public ByteSource {
public:
    OrderedSheet(QByteArray bytes, const QString &workbookPath, const SheetData &sheet);

    // Takes the rows and cells apart and puts them in order; refuses a sheet the save could not follow.
    void order();

    qint64 size() const { return m_size; }

    qsizetype read(char *data, qsizetype max) override;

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

    // A cell at a column no cell has: what else a row element holds, kept after the row's cells.
    static constexpr quint32 AfterTheCells = 0xFFFF;

    static void appendDecimal(QByteArray &out, quint32 value);

    // Taking the part apart.
    void keepOther(XmlReader &x, quint32 row);
    void collectRows(XmlReader &x, OrderedFormulas &formulas);
    void collectCells(XmlReader &x, quint32 own, OrderedFormulas &formulas);
    void collectFormulas(XmlReader &x, Cell &cell, OrderedFormulas &formulas);

    // Writing its rows in order.
    void appendRowAttributes(QByteArray &out, std::vector<RowTag>::const_iterator first,
                             std::vector<RowTag>::const_iterator last) const;
    void writeRow(QByteArray &out, Cursor &at, bool checked) const;
    bool nextPiece();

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

} // namespace qinv::sheet::detail
