/*
 * Reads, edits and saves spreadsheets through a BookData that holds a SheetData for each sheet,
 * each wrapped in a Sheet that keeps a pointer back to the book. Workbook::open sniffs the file
 * and has the package or legacy reader fill the book, and sheet() passes a sheet's data through
 * loadWorksheet before handing it out. Writes through Sheet are not applied to the sorted cell
 * records at once: they wait in the sheet's edits, keyed by cellKey, and valueAt lays them over
 * the records on every read. Only after writeTo has written the file does commitAll merge them
 * into the cells. Saves over the file that was read are checked against the stamp taken when it
 * was opened.
 */
#include "platform/sheet/Workbook.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/sheet/Csv.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/ZipPackage.h"
#include "platform/sys/Sys.h"

namespace qinv::sheet {

namespace {

// What one call to fill() may cover; the windows colour a few cells of a row at a time.
constexpr qint64 MaxFillCells = 1000000;
constexpr int MaxSheetName = 31;
// Lower bound of a fitted column width in fromRows, so short columns keep this width rather than
// shrinking.
constexpr double DefaultColumnWidth = 8.43;
// Upper bound of a fitted column width, so one long text cannot widen its column past this.
constexpr double MaxFittedWidth = 60;

// Paths in messages are shown with the platform's separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Sheet names cannot hold []:*?/\ and are at most 31 characters.
QString validSheetName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (!QStringLiteral("[]:*?/\\").contains(c))
            out += c;
    }
    // Cut to 31 characters first and trim afterwards, so blanks the cut leaves at the end go too.
    // For example, "A/B" becomes "AB", and a name made only of removed characters or blanks falls
    // back to "Hoja1".
    out = out.left(MaxSheetName).trimmed();
    return out.isEmpty() ? QStringLiteral("Hoja1") : out;
}

// Rounds ties to the even neighbour. For example, 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 (floor
// -3 is odd) and 2.7 gives 3.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

