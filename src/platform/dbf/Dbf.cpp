/*
 * Reads FoxPro, Visual FoxPro and dBase tables straight from the file. The constructor opens the
 * file unbuffered and read-only, and readHeader() takes from the header and field descriptors the
 * layout that every later read relies on: the visible fields with their offsets, the hidden
 * _NullFlags column and the decoder for the code page. records() reads the record count again and
 * then all record bytes at once, and value() turns each field's bytes into a QVariant. rows()
 * picks named columns out of records() and drops deleted ones. Every problem is raised through
 * fail() as a DbfError naming the file.
 */
#include "platform/dbf/Dbf.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include "platform/format/Cp1252.h"
#include "platform/sys/Sys.h"

namespace qinv::dbf {

namespace {

constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr char FieldListEnd = 0x0D;

bool isVisualFoxPro(quint8 version)
{
    return version == 0x30 || version == 0x31 || version == 0x32;
}

// The versions whose header and 32-byte field descriptors this reader knows:
// FoxBase, dBase III and IV, FoxPro 2 and Visual FoxPro, with or without memo
// files. dBase 7 lays its fields out differently and is refused.
bool isKnownVersion(quint8 version)
{
    switch (version) {
    case 0x02: case 0x03: case 0x30: case 0x31: case 0x32: case 0x43: case 0x63:
    case 0x83: case 0x8B: case 0xCB: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

// The byte length a type demands, or 0 when the header says it.
int fixedLength(char type)
{
    switch (type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'I': case '+': return 4;
    case 'Y': case 'B': case 'T': return 8;
    default: return 0;
    }
}

bool isKnownType(char type)
{
    // strchr also matches the string's terminating NUL, so a zero type byte has to be refused
    // separately.
    return std::strchr("CVNFDLIYBTMGPWQ0+", type) != nullptr && type != 0;
}

// The character sets of the code page marks that tables of this region carry.
const char *codePageName(quint8 mark)
{
    switch (mark) {
    case 0x01: return "IBM437";
    case 0x02: return "IBM850";
    case 0x04: return "macintosh";
    case 0x64: return "IBM852";
    case 0x65: return "IBM866";
    case 0x66: return "IBM865";
    case 0x67: return "IBM861";
    case 0x6A: return "IBM737";
    case 0x6B: return "IBM857";
    case 0x7C: return "windows-874";
    case 0x7D: return "windows-1255";
    case 0x7E: return "windows-1256";
    case 0xC8: return "windows-1250";
    case 0xC9: return "windows-1251";
    case 0xCA: return "windows-1254";
    case 0xCB: return "windows-1253";
    case 0xCC: return "windows-1257";
    default: return "windows-1252"; // 0x03, 0x57 and tables with no mark
    }
}

bool bitSet(const QByteArray &bits, int bit)
{
    // Bits run from the least significant bit of each byte: bit 9 is mask 0x02 of byte 1. A bit of
    // -1, meaning the field has none, or one past the flag bytes reads as clear.
    return bit >= 0 && bit / 8 < bits.size() && (quint8(bits.at(bit / 8)) >> (bit % 8)) & 1;
}

} // namespace

Table::Table(const QString &path) : m_path(path), m_file(path)
{
    // Unbuffered: every read must see the file as the owning program left it.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // errno is taken at once, before any other call can change it.
        const int number = errno;
        throw DbfError(QStringLiteral("No se puede abrir la tabla %1: %2")
                           .arg(QDir::toNativeSeparators(m_path), sys::fileErrorText(m_file, number)));
    }
    try {
        readHeader();
    } catch (...) {
        // The file is closed before the error goes on to the caller.
        m_file.close();
        throw;
    }
}

Table::~Table() = default;

QString Table::locate(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    // The folder may come from a Windows setting.
    const QDir dir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!dir.exists())
        return {};
    // The name as given is tried before the name with ".dbf", and an exact match before a
    // case-insensitive one. For a name without extension, a file "CLIENTES.DBF" is found for
    // "clientes" only after no file is named exactly "clientes", in any case.
    QStringList wanted{name};
    if (QFileInfo(name).suffix().isEmpty())
        wanted << name + QStringLiteral(".dbf");
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &w : wanted) {
        if (files.contains(w))
            return dir.filePath(w);
        for (const QString &f : files)
            if (f.compare(w, Qt::CaseInsensitive) == 0)
                return dir.filePath(f);
    }
    return {};
}

