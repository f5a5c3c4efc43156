#include "platform/sheet/ZipPackage.h"

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sys/LazyLibrary.h"
#include "platform/sys/Sys.h"

namespace qinv::sheet::detail {

namespace {

// libzip's calls. The library is opened the first time a workbook is read or written: it and the
// compression and cryptography libraries it brings are not needed to start the program.
#define QINV_ZIP_CALLS(X)                                                                                              \
    X(zip_close)                                                                                                       \
    X(zip_delete)                                                                                                      \
    X(zip_discard)                                                                                                     \
    X(zip_error_code_system)                                                                                           \
    X(zip_error_code_zip)                                                                                              \
    X(zip_error_fini)                                                                                                  \
    X(zip_error_init)                                                                                                  \
    X(zip_error_strerror)                                                                                              \
    X(zip_error_system_type)                                                                                           \
    X(zip_fclose)                                                                                                      \
    X(zip_file_add)                                                                                                    \
    X(zip_file_get_error)                                                                                              \
    X(zip_file_replace)                                                                                                \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fread)                                                                                                       \
    X(zip_get_error)                                                                                                   \
    X(zip_name_locate)                                                                                                 \
    X(zip_open_from_source)                                                                                            \
    X(zip_set_file_compression)                                                                                        \
    X(zip_source_buffer)                                                                                               \
    X(zip_source_buffer_create)                                                                                        \
    X(zip_source_close)                                                                                                \
    X(zip_source_error)                                                                                                \
    X(zip_source_keep)                                                                                                 \
    X(zip_source_open)                                                                                                 \
    X(zip_source_read)                                                                                                 \
    X(zip_source_stat)                                                                                                 \
    X(zip_source_file) X(zip_source_file_create) X(zip_source_free) X(zip_stat) X(zip_stat_index) X(zip_stat_init)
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
    if (!loaded.zip_open_from_source)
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

// What libzip's error says, for the end of a sentence; libzip's own English goes to the log.
QString zipErrorText(zip_error_t *error)
{
    const int code = zipLibrary().zip_error_code_zip(error);
    const int type = zipLibrary().zip_error_system_type(error);
    const int system = zipLibrary().zip_error_code_system(error);
    qCInfo(lcSheet, "libzip %d/%d: %s", code, system, zipLibrary().zip_error_strerror(error));
    // zlib's own codes: Z_DATA_ERROR, the deflated bytes are not a deflate stream; Z_MEM_ERROR, the
    // inflater could not have its memory.
    if (type == ZIP_ET_ZLIB && system == -3)
        return zipFailureText(ZIP_ER_COMPRESSED_DATA, 0);
    if (type == ZIP_ET_ZLIB && system == -4)
        return zipFailureText(ZIP_ER_MEMORY, 0);
    return zipFailureText(code, type == ZIP_ET_SYS ? system : 0);
}

// A libzip error of its holder's own, finished when it goes.
class ZipErrorHolder {
public:
    ZipErrorHolder() { zipLibrary().zip_error_init(&m_error); }
    ~ZipErrorHolder() { zipLibrary().zip_error_fini(&m_error); }
    ZipErrorHolder(const ZipErrorHolder &) = delete;
    ZipErrorHolder &operator=(const ZipErrorHolder &) = delete;
    zip_error_t *get() { return &m_error; }

private:
    zip_error_t m_error;
};

// The archive held by `source`, or null with `error` filled in; the source is the archive's once it is open.
zip_t *openSource(zip_source_t *source, int flags, zip_error_t *error)
{
    zip_t *archive = zipLibrary().zip_open_from_source(source, flags, error);
    if (!archive)
        zipLibrary().zip_source_free(source);
    return archive;
}

// The archive at `path`, or null with `error` filled in. What zip_open does, but keeping the system's
// error a failure carries: zip_open gives back libzip's code alone.
zip_t *openArchive(const QString &path, int flags, zip_error_t *error)
{
    zip_source_t *source = zipLibrary().zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, error);
    return source ? openSource(source, flags, error) : nullptr;
}