// Tries each format in order on the trimmed text, and the first that gives a valid QDateTime wins.
// Slashed forms read the day before the month. Text that matches none gives an invalid QDateTime.
QDateTime parseDateText(const QString &text)
{
    static const QString Formats[] = {QStringLiteral("yyyy-MM-dd"),          QStringLiteral("yyyy-MM-dd HH:mm"),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                      QStringLiteral("dd/MM/yyyy"),          QStringLiteral("dd/MM/yyyy HH:mm"),
                                      QStringLiteral("dd/MM/yyyy HH:mm:ss")};
    const QString trimmed = text.trimmed();
    for (const QString &format : Formats) {
        const QDateTime when = QDateTime::fromString(trimmed, format);
        if (when.isValid())
            return when;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString cellName(int row, int column)
{
    QByteArray out;
    // A negative column is taken as 0. The name is the column letters from appendColumnName
    // followed by the decimal row.
    detail::appendColumnName(out, quint32(std::max(column, 0)));
    out += QByteArray::number(row);
    return QString::fromLatin1(out);
}

// Each channel is clamped to 0-255 and packed as 0xRRGGBB. For example, rgb(300, -5, 16) gives
// 0xFF0010.
Color Color::rgb(int red, int green, int blue)
{
    Color c;
    c.m_rgb = (quint32(std::clamp(red, 0, 255)) << 16) | (quint32(std::clamp(green, 0, 255)) << 8) |
              quint32(std::clamp(blue, 0, 255));
    return c;
}

// Keeps both the index and its default RGB. fill() resolves the index again against the workbook's
// own palette.
Color Color::palette(int index)
{
    if (index < 1 || index > 56)
        throw SheetError(QStringLiteral("Índice de color no válido: %1").arg(index));
    Color c;
    c.m_palette = index;
    c.m_rgb = detail::defaultPaletteColor(index);
    return c;
}

// ---------------------------------------------------------------------------------------------

namespace detail {

// Relies on cells being sorted by cellKey. nextFind remembers where the last lookup ended, so
// lookups made in key order each take one comparison. Any other lookup falls back to a binary
// search and moves the cursor to just after the hit, or to the insertion point on a miss.
const CellRec *SheetData::find(quint32 row, quint32 column) const
{
    if (nextFind < cells.size() && cells[nextFind].row == row && cells[nextFind].column == column)
        return &cells[nextFind++];
    const quint64 key = cellKey(row, column);
    const auto it = std::lower_bound(cells.begin(), cells.end(), key,
                                     [](const CellRec &c, quint64 k) { return cellKey(c.row, c.column) < k; });
    nextFind = size_t(it - cells.begin());
    if (it != cells.end() && it->row == row && it->column == column) {
        ++nextFind;
        return &*it;
    }
    return nullptr;
}

// Takes the row of the last non-empty record, which with cells in cellKey order is the highest
// row. Pending edits that give a value can raise it but never lower it, so a cell being cleared
// still counts until it is committed. An empty sheet gives 0.
quint32 SheetData::lastRow() const
{
    quint32 last = 0;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (it->type != CellType::Empty) {
            last = it->row;
            break;
        }
    }
    for (const auto &[key, edit] : edits) {
        if (edit.hasValue && edit.type != CellType::Empty)
            last = std::max(last, rowOf(key));
    }
    return last;
}

// Columns are not ordered across rows, so every record is scanned, unlike lastRow.
quint32 SheetData::lastColumn() const
{
    quint32 last = 0;
    for (const CellRec &c : cells) {
        if (c.type != CellType::Empty)
            last = std::max<quint32>(last, c.column);
    }
    for (const auto &[key, edit] : edits) {
        if (edit.hasValue && edit.type != CellType::Empty)
            last = std::max(last, columnOf(key));
    }
    return last;
}

// Merges the sorted records with the edits walked in key order, in one pass, into a new vector. A
// new OwnText value is appended to texts and the old text is left in place. A fill becomes a style
// copy through withFill. A cell left Empty is dropped unless keepStyledEmpty holds and it has a
// style. For example, records A1 and C1 with edits B1 and C1 give A1 copied, B1 new and C1 edited.
void SheetData::commitEdits(StyleBook &styles, bool keepStyledEmpty)
{
    if (edits.empty())
        return;
    std::vector<CellRec> merged;
    merged.reserve(cells.size() + edits.size());
    auto apply = [&](CellRec cell, const Edit &edit) {
        if (edit.hasValue) {
            cell.type = edit.type;
            cell.number = edit.number;
            if (edit.type == CellType::OwnText) {
                cell.text = quint32(texts.size());
                texts.push_back(edit.text);
            }
        }
        if (edit.hasFill)
            cell.style = styles.withFill(cell.style, edit.fill);
        if (cell.type != CellType::Empty || (keepStyledEmpty && cell.style != 0))
            merged.push_back(cell);
    };
    auto edit = edits.begin();
    size_t i = 0;
    while (i < cells.size() || edit != edits.end()) {
        // The all-ones sentinel for a finished side makes the other side win every comparison
        // until both are done.
        const quint64 cellAt = i < cells.size() ? cellKey(cells[i].row, cells[i].column) : ~quint64(0);
        const quint64 editAt = edit != edits.end() ? edit->first : ~quint64(0);
        if (cellAt < editAt) {
            merged.push_back(cells[i++]);
        } else if (editAt < cellAt) {
            CellRec fresh;
            fresh.row = rowOf(editAt);
            fresh.column = quint16(columnOf(editAt));
            apply(fresh, (edit++)->second);
        } else {
            apply(cells[i++], (edit++)->second);
        }
    }
    cells.swap(merged);
    edits.clear();
}

// SharedText indexes the book's shared strings, while OwnText and Error index the sheet's own
// texts. Any other type has no text.
QString BookData::cellText(const SheetData &sheet, const CellRec &cell) const
{
    if (cell.type == CellType::SharedText)
        return sharedStrings[cell.text];
    if (cell.type == CellType::OwnText || cell.type == CellType::Error)
        return sheet.texts[cell.text];
    return {};
}

} // namespace detail

// ---------------------------------------------------------------------------------------------

namespace {

// One cell as a read sees it, with the record and any pending value combined.
struct CellValue {
    detail::CellType type = detail::CellType::Empty;
    double number = 0;
    QString text;
    quint32 style = 0;
};

// Rows and columns are 1-based. Anything outside 1..MaxRows or 1..MaxColumns throws, naming the
// sheet.
void checkCell(const detail::SheetData &sheet, int row, int column)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns) {
        throw SheetError(QStringLiteral("Referencia de celda no válida en la hoja %1: fila %2, columna %3")
                             .arg(sheet.name)
                             .arg(row)
                             .arg(column));
    }
}

