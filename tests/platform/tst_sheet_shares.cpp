#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/NewFile.h"
#include "support/FileSizeLimit.h"
#include "support/RenameRefused.h"
#include "support/ShareOnADesk.h"
#include "tst_sheet_support.h"

// A workbook saved on the disks a desk mounts through FUSE (the desktop's mount of a share, FAT), each refusing what it
// was measured to refuse; on a share whose client deletes a workbook another desk holds open to rename over it; and a
// workbook another program holds a lock on.
namespace sheetsharetest {

namespace sheet = qinv::sheet;
using namespace sheettest;
using qinv::test::RenameRefused;
using qinv::test::ShareOnADesk;
using Disk = ShareOnADesk::Disk;

const char *const Mark = "No existe la presentación";
const QString kPutInPlace = QStringLiteral("no se pudo poner el archivo nuevo en lugar del anterior: ");
const QString kOpenOnAnotherDesk = QStringLiteral(
    "el recurso compartido no lo permitió, lo más probable porque el archivo está abierto en otro equipo");

// The ways a save puts a workbook where one is: its marks over it, twice in one run, another workbook saved as it, a
// new one saved as it.
struct Save {
    const char *what;
    std::function<void(const QTemporaryDir &dir)> save;
    const char *mark; // what B2 holds once saved
};

const Save Saves[] = {
    {"marks saved over it",
     [](const QTemporaryDir &dir) {
         sheet::Workbook wb = sheet::Workbook::open(dir.filePath(QStringLiteral("libro.xlsx")));
         wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
         wb.save();
     },
     Mark},
    {"marks saved over it twice in one run",
     [](const QTemporaryDir &dir) {
         sheet::Workbook wb = sheet::Workbook::open(dir.filePath(QStringLiteral("libro.xlsx")));
         wb.sheet(1).setText(2, 2, QStringLiteral("primera"));
         wb.save();
         wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
         wb.save();
     },
     Mark},
    {"another workbook saved as it",
     [](const QTemporaryDir &dir) {
         const QString other = dir.filePath(QStringLiteral("otro.xlsx"));
         putBytes(other, workbookWith(202));
         // It goes once saved as the workbook, or refused: only what the save left is beside the workbook.
         const auto gone = qScopeGuard([&] { QFile::remove(other); });
         sheet::Workbook wb = sheet::Workbook::open(other);
         wb.sheet(1).setText(2, 2, QStringLiteral("otro"));
         wb.saveAs(dir.filePath(QStringLiteral("libro.xlsx")));
     },
     "otro"},
    {"a new workbook saved as it",
     [](const QTemporaryDir &dir) {
         sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")}, {{303, QStringLiteral("nuevo")}})
             .saveAs(dir.filePath(QStringLiteral("libro.xlsx")));
     },
     "nuevo"},
};

const struct {
    Disk disk;
    const char *what;
} Disks[] = {{Disk::ShareMount, "the desktop's mount of a share"}, {Disk::Fat, "FAT through FUSE"}};

class SheetShareTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The save's own folder beside the workbook, while there is one.
    QString ownFolder() const
    {
        for (const QString &name : filesIn(dir)) {
            if (name.startsWith(QLatin1String(".qinv-")))
                return dir.filePath(name);
        }
        return {};
    }
    // A kept package and its folder, for the next case of a table.
    void removeOwnFolder() const
    {
        if (const QString folder = ownFolder(); !folder.isEmpty()) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
    }

    QTemporaryDir dir;
};

