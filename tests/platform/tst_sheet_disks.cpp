#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/Workbook.h"
#include "support/DiskKeepingNone.h"
#include "support/FileAccessAs.h"
#include "tst_sheet_support.h"

// A workbook saved on the disks a desk keeps its workbooks on: a network share or a FAT disk mounted through FUSE,
// which keeps no owners or modes; a folder another copy of the program saves in at the same moment; a name as long as a
// name may be.
namespace sheetdisktest {

namespace sheet = qinv::sheet;
using namespace sheettest;
using qinv::test::DiskKeepingNone;

const char *const Mark = "No existe la presentación";

mode_t modeOf(const QString &file)
{
    struct stat found = {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &found), 0) << file.toStdString();
    return found.st_mode & 07777;
}

class SheetDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // New files get 0644 here, as on a desk whose disk shows every file so.
        m_mask = ::umask(022);
    }
    void TearDown() override { ::umask(m_mask); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;

private:
    mode_t m_mask = 0;
};

// A disk mounted through FUSE shows every file with one owner and mode and answers that it does not change them
// (ENOSYS, EOPNOTSUPP): a workbook there that shows what its new file shows is saved, marks over it, another workbook
// or a new one saved as it, and keeps that mode. One that shows another mode than a new file there would is refused
// before anything is written, saying the disk keeps no permissions.
TEST_F(SheetDiskTest, AWorkbookOnADiskThatKeepsNoOwnersOrModesIsSavedWhereItLosesNothing)
{
    const QString file = path("libro.xlsx");
    const struct {
        const char *what;
        std::function<void()> save;
        const char *mark; // what B2 holds once saved
    } saves[] = {
        {"marks saved over it",
         [&] {
             sheet::Workbook wb = sheet::Workbook::open(file);
             wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
             wb.save();
         },
         Mark},
        {"another workbook saved as it",
         [&] {
             putBytes(path("otro.xlsx"), workbookWith(202));
             sheet::Workbook wb = sheet::Workbook::open(path("otro.xlsx"));
             wb.sheet(1).setText(2, 2, QStringLiteral("otro"));
             wb.saveAs(file);
         },
         "otro"},
        {"a new workbook saved as it",
         [&] {
             sheet::Workbook wb = sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")},
                                                            {{303, QStringLiteral("nuevo")}});
             wb.saveAs(file);
         },
         "nuevo"},
    };
    const QString keepsNone =
        QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del "
                       "anterior: el disco no guarda los dueños ni los permisos de los archivos");
    for (const int number : {ENOSYS, EOPNOTSUPP}) {
        for (const mode_t mode : {mode_t(0644), mode_t(0600)}) {
            for (const auto &save : saves) {
                SCOPED_TRACE(std::string(save.what) + ", error " + std::to_string(number) + ", mode " +
                             std::to_string(mode));
                QFile::remove(path("otro.xlsx"));
                putBytes(file, workbookWith(101));
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
                const QByteArray before = bytesOf(file);
                const QString said = refusalOf([&] {
                    const DiskKeepingNone disk(number);
                    save.save();
                });
                QStringList left = filesIn(dir);
                left.removeAll(QStringLiteral("otro.xlsx"));
                EXPECT_EQ(left, QStringList{QStringLiteral("libro.xlsx")});
                EXPECT_EQ(modeOf(file), mode);
                if (mode == 0600) {
                    EXPECT_EQ(said, cannotSave(file, keepsNone));
                    EXPECT_TRUE(bytesOf(file) == before);
                    continue;
                }
                EXPECT_EQ(said, QStringLiteral("saved"));
                EXPECT_EQ(markIn(file), QString::fromUtf8(save.mark));
            }
        }
    }

    // A new workbook saved under a name not there yet: it gets the mode any new file gets, as the disk shows it.
    const QString made = path("nuevo.xlsx");
    for (const int number : {ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE("a new workbook saved under a new name, error " + std::to_string(number));
        QFile::remove(made);
        const QString said = refusalOf([&] {
            const DiskKeepingNone disk(number);
            sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")}, {{404, QStringLiteral("nuevo")}})
                .saveAs(made);
        });
        EXPECT_EQ(said, QStringLiteral("saved"));
        EXPECT_EQ(modeOf(made), mode_t(0644));
        EXPECT_EQ(markIn(made), QStringLiteral("nuevo"));
    }
}