// A package held in memory, for libzip to read, and to write where it is given a change: its bytes then are those of
// the new package, which libzip writes beside the old ones and puts in their place once whole, letting go of the old.
// So it holds at most the workbook read and the new package. Its holder keeps it as long as it lives, also past the
// archives that write and read it.
class BufferPackage {
public:
    // Made from the workbook at `base`, read into memory of libzip's own; empty for a new package.
    BufferPackage(SaveTarget &target, const HeldFile *base)
    {
        const qint64 size = base ? base->stamp.size : 0;
        void *bytes = nullptr;
        if (size > 0) {
            bytes = std::malloc(size_t(size));
            if (!bytes)
                target.refuse(zipFailureText(ZIP_ER_MEMORY, 0));
            try {
                target.readInto(*base, static_cast<char *>(bytes));
            } catch (...) {
                std::free(bytes);
                throw;
            }
        }
        ZipErrorHolder error;
        m_source = zipLibrary().zip_source_buffer_create(bytes, zip_uint64_t(size), 1, error.get());
        if (!m_source) {
            std::free(bytes);
            target.refuse(zipErrorText(error.get()));
        }
    }
    ~BufferPackage() { zipLibrary().zip_source_free(m_source); }
    BufferPackage(const BufferPackage &) = delete;
    BufferPackage &operator=(const BufferPackage &) = delete;

    // The archive it holds, which takes a hold of its own on it; refused with `failure` and libzip's reason.
    zip_t *open(const SaveTarget &target, int flags, const QString &failure = {})
    {
        ZipErrorHolder error;
        zipLibrary().zip_source_keep(m_source);
        zip_t *archive = openSource(m_source, flags, error.get());
        if (!archive)
            target.refuse(failure + zipErrorText(error.get()));
        return archive;
    }

    // Its bytes, as the archive last written left them, read forward from libzip's own memory.
    class Reader final : public QIODevice {
    public:
        explicit Reader(BufferPackage &package) : m_source(package.m_source) {}
        ~Reader() override { close(); }
        bool open(OpenMode mode) override
        {
            if (zipLibrary().zip_source_open(m_source) < 0)
                return false;
            m_open = true;
            return QIODevice::open(mode | QIODevice::Unbuffered);
        }
        void close() override
        {
            if (m_open)
                zipLibrary().zip_source_close(m_source);
            m_open = false;
            QIODevice::close();
        }
        bool isSequential() const override { return true; }
        // Why it would not open.
        QString failure() const { return zipErrorText(zipLibrary().zip_source_error(m_source)); }

    protected:
        qint64 readData(char *data, qint64 max) override
        {
            return qint64(zipLibrary().zip_source_read(m_source, data, zip_uint64_t(max)));
        }
        qint64 writeData(const char *, qint64) override { return -1; }

    private:
        zip_source_t *m_source;
        bool m_open = false;
    };

private:
    zip_source_t *m_source = nullptr;
};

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
            damagedWorkbook(
                m_path, QStringLiteral("%1: %2").arg(m_part, zipErrorText(zipLibrary().zip_file_get_error(m_file))));
        m_total += got;
        // The entry may say one size and inflate to another; what it inflates to is what counts.
        if (m_total > m_declared || m_total > m_limit)
            damagedWorkbook(m_path, QStringLiteral("la parte %1 es más grande de lo que declara").arg(m_part));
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

// Why the file of a part that went on in one does not hold it: it is gone, or holds other than the bytes written to
// it. Empty where it does, or where the part is held in memory.
QString partFileFault(const PartData &part)
{
    if (part.file.isEmpty())
        return {};
    const QFileInfo found(part.file);
    if (found.isFile() && found.size() == part.fileSize)
        return {};
    const QString fault = QStringLiteral("el archivo temporal de la parte %1 falta o no tiene lo que se escribió en "
                                         "él; no se escribió nada");
    return fault.arg(part.name);
}