// A pending value replaces the record's value, but the style still comes from the record. A
// pending fill is therefore not seen by isDate until it is committed. An edit that carries only a
// fill leaves the value as read.
CellValue valueAt(const detail::BookData &book, const detail::SheetData &sheet, int row, int column)
{
    checkCell(sheet, row, column);
    CellValue v;
    const detail::CellRec *cell = sheet.find(quint32(row), quint32(column));
    if (cell) {
        v.type = cell->type;
        v.number = cell->number;
        v.style = cell->style;
        v.text = book.cellText(sheet, *cell);
    }
    if (!sheet.edits.empty()) {
        const auto edit = sheet.edits.find(detail::cellKey(quint32(row), quint32(column)));
        if (edit != sheet.edits.end() && edit->second.hasValue) {
            v.type = edit->second.type;
            v.number = edit->second.number;
            v.text = edit->second.text;
        }
    }
    return v;
}

QString valueForMessage(const CellValue &v)
{
    return v.text.left(40);
}

// Empty gives 0 and true gives -1. Text is parsed with parseNumber. Error cells and text that does
// not parse throw, quoting up to 40 characters of the text.
double numberOf(const detail::BookData &book, const detail::SheetData &sheet, int row, int column)
{
    const CellValue v = valueAt(book, sheet, row, column);
    switch (v.type) {
    case detail::CellType::Empty:
        return 0;
    case detail::CellType::Number:
        return v.number;
    case detail::CellType::Bool:
        return v.number != 0 ? -1 : 0;
    case detail::CellType::SharedText:
    case detail::CellType::OwnText: {
        double number = 0;
        if (detail::parseNumber(QStringView(v.text), number))
            return number;
        break;
    }
    case detail::CellType::Error:
        break;
    }
    throw SheetError(QStringLiteral("La celda %1 de la hoja %2 no contiene un número: \"%3\"")
                         .arg(cellName(row, column), sheet.name, valueForMessage(v)));
}

} // namespace

Sheet::Sheet(detail::BookData *book, std::unique_ptr<detail::SheetData> data) : m_book(book), m_data(std::move(data)) {}

Sheet::~Sheet() = default;

QString Sheet::name() const
{
    return m_data->name;
}

int Sheet::lastRow() const
{
    return int(m_data->lastRow());
}

int Sheet::lastColumn() const
{
    return int(m_data->lastColumn());
}

bool Sheet::isEmpty(int row, int column) const
{
    // Pending edits count, so after setText with empty text the cell reads as empty before any
    // save.
    return valueAt(*m_book, *m_data, row, column).type == detail::CellType::Empty;
}

// A number whose style shows a date comes back as a QDateTime converted with the book's date
// system. Error cells come back as their text.
QVariant Sheet::value(int row, int column) const
{
    const CellValue v = valueAt(*m_book, *m_data, row, column);
    switch (v.type) {
    case detail::CellType::Empty:
        return {};
    case detail::CellType::Number:
        if (m_book->styles.isDate(v.style))
            return m_book->dates.dateTime(v.number, m_book->date1904);
        return v.number;
    case detail::CellType::Bool:
        return v.number != 0;
    case detail::CellType::SharedText:
    case detail::CellType::OwnText:
    case detail::CellType::Error:
        return v.text;
    }
    return {};
}

