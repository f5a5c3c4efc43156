#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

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
#include "support/FileSizeLimit.h"
#include "support/RenameRefused.h"
#include "support/ShareOnADesk.h"
#include "tst_sheet_support.h"

// A workbook saved on a network share a desk mounts: by the system's SMB client, which deletes a file held open to
// rename over it, or by the desktop through FUSE, which takes writes only at the end of a file; and a workbook another
// program holds a lock on.
namespace sheetsharetest {

namespace sheet = qinv::sheet;
using namespace sheettest;
using qinv::test::RenameRefused;
using qinv::test::ShareOnADesk;

const char *const Mark = "No existe la presentación";

// The ways a save puts a workbook where one is: its marks over it, another workbook saved as it, a new one saved as it.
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

// Whatever way the save goes, no descriptor of the program is open on the workbook when its new package is renamed
// over it: the share would refuse the rename, and its client delete the workbook. The share fails the test where one
// is; the save goes through.
TEST_F(SheetShareTest, NoDescriptorOfTheProgramIsOpenOnTheWorkbookAtItsRename)
{
    for (const bool writesOnlyAtTheEnd : {false, true}) {
        for (const Save &save : Saves) {
            SCOPED_TRACE(std::string(save.what) + (writesOnlyAtTheEnd ? ", a disk that writes only at the end" : ""));
            putBytes(path("libro.xlsx"), workbookWith(101));
            const QString said = refusalOf([&] {
                ShareOnADesk share;
                share.writesOnlyAtTheEnd = writesOnlyAtTheEnd;
                save.save(dir);
            });
            EXPECT_EQ(said, QStringLiteral("saved"));
            EXPECT_EQ(markIn(path("libro.xlsx")), QString::fromUtf8(save.mark));
            EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
        }
    }
}

// Where the share refuses the rename and its client deletes the workbook to rename again (another program holds it
// open), the new package, the only whole copy left, stays where it was made, and the refusal says where. Where the
// rename failed and left the workbook as it was, the package goes with the save as any that failed. Where the failed
// rename left another file in its place, the package stays too.
TEST_F(SheetShareTest, ARenameTheShareRefusedKeepsTheNewPackageWhereTheWorkbookIsNoLongerAsItWas)
{
    const QString file = path("libro.xlsx");
    const QString refused = QStringLiteral("no se pudo poner el archivo nuevo en lugar del anterior: ");
    for (const Save &save : Saves) {
        SCOPED_TRACE(save.what);
        removeOwnFolder();
        putBytes(file, workbookWith(101));
        QString said;
        {
            ShareOnADesk share;
            share.heldByAnotherProgram = true;
            said = refusalOf([&] { save.save(dir); });
        }
        EXPECT_FALSE(QFileInfo::exists(file));
        const QString kept = ownFolder() + QStringLiteral("/nuevo.xlsx");
        ASSERT_EQ(filesUnder(ownFolder()), QStringList{QStringLiteral("nuevo.xlsx")});
        EXPECT_EQ(said, cannotSave(file, refused +
                                             QStringLiteral("no hay permiso de acceso; el archivo anterior ya no "
                                                            "está, y el libro guardado quedó en ") +
                                             QDir::toNativeSeparators(kept)));
        EXPECT_EQ(markIn(kept), QString::fromUtf8(save.mark));
    }

    // A rename refused that leaves the workbook as it was, or puts another file in its place.
    removeOwnFolder();
    putBytes(file, workbookWith(101));
    const QByteArray before = bytesOf(file);
    EXPECT_EQ(refusalOf([&] {
                  const RenameRefused share(EIO);
                  Saves[0].save(dir);
              }),
              cannotSave(file, refused + QStringLiteral("ocurrió un error de lectura o escritura en el disco")));
    EXPECT_TRUE(bytesOf(file) == before);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});

    const QString said = refusalOf([&] {
        const RenameRefused share(EIO, [](const QString &, const QString &to) { putBytes(to, workbookWith(909)); });
        Saves[0].save(dir);
    });
    const QString kept = ownFolder() + QStringLiteral("/nuevo.xlsx");
    EXPECT_EQ(said, cannotSave(file, refused +
                                         QStringLiteral("ocurrió un error de lectura o escritura en el disco; el "
                                                        "archivo anterior ya no está como estaba, y el libro "
                                                        "guardado quedó en ") +
                                         QDir::toNativeSeparators(kept)));
    EXPECT_EQ(markIn(kept), QString::fromUtf8(Mark));
    EXPECT_EQ(sheet::Workbook::open(file).sheet(1).wholeNumber(2, 1), 909);

    // A share that answers an error for the rename it did: the file there is the new package, and the save is done.
    removeOwnFolder();
    putBytes(file, workbookWith(101));
    EXPECT_EQ(refusalOf([&] {
                  const RenameRefused share(EIO, [](const QString &from, const QString &to) {
                      ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
                  });
                  Saves[0].save(dir);
              }),
              QStringLiteral("saved"));
    EXPECT_EQ(markIn(file), QString::fromUtf8(Mark));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});

    // Where the workbook cannot be looked at after the rename failed (its name now a link that leads to itself), it
    // is not taken to be as it was: the package stays, and the refusal says why nothing could be told.
    removeOwnFolder();
    QFile::remove(file);
    putBytes(file, workbookWith(101));
    const QString unchecked = refusalOf([&] {
        const RenameRefused share(EIO, [](const QString &, const QString &to) {
            const QByteArray name = QFile::encodeName(to);
            ASSERT_EQ(::unlink(name.constData()), 0);
            ASSERT_EQ(::symlink(name.constData(), name.constData()), 0);
        });
        Saves[0].save(dir);
    });
    const QString keptUnchecked = ownFolder() + QStringLiteral("/nuevo.xlsx");
    EXPECT_EQ(unchecked, cannotSave(file, refused +
                                              QStringLiteral("ocurrió un error de lectura o escritura en el "
                                                             "disco; no se pudo comprobar que el archivo "
                                                             "anterior siga como estaba (los enlaces simbólicos "
                                                             "llevan de uno a otro sin llegar a ningún archivo), "
                                                             "y el libro guardado quedó en ") +
                                              QDir::toNativeSeparators(keptUnchecked)));
    EXPECT_EQ(markIn(keptUnchecked), QString::fromUtf8(Mark));
    QFile::remove(file);
}