// Refuses the new package `archive` (open to read, discarded here) unless it holds every part given, each as large as
// it was made: libzip takes a part's file as it finds it when it writes the package, and would write one cut short as
// such.
void refuseUnlessWhole(const SaveTarget &target, zip_t *archive, const std::vector<PartData> &parts)
{
    for (const PartData &part : parts) {
        zip_stat_t stat;
        zipLibrary().zip_stat_init(&stat);
        const qint64 size = part.file.isEmpty() ? qint64(part.data.size()) : part.fileSize;
        if (zipLibrary().zip_stat(archive, entryName(part.name).constData(), ZIP_FL_NOCASE, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || qint64(stat.size) != size) {
            zipLibrary().zip_discard(archive);
            target.refuse(
                QStringLiteral("la parte %1 no quedó entera en el libro nuevo; no se escribió nada").arg(part.name));
        }
    }
    zipLibrary().zip_discard(archive);
}

void refuseUnlessWhole(const SaveTarget &target, const QString &made, const std::vector<PartData> &parts)
{
    ZipErrorHolder error;
    zip_t *archive = openArchive(made, ZIP_RDONLY, error.get());
    if (!archive)
        target.refuse(QStringLiteral("el libro nuevo no se puede leer: %1").arg(zipErrorText(error.get())));
    refuseUnlessWhole(target, archive, parts);
}

// Writes the package `archive`, open on the package it is made from, with `parts` replaced or added and `removed`
// taken out.
void commit(zip_t *archive, const SaveTarget &target, const std::vector<PartData> &parts, const QStringList &removed)
{
    // The reason is read before the archive, which holds it, is discarded. libzip reads a part's file only as it
    // writes the package: one gone, or cut short, is said as such rather than as what libzip then met.
    auto fail = [&] {
        QString why;
        for (const PartData &part : parts) {
            if (why.isEmpty())
                why = partFileFault(part);
        }
        if (why.isEmpty())
            why = zipErrorText(zipLibrary().zip_get_error(archive));
        zipLibrary().zip_discard(archive);
        target.refuse(why);
    };
    for (const QString &part : removed) {
        const zip_int64_t index = zipLibrary().zip_name_locate(archive, entryName(part).constData(), ZIP_FL_NOCASE);
        if (index >= 0 && zipLibrary().zip_delete(archive, zip_uint64_t(index)) < 0)
            fail();
    }
    for (const PartData &part : parts) {
        // A part's file is taken for as many bytes as were written to it.
        zip_source_t *source =
            part.file.isEmpty()
                ? zipLibrary().zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0)
                : zipLibrary().zip_source_file(archive, QFile::encodeName(part.file).constData(), 0,
                                               zip_int64_t(part.fileSize > 0 ? part.fileSize : -1));
        if (!source)
            fail();
        const QByteArray name = entryName(part.name);
        const bool large = !part.file.isEmpty() || part.data.size() > LargePart;
        zip_int64_t index = zipLibrary().zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
        // An entry replaced in place keeps its old compression settings; a large one is taken out
        // and added anew instead, so that it gets the fast compression below.
        if (index >= 0 && large) {
            if (zipLibrary().zip_delete(archive, zip_uint64_t(index)) < 0) {
                zipLibrary().zip_source_free(source);
                fail();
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
            fail();
        }
        // A sheet of many rows is most of the time spent saving; the fastest compression costs it
        // about a third more room and takes a tenth of the time.
        if (large)
            zipLibrary().zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // Asked again at the last moment: the file may have been made read-only while the parts were made.
    try {
        target.refuseReadOnly();
        saveSteps().beforePackageWrite();
    } catch (...) {
        zipLibrary().zip_discard(archive);
        throw;
    }
    // libzip writes the archive to a file of its own beside the one it opened, and renames it over that one at the
    // end: a failure leaves it as it was.
    if (zipLibrary().zip_close(archive) < 0)
        fail();
}

// Makes the new package of `target`, from the workbook at `base` (none for a new one), with `parts` replaced or added
// and `removed` taken out. On a disk the system keeps itself, libzip writes it in the save's own folder; elsewhere (a
// disk through FUSE, a network share), it writes it in memory, or in the system's temporary folder where it is larger
// than a workbook of ordinary size, and it is taken forward into the save's folder from its start to its end.
void makePackage(SaveTarget &target, const HeldFile *base, const std::vector<PartData> &parts,
                 const QStringList &removed)
{
    const int flags = base ? 0 : ZIP_CREATE | ZIP_TRUNCATE;
    auto inFile = [&](const QString &made) {
        ZipErrorHolder error;
        zip_t *archive = openArchive(made, flags, error.get());
        if (!archive)
            target.refuse(zipErrorText(error.get()));
        commit(archive, target, parts, removed);
        refuseUnlessWhole(target, made, parts);
    };
    if (target.madeInPlace()) {
        inFile(base ? target.makeFrom(*base, true) : target.makeEmpty());
        return;
    }
    qint64 size = base ? base->stamp.size : 0;
    for (const PartData &part : parts)
        size += part.file.isEmpty() ? part.data.size() : part.fileSize;
    if (size > saveSteps().heldPackage()) {
        const QString made = target.makeElsewhere(base);
        inFile(made);
        QFile package(made);
        errno = 0;
        if (!package.open(QIODevice::ReadOnly)) {
            const int number = errno;
            target.refuse(QStringLiteral("no se pudo leer el libro nuevo: ") + sys::fileErrorText(package, number));
        }
        target.takeForward(package);
        return;
    }
    BufferPackage package(target, base);
    commit(package.open(target, flags), target, parts, removed);
    refuseUnlessWhole(target, package.open(target, ZIP_RDONLY, QStringLiteral("el libro nuevo no se puede leer: ")),
                      parts);
    BufferPackage::Reader made(package);
    if (!made.open(QIODevice::ReadOnly))
        target.refuse(QStringLiteral("no se pudo leer el libro nuevo: ") + made.failure());
    target.takeForward(made);
}

} // namespace

QString zipFailureText(int code, int systemError)
{
    // A file the system would not open says only why.
    if (code == ZIP_ER_OPEN && systemError != 0)
        return sys::errnoText(systemError);
    // libzip writes through a buffer that a seek or a close writes out: a disk that fills, or a file grown past what
    // the system allows, is met there as often as at a write, and is a write that failed all the same.
    const bool full =
        std::errc(systemError) == std::errc::no_space_on_device || std::errc(systemError) == std::errc::file_too_large;
    if (full && (code == ZIP_ER_SEEK || code == ZIP_ER_CLOSE))
        code = ZIP_ER_WRITE;
    QString what;
    switch (code) {
    case ZIP_ER_MULTIDISK:
        what = QStringLiteral("es un archivo zip de varios discos");
        break;
    case ZIP_ER_RENAME:
        what = QStringLiteral("no se pudo poner el archivo nuevo en lugar del anterior");
        break;
    case ZIP_ER_CLOSE:
        what = QStringLiteral("no se pudo cerrar el archivo");
        break;
    case ZIP_ER_SEEK:
        what = QStringLiteral("no se pudo ir a una posición del archivo");
        break;
    case ZIP_ER_READ:
        what = QStringLiteral("no se puede leer");
        break;
    case ZIP_ER_WRITE:
        what = QStringLiteral("no se pudo escribir");
        break;
    case ZIP_ER_CRC:
        what = QStringLiteral("una parte no pasa la comprobación CRC");
        break;
    case ZIP_ER_ZIPCLOSED:
        what = QStringLiteral("el archivo zip ya estaba cerrado");
        break;
    case ZIP_ER_NOENT:
        what = QStringLiteral("no existe");
        break;
    case ZIP_ER_EXISTS:
        what = QStringLiteral("ya existe");
        break;
    case ZIP_ER_OPEN:
        what = QStringLiteral("el sistema no permite abrirlo");
        break;
    case ZIP_ER_TMPOPEN:
        what = QStringLiteral("no se pudo crear el archivo temporal");
        break;
    case ZIP_ER_ZLIB:
        what = QStringLiteral("los datos comprimidos no se pueden descomprimir");
        break;
    case ZIP_ER_MEMORY:
        what = QStringLiteral("no hay memoria suficiente");
        break;
    case ZIP_ER_CHANGED:
        what = QStringLiteral("una parte cambió mientras se usaba");
        break;
    case ZIP_ER_COMPNOTSUPP:
        what = QStringLiteral("una parte está comprimida con un método que no se puede leer");
        break;
    case ZIP_ER_EOF:
        what = QStringLiteral("el archivo termina antes de tiempo");
        break;
    case ZIP_ER_INVAL:
        what = QStringLiteral("se pidió una operación que no es válida");
        break;
    case ZIP_ER_NOZIP:
        what = QStringLiteral("no es un archivo zip completo");
        break;
    case ZIP_ER_INTERNAL:
        what = QStringLiteral("ocurrió un error interno de la biblioteca libzip");
        break;
    case ZIP_ER_INCONS:
        what = QStringLiteral("el archivo zip no es coherente");
        break;
    case ZIP_ER_REMOVE:
        what = QStringLiteral("no se pudo borrar el archivo");
        break;
    case ZIP_ER_DELETED:
        what = QStringLiteral("la parte ya se había quitado");
        break;
    case ZIP_ER_ENCRNOTSUPP:
        what = QStringLiteral("una parte está cifrada con un método que no se puede leer");
        break;
    case ZIP_ER_RDONLY:
        what = QStringLiteral("el archivo zip se abrió solo para leer");
        break;
    case ZIP_ER_NOPASSWD:
        what = QStringLiteral("falta la contraseña");
        break;
    case ZIP_ER_WRONGPASSWD:
        what = QStringLiteral("la contraseña no es correcta");
        break;
    case ZIP_ER_OPNOTSUPP:
        what = QStringLiteral("la operación no se puede hacer con este archivo");
        break;
    case ZIP_ER_INUSE:
        what = QStringLiteral("el archivo está en uso");
        break;
    case ZIP_ER_TELL:
        what = QStringLiteral("no se pudo saber la posición en el archivo");
        break;
    case ZIP_ER_COMPRESSED_DATA:
        what = QStringLiteral("los datos comprimidos no son válidos");
        break;
    case ZIP_ER_CANCELLED:
        what = QStringLiteral("la operación se canceló");
        break;
    default:
        what = QStringLiteral("error %1 de la biblioteca libzip").arg(code);
        break;
    }
    return systemError != 0 ? what + QStringLiteral(": ") + sys::errnoText(systemError) : what;
}

FileKind sniffFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return FileKind::Missing;
    // A named pipe would keep the open waiting for a writer, and a device may never end: neither is a workbook.
    if (const QFileInfo info(path); !info.isFile() && !info.isDir())
        return FileKind::Other;
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Package;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return FileKind::Legacy;
    return FileKind::Other;
}

