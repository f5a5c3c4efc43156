/*
 * Holds the grid's cells as a Qt table model. Each row keeps its values either as a QVariantList
 * starting at model column `first`, or, when filled from a list nothing else shares, as a packed
 * byte record placed in blocks of a store the model owns. Reads go through Row::cell, which
 * decodes a packed value where it lies; writes go through Row::cellRef, which unpacks the row
 * first. Cell styles sit in an optional vector per row, and data() combines values, column
 * settings and styles into the roles the view asks for. Row count changes use insert and remove
 * signals so the view keeps its column layout, while column count changes reset the model.
 */
#include "platform/ui/GridModel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QPalette>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

namespace {

// Gives the text for a cell with no pattern and the editor's starting text. Invalid or null gives
// empty text. A double keeps 15 significant digits, so 0.1 + 0.2 reads "0.3" without its binary
// tail.
QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// A packed row: the number of values (16 bits), one kind byte per value, then
// the values in order, each as few bytes as it needs. A text of up to 255
// characters that are all Latin-1 (as nearly every text of the system is)
// takes its length in a byte and a byte per character; any other text its
// length in 32 bits and its UTF-16 units. Only values that come back exactly
// as they went in are packed; a row holding any other kind stays a list.
enum class GridPackedKind : quint8 {
    // The numeric values of these kinds are stored as the kind bytes of packed rows, so a block
    // reads back only with this same order.
    Empty,
    Double,
    Int,
    LongLong,
    Bool,
    Text,
    ShortLatinText,
    // Kept apart from an empty text, and takes no bytes.
    NullText,
    Date,
    LocalDateTime,
    UtcDateTime
};

// True when the text has at most 255 units, each at most 0xFF, so its length fits the one length
// byte and each character fits a byte.
bool gridPacksAsShortLatin(const QString &text)
{
    if (text.size() > 0xFF)
        return false;
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The value count is stored in 16 bits, so a row with more values stays a list.
constexpr size_t kGridPackedMostValues = 0xFFFF;

// The kind `v` packs as; false when it does not pack.
bool gridPackedKindOf(const QVariant &v, GridPackedKind &kind)
{
    if (!v.isValid()) {
        kind = GridPackedKind::Empty;
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(v.constData());
        kind = text->isNull()                 ? GridPackedKind::NullText
               : gridPacksAsShortLatin(*text) ? GridPackedKind::ShortLatinText
                                              : GridPackedKind::Text;
        return true;
    }
    // A null number or bool is refused, because it would read back as a non-null zero or false.
    case QMetaType::Double:
        kind = GridPackedKind::Double;
        return !v.isNull();
    case QMetaType::Int:
        kind = GridPackedKind::Int;
        return !v.isNull();
    case QMetaType::LongLong:
        kind = GridPackedKind::LongLong;
        return !v.isNull();
    case QMetaType::Bool:
        kind = GridPackedKind::Bool;
        return !v.isNull();
    case QMetaType::QDate:
        kind = GridPackedKind::Date;
        return static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QDateTime: {
        const auto *when = static_cast<const QDateTime *>(v.constData());
        // Only a valid date-time with a valid time, in local time or UTC, packs, because only the
        // day, the milliseconds and those two specs are stored. Any other spec sets a kind but
        // returns false, so the row stays a list.
        if (!when->isValid() || !when->time().isValid())
            return false;
        const Qt::TimeSpec timeSpec = when->timeSpec();
        kind = timeSpec == Qt::LocalTime ? GridPackedKind::LocalDateTime : GridPackedKind::UtcDateTime;
        return timeSpec == Qt::LocalTime || timeSpec == Qt::UTC;
    }
    default:
        return false;
    }
}

// Gives the bytes a kind takes before any characters: the length prefix for the two text kinds,
// the whole value for the others. Text characters are added on top by gridPackedBytes and
// gridPackedSize.
size_t gridPackedFixedSize(GridPackedKind kind)
{
    switch (kind) {
    case GridPackedKind::Empty:
    case GridPackedKind::NullText:
        return 0;
    case GridPackedKind::Bool:
    case GridPackedKind::ShortLatinText:
        return 1;
    case GridPackedKind::Int:
        return sizeof(qint32);
    case GridPackedKind::Double:
    case GridPackedKind::LongLong:
    case GridPackedKind::Date:
        return 8;
    case GridPackedKind::LocalDateTime:
    case GridPackedKind::UtcDateTime:
        return 8 + sizeof(qint32); // the day and the milliseconds into it
    case GridPackedKind::Text:
        return sizeof(quint32);
    }
    return 0;
}

// Packed values sit at any byte offset, so they are copied with memcpy, which needs no alignment.
template <class T> void gridPackedPut(std::byte *&at, T value)
{
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <class T> T gridPackedGet(const std::byte *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Bytes the first `count` values of `values` take packed, or 0 when one of them does not pack.
size_t gridPackedBytes(const QVariantList &values, qsizetype count)
{
    // A result of 0 tells the caller to keep the row as a list. A row of zero values still needs
    // its 2-byte count, so 0 never means an empty row.
    if (size_t(count) > kGridPackedMostValues)
        return 0;
    // For example, a row of "AB", an int 3 and an empty cell takes 2 bytes for the count, 3 kind
    // bytes, 1 + 2 for the short text and 4 for the int: 12 bytes.
    size_t size = sizeof(quint16) + size_t(count);
    for (qsizetype i = 0; i < count; ++i) {
        GridPackedKind kind;
        if (!gridPackedKindOf(values[i], kind))
            return 0;
        size += gridPackedFixedSize(kind);
        if (kind == GridPackedKind::Text)
            size += size_t(static_cast<const QString *>(values[i].constData())->size()) * sizeof(char16_t);
        else if (kind == GridPackedKind::ShortLatinText)
            size += size_t(static_cast<const QString *>(values[i].constData())->size());
    }
    return size;
}

// Writes the first `count` values of `values` at `at`, in the bytes gridPackedBytes() gave.
void packGridValues(const QVariantList &values, qsizetype count, std::byte *at)
{
    // The record holds the count, then one kind byte per value, then the values. `kinds` keeps the
    // place of the kind bytes while `at` moves on.
    gridPackedPut(at, quint16(count));
    std::byte *kinds = at;
    at += count;
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant &v = values[i];
        GridPackedKind kind = GridPackedKind::Empty;
        // The result is not checked because the caller sized the block with gridPackedBytes, which
        // gives 0 for any list holding a value that does not pack.
        gridPackedKindOf(v, kind);
        kinds[i] = std::byte(kind);
        switch (kind) {
        case GridPackedKind::Empty:
        case GridPackedKind::NullText:
            break;
        case GridPackedKind::Text: {
            const auto *text = static_cast<const QString *>(v.constData());
            gridPackedPut(at, quint32(text->size()));
            std::memcpy(at, text->utf16(), size_t(text->size()) * sizeof(char16_t));
            at += size_t(text->size()) * sizeof(char16_t);
            break;
        }
        case GridPackedKind::ShortLatinText: {
            const auto *text = static_cast<const QString *>(v.constData());
            gridPackedPut(at, quint8(text->size()));
            for (const QChar c : *text)
                *at++ = std::byte(c.unicode());
            break;
        }
        case GridPackedKind::Double:
            gridPackedPut(at, *static_cast<const double *>(v.constData()));
            break;
        case GridPackedKind::Int:
            gridPackedPut(at, qint32(*static_cast<const int *>(v.constData())));
            break;
        case GridPackedKind::LongLong:
            gridPackedPut(at, qint64(*static_cast<const qlonglong *>(v.constData())));
            break;
        case GridPackedKind::Bool:
            gridPackedPut(at, quint8(*static_cast<const bool *>(v.constData()) ? 1 : 0));
            break;
        case GridPackedKind::Date:
            // A date is stored as its Julian day, and a date-time adds the milliseconds into that
            // day. The time spec lives only in the kind byte.
            gridPackedPut(at, qint64(static_cast<const QDate *>(v.constData())->toJulianDay()));
            break;
        case GridPackedKind::LocalDateTime:
        case GridPackedKind::UtcDateTime: {
            const auto *when = static_cast<const QDateTime *>(v.constData());
            gridPackedPut(at, qint64(when->date().toJulianDay()));
            gridPackedPut(at, qint32(when->time().msecsSinceStartOfDay()));
            break;
        }
        }
    }
}

qsizetype gridPackedCount(const std::byte *block)
{
    return gridPackedGet<quint16>(block);
}

// Bytes of the value of `kind` stored at `at`.
size_t gridPackedSize(GridPackedKind kind, const std::byte *at)
{
    // For texts, the length prefix at `at` is read to add the characters, so "AB" as
    // ShortLatinText takes 1 + 2 = 3 bytes.
    size_t size = gridPackedFixedSize(kind);
    if (kind == GridPackedKind::Text)
        size += size_t(gridPackedGet<quint32>(at)) * sizeof(char16_t);
    else if (kind == GridPackedKind::ShortLatinText)
        size += size_t(gridPackedGet<quint8>(at));
    return size;
}

QVariant gridPackedRead(GridPackedKind kind, const std::byte *at)
{
    switch (kind) {
    case GridPackedKind::Empty:
        return {};
    case GridPackedKind::NullText:
        return QString();
    case GridPackedKind::Text: {
        const auto length = qsizetype(gridPackedGet<quint32>(at));
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), at + sizeof(quint32), size_t(length) * sizeof(char16_t));
        return text;
    }
    case GridPackedKind::ShortLatinText:
        // The length byte is at `at`, and the characters follow it.
        return QString::fromLatin1(reinterpret_cast<const char *>(at + 1), qsizetype(gridPackedGet<quint8>(at)));
    case GridPackedKind::Double:
        return gridPackedGet<double>(at);
    case GridPackedKind::Int:
        return int(gridPackedGet<qint32>(at));
    case GridPackedKind::LongLong:
        return qlonglong(gridPackedGet<qint64>(at));
    case GridPackedKind::Bool:
        return gridPackedGet<quint8>(at) != 0;
    case GridPackedKind::Date:
        return QDate::fromJulianDay(gridPackedGet<qint64>(at));
    case GridPackedKind::LocalDateTime:
    case GridPackedKind::UtcDateTime:
        // The milliseconds sit 8 bytes in, after the Julian day.
        return QDateTime(QDate::fromJulianDay(gridPackedGet<qint64>(at)),
                         QTime::fromMSecsSinceStartOfDay(gridPackedGet<qint32>(at + 8)),
                         kind == GridPackedKind::UtcDateTime ? Qt::UTC : Qt::LocalTime);
    }
    return {};
}