// Where a save has nothing to write over the workbook read (a template whose load marked nothing), nothing is asked of
// the file and nothing is said, whatever became of it or of the disk.
TEST_F(SheetDiskTest, ASaveWithNothingToWriteAsksNothingAndSaysNothing)
{
    const QString file = path("libro.xlsx");
    const struct {
        const char *what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"left as it was", [] {}},
        {"another workbook put in its place", [&] { putBytes(file, workbookWith(202)); }},
        {"made read-only", [&] { ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0); }},
        {"taken away", [&] { ASSERT_TRUE(QFile::remove(file)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        putBytes(file, workbookWith(101));
        sheet::Workbook wb = sheet::Workbook::open(file);
        EXPECT_EQ(wb.sheet(1).wholeNumber(2, 1), 101);
        c.meanwhile();
        const QStringList files = filesIn(dir);
        const QByteArray bytes = bytesOf(file);
        // A disk that fails whatever owner or mode is asked of it: none is.
        const DiskKeepingNone disk(EIO);
        EXPECT_EQ(refusalOf([&] { EXPECT_EQ(wb.save(), file); }), QStringLiteral("saved"));
        EXPECT_EQ(filesIn(dir), files);
        EXPECT_TRUE(bytesOf(file) == bytes);
    }
}

// Two copies of the program that save one workbook at the same moment take turns at the last look at the file and the
// rename: the one that comes second while the first holds its turn is refused, its marks kept for another try; the
// first one's marks are there. Tried again, the second finds the file the first wrote, and is refused as changed since
// it was read. The same for two saves that make one new file at the same moment: the second is refused, not written
// over the first. The turn is the folder's, and the refusal says so: another save in the same folder is under way.
TEST_F(SheetDiskTest, TwoSavesOfOneWorkbookAtTheSameMomentDoNotBothSaySaved)
{
    SaveMoments moments;
    moments.wait = 50;
    const QString file = path("libro.xlsx");
    putBytes(file, workbookWith(101));
    sheet::Workbook first = sheet::Workbook::open(file);
    sheet::Workbook second = sheet::Workbook::open(file);
    first.sheet(1).setText(2, 2, QStringLiteral("primera"));
    second.sheet(1).setText(2, 2, QStringLiteral("segunda"));
    QString secondSaid;
    moments.rename = [&] {
        moments.rename = nullptr;
        secondSaid = refusalOf([&] { second.save(); });
    };
    EXPECT_EQ(refusalOf([&] { first.save(); }), QStringLiteral("saved"));
    EXPECT_EQ(secondSaid,
              cannotSave(file, QStringLiteral("hay otro guardado en curso en la misma carpeta en este momento; no se "
                                              "escribió nada")));
    EXPECT_EQ(markIn(file), QStringLiteral("primera"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
    EXPECT_EQ(refusalOf([&] { second.save(); }),
              cannotSave(file, QStringLiteral("el archivo cambió desde que se leyó; las marcas no se escribieron")));
    EXPECT_EQ(markIn(file), QStringLiteral("primera"));

    const QString made = path("nuevo.xlsx");
    sheet::Workbook one =
        sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")}, {{1, QStringLiteral("una")}});
    sheet::Workbook other =
        sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")}, {{2, QStringLiteral("otra")}});
    QString otherSaid;
    moments.rename = [&] {
        moments.rename = nullptr;
        otherSaid = refusalOf([&] { other.saveAs(made); });
    };
    EXPECT_EQ(refusalOf([&] { one.saveAs(made); }), QStringLiteral("saved"));
    EXPECT_EQ(otherSaid, cannotSave(made, QStringLiteral("hay otro guardado en curso en la misma carpeta en este "
                                                         "momento; no se escribió nada")));
    EXPECT_EQ(markIn(made), QStringLiteral("una"));
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("libro.xlsx"), QStringLiteral("nuevo.xlsx")}));

    // The turn is the folder's: a save of another workbook there waits for it as well, and is told that another save
    // in the same folder is under way, not that another copy saves the workbook it saves.
    sheet::Workbook third = sheet::Workbook::open(file);
    third.sheet(1).setText(2, 2, QStringLiteral("tercera"));
    QString madeSaid;
    moments.rename = [&] {
        moments.rename = nullptr;
        sheet::Workbook again = sheet::Workbook::open(made);
        again.sheet(1).setText(2, 2, QStringLiteral("otra"));
        madeSaid = refusalOf([&] { again.save(); });
    };
    EXPECT_EQ(refusalOf([&] { third.save(); }), QStringLiteral("saved"));
    EXPECT_EQ(madeSaid, cannotSave(made, QStringLiteral("hay otro guardado en curso en la misma carpeta en este "
                                                        "momento; no se escribió nada")));
    EXPECT_EQ(markIn(file), QStringLiteral("tercera"));
    EXPECT_EQ(markIn(made), QStringLiteral("una"));
}