// The seam stands for the disks as they were measured, and refuses no more: the desktop's mount of a share takes a
// write back, and refuses a write after a read of the same descriptor; FAT through FUSE takes a write back and refuses
// the next write within the first cluster. Where another desk holds a file a rename is to replace, the mount's client
// deletes it, a delete kept pending: the name stays and shows the file as before, but it no longer opens, and the
// rename is answered EEXIST; once the desk lets go, the file is gone. Where that desk lets no one delete it, it stays.
TEST_F(SheetShareTest, TheSeamBehavesAsTheDisksWereMeasured)
{
    const QString probe = path("prueba");
    auto written = [&](ShareOnADesk &disk, std::initializer_list<std::pair<qint64, qint64>> writes, bool readFirst) {
        QFile::remove(probe);
        const int fd = ::open(QFile::encodeName(probe).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        std::vector<qint64> answers;
        const QByteArray bytes(16, 'x');
        for (const auto &[offset, size] : writes) {
            if (readFirst && answers.size() == 2) {
                char byte = 0;
                EXPECT_EQ(::read(fd, &byte, 1), 1);
            }
            errno = 0;
            const qint64 answer = disk.write(fd, offset, bytes.constData(), size);
            answers.push_back(answer < 0 ? -errno : answer);
        }
        ::close(fd);
        return answers;
    };
    {
        ShareOnADesk share(Disk::ShareMount);
        EXPECT_EQ(written(share, {{0, 4}, {0, 1}, {4, 10}}, false), (std::vector<qint64>{4, 1, 10}));
        EXPECT_EQ(written(share, {{0, 4}, {4, 4}, {8, 4}}, true), (std::vector<qint64>{4, 4, -EOPNOTSUPP}));
        EXPECT_EQ(share.diskKind(dir.path()), ShareOnADesk::FuseKind);
        EXPECT_FALSE(qinv::sys::onDiskKeptBySystem(dir.path()));
    }
    {
        ShareOnADesk fat(Disk::Fat);
        EXPECT_EQ(written(fat, {{0, 4}, {0, 1}, {4, 10}}, false), (std::vector<qint64>{4, 1, -EPERM}));
        EXPECT_EQ(written(fat, {{0, 4}, {4, 4}, {8, 4}}, true), (std::vector<qint64>{4, 4, 4}));
    }

    const QString file = path("libro.xlsx");
    const QString made = path("nuevo.xlsx");
    for (const bool deleteRefused : {false, true}) {
        SCOPED_TRACE(deleteRefused ? "the holder lets no one delete it" : "the client deletes it");
        putBytes(file, "viejo");
        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        ShareOnADesk share;
        share.heldByAnotherDesk = true;
        share.deleteRefused = deleteRefused;
        {
            QFile newFile(made);
            ASSERT_TRUE(newFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(share.write(newFile.handle(), 0, "nuevo", 5), 5);
        }
        errno = 0;
        EXPECT_FALSE(share.rename(made, file, true));
        EXPECT_EQ(errno, EEXIST);
        struct stat after = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0) << "the name stays";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        errno = 0;
        const int fd = share.open(file);
        EXPECT_EQ(fd < 0, !deleteRefused);
        if (fd >= 0)
            ::close(fd);
        else
            EXPECT_EQ(errno, EINVAL);
        share.letGo();
        EXPECT_EQ(QFileInfo::exists(file), deleteRefused);
        EXPECT_EQ(bytesOf(made), QByteArray("nuevo"));
    }
}

// On the desktop's mount of a share and on FAT through FUSE, a workbook is saved, marks over it, twice in one run,
// another workbook or a new one saved as it: the package is made in memory, or in the system's temporary folder where
// it is larger than a workbook of ordinary size, and written into the save's own folder from its start to its end
// through the calls the disk was measured by (the seam fails the test where a byte of it reached the disk otherwise,
// or a descriptor of the program is open on the workbook at its rename). Nothing is left in the temporary folder.
TEST_F(SheetShareTest, AWorkbookOnADiskThroughFuseIsSavedFromItsStartToItsEnd)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto tmpdirBack = qScopeGuard([&] {
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir);
    });
    for (const auto &disk : Disks) {
        for (const bool inMemory : {true, false}) {
            for (const Save &save : Saves) {
                SCOPED_TRACE(std::string(save.what) + ", " + disk.what +
                             (inMemory ? ", made in memory" : ", made in the temporary folder"));
                putBytes(path("libro.xlsx"), workbookWith(101));
                ShareOnADesk share(disk.disk);
                SaveMoments moments;
                if (!inMemory)
                    moments.held = 0;
                int renames = 0;
                moments.rename = [&] {
                    EXPECT_EQ(QDir(temporary.path()).isEmpty(), inMemory);
                    ++renames;
                };
                EXPECT_EQ(refusalOf([&] { save.save(dir); }), QStringLiteral("saved"));
                EXPECT_GT(renames, 0);
                EXPECT_EQ(share.refusedWrites, 0);
                EXPECT_EQ(markIn(path("libro.xlsx")), QString::fromUtf8(save.mark));
                EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
                EXPECT_TRUE(QDir(temporary.path()).isEmpty());
            }
        }
    }

    // A write that fails as the package is taken forward (a full disk) refuses the save, leaving the workbook as it
    // was and nothing of the save's anywhere.
    putBytes(path("libro.xlsx"), workbookWith(101));
    const QByteArray before = bytesOf(path("libro.xlsx"));
    const QString said = refusalOf([&] {
        const ShareOnADesk share;
        const qinv::test::FileSizeLimit full(512);
        ASSERT_TRUE(full.isSet());
        Saves[0].save(dir);
    });
    EXPECT_EQ(said,
              cannotSave(path("libro.xlsx"), QStringLiteral("no se pudo escribir el archivo temporal: el archivo "
                                                            "pasa del tamaño que el disco o el sistema permiten")));
    EXPECT_TRUE(bytesOf(path("libro.xlsx")) == before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());

    // A share that answers a write as taken whole, having taken less of it: the package in the save's folder is not
    // the one made, and the save is refused the same way.
    class TakesLessThanItSays final : public qinv::sys::NewFileCalls {
    public:
        TakesLessThanItSays() { qinv::sys::setNewFileCalls(this); }
        ~TakesLessThanItSays() override { qinv::sys::setNewFileCalls(nullptr); }
        std::optional<qint64> diskKind(const QString &) override { return ShareOnADesk::FuseKind; }
        qint64 write(int file, qint64 offset, const char *data, qint64 size) override
        {
            return NewFileCalls::write(file, offset, data, size > 1 ? size - 1 : size) < 0 ? -1 : size;
        }
    };
    const QString cut = refusalOf([&] {
        const TakesLessThanItSays share;
        Saves[0].save(dir);
    });
    EXPECT_EQ(cut, cannotSave(path("libro.xlsx"), QStringLiteral("el libro nuevo no quedó entero en la carpeta del "
                                                                 "libro; no se escribió nada")));
    EXPECT_TRUE(bytesOf(path("libro.xlsx")) == before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

// The package is made in place only on a disk the system keeps itself, told by the disk's kind: on any other (FUSE, a
// network share, a kind not known, or none told) every byte of it reaches the save's folder through the calls of new
// files.
TEST_F(SheetShareTest, APackageIsMadeInPlaceOnlyOnADiskTheSystemKeepsItself)
{
    class DiskOfKind final : public qinv::sys::NewFileCalls {
    public:
        explicit DiskOfKind(std::optional<qint64> kind) : m_kind(kind) { qinv::sys::setNewFileCalls(this); }
        ~DiskOfKind() override { qinv::sys::setNewFileCalls(nullptr); }
        std::optional<qint64> diskKind(const QString &) override { return m_kind; }
        qint64 write(int file, qint64 offset, const char *data, qint64 size) override
        {
            const qint64 written = NewFileCalls::write(file, offset, data, size);
            taken += written > 0 ? written : 0;
            return written;
        }
        bool rename(const QString &from, const QString &to, bool replacing) override
        {
            package = QFileInfo(from).size();
            return NewFileCalls::rename(from, to, replacing);
        }
        qint64 taken = 0;
        qint64 package = -1;

    private:
        std::optional<qint64> m_kind;
    };
    const struct {
        const char *what;
        std::optional<qint64> kind;
        bool inPlace;
    } cases[] = {
        {"ext4", 0xEF53, true},
        {"xfs", 0x58465342, true},
        {"btrfs", 0x9123683E, true},
        {"tmpfs", 0x01021994, true},
        {"FUSE", ShareOnADesk::FuseKind, false},
        {"NFS", 0x6969, false},
        {"the system's SMB client", 0xFE534D42, false},
        {"a kind not known", 0x12345678, false},
        {"no kind told", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(path("libro.xlsx"), workbookWith(101));
        DiskOfKind disk(c.kind);
        EXPECT_EQ(refusalOf([&] { Saves[0].save(dir); }), QStringLiteral("saved"));
        EXPECT_EQ(markIn(path("libro.xlsx")), QString::fromUtf8(Mark));
        ASSERT_GT(disk.package, 0);
        EXPECT_EQ(disk.taken, c.inPlace ? 0 : disk.package);
    }
}

// Another desk holds the workbook open: the mount's client deletes it to rename the new package over it, a delete the
// server keeps pending, and the share answers the rename that a file is there. The workbook no longer opens and is
// gone once that desk lets go: the new package, the only whole copy then, stays where it was made, and the refusal
// says where, and that the file is most likely open on another desk, never that it changed since it was read. Where
// that desk lets no one delete it, the workbook stays as it was, said the same way, and nothing is left.
TEST_F(SheetShareTest, AWorkbookAnotherDeskHoldsKeepsTheNewPackageWhereTheShareWouldDeleteIt)
{
    const QString file = path("libro.xlsx");
    for (const Save &save : Saves) {
        // The first of two saves is refused already.
        if (&save == &Saves[1])
            continue;
        SCOPED_TRACE(save.what);
        removeOwnFolder();
        putBytes(file, workbookWith(101));
        QString said;
        {
            ShareOnADesk share;
            share.heldByAnotherDesk = true;
            said = refusalOf([&] { save.save(dir); });
            EXPECT_TRUE(QFileInfo::exists(file)) << "the name stays while the other desk holds it";
        }
        EXPECT_FALSE(QFileInfo::exists(file)) << "gone once the other desk let go";
        const QString kept = ownFolder() + QStringLiteral("/nuevo.xlsx");
        ASSERT_EQ(filesUnder(ownFolder()), QStringList{QStringLiteral("nuevo.xlsx")});
        EXPECT_EQ(said, cannotSave(file, kPutInPlace + kOpenOnAnotherDesk +
                                             QStringLiteral("; no se pudo comprobar que el archivo anterior siga como "
                                                            "estaba (el sistema rechazó la operación), y el libro "
                                                            "guardado quedó en ") +
                                             QDir::toNativeSeparators(kept)));
        EXPECT_EQ(markIn(kept), QString::fromUtf8(save.mark));
    }

    removeOwnFolder();
    putBytes(file, workbookWith(101));
    const QByteArray before = bytesOf(file);
    const QString said = refusalOf([&] {
        ShareOnADesk share;
        share.heldByAnotherDesk = true;
        share.deleteRefused = true;
        Saves[0].save(dir);
    });
    EXPECT_EQ(said, cannotSave(file, kPutInPlace + kOpenOnAnotherDesk));
    EXPECT_TRUE(bytesOf(file) == before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
}

// A rename that failed is answered by the file there, opened again: as it was read, the package goes with the save;
// gone (also deleted at the moment it was opened, a descriptor on a file with no name left), changed, or not to be
// opened, the package stays and the refusal says where. A share that did the rename it answered an error for leaves
// the package in the workbook's place, saved, whatever time it shows; one that left neither the package where it was
// made nor it in the workbook's place names no file. A rename that replaces answered EEXIST is a share's refusal,
// never a workbook changed since it was read; a refusal of access is the system's own on a disk the system keeps.
TEST_F(SheetShareTest, ARenameThatFailedIsAnsweredByTheFileThereOpenedAgain)
{
    const QString file = path("libro.xlsx");
    const QString io = QStringLiteral("ocurrió un error de lectura o escritura en el disco");
    const QString keptAt = QStringLiteral("<kept>");
    const struct {
        const char *what;
        int refusal;
        RenameRefused::Meanwhile meanwhile;
        RenameRefused::Opened opened;
        QString said;             // after kPutInPlace; <kept>: the package kept; empty: saved
        std::optional<int> holds; // what A2 of the workbook holds afterwards; none where it is gone
    } cases[] = {
        {"the workbook left as it was", EIO, {}, {}, io, 101},
        {"another workbook put in its place",
         EIO,
         [](const QString &, const QString &to) { putBytes(to, workbookWith(909)); },
         {},
         io + QStringLiteral("; el archivo anterior ya no está como estaba, y el libro guardado quedó en <kept>"),
         909},
        {"the workbook deleted as it was opened",
         EIO,
         {},
         qinv::test::deletedAsOpened(),
         io + QStringLiteral("; el archivo anterior ya no está, y el libro guardado quedó en <kept>"),
         std::nullopt},
        {"a link that leads to itself in its place",
         EIO,
         qinv::test::linkToItself(),
         {},
         io + QStringLiteral("; no se pudo comprobar que el archivo anterior siga como estaba (los enlaces simbólicos "
                             "llevan de uno a otro sin llegar a ningún archivo), y el libro guardado quedó en <kept>"),
         std::nullopt},
        {"the share did the rename", EIO, qinv::test::renamedByTheShare(), {}, {}, 0},
        {"the share did the rename and set another time", EIO, qinv::test::renamedByTheShare(true), {}, {}, 0},
        {"the package gone, another workbook in its place",
         EIO,
         [](const QString &from, const QString &to) {
             ::unlink(QFile::encodeName(from).constData());
             putBytes(to, workbookWith(909));
         },
         {},
         io + QStringLiteral("; el libro nuevo ya no está donde se hizo, y el archivo que hay en su lugar no es ni ese "
                             "ni el que se leyó"),
         909},
        {"a replace answered EEXIST", EEXIST, {}, {}, kOpenOnAnotherDesk, 101},
        {"a replace refused access on a disk the system keeps",
         EACCES,
         {},
         {},
         QStringLiteral("no hay permiso de acceso"),
         101},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeOwnFolder();
        QFile::remove(file);
        putBytes(file, workbookWith(101));
        sheet::Workbook wb = sheet::Workbook::open(file);
        wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
        const QString said = refusalOf([&] {
            const RenameRefused share(c.refusal, c.meanwhile, c.opened);
            wb.save();
        });
        const QString kept = QDir::toNativeSeparators(ownFolder() + QStringLiteral("/nuevo.xlsx"));
        if (c.said.isEmpty()) {
            EXPECT_EQ(said, QStringLiteral("saved"));
            EXPECT_EQ(markIn(file), QString::fromUtf8(Mark));
            EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
            // Held as it shows now: the next save of the same workbook finds it as this one left it.
            wb.sheet(1).setText(2, 2, QStringLiteral("otra vez"));
            EXPECT_EQ(refusalOf([&] { wb.save(); }), QStringLiteral("saved"));
            EXPECT_EQ(markIn(file), QStringLiteral("otra vez"));
            continue;
        }
        EXPECT_EQ(said, cannotSave(file, kPutInPlace + QString(c.said).replace(keptAt, kept)));
        if (c.holds)
            EXPECT_EQ(sheet::Workbook::open(file).sheet(1).wholeNumber(2, 1), *c.holds);
        else
            EXPECT_FALSE(QFileInfo(file).isFile());
        if (c.said.contains(keptAt)) {
            EXPECT_EQ(filesUnder(ownFolder()), QStringList{QStringLiteral("nuevo.xlsx")});
            EXPECT_EQ(markIn(kept), QString::fromUtf8(Mark));
        } else {
            EXPECT_EQ(ownFolder(), QString()) << "nothing of the save's is left";
        }
    }
    QFile::remove(file);
}

// A lock another program (a backup or a synchronising tool) holds on the workbook all the wait refuses the save, said
// as such; once it lets go, the save goes through.
TEST_F(SheetShareTest, AnotherProgramsLockOnTheWorkbookIsSaidAsSuch)
{
    const QString file = path("libro.xlsx");
    putBytes(file, workbookWith(101));
    sheet::Workbook wb = sheet::Workbook::open(file);
    wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
    const QByteArray before = bytesOf(file);
    SaveMoments moments;
    moments.wait = 50;
    {
        const int other = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_SH), 0);
        EXPECT_EQ(refusalOf([&] { wb.save(); }),
                  cannotSave(file, QStringLiteral("otro programa tiene el archivo bloqueado en este momento; no se "
                                                  "escribió nada")));
        ::close(other);
    }
    EXPECT_TRUE(bytesOf(file) == before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
    EXPECT_EQ(refusalOf([&] { wb.save(); }), QStringLiteral("saved"));
    EXPECT_EQ(markIn(file), QString::fromUtf8(Mark));
}

// A file another program makes at a new workbook's name between the save's last look and its rename (a disk that keeps
// no locks, where saves take no turns) is never replaced: the save is refused, the other file left as it was.
TEST_F(SheetShareTest, ANewWorkbookIsNotRenamedOverAFileMadeAtItsNameMeanwhile)
{
    const QString made = path("nuevo.xlsx");
    const QString said = refusalOf([&] {
        const RenameRefused share(0, [](const QString &, const QString &to) { putBytes(to, "de otro programa"); });
        sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{1}}).saveAs(made);
    });
    EXPECT_EQ(said, cannotSave(made, QStringLiteral("el archivo cambió mientras se guardaba; no se escribió nada")));
    EXPECT_EQ(bytesOf(made), QByteArray("de otro programa"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("nuevo.xlsx")});
}

} // namespace sheetsharetest
