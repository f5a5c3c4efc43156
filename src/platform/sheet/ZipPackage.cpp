#include "platform/sheet/ZipPackage.h"

#include <zip.h>

#include <type_traits>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sheet/SheetError.h"
#include "platform/sys/LazyLibrary.h"

namespace qinv::sheet::detail {

namespace {

// libzip's calls. The library is opened the first time a workbook is read or written: it and the
// compression and cryptography libraries it brings are not needed to start the program.
#define QINV_ZIP_CALLS(X)                                                                                              \
    X(zip_close)                                                                                                       \
    X(zip_delete)                                                                                                      \
    X(zip_discard)                                                                                                     \
    X(zip_error_fini) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) X(zip_file_add)                  \
        X(zip_file_replace) X(zip_file_strerror) X(zip_fopen_index) X(zip_fread) X(zip_name_locate) X(zip_open)        \
            X(zip_set_file_compression) X(zip_source_buffer) X(zip_source_free) X(zip_stat) X(zip_stat_index)          \
                X(zip_stat_init) X(zip_strerror)
struct ZipLibrary {
#define QINV_ZIP_MEMBER(f) decltype(&::f) f = nullptr;
    QINV_ZIP_CALLS(QINV_ZIP_MEMBER)
#undef QINV_ZIP_MEMBER
};

const ZipLibrary &zipLibrary()
{
    static const ZipLibrary loaded = [] {
        static sys::LazyLibrary library(QINV_LIBZIP_NAME, QINV_LIBZIP_VERSION);
        ZipLibrary z;
        bool whole = true;
#define QINV_ZIP_RESOLVE(f)                                                                                            \
    z.f = library.function<std::remove_pointer_t<decltype(z.f)>>(#f);                                                  \
    whole = whole && z.f;
        QINV_ZIP_CALLS(QINV_ZIP_RESOLVE)
#undef QINV_ZIP_RESOLVE
        // All or nothing: a library lacking one call is not used at all.
        return whole ? z : ZipLibrary{};
    }();
    if (!loaded.zip_open)
        throw SheetError(
            QStringLiteral("No se pudo cargar la biblioteca libzip, que lee y escribe los libros de Excel."));
    return loaded;
}
#undef QINV_ZIP_CALLS

constexpr qsizetype LargePart = 1024 * 1024;

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void damagedZipPackage(const QString &path, const QString &what)
{
    throw SheetError(QStringLiteral("El libro de Excel está dañado: %1 (%2)").arg(shownName(path), what));
}

QString zipErrorText(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("no es un archivo zip completo");
    case ZIP_ER_INCONS:
        return QStringLiteral("el archivo zip no es coherente");
    case ZIP_ER_CRC:
        return QStringLiteral("una parte no pasa la comprobación CRC");
    case ZIP_ER_NOENT:
        return QStringLiteral("no existe");
    case ZIP_ER_OPEN:
        return QStringLiteral("el sistema no permite abrirlo");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("no se puede leer");
    case ZIP_ER_MEMORY:
        return QStringLiteral("no hay memoria suficiente para abrirlo");
    default:
        break;
    }
    zip_error_t error;
    zipLibrary().zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zipLibrary().zip_error_strerror(&error));
    zipLibrary().zip_error_fini(&error);
    return text;
}

QByteArray entryName(const QString &part)
{
    return (part.startsWith(u'/') ? part.mid(1) : part).toUtf8();
}

class ZipEntrySource final : public ByteSource {
public:
    ZipEntrySource(zip_file_t *file, QString path, QString part, qint64 declared, qint64 limit)
        : m_file(file), m_path(std::move(path)), m_part(std::move(part)), m_declared(declared), m_limit(limit)
    {
    }
    ~ZipEntrySource() override { zipLibrary().zip_fclose(m_file); }

    qsizetype read(char *data, qsizetype max) override
    {
        const zip_int64_t got = zipLibrary().zip_fread(m_file, data, zip_uint64_t(max));
        if (got < 0)
            damagedZipPackage(m_path,
                    QStringLiteral("%1: %2").arg(m_part, QString::fromUtf8(zipLibrary().zip_file_strerror(m_file))));
        m_total += got;
        // The entry may say one size and inflate to another; what it inflates to is what counts.
        if (m_total > m_declared || m_total > m_limit)
            damagedZipPackage(m_path, QStringLiteral("la parte %1 es más grande de lo que declara").arg(m_part));
        return qsizetype(got);
    }

private:
    zip_file_t *m_file;
    QString m_path;
    QString m_part;
    qint64 m_declared;
    qint64 m_limit;
    qint64 m_total = 0;
};