// A workbook whose name is as long as a name may be (255 bytes) is saved: what the save makes beside it has short names
// of its own.
TEST_F(SheetDiskTest, AWorkbookWhoseNameIsAsLongAsANameMayBeIsSaved)
{
    const QString name = QString(250, u'x') + QStringLiteral(".xlsx");
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    const QString file = dir.filePath(name);
    putBytes(file, workbookWith(101));
    sheet::Workbook wb = sheet::Workbook::open(file);
    wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
    EXPECT_EQ(refusalOf([&] { wb.save(); }), QStringLiteral("saved"));
    EXPECT_EQ(markIn(file), QString::fromUtf8(Mark));
    EXPECT_EQ(filesIn(dir), QStringList{name});
}

// A workbook saved as another, whose own file can no longer be read, names the file it could not read: the source, not
// the workbook asked for, which is left as it was.
TEST_F(SheetDiskTest, ASaveAsAnotherWorkbookNamesTheSourceItCouldNotRead)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString source = path("libro.xlsx");
    const QString target = path("otro.xlsx");
    putBytes(source, workbookWith(101));
    putBytes(target, workbookWith(202));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
    sheet::Workbook wb = sheet::Workbook::open(source);
    wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0600), 0);
    const QByteArray before = bytesOf(target);
    const QString said = refusalOf([&] {
        const qinv::test::FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        wb.saveAs(target);
    });
    EXPECT_EQ(said, QStringLiteral("No se puede abrir el archivo %1: no hay permiso de acceso")
                        .arg(QDir::toNativeSeparators(source)));
    EXPECT_TRUE(bytesOf(target) == before);
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("libro.xlsx"), QStringLiteral("otro.xlsx")}));
}

// A disk mounted once for all users (a FAT disk, a network share) shows every file as one owner's, with one mode, and
// refuses anyone else any change of owner or mode (EPERM), even to what the file already shows: marks over a workbook
// there, a new workbook saved as it or under a new name, are saved where the new file shows the mode the workbook
// shows or any new file gets, and keep it; where the workbook shows another, the save is refused with the disk's
// refusal before anything is written.
TEST_F(SheetDiskTest, AWorkbookOnADiskThatRefusesAllButItsOwnerAnyChangeIsSavedWhereTheNewFileShowsItsMode)
{
    const QString file = path("libro.xlsx");
    const QString refused = QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del "
                                           "anterior: no hay permiso de acceso");
    auto marksOver = [](const QString &at) {
        sheet::Workbook wb = sheet::Workbook::open(at);
        wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
        wb.save();
    };
    auto newWorkbook = [](const QString &at) {
        sheet::Workbook::fromRows({QStringLiteral("SKU"), QStringLiteral("Nota")}, {{303, QStringLiteral("nuevo")}})
            .saveAs(at);
    };
    const struct {
        const char *what;
        void (*save)(const QString &file);
        mode_t mode;      // the workbook's; none where there is none yet
        const char *mark; // what B2 holds once saved; none where the save is refused
    } cases[] = {
        {"marks over a workbook showing the mode a new file there shows", marksOver, 0644, Mark},
        {"marks over a workbook showing another", marksOver, 0600, nullptr},
        {"a new workbook saved as a workbook showing the mode a new file there shows", newWorkbook, 0644, "nuevo"},
        {"a new workbook saved as a workbook showing another", newWorkbook, 0600, nullptr},
        {"a new workbook saved under a new name", newWorkbook, 0, "nuevo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        if (c.mode) {
            putBytes(file, workbookWith(101));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        }
        const QByteArray before = c.mode ? bytesOf(file) : QByteArray();
        const QString said = refusalOf([&] {
            const DiskKeepingNone disk(EPERM);
            c.save(file);
        });
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("libro.xlsx")});
        EXPECT_EQ(modeOf(file), c.mode ? c.mode : mode_t(0644));
        if (!c.mark) {
            EXPECT_EQ(said, cannotSave(file, refused));
            EXPECT_TRUE(bytesOf(file) == before);
            continue;
        }
        EXPECT_EQ(said, QStringLiteral("saved"));
        EXPECT_EQ(markIn(file), QString::fromUtf8(c.mark));
    }
}

} // namespace sheetdisktest