QString Sheet::text(int row, int column) const
{
    const CellValue v = valueAt(*m_book, *m_data, row, column);
    switch (v.type) {
    case detail::CellType::Empty:
        return {};
    case detail::CellType::Number:
        // When the date conversion gives a null string, the serial is shown as a plain number
        // instead.
        if (m_book->styles.isDate(v.style)) {
            const QString date = m_book->dates.text(v.number, m_book->date1904);
            if (!date.isNull())
                return date;
        }
        return plainNumber(v.number);
    case detail::CellType::Bool:
        return v.number != 0 ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case detail::CellType::SharedText:
    case detail::CellType::OwnText:
    case detail::CellType::Error:
        return v.text;
    }
    return {};
}

// Rounds half to even before the range check. For example, 2.5 gives 2, and 2147483647.5 rounds to
// 2147483648, which is past the qint32 maximum and throws.
qint32 Sheet::wholeNumber(int row, int column) const
{
    const double rounded = roundHalfEven(numberOf(*m_book, *m_data, row, column));
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max())) {
        throw SheetError(QStringLiteral("El número de la celda %1 de la hoja %2 es demasiado grande: %3")
                             .arg(cellName(row, column), m_data->name, plainNumber(rounded)));
    }
    return qint32(rounded);
}

double Sheet::number(int row, int column) const
{
    return numberOf(*m_book, *m_data, row, column);
}

// An empty cell gives a null QDateTime without throwing. Numbers are read as date serials and text
// through parseDateText. Booleans, errors and text that is no date throw.
QDateTime Sheet::dateTime(int row, int column) const
{
    const CellValue v = valueAt(*m_book, *m_data, row, column);
    QDateTime when;
    if (v.type == detail::CellType::Empty)
        return {};
    if (v.type == detail::CellType::Number)
        when = m_book->dates.dateTime(v.number, m_book->date1904);
    else if (v.type == detail::CellType::SharedText || v.type == detail::CellType::OwnText)
        when = parseDateText(v.text);
    if (!when.isValid()) {
        throw SheetError(QStringLiteral("La celda %1 de la hoja %2 no contiene una fecha: \"%3\"")
                             .arg(cellName(row, column), m_data->name, valueForMessage(v)));
    }
    return when;
}

void Sheet::setText(int row, int column, const QString &text)
{
    checkCell(*m_data, row, column);
    // One edit per cell: a later write to the same cell overwrites the earlier one, and a pending
    // fill on it stays.
    detail::Edit &edit = m_data->edits[detail::cellKey(quint32(row), quint32(column))];
    edit.hasValue = true;
    // Empty text records an Empty value, which removes the cell at commit unless the book keeps
    // styled empty cells. Longer text is cut to MaxCellText.
    edit.type = text.isEmpty() ? detail::CellType::Empty : detail::CellType::OwnText;
    edit.text = text.left(detail::MaxCellText);
    edit.number = 0;
}

void Sheet::setNumber(int row, int column, double value)
{
    checkCell(*m_data, row, column);
    // NaN and infinities are refused before any edit is recorded.
    if (!std::isfinite(value))
        throw SheetError(QStringLiteral("Número no válido para la celda %1").arg(cellName(row, column)));
    detail::Edit &edit = m_data->edits[detail::cellKey(quint32(row), quint32(column))];
    edit.hasValue = true;
    edit.type = detail::CellType::Number;
    edit.number = value;
    edit.text.clear();
}