// The value at `index` of a packed block: the ones before it are stepped over.
QVariant gridPackedValue(const std::byte *block, qsizetype index)
{
    // Reading value i steps over the i values before it, so the cost grows with the column. An
    // index out of range reads as an empty cell, like a column the row never had.
    const qsizetype count = gridPackedCount(block);
    if (index < 0 || index >= count)
        return {};
    const std::byte *kinds = block + sizeof(quint16);
    const std::byte *at = kinds + count;
    for (qsizetype i = 0; i < index; ++i)
        at += gridPackedSize(GridPackedKind(kinds[i]), at);
    return gridPackedRead(GridPackedKind(kinds[index]), at);
}

} // namespace

QVariant GridModel::Row::cell(int c) const
{
    // `first` is the model column of the row's first value, and any column before it reads empty.
    // For example, with first 1, column 0 gives i = -1.
    const qsizetype i = qsizetype(c) - first;
    if (i < 0)
        return {};
    if (packed)
        return gridPackedValue(packed, i);
    return i < cells.size() ? cells[i] : QVariant();
}

// Turns a packed row back into a list of the same values. The bytes stay in the model's store,
// which frees them only when it is cleared.
void GridModel::Row::unpack()
{
    if (!packed)
        return;
    const std::byte *block = packed;
    const qsizetype count = gridPackedCount(block);
    const std::byte *kinds = block + sizeof(quint16);
    const std::byte *at = kinds + count;
    QVariantList values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const auto kind = GridPackedKind(kinds[i]);
        values.append(gridPackedRead(kind, at));
        at += gridPackedSize(kind, at);
    }
    cells = std::move(values);
    packed = nullptr;
}

