#include "platform/sheet/LegacyReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <freexl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/Sanitizer.h"
#include "platform/sys/Sys.h"

namespace qinv::sheet {

namespace detail {

namespace {

// The old format held at most 65,536 rows of 256 columns; a file far larger than such a sheet is not
// one the windows can have made.
constexpr qint64 MaxLegacyFile = 256LL * 1024 * 1024;

// The reader's limits. The library keeps a slot for every cell a sheet claims to span, so a sheet of
// a few thousand rows of the windows' templates takes a few megabytes; a damaged header claiming the
// whole sheet takes over 500 MB and ends the reader instead.
constexpr int ReaderSeconds = 60;
constexpr int ReaderMegabytes = 256;
constexpr const char *ReaderSwitch = "--qinv-lector-xls";

// What the reader writes: this mark, then records of one tag each, up to End. Both ends are the same
// program on the same machine, so numbers go in the machine's own byte order.
constexpr char Mark[] = "QINVXLS1";
constexpr qsizetype MarkSize = sizeof Mark - 1;
enum class Tag : char {
    Sheet = 'S',    // name
    Number = 'N',   // row, column, number
    Text = 'T',     // row, column, text
    Date = 'D',     // row, column, serial
    DateTime = 'A', // row, column, serial
    Time = 'H',     // row, column, fraction of a day
    Protected = 'P',
    End = 'E',
};

// Built-in formats the cells of a legacy workbook are shown with once it is saved as .xlsx.
constexpr int DateFormat = 14;
constexpr int DateTimeFormat = 22;
constexpr int TimeFormat = 21;

[[noreturn]] void unreadable(const QString &path)
{
    damagedWorkbook(path, QStringLiteral("un libro del formato antiguo que no se puede leer"));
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
// past its buffers when they lie; both are checked here first, so that such a file is refused without
// starting a reader.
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

// ---------------------------------------------------------------- the reader's side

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

// Any failure to write ends the reader; the program then sees no End and refuses the output.
class Output {
public:
    void tag(Tag t) { put(&t, 1); }
    void cell(Tag t, unsigned int row, unsigned short column)
    {
        tag(t);
        const quint32 r = row + 1;
        const quint16 c = quint16(column + 1);
        put(&r, sizeof r);
        put(&c, sizeof c);
    }
    void number(double value) { put(&value, sizeof value); }
    void text(const char *utf8)
    {
        const quint32 size = quint32(std::strlen(utf8));
        put(&size, sizeof size);
        put(utf8, size);
    }
    static void put(const void *data, size_t size)
    {
        if (size && std::fwrite(data, 1, size, stdout) != size)
            std::_Exit(1);
    }
};

void limitReader()
{
#ifdef Q_OS_UNIX
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{ReaderSeconds, ReaderSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
#if defined(Q_OS_LINUX) && !defined(QINV_ADDRESS_SANITIZER)
    const rlim_t bytes = rlim_t(ReaderMegabytes) * 1024 * 1024;
    const rlimit memory{bytes, bytes};
    setrlimit(RLIMIT_DATA, &memory);
#endif
#endif
}

// The library gives dates and times as texts: "2024-03-15", "2024-03-15 08:30:00", "08:30:00".
bool dateCell(const FreeXL_CellValue &value, Tag &tag, double &number)
{
    const QString text = QString::fromUtf8(value.value.text_value);
    if (value.type == FREEXL_CELL_TIME) {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        tag = Tag::Time;
        number = double(time.msecsSinceStartOfDay()) / 86400000.0;
        return time.isValid();
    }
    const QDateTime when = value.type == FREEXL_CELL_DATE
                               ? QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0))
                               : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    tag = value.type == FREEXL_CELL_DATE ? Tag::Date : Tag::DateTime;
    number = when.isValid() ? serialFromDateTime(when) : 0;
    return when.isValid();
}

// Returns the reader's exit code: 0 when the output ends with End.
int readForProgram(const char *path)
{
    Output out;
    Output::put(Mark, MarkSize);
    Handle handle;
    // The library answers some damaged files with success and no handle.
    if (freexl_open(path, handle.out()) != FREEXL_OK || !handle.get())
        return 1;
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        out.tag(Tag::Protected);
        out.tag(Tag::End);
        return 0;
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount > 0xFFFF)
        return 1;
    for (unsigned int index = 0; index < sheetCount; ++index) {
        const auto sheet = static_cast<unsigned short>(index);
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), sheet, &name) != FREEXL_OK || !name)
            name = "";
        out.tag(Tag::Sheet);
        out.text(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle.get(), sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            return 1;
        rows = std::min<unsigned int>(rows, MaxRows);
        columns = std::min<unsigned short>(columns, MaxColumns);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK)
                    return 1;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    out.cell(Tag::Number, r, c);
                    out.number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    out.cell(Tag::Number, r, c);
                    out.number(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    if (value.value.text_value && *value.value.text_value) {
                        out.cell(Tag::Text, r, c);
                        out.text(value.value.text_value);
                    }
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    Tag tag = Tag::Date;
                    double number = 0;
                    if (value.value.text_value && dateCell(value, tag, number)) {
                        out.cell(tag, r, c);
                        out.number(number);
                    }
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    out.tag(Tag::End);
    return 0;
}

// ---------------------------------------------------------------- the program's side

// Starts the reader and waits for it; its output when it ended well within its limits.
QByteArray runReader(const QString &path)
{
    if (!QCoreApplication::instance())
        unreadable(path);
    QProcess reader;
    reader.setProgram(QCoreApplication::applicationFilePath());
    reader.setArguments({QString::fromLatin1(ReaderSwitch), path});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
#ifdef QINV_ADDRESS_SANITIZER
    // The sanitizer's shadow memory leaves no room for a limit of the data segment; its own allocator
    // keeps the reader's limit instead.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!options.isEmpty())
        options += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       options + QStringLiteral("mmap_limit_mb=%1").arg(ReaderMegabytes));
    reader.setProcessEnvironment(environment);
#endif
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(-1))
        throw SheetError(QStringLiteral("No se puede leer el libro de Excel %1: no se pudo iniciar su lector (%2)")
                             .arg(QDir::toNativeSeparators(path), sys::processErrorText(reader)));
    if (!reader.waitForFinished(ReaderSeconds * 1000)) {
        reader.kill();
        reader.waitForFinished(-1);
        unreadable(path);
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        unreadable(path);
    return reader.readAllStandardOutput();
}