std::unique_ptr<Table> Table::open(const QString &folder, const QString &name)
{
    const QString path = locate(folder, name);
    if (!path.isEmpty())
        return std::make_unique<Table>(path);
    // Without a path, three causes are told apart: no folder was given, the folder does not exist,
    // or the table is not in it.
    if (folder.isEmpty())
        throw DbfError(QStringLiteral("No se indicó la carpeta de la tabla %1.").arg(name));
    if (!QDir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))).exists())
        throw DbfError(QStringLiteral("No existe la carpeta %1 de la tabla %2.").arg(folder, name));
    throw DbfError(QStringLiteral("No se encontró la tabla %1 en la carpeta %2.").arg(name, folder));
}

QString Table::codePage() const
{
    return QString::fromLatin1(m_windows1252 ? "windows-1252" : codePageName(m_codePageMark));
}

void Table::fail(const QString &what) const
{
    throw DbfError(QStringLiteral("La tabla %1 %2.").arg(QDir::toNativeSeparators(m_path), what));
}

void Table::readHeader()
{
    const QByteArray head = m_file.read(HeaderSize);
    // A zero-length file is reported as empty, and the version is checked before the length, so a
    // short file of another kind is reported as not a table.
    if (head.isEmpty())
        fail(QStringLiteral("está vacía"));
    m_version = quint8(head.at(0));
    if (!isKnownVersion(m_version))
        fail(QStringLiteral("no es una tabla de FoxPro o dBase"));
    if (head.size() < HeaderSize)
        fail(QStringLiteral("está incompleta: el encabezado está cortado"));
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    // The year byte counts from 1900.
    m_lastUpdate = QDate(1900 + h[1], h[2], h[3]);
    const quint32 count = qFromLittleEndian<quint32>(h + 4);
    m_headerLength = qFromLittleEndian<quint16>(h + 8);
    m_recordLength = qFromLittleEndian<quint16>(h + 10);
    m_codePageMark = h[29];
    // The header must hold at least its 32 bytes and the terminator byte, and a record at least
    // the deleted flag and one byte of data.
    if (m_headerLength < HeaderSize + 1 || m_recordLength < 2)
        fail(QStringLiteral("está dañada: el encabezado no describe registros"));
    if (count > quint32(std::numeric_limits<int>::max()))
        fail(QStringLiteral("está dañada: el número de registros no es válido"));
    m_recordCount = int(count);

    const QByteArray descriptors = m_file.read(m_headerLength - HeaderSize);
    if (descriptors.size() < m_headerLength - HeaderSize)
        fail(QStringLiteral("está incompleta: la lista de campos está cortada"));

    const bool vfp = isVisualFoxPro(m_version);
    int offset = 1; // after the deleted flag
    int nextBit = 0;
    for (qsizetype pos = 0;; pos += DescriptorSize) {
        // The terminator is looked for only at the start of each 32-byte descriptor, and a
        // descriptor cut short by the header length is damage.
        if (pos < descriptors.size() && descriptors.at(pos) == FieldListEnd)
            break;
        if (pos + DescriptorSize > descriptors.size())
            fail(QStringLiteral("está dañada: la lista de campos no termina"));
        const auto *d = reinterpret_cast<const uchar *>(descriptors.constData() + pos);
        FieldInfo f;
        f.name = QString::fromLatin1(reinterpret_cast<const char *>(d), qsizetype(qstrnlen(reinterpret_cast<const char *>(d), 11)));
        f.type = char(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        if (f.type == 'C') {
            // Long character fields keep the high byte of their length in the decimals.
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.name.isEmpty() || !isKnownType(f.type))
            fail(QStringLiteral("está dañada: el campo %1 no tiene un tipo válido").arg(m_fields.size() + 1));
        if (f.length == 0 || (fixedLength(f.type) && f.length != fixedLength(f.type)))
            fail(QStringLiteral("está dañada: el campo %1 tiene una longitud no válida").arg(f.name));
        // Offsets advance over every descriptor, hidden ones included, so the visible fields keep
        // their true positions in the record.
        f.offset = offset;
        offset += f.length;
        const quint8 flags = vfp ? d[18] : 0;
        const bool system = (flags & 0x01) || f.type == '0';
        // Visual FoxPro numbers the bits of _NullFlags field by field: the
        // "shorter than its size" bit of a varchar first, then its Null bit.
        if (vfp && (f.type == 'V' || f.type == 'Q'))
            f.varLengthBit = nextBit++;
        // For example, a nullable V field takes bit 0 for its length and bit 1 for Null, and a
        // nullable N field after it takes bit 2.
        if (vfp && (flags & 0x02)) {
            f.nullable = true;
            f.nullBit = nextBit++;
        }
        // The _NullFlags column is kept apart to be read with each record, and system fields are
        // never listed.
        if (f.type == '0')
            m_nullFlags = f;
        else if (!system)
            m_fields.push_back(f);
    }
    if (m_fields.empty())
        fail(QStringLiteral("está dañada: no tiene campos"));
    if (offset > m_recordLength)
        fail(QStringLiteral("está dañada: los campos no caben en el registro"));

    const qint64 needed = qint64(m_headerLength) + qint64(m_recordCount) * m_recordLength;
    // The second number in the message is how many whole records the file holds after the header.
    if (m_file.size() < needed)
        fail(QStringLiteral("está incompleta: el encabezado anuncia %1 registros y el archivo alcanza para %2")
                 .arg(m_recordCount)
                 .arg((m_file.size() - m_headerLength) / m_recordLength));

    const char *name = codePageName(m_codePageMark);
    m_windows1252 = std::strcmp(name, "windows-1252") == 0;
    if (!m_windows1252) {
        // Any mark other than Windows-1252 needs a QStringDecoder; if it is invalid, the inline
        // converter is used instead.
        m_decoder = QStringDecoder(name);
        // Without the converter the program's own code page is the best guess.
        m_windows1252 = !m_decoder.isValid();
    }
}

int Table::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Table::close() { m_file.close(); }

QString Table::decode(const char *bytes, qsizetype size) const
{
    if (m_windows1252)
        return format::fromWindows1252(QByteArrayView(bytes, size));
    // The decoder is shared by every field, so its state is reset so that no partial sequence from
    // the previous value carries over.
    m_decoder.resetState();
    return m_decoder.decode(QByteArrayView(bytes, size));
}

QVariant Table::value(const FieldInfo &field, const char *record, const QByteArray &nullFlags) const
{
    if (field.nullable && bitSet(nullFlags, field.nullBit))
        return {};
    const char *p = record + field.offset;
    qsizetype size = field.length;
    switch (field.type) {
    case 'C':
        // Trailing blanks and NUL bytes are dropped, but leading ones are kept.
        while (size > 0 && (p[size - 1] == ' ' || p[size - 1] == '\0'))
            --size;
        return decode(p, size);
    case 'V':
    case 'Q':
        // A value shorter than the field keeps its length in the field's last byte.
        if (bitSet(nullFlags, field.varLengthBit))
            size = std::min<qsizetype>(quint8(p[field.length - 1]), field.length - 1);
        if (field.type == 'Q')
            return QByteArray(p, size);
        return decode(p, size);
    case 'N':
    case 'F': {
        const QByteArray text = QByteArray(p, size).trimmed();
        // A blank value, or one that starts with '*', is Null.
        if (text.isEmpty() || text.startsWith('*'))
            return {};
        bool ok = false;
        // A field without decimals is tried as a whole number first. A text that fails, such as
        // one with a point or one too large, falls back to a double.
        if (field.decimals == 0) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return whole;
        }
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case 'D': {
        const QByteArray text = QByteArray(p, size).trimmed();
        const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        switch (p[0]) {
        case 'T': case 't': case 'Y': case 'y':
            return true;
        case 'F': case 'f': case 'N': case 'n':
            return false;
        default:
            return {};
        }
    case 'I':
    case '+':
        return qFromLittleEndian<qint32>(p);
    case 'Y':
        // A stored 125000 gives 12.5.
        return double(qFromLittleEndian<qint64>(p)) / 10000.0;
    case 'B':
        return std::bit_cast<double>(qFromLittleEndian<quint64>(p));
    case 'T': {
        const qint32 day = qFromLittleEndian<qint32>(p);
        const qint32 ms = qFromLittleEndian<qint32>(p + 4);
        if (day == 0 && ms == 0)
            return {};
        // The first four bytes are a Julian day number and the last four are milliseconds after
        // midnight.
        return QDateTime(QDate::fromJulianDay(day), QTime(0, 0).addMSecs(ms));
    }
    default:
        return {};
    }
}

std::vector<Record> Table::records() const
{
    std::vector<Record> out;
    if (!m_file.isOpen())
        fail(QStringLiteral("está cerrada"));
    // The count again: the owning program may have added rows since the open.
    m_file.seek(4);
    const QByteArray countBytes = m_file.read(4);
    if (countBytes.size() < 4)
        fail(QStringLiteral("está incompleta: el encabezado está cortado"));
    const quint32 count = qFromLittleEndian<quint32>(countBytes.constData());
    const qint64 bytes = qint64(count) * m_recordLength;
    if (count > quint32(std::numeric_limits<int>::max()) || m_file.size() < m_headerLength + bytes)
        fail(QStringLiteral("está incompleta: el encabezado anuncia %1 registros y el archivo alcanza para %2")
                 .arg(count)
                 .arg((m_file.size() - m_headerLength) / m_recordLength));
    m_file.seek(m_headerLength);
    // All records are read in one call, and every value is built from this buffer.
    const QByteArray data = m_file.read(bytes);
    if (data.size() < bytes)
        fail(QStringLiteral("está incompleta: los registros están cortados"));

    out.reserve(count);
    for (quint32 r = 0; r < count; ++r) {
        const char *record = data.constData() + qint64(r) * m_recordLength;
        // A real field never starts at offset 0, which belongs to the deleted flag, so offset 0
        // means the table has no _NullFlags. fromRawData does not copy, which holds here because
        // `data` outlives the loop.
        const QByteArray nullFlags = m_nullFlags.offset > 0
                                         ? QByteArray::fromRawData(record + m_nullFlags.offset, m_nullFlags.length)
                                         : QByteArray();
        Record rec;
        rec.deleted = record[0] == '*';
        rec.values.reserve(qsizetype(m_fields.size()));
        for (const FieldInfo &f : m_fields)
            rec.values << value(f, record, nullFlags);
        out.push_back(std::move(rec));
    }
    return out;
}

std::vector<QVariantList> Table::rows(const QStringList &columns) const
{
    std::vector<int> index;
    // All names are resolved before the file is read, so a missing column raises DbfError without
    // reading any records.
    for (const QString &c : columns) {
        const int i = fieldIndex(c);
        if (i < 0)
            fail(QStringLiteral("no tiene el campo %1").arg(c));
        index.push_back(i);
    }
    std::vector<QVariantList> out;
    for (Record &rec : records()) {
        if (rec.deleted)
            continue;
        QVariantList values;
        values.reserve(qsizetype(index.size()));
        for (const int i : index)
            values << rec.values.at(i);
        out.push_back(std::move(values));
    }
    return out;
}

} // namespace qinv::dbf
