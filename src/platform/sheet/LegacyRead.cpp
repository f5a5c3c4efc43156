#include <freexl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

// The old format held at most 65,536 rows of 256 columns; a file far larger than such a sheet is not
// one the windows can have made.
constexpr qint64 MaxLegacyFile = 256LL * 1024 * 1024;

// Built-in formats the cells of a legacy workbook are shown with once it is saved as .xlsx.
constexpr int DateFormat = 14;
constexpr int DateTimeFormat = 22;
constexpr int TimeFormat = 21;

class Handle {
public:
    ~Handle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

[[noreturn]] void unreadable(const QString &path)
{
    throw SheetError(
        QStringLiteral("El libro de Excel está dañado: %1 (un libro del formato antiguo que no se puede leer)")
            .arg(QDir::toNativeSeparators(path)));
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// The library trusts the container's header and the names in its first directory sector and reads
// past its buffers when they lie; both are checked here first, so that such a file is refused.
bool soundContainer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(512);
    if (header.size() < 512 || le16(header, 0x1C) != 0xFFFE)
        return false;
    const quint16 shift = le16(header, 0x1E);
    if ((shift != 9 && shift != 12) || le16(header, 0x20) != 6)
        return false;
    const qint64 sector = qint64(1) << shift;
    const quint32 directory = le32(header, 0x30);
    if (!file.seek((qint64(directory) + 1) * sector))
        return false;
    const QByteArray entries = file.read(sector);
    if (entries.size() < sector)
        return false;
    for (qsizetype at = 0; at + 128 <= entries.size(); at += 128) {
        const quint16 nameSize = le16(entries, at + 64);
        if (nameSize > 64 || nameSize % 2 != 0)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::unique_ptr<SheetData>> readLegacyWorkbook(BookData &book, const QString &path)
{
    book.path = path;
    book.mode = Mode::Model;
    book.legacy = true;
    if (QFileInfo(path).size() > MaxLegacyFile || !soundContainer(path))
        unreadable(path);
    Handle handle;
    int rc = freexl_open(QFile::encodeName(path).constData(), handle.out());
    // The library answers some damaged files with success and no handle.
    if (rc != FREEXL_OK || !handle.get())
        unreadable(path);
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw SheetError(
            QStringLiteral("El libro de Excel está protegido con contraseña: %1").arg(QDir::toNativeSeparators(path)));
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK)
        unreadable(path);
    const quint32 dateStyle = book.styles.withNumberFormat(0, DateFormat);
    const quint32 dateTimeStyle = book.styles.withNumberFormat(0, DateTimeFormat);
    const quint32 timeStyle = book.styles.withNumberFormat(0, TimeFormat);

    std::vector<std::unique_ptr<SheetData>> sheets;
    for (unsigned short index = 0; index < sheetCount; ++index) {
        auto sheet = std::make_unique<SheetData>();
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), index, &name) == FREEXL_OK && name)
            sheet->name = QString::fromUtf8(name);
        if ((rc = freexl_select_active_worksheet(handle.get(), index)) != FREEXL_OK)
            unreadable(path);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(handle.get(), &rows, &columns)) != FREEXL_OK)
            unreadable(path);
        rows = std::min<unsigned int>(rows, MaxRows);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns && c < MaxColumns; ++c) {
                FreeXL_CellValue value;
                if ((rc = freexl_get_cell_value(handle.get(), r, c, &value)) != FREEXL_OK)
                    unreadable(path);
                CellRec cell;
                cell.row = r + 1;
                cell.column = quint16(c + 1);
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.type = CellType::Number;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.type = CellType::Number;
                    cell.number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: {
                    const QString text = QString::fromUtf8(value.value.text_value);
                    if (text.isEmpty())
                        continue;
                    cell.type = CellType::OwnText;
                    cell.text = quint32(sheet->texts.size());
                    sheet->texts.push_back(text);
                    break;
                }
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // The library gives dates and times as texts: "2024-03-15", "2024-03-15 08:30:00",
                    // "08:30:00".
                    const QString text = QString::fromUtf8(value.value.text_value);
                    QDateTime when;
                    if (value.type == FREEXL_CELL_TIME)
                        when = QDateTime(QDate(1899, 12, 30), QTime::fromString(text, QStringLiteral("HH:mm:ss")));
                    else if (value.type == FREEXL_CELL_DATE)
                        when = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
                    else
                        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (!when.isValid())
                        continue;
                    cell.type = CellType::Number;
                    cell.number = value.type == FREEXL_CELL_TIME
                                      ? double(when.time().msecsSinceStartOfDay()) / 86400000.0
                                      : serialFromDateTime(when);
                    cell.style = value.type == FREEXL_CELL_DATE       ? dateStyle
                                 : value.type == FREEXL_CELL_DATETIME ? dateTimeStyle
                                                                      : timeStyle;
                    break;
                }
                default:
                    continue;
                }
                sheet->cells.push_back(cell);
            }
        }
        sheet->loaded = true;
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty())
        throw SheetError(QStringLiteral("El libro de Excel está dañado: %1 (no tiene hojas de cálculo)")
                             .arg(QDir::toNativeSeparators(path)));
    // The new formats are the file's own as it was read, not changes to save.
    book.styles.markSaved();
    return sheets;
}

} // namespace qinv::sheet::detail