QVariant &GridModel::Row::cellRef(int c)
{
    // Any write unpacks the row first, because a packed record cannot change size in place.
    unpack();
    // A column left of `first` grows the list at the front: first 2 and c 0 insert two empty cells
    // and make first 0.
    if (c < first) {
        cells.insert(0, qsizetype(first - c), QVariant());
        first = c;
    }
    const qsizetype i = qsizetype(c) - first;
    if (i >= cells.size())
        cells.resize(i + 1);
    return cells[i];
}

void GridModel::Row::cutAt(int count)
{
    // `keep` values cover `count` columns: count 5 with first 1 keeps 4. A packed row holding more
    // than that is unpacked so it can be cut; one within the limit stays packed.
    const qsizetype keep = qMax<qsizetype>(0, qsizetype(count) - first);
    if (packed && gridPackedCount(packed) > keep)
        unpack();
    if (cells.size() > keep)
        cells.resize(keep);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// `r` must be a row of the model. A column beyond the row's values reads as empty.
QVariant GridModel::value(int r, int c) const
{
    return m_rows[size_t(r)].cell(c);
}

// Writing through cellRef leaves an edited row as a list from then on. The view is told about the
// one cell only.
void GridModel::setValue(int r, int c, const QVariant &value)
{
    m_rows[size_t(r)].cellRef(c) = value;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

// A format set in the cell's style wins over the column's format. A check-box column shows no
// text, because its state comes through CheckStateRole.
QString GridModel::displayText(int r, int c) const
{
    const QVariant v = value(r, c);
    const Column &col = m_columns[size_t(c)];
    if (col.checkBox)
        return {};
    const Row &rw = m_rows[size_t(r)];
    const QString &pattern = rw.styles && size_t(c) < rw.styles->size() && !(*rw.styles)[size_t(c)].format.isEmpty()
                                 ? (*rw.styles)[size_t(c)].format
                                 : col.format;
    if (pattern.isEmpty() || !v.isValid() || v.isNull())
        return plainText(v);
    try {
        return format::VbFormat(v, pattern);
    } catch (const std::overflow_error &) {
        // A number beyond the dates under a date pattern: the cell is painted, not formatted by a
        // step that could show the error, so it shows the number as it is.
        return plainText(v);
    }
}

GridModel::CellStyle GridModel::style(int r, int c) const
{
    const Row &rw = m_rows[size_t(r)];
    if (!rw.styles || size_t(c) >= rw.styles->size())
        return {};
    return (*rw.styles)[size_t(c)];
}

// The style vector is created on first use and grown at once to the column count, or to c + 1 if
// that is more, so styling the row's other columns does not grow it again.
GridModel::CellStyle &GridModel::styleRef(int r, int c)
{
    Row &rw = m_rows[size_t(r)];
    if (!rw.styles)
        rw.styles = std::make_unique<std::vector<CellStyle>>();
    if (rw.styles->size() <= size_t(c))
        rw.styles->resize(m_columns.size() > size_t(c) ? m_columns.size() : size_t(c) + 1);
    return (*rw.styles)[size_t(c)];
}

// styleRef emits nothing, so after changing styles a caller sends this to repaint columns fromCol
// to toCol of row r.
void GridModel::styleChanged(int r, int fromCol, int toCol)
{
    emit dataChanged(index(r, fromCol), index(r, toCol));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    const Column &col = m_columns[size_t(c)];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
        // The editor starts from the stored value rather than the formatted text, so 1234.5 is
        // edited as "1234.5".
        return col.checkBox ? QVariant() : QVariant(plainText(value(r, c)));
    case Qt::CheckStateRole:
        if (!col.checkBox)
            return {};
        return value(r, c).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // An alignment set on the column wins. Otherwise Number columns, and Text cells that
        // format::HoldsNumber accepts, align right; all other cells align left, and every cell is
        // centred vertically.
        if (col.alignment)
            return QVariant::fromValue(col.alignment | Qt::AlignVCenter);
        const bool right = col.type == Type::Number || (col.type == Type::Text && format::HoldsNumber(value(r, c)));
        return QVariant::fromValue((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const CellStyle s = style(r, c);
        if (s.back.isValid())
            return s.back;
        // Fixed selector columns take the button colour unless the cell has its own background.
        if (c < m_fixedCols)
            return QApplication::palette().color(QPalette::Button);
        return {};
    }
    case Qt::ForegroundRole: {
        const CellStyle s = style(r, c);
        return s.fore.isValid() ? QVariant(s.fore) : QVariant();
    }
    case Qt::FontRole: {
        if (!style(r, c).bold)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column headings have text; rows have none.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].heading;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed columns are enabled but are neither selectable nor editable.
    if (index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column &col = m_columns[size_t(index.column())];
    // A cell is editable only when the model, its column and its row all allow it, so subtotal
    // rows never are.
    const bool editable = m_editable && col.editable && m_rows[size_t(index.row())].subtotalGroup == Row::NotSubtotal;
    if (col.checkBox) {
        if (editable)
            f |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

void GridModel::setColumnCount(int count)
{
    const int old = columnCount();
    if (count == old)
        return;
    // A change of column count resets the whole model, and each row is cut so that no values lie
    // past the last column.
    beginResetModel();
    m_columns.resize(size_t(count));
    for (Row &r : m_rows)
        r.cutAt(count);
    endResetModel();
}

void GridModel::setRowCount(int count)
{
    const int old = rowCount();
    if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_rows.resize(size_t(count));
        // The packed store is cleared only when no row is left, because a remaining row may point
        // into any of its blocks. Bytes of rows cut off stay in place until then.
        if (count == 0)
            m_packed.clear();
        endRemoveRows();
    } else if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_rows.resize(size_t(count));
        endInsertRows();
    }
}

void GridModel::reset(const QStringList &headings, std::vector<QVariantList> rows, int firstCol)
{
    beginResetModel();
    // Headings fill the columns from firstCol on. Every column, including those before firstCol,
    // starts again as a default Column.
    const size_t cols = size_t(firstCol + headings.size());
    m_columns.assign(cols, Column{});
    for (int i = 0; i < headings.size(); ++i)
        m_columns[size_t(firstCol + i)].heading = headings[i];
    fillRows(std::move(rows), firstCol);
    endResetModel();
}

void GridModel::replaceRows(std::vector<QVariantList> rows, int firstCol)
{
    // Removed and inserted rather than reset, so the view keeps its columns'
    // widths and hidden state; still one signal each however many rows.
    setRowCount(0);
    if (rows.empty())
        return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    fillRows(std::move(rows), firstCol);
    endInsertRows();
}

std::byte *GridModel::PackedStore::place(size_t size, size_t blockHint)
{
    // A new block is started when the record does not fit in what is left; the old block's
    // remainder is not used again.
    if (size > m_left) {
        // Blocks of up to 64 KiB: the heap hands those out of memory it already holds, where a
        // larger block is mapped afresh and every page of it faulted in on first use (on some
        // virtual machines that alone costs more than the packing). A short answer takes no
        // more room than it needs.
        constexpr size_t kLargestBlock = size_t(1) << 16;
        // For example, 1000 records of 100 bytes hint 100000, so the first block is 65536 bytes
        // and holds 655 records. The next hint is 345 × 100 = 34500, which holds the rest exactly.
        const size_t block = std::max(size, std::min(blockHint, kLargestBlock));
        // The bytes start uninitialised, which is enough because packGridValues writes every byte
        // of a record.
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
        m_next = m_blocks.back().get();
        m_left = block;
    }
    std::byte *at = m_next;
    m_next += size;
    m_left -= size;
    return at;
}

void GridModel::PackedStore::clear()
{
    m_blocks.clear();
    m_next = nullptr;
    m_left = 0;
}

// Each row's list is packed when the grid alone holds it, else shared as it
// is: the model's columns map onto it from `firstCol`, and values past the
// last column are dropped. The lists packed are let go of together with
// `rows`, after the last one is packed: their values freed between the
// store's blocks would leave the heap slower for the next answer's values.
void GridModel::fillRows(std::vector<QVariantList> &&rows, int firstCol)
{
    // Values past the model's columns are dropped: with 5 columns and firstCol 1, a row keeps at
    // most 4 values.
    const int cols = int(m_columns.size());
    const qsizetype keep = qMax<qsizetype>(0, qsizetype(cols) - firstCol);
    m_rows.clear();
    m_packed.clear();
    m_rows.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        Row &row = m_rows[r];
        row.first = firstCol;
        QVariantList &values = rows[r];
        // A list something else still holds is shared, not copied.
        if (values.isDetached()) {
            const qsizetype count = qMin(keep, values.size());
            // A row holding a value that does not pack, or more than 0xFFFF values, gets 0 bytes
            // and stays a list.
            if (const size_t bytes = gridPackedBytes(values, count)) {
                // The hint assumes each remaining row packs to this row's size, so one answer's
                // rows share a few blocks.
                std::byte *at = m_packed.place(bytes, bytes * (rows.size() - r));
                packGridValues(values, count, at);
                row.packed = at;
                continue;
            }
        }
        row.cells = std::move(values);
        row.cutAt(cols);
    }
}

int GridModel::appendRow(QVariantList cells)
{
    // An appended row starts at column 0, stays a list and is cut to the column count before the
    // view is told.
    const int at = rowCount();
    Row row;
    row.cells = std::move(cells);
    row.cutAt(columnCount());
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

// `at` must be from 0 to rowCount(). The row is cut to the columns just as an appended row is.
void GridModel::insertRowAt(int at, Row row)
{
    row.cutAt(columnCount());
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
}

// Erasing a packed row leaves its bytes in the store until the store is cleared.
void GridModel::removeRowAt(int r)
{
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

} // namespace qinv::ui