void Sheet::fill(int firstRow, int firstColumn, int lastRow, int lastColumn, Color color)
{
    checkCell(*m_data, firstRow, firstColumn);
    checkCell(*m_data, lastRow, lastColumn);
    // Both corners are checked first and then put in order, so a block given from either corner
    // covers the same cells.
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    // The area is counted in 64 bits, because the product of two int spans could overflow int.
    if (qint64(lastRow - firstRow + 1) * qint64(lastColumn - firstColumn + 1) > MaxFillCells)
        throw SheetError(QStringLiteral("El bloque %1:%2 es demasiado grande para darle color")
                             .arg(cellName(firstRow, firstColumn), cellName(lastRow, lastColumn)));
    // The colour is resolved once for the whole block, with a palette index mapped through this
    // workbook's palette. Only hasFill and fill are set, so the cells' values are untouched.
    const quint32 rgb = color.isPalette() ? m_book->styles.paletteColor(color.paletteIndex()) : color.rgbValue();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            detail::Edit &edit = m_data->edits[detail::cellKey(quint32(row), quint32(column))];
            edit.hasFill = true;
            edit.fill = rgb;
        }
    }
}

// ---------------------------------------------------------------------------------------------

Workbook::Workbook() : m_book(std::make_unique<detail::BookData>())
{
    // A new workbook starts with one sheet named "Hoja1".
    addSheet(QStringLiteral("Hoja1"));
}

Workbook::~Workbook() = default;
Workbook::Workbook(Workbook &&other) noexcept = default;
Workbook &Workbook::operator=(Workbook &&other) noexcept = default;

Workbook Workbook::open(const QString &path)
{
    Workbook workbook;
    detail::BookData &book = *workbook.m_book;
    // The sheet the constructor added is removed, leaving only the sheets the file holds.
    book.sheets.clear();
    book.sheetData.clear();
    std::vector<std::unique_ptr<detail::SheetData>> sheets;
    // Which file is read, as it is before any of it is: a save writes only that file, and only as it was. A file
    // changed while it was read has another stamp by then.
    const std::optional<QString> file = detail::linkedFile(path);
    if (!file)
        throw SheetError(
            QStringLiteral("No se encuentra el archivo %1: %2").arg(shown(path), detail::leadsNowhere(path)));
    // The file behind any link is resolved and stamped before anything is read, so a change made
    // while reading shows as a different stamp when saving. Without a stamp nothing is held, and
    // saves over the file go through refuseUnlessHeld with no held file.
    const std::optional<detail::FileStamp> stamp = detail::stampOf(*file);
    switch (detail::sniffFile(path)) {
    case detail::FileKind::Missing:
        throw SheetError(QStringLiteral("No se encuentra el archivo %1").arg(shown(path)));
    case detail::FileKind::Unreadable:
        throw SheetError(QStringLiteral("No se puede abrir el archivo %1").arg(shown(path)));
    case detail::FileKind::Other:
        throw SheetError(QStringLiteral("El archivo no es un libro de Excel: %1").arg(shown(path)));
    case detail::FileKind::Package:
        sheets = detail::readPackage(book, path);
        break;
    case detail::FileKind::Legacy:
        sheets = detail::readLegacyWorkbook(book, path);
        break;
    }
    // sheetData keeps raw pointers in the same order as the owning sheets, so index i of both is
    // the same sheet.
    for (std::unique_ptr<detail::SheetData> &data : sheets) {
        book.sheetData.push_back(data.get());
        book.sheets.push_back(std::unique_ptr<Sheet>(new Sheet(&book, std::move(data))));
    }
    if (stamp)
        book.held = detail::HeldFile{*file, *stamp};
    return workbook;
}