// A disk that takes writes only at the end of a file (a share the desktop mounts through FUSE) refuses libzip's
// write back into the package it makes: the package is made in memory, or in the system's temporary folder where it
// is larger than a workbook of ordinary size, and the one in the save's own folder is written each write at its end.
// Nothing is left in the temporary folder.
TEST_F(SheetShareTest, AWorkbookOnADiskThatTakesWritesOnlyAtTheEndIsSaved)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    for (const bool inMemory : {true, false}) {
        for (const Save &save : Saves) {
            SCOPED_TRACE(std::string(save.what) + (inMemory ? ", made in memory" : ", made in the temporary folder"));
            putBytes(path("libro.xlsx"), workbookWith(101));
            ShareOnADesk share;
            share.writesOnlyAtTheEnd = true;
            SaveMoments moments;
            if (!inMemory)
                moments.held = 0;
            bool taken = false;
            moments.rename = [&] {
                struct stat made = {};
                const QString package = ownFolder() + QStringLiteral("/nuevo.xlsx");
                ASSERT_EQ(::stat(QFile::encodeName(package).constData(), &made), 0);
                EXPECT_EQ(share.takenAtTheEnd[made.st_ino], qint64(made.st_size));
                EXPECT_EQ(QDir(temporary.path()).isEmpty(), inMemory);
                taken = true;
            };
            EXPECT_EQ(refusalOf([&] { save.save(dir); }), QStringLiteral("saved"));
            EXPECT_TRUE(taken);
            EXPECT_GT(share.refusedWrites, 0) << "the disk was asked a write back, and refused it";
            EXPECT_EQ(markIn(path("libro.xlsx")), QString::fromUtf8(save.mark));
            EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
            EXPECT_TRUE(QDir(temporary.path()).isEmpty());
        }
    }

    // A write that fails as the package is taken forward (a full disk) refuses the save, leaving the workbook as it
    // was and nothing of the save's anywhere.
    putBytes(path("libro.xlsx"), workbookWith(101));
    const QByteArray before = bytesOf(path("libro.xlsx"));
    const QString said = refusalOf([&] {
        ShareOnADesk share;
        share.writesOnlyAtTheEnd = true;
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
        qint64 write(int file, qint64 offset, const char *data, qint64 size) override
        {
            struct stat found = {};
            if (::fstat(file, &found) != 0 || offset != found.st_size) {
                errno = EOPNOTSUPP;
                return -1;
            }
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
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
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