// Reads the reader's records; `ok` falls at the first that runs past the end.
class Input {
public:
    Input(const QByteArray &bytes, qsizetype at) : m_bytes(bytes), m_at(at) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    template <class T> T get()
    {
        T value{};
        if (m_bytes.size() - m_at < qsizetype(sizeof value)) {
            m_ok = false;
            return value;
        }
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof value);
        m_at += qsizetype(sizeof value);
        return value;
    }
    QString text()
    {
        const quint32 size = get<quint32>();
        if (!m_ok || size > quint64(m_bytes.size() - m_at)) {
            m_ok = false;
            return {};
        }
        const QString text = QString::fromUtf8(m_bytes.constData() + m_at, qsizetype(size));
        m_at += qsizetype(size);
        return text;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at;
    bool m_ok = true;
};

} // namespace

std::vector<std::unique_ptr<SheetData>> readLegacyOutput(BookData &book, const QString &path, const QByteArray &output)
{
    if (!output.startsWith(QByteArrayView(Mark, MarkSize)))
        unreadable(path);
    const quint32 dateStyle = book.styles.withNumberFormat(0, DateFormat);
    const quint32 dateTimeStyle = book.styles.withNumberFormat(0, DateTimeFormat);
    const quint32 timeStyle = book.styles.withNumberFormat(0, TimeFormat);

    std::vector<std::unique_ptr<SheetData>> sheets;
    Input in(output, MarkSize);
    quint64 lastKey = 0;
    for (bool ended = false; !ended;) {
        const auto tag = Tag(in.get<char>());
        if (!in.ok())
            unreadable(path);
        switch (tag) {
        case Tag::End:
            if (!in.atEnd())
                unreadable(path);
            ended = true;
            continue;
        case Tag::Protected:
            passwordProtected(path);
        case Tag::Sheet:
            sheets.push_back(std::make_unique<SheetData>());
            sheets.back()->name = in.text();
            sheets.back()->loaded = true;
            lastKey = 0;
            continue;
        case Tag::Number:
        case Tag::Text:
        case Tag::Date:
        case Tag::DateTime:
        case Tag::Time:
            break;
        default:
            unreadable(path);
        }
        const quint32 row = in.get<quint32>();
        const quint16 column = in.get<quint16>();
        // Cells come within the sheet, each after the one before it.
        const quint64 key = cellKey(row, column);
        if (sheets.empty() || row < 1 || row > quint32(MaxRows) || column < 1 || column > MaxColumns || key <= lastKey)
            unreadable(path);
        lastKey = key;
        SheetData &sheet = *sheets.back();
        CellRec cell;
        cell.row = row;
        cell.column = column;
        if (tag == Tag::Text) {
            cell.type = CellType::OwnText;
            cell.text = quint32(sheet.texts.size());
            sheet.texts.push_back(in.text());
        } else {
            cell.type = CellType::Number;
            cell.number = in.get<double>();
            cell.style = tag == Tag::Date       ? dateStyle
                         : tag == Tag::DateTime ? dateTimeStyle
                         : tag == Tag::Time     ? timeStyle
                                                : 0;
        }
        if (!in.ok())
            unreadable(path);
        sheet.cells.push_back(cell);
    }
    if (sheets.empty())
        damagedWorkbook(path, QStringLiteral("no tiene hojas de cálculo"));
    // The new formats are the file's own as it was read, not changes to save.
    book.styles.markSaved();
    return sheets;
}

std::vector<std::unique_ptr<SheetData>> readLegacyWorkbook(BookData &book, const QString &path)
{
    book.path = path;
    book.mode = Mode::Model;
    book.legacy = true;
    if (QFileInfo(path).size() > MaxLegacyFile || !soundContainer(path))
        unreadable(path);
    return readLegacyOutput(book, path, runReader(path));
}

} // namespace detail

void RunLegacyReaderIfAsked(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], detail::ReaderSwitch) != 0)
        return;
    detail::limitReader();
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    int code = detail::readForProgram(argv[2]);
    if (std::fflush(stdout) != 0)
        code = 1;
    // Nothing of the program was started, so there is nothing to end but the process.
    std::_Exit(code);
}

} // namespace qinv::sheet