ZipReader::ZipReader(const QString &path, const QString &shownAs) : m_path(shownAs.isEmpty() ? path : shownAs)
{
    ZipErrorHolder error;
    m_zip = openArchive(path, ZIP_RDONLY, error.get());
    if (!m_zip) {
        const int code = zipLibrary().zip_error_code_zip(error.get());
        // libzip also answers "no such file" for a directory entry whose size says "see the zip64 field"
        // (0xFFFFFFFF) where there is none: the file is there and it is the package that is damaged.
        if (code == ZIP_ER_NOENT && QFileInfo::exists(path))
            damagedWorkbook(m_path, QStringLiteral("el índice del archivo zip no es coherente"));
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_NOENT)
            throw SheetError(QStringLiteral("No se puede abrir el archivo %1: %2")
                                 .arg(shownName(m_path), zipErrorText(error.get())));
        damagedWorkbook(m_path, zipErrorText(error.get()));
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
        damagedWorkbook(m_path, QStringLiteral("falta la parte %1").arg(part));
    zip_stat_t stat;
    zipLibrary().zip_stat_init(&stat);
    if (zipLibrary().zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) < 0)
        damagedWorkbook(m_path, zipErrorText(zipLibrary().zip_get_error(m_zip)));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        passwordProtected(m_path);
    const qint64 declared = (stat.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(stat.size, INT64_MAX)) : limit;
    if (declared > limit)
        damagedWorkbook(m_path, QStringLiteral("la parte %1 dice ocupar %2 bytes").arg(part).arg(declared));
    zip_file_t *file = zipLibrary().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        damagedWorkbook(m_path, QStringLiteral("%1: %2").arg(part, zipErrorText(zipLibrary().zip_get_error(m_zip))));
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

void writePackage(SaveTarget &target, const std::vector<PartData> &parts)
{
    makePackage(target, nullptr, parts, {});
    target.replace();
}

void updatePackage(SaveTarget &target, const HeldFile &base, const std::vector<PartData> &parts,
                   const QStringList &removed)
{
    // libzip writes nothing of a package it was given no change for: what takes the file's place is then a copy of
    // the workbook, never a link to it.
    if (parts.empty() && removed.isEmpty())
        target.makeFrom(base, false);
    else
        makePackage(target, &base, parts, removed);
    target.replace();
}

void updatePackage(const QString &path, const std::vector<PartData> &parts, const QStringList &removed)
{
    SaveTarget target(path);
    int error = 0;
    const std::optional<FileStamp> stamp = stampOf(target.file(), &error);
    if (!stamp)
        target.refuse(sys::errnoText(error ? error : ENOENT));
    updatePackage(target, {target.file(), *stamp}, parts, removed);
}

} // namespace qinv::sheet::detail