// Writes straight into the first sheet's cells in row-major order: header in row 1, data from row
// 2. note keeps the longest text length per 1-based column, but only when fitting is asked for.
// Date and date-time styles are created on first need and reused for every later cell.
Workbook Workbook::fromRows(const QStringList &header, const std::vector<QVariantList> &rows,
                            const TableOptions &options)
{
    Workbook workbook;
    detail::BookData &book = *workbook.m_book;
    detail::SheetData &sheet = *book.sheetData.front();
    sheet.name = validSheetName(options.sheetName);
    std::vector<double> widths(options.columnWidths);
    std::vector<qsizetype> longest;
    auto note = [&](quint32 column, qsizetype length) {
        if (!options.fitColumns)
            return;
        // Columns are 1-based, so growing to `column` entries makes index column - 1 valid.
        if (longest.size() < column)
            longest.resize(column, 0);
        longest[column - 1] = std::max(longest[column - 1], length);
    };
    auto addText = [&](quint32 row, quint32 column, const QString &text, quint32 style) {
        detail::CellRec cell;
        cell.row = row;
        cell.column = quint16(column);
        cell.style = style;
        cell.type = text.isEmpty() ? detail::CellType::Empty : detail::CellType::OwnText;
        if (!text.isEmpty()) {
            cell.text = quint32(sheet.texts.size());
            sheet.texts.push_back(text.left(detail::MaxCellText));
        }
        // An empty header cell is still kept when it carries the bold style.
        if (cell.type != detail::CellType::Empty || style != 0)
            sheet.cells.push_back(cell);
        note(column, text.size());
    };
    const quint32 headerStyle = options.boldHeader ? book.styles.withBold(0) : 0;
    // Header and value columns past MaxColumns are dropped without error.
    for (qsizetype c = 0; c < header.size() && c < MaxColumns; ++c)
        addText(1, quint32(c + 1), header[c], headerStyle);
    quint32 dateStyle = 0, dateTimeStyle = 0;
    quint32 row = 1;
    for (const QVariantList &values : rows) {
        // row starts at 1 for the header, so the first data row is 2. The count in the message
        // includes the header.
        if (++row > quint32(MaxRows))
            throw SheetError(QStringLiteral("Demasiadas filas para una hoja: %1").arg(rows.size() + 1));
        for (qsizetype c = 0; c < values.size() && c < MaxColumns; ++c) {
            const QVariant &v = values[c];
            const auto column = quint32(c + 1);
            detail::CellRec cell;
            cell.row = row;
            cell.column = quint16(column);
            switch (v.typeId()) {
            case QMetaType::UnknownType:
            case QMetaType::Nullptr:
                continue;
            case QMetaType::Bool:
                cell.type = detail::CellType::Bool;
                cell.number = v.toBool() ? 1 : 0;
                // Boolean cells are shown as "VERDADERO" or "FALSO", so 9 characters covers the
                // longer one.
                note(column, 9);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Double:
            case QMetaType::Float:
                cell.type = detail::CellType::Number;
                cell.number = v.toDouble();
                // Non-finite numbers are left out, so the cell stays empty.
                if (!std::isfinite(cell.number))
                    continue;
                if (options.fitColumns)
                    note(column, plainNumber(cell.number).size());
                break;
            case QMetaType::QDate:
                if (!dateStyle)
                    dateStyle = book.styles.withNumberFormat(0, 14);
                cell.type = detail::CellType::Number;
                cell.number = detail::serialFromDateTime(QDateTime(v.toDate(), QTime(0, 0)));
                cell.style = dateStyle;
                note(column, 10);
                break;
            case QMetaType::QDateTime:
                if (!dateTimeStyle)
                    dateTimeStyle = book.styles.withNumberFormat(0, 22);
                cell.type = detail::CellType::Number;
                cell.number = detail::serialFromDateTime(v.toDateTime());
                cell.style = dateTimeStyle;
                note(column, 16);
                break;
            // Any other type is stored as its string form. A null variant of such a type gives no
            // cell.
            default:
                if (v.isNull())
                    continue;
                addText(row, column, v.toString(), 0);
                continue;
            }
            sheet.cells.push_back(cell);
        }
    }
    if (options.fitColumns) {
        widths.resize(std::max(widths.size(), longest.size()), 0);
        for (size_t c = 0; c < longest.size(); ++c) {
            // Only columns without a positive given width are fitted, to the longest length plus
            // 2, clamped to 8.43..60. For example, longest 20 gives 22, longest 3 gives 8.43 and
            // longest 100 gives 60.
            if (widths[c] <= 0)
                widths[c] = std::clamp(double(longest[c]) + 2, DefaultColumnWidth, MaxFittedWidth);
        }
    }
    sheet.columnWidths = widths;
    // Styles created while building are part of the new book, not unsaved changes.
    book.styles.markSaved();
    return workbook;
}