void commit(zip_t *archive, const QString &path, const std::vector<PartData> &parts, const QStringList &removed)
{
    auto fail = [&](const QString &why) {
        zipLibrary().zip_discard(archive);
        throw SheetError(QStringLiteral("No se puede guardar el libro %1: %2").arg(shownName(path), why));
    };
    for (const QString &part : removed) {
        const zip_int64_t index = zipLibrary().zip_name_locate(archive, entryName(part).constData(), ZIP_FL_NOCASE);
        if (index >= 0 && zipLibrary().zip_delete(archive, zip_uint64_t(index)) < 0)
            fail(QString::fromUtf8(zipLibrary().zip_strerror(archive)));
    }
    for (const PartData &part : parts) {
        zip_source_t *source =
            zipLibrary().zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
        if (!source)
            fail(QString::fromUtf8(zipLibrary().zip_strerror(archive)));
        const QByteArray name = entryName(part.name);
        const bool large = part.data.size() > LargePart;
        zip_int64_t index = zipLibrary().zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
        // An entry replaced in place keeps its old compression settings; a large one is taken out
        // and added anew instead, so that it gets the fast compression below.
        if (index >= 0 && large) {
            if (zipLibrary().zip_delete(archive, zip_uint64_t(index)) < 0) {
                zipLibrary().zip_source_free(source);
                fail(QString::fromUtf8(zipLibrary().zip_strerror(archive)));
            }
            index = -1;
        }
        if (index >= 0) {
            if (zipLibrary().zip_file_replace(archive, zip_uint64_t(index), source, 0) < 0)
                index = -1;
        } else {
            index = zipLibrary().zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zipLibrary().zip_source_free(source);
            fail(QString::fromUtf8(zipLibrary().zip_strerror(archive)));
        }
        // A sheet of many rows is most of the time spent saving; the fastest compression costs it
        // about a third more room and takes a tenth of the time.
        if (large)
            zipLibrary().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The archive is written to a temporary file beside the target and renamed over it at the end,
    // so a failure leaves the old file as it was.
    if (zipLibrary().zip_close(archive) < 0)
        fail(QString::fromUtf8(zipLibrary().zip_strerror(archive)));
}

} // namespace

FileKind sniffFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return FileKind::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Package;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return FileKind::Legacy;
    return FileKind::Other;
}

ZipReader::ZipReader(const QString &path) : m_path(path)
{
    int error = 0;
    m_zip = zipLibrary().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip) {
        // libzip also answers "no such file" for a directory entry whose size says "see the zip64 field"
        // (0xFFFFFFFF) where there is none: the file is there and it is the package that is damaged.
        if (error == ZIP_ER_NOENT && QFileInfo::exists(path))
            damagedZipPackage(path, QStringLiteral("el índice del archivo zip no es coherente"));
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT)
            throw SheetError(
                QStringLiteral("No se puede abrir el archivo %1: %2").arg(shownName(path), zipErrorText(error)));
        damagedZipPackage(path, zipErrorText(error));
    }
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zipLibrary().zip_discard(m_zip);
}

qint64 ZipReader::locate(const QString &part) const
{
    return zipLibrary().zip_name_locate(m_zip, entryName(part).constData(), ZIP_FL_NOCASE);
}

bool ZipReader::contains(const QString &part) const
{
    return locate(part) >= 0;
}

qint64 ZipReader::statedSize(const QString &part) const
{
    zip_stat_t stat;
    zipLibrary().zip_stat_init(&stat);
    if (zipLibrary().zip_stat(m_zip, entryName(part).constData(), ZIP_FL_NOCASE, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(std::min<zip_uint64_t>(stat.size, INT64_MAX));
}

std::unique_ptr<ByteSource> ZipReader::stream(const QString &part, qint64 limit) const
{
    const qint64 index = locate(part);
    if (index < 0)
        damagedZipPackage(m_path, QStringLiteral("falta la parte %1").arg(part));
    zip_stat_t stat;
    zipLibrary().zip_stat_init(&stat);
    if (zipLibrary().zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) < 0)
        damagedZipPackage(m_path, QString::fromUtf8(zipLibrary().zip_strerror(m_zip)));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw SheetError(QStringLiteral("El libro de Excel está protegido con contraseña: %1").arg(shownName(m_path)));
    const qint64 declared = (stat.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(stat.size, INT64_MAX)) : limit;
    if (declared > limit)
        damagedZipPackage(m_path, QStringLiteral("la parte %1 dice ocupar %2 bytes").arg(part).arg(declared));
    zip_file_t *file = zipLibrary().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        damagedZipPackage(m_path, QStringLiteral("%1: %2").arg(part, QString::fromUtf8(zipLibrary().zip_strerror(m_zip))));
    return std::make_unique<ZipEntrySource>(file, m_path, part, declared, limit);
}

QByteArray ZipReader::read(const QString &part, qint64 limit) const
{
    const std::unique_ptr<ByteSource> source = stream(part, limit);
    QByteArray bytes;
    if (const qint64 stated = statedSize(part); stated > 0)
        bytes.reserve(qsizetype(std::min(stated, limit)));
    char chunk[64 * 1024];
    for (;;) {
        const qsizetype got = source->read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        bytes.append(chunk, got);
    }
    return bytes;
}

void writePackage(const QString &path, const std::vector<PartData> &parts)
{
    int error = 0;
    zip_t *archive = zipLibrary().zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw SheetError(
            QStringLiteral("No se puede guardar el libro %1: %2").arg(shownName(path), zipErrorText(error)));
    commit(archive, path, parts, {});
}

void updatePackage(const QString &path, const std::vector<PartData> &parts, const QStringList &removed)
{
    int error = 0;
    zip_t *archive = zipLibrary().zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        throw SheetError(
            QStringLiteral("No se puede guardar el libro %1: %2").arg(shownName(path), zipErrorText(error)));
    commit(archive, path, parts, removed);
}

} // namespace qinv::sheet::detail