QString Workbook::path() const
{
    return m_book->path;
}

bool Workbook::isLegacy() const
{
    return m_book->legacy;
}

int Workbook::sheetCount() const
{
    return int(m_book->sheets.size());
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const detail::SheetData *data : m_book->sheetData)
        names << data->name;
    return names;
}

// Numbers are 1-based, and anything out of range throws.
Sheet &Workbook::sheet(int number)
{
    if (number < 1 || number > sheetCount()) {
        throw SheetError(QStringLiteral("El libro %1 no tiene la hoja número %2").arg(shown(m_book->path)).arg(number));
    }
    detail::SheetData &data = *m_book->sheetData[size_t(number - 1)];
    detail::loadWorksheet(*m_book, data);
    return *m_book->sheets[size_t(number - 1)];
}

// Names compare case-insensitively, and the first match wins.
Sheet &Workbook::sheet(const QString &name)
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_book->sheetData[size_t(i)]->name.compare(name, Qt::CaseInsensitive) == 0)
            return sheet(i + 1);
    }
    throw SheetError(QStringLiteral("El libro %1 no tiene la hoja \"%2\"").arg(shown(m_book->path), name));
}

Sheet &Workbook::addSheet(const QString &name)
{
    // A workbook opened from a package cannot gain sheets.
    if (m_book->mode == detail::Mode::Package)
        throw SheetError(QStringLiteral("No se pueden agregar hojas a un libro abierto: %1").arg(shown(m_book->path)));
    // The name is cleaned first, so the duplicate check sees the name that would be stored. That
    // includes the "Hoja1" fallback, which throws if a sheet already has it.
    const QString valid = validSheetName(name);
    for (const detail::SheetData *data : m_book->sheetData) {
        if (data->name.compare(valid, Qt::CaseInsensitive) == 0)
            throw SheetError(QStringLiteral("El libro ya tiene una hoja \"%1\"").arg(valid));
    }
    auto data = std::make_unique<detail::SheetData>();
    data->name = valid;
    data->loaded = true;
    m_book->sheetData.push_back(data.get());
    m_book->sheets.push_back(std::unique_ptr<Sheet>(new Sheet(m_book.get(), std::move(data))));
    return *m_book->sheets.back();
}

namespace {

// Beside "Plantilla.xls": "Plantilla.xlsx", or the first of "Plantilla (2).xlsx", ... not yet there, so
// that no file of the user's is written over. A link is there even when the file it led to is gone: a save
// through it would be refused.
QString unusedNameBeside(const QString &path)
{
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix, so "a.b.xls" gives "a.b.xlsx".
    const QString base = info.completeBaseName();
    QString candidate = info.dir().filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymbolicLink(); ++n)
        candidate = info.dir().filePath(QStringLiteral("%1 (%2).xlsx").arg(base).arg(n));
    return candidate;
}

// Styled empty cells are kept only for books built in memory (Model mode).
void commitAll(detail::BookData &book)
{
    for (detail::SheetData *data : book.sheetData)
        data->commitEdits(book.styles, book.mode == detail::Mode::Model);
    book.styles.markSaved();
}

} // namespace

// Returns the path written. For a legacy book, writeTo has already set it to the new file beside
// the old one.
QString Workbook::save()
{
    detail::BookData &book = *m_book;
    if (book.path.isEmpty())
        throw SheetError(QStringLiteral("El libro nuevo no tiene archivo donde guardarse"));
    // Nothing to write over the file read: nothing is asked of it, nor said.
    if (book.mode == detail::Mode::Package && !book.legacy && !book.hasChanges())
        return book.path;
    // A legacy workbook is saved beside its file, which stays as it is.
    const QString path = book.legacy ? unusedNameBeside(book.path) : book.path;
    // A legacy file is never written over, so only non-legacy saves must match the held file.
    detail::SaveTarget target(path);
    if (!book.legacy)
        target.refuseUnlessHeld(book.held);
    writeTo(target);
    return book.path;
}

// Only a package book saved as the very file it was read from is checked against the held stamp.
// Any other target is written freely.
void Workbook::saveAs(const QString &path)
{
    detail::BookData &book = *m_book;
    detail::SaveTarget target(path);
    // The package is updated from the file it was read from, copied whole, with every part of it; saved as that very
    // file, it is a save over it.
    if (book.mode == detail::Mode::Package && book.held && target.isFile(book.held->file))
        target.refuseUnlessHeld(book.held);
    writeTo(target);
}

// Path, legacy flag and held file change only after the write succeeds. If writing throws, the
// edits stay pending and the book keeps describing the old file.
void Workbook::writeTo(detail::SaveTarget &target)
{
    detail::BookData &book = *m_book;
    if (book.mode == detail::Mode::Package)
        detail::updateWorkbookPackage(book, target);
    else
        detail::writeWholeWorkbook(book, target);
    book.path = target.path();
    book.legacy = false;
    // A save that had nothing to write leaves the file, and what is known of it, as they were.
    if (const std::optional<detail::FileStamp> &stamp = target.written())
        book.held = detail::HeldFile{target.file(), *stamp, true};
    // Edits are merged into the cells only now, after a successful write.
    commitAll(book);
}

QString Workbook::saveToTemp(const QString &fileName)
{
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("qinv-XXXXXX")));
    if (!dir.isValid()) {
        // errno is read right after the failure, before anything else can change it.
        const int number = errno;
        throw SheetError(QStringLiteral("No se puede crear una carpeta temporal: %1")
                             .arg(sys::failureText(dir.errorString(), number)));
    }
    // The folder is kept after this object is gone, so the returned file outlives the call.
    dir.setAutoRemove(false);
    QString name;
    for (const QChar c : fileName) {
        // Path separators, characters Windows refuses in file names and control characters are
        // dropped. An empty result becomes "Libro", and ".xlsx" is added unless it is already
        // there.
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.unicode() >= 0x20)
            name += c;
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Libro");
    if (!name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    const QString path = dir.filePath(name);
    saveAs(path);
    return path;
}

QVariant pastedValue(const QString &text)
{
    // Accepts an optional minus, then digits either in groups of three joined by commas or plain,
    // then an optional decimal part. For example, "1,234.5" gives 1234.5, "-.5" gives -0.5, and
    // "12,34" stays text.
    static const QRegularExpression Number(QStringLiteral(R"(^-?(\d{1,3}(,\d{3})+|\d+)?(\.\d+)?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = Number.match(trimmed);
    // "-" and the empty string match the pattern with no digits at all, so both parts being empty
    // also means text. Text is returned as given, untrimmed.
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || !match.hasMatch() ||
        (match.capturedLength(1) == 0 && match.capturedLength(3) == 0))
        return text;
    const QString whole = match.captured(1);
    // A whole part with a leading zero and no commas, such as "007", stays text so that codes keep
    // their zeros. "0" and "0.5" still become numbers.
    if (whole.size() > 1 && whole.startsWith(u'0') && !whole.contains(u','))
        return text;
    double number = 0;
    QString plain = trimmed;
    plain.remove(u',');
    if (!detail::parseNumber(QStringView(plain), number))
        return text;
    return number;
}

} // namespace qinv::sheet
