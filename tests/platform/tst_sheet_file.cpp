#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/Workbook.h"
#include "support/DiskKeepingNone.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "tst_sheet_support.h"

// Which file a save writes and as what: only the file the workbook was read from, as it was read; with the owner,
// group and mode it had; never anything that is not a regular file.
namespace sheetfiletest {

namespace sheet = qinv::sheet;
using namespace sheettest;

const QString kChangedSinceRead = QStringLiteral("el archivo cambió desde que se leyó; las marcas no se escribieron");
const QString kChangedSinceSaved =
    QStringLiteral("el archivo cambió desde que se guardó; las marcas no se escribieron");
const QString kSourceChanged = QStringLiteral("el libro de origen cambió desde que se leyó; no se escribió nada");
const QString kChangedWhileSaving = QStringLiteral("el archivo cambió mientras se guardaba; no se escribió nada");
const QString kShutsOut = QStringLiteral("guardado por este usuario, el archivo cambiaría de dueño o de grupo y "
                                         "alguien que hoy puede escribirlo ya no podría");

const char *const Mark = "No existe la presentación";

class SheetFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // Everything in the folder goes, for the next case of a table.
    void clear() const
    {
        for (const QString &name : filesIn(dir)) {
            const QString entry = dir.filePath(name);
            if (QFileInfo(entry).isDir() && !QFileInfo(entry).isSymLink())
                QDir(entry).removeRecursively();
            else
                QFile::remove(entry);
        }
    }

    QTemporaryDir dir;
};

// A workbook of one sheet whose A2 holds `sku`, as many bytes long as every other made so.
QByteArray workbookWith(int sku)
{
    const auto parts = [](int n) {
        return workbookParts(sheetWithRows(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>SKU</t></is></c></row>)"
                                           R"(<row r="2"><c r="A2"><v>)" +
                                           QByteArray::number(n) + "</v></c></row>"));
    };
    return paddedTo(zipOf(parts(sku)), zipOf(parts(999999)).size() + 200);
}

qint32 skuIn(const QString &file)
{
    return sheet::Workbook::open(file).sheet(1).wholeNumber(2, 1);
}

void markRowTwo(sheet::Workbook &wb)
{
    wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
}

QString linkTarget(const QString &link)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, int(size)));
}

void pointLink(const QString &link, const QString &target)
{
    QFile::remove(link);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

struct stat statOf(const QString &file)
{
    struct stat found = {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &found), 0) << file.toStdString();
    return found;
}

// The bytes of every file in the folder, by name: what a refused save must leave as it found it.
std::vector<std::pair<QString, QByteArray>> contentsOf(const QTemporaryDir &dir)
{
    std::vector<std::pair<QString, QByteArray>> contents;
    for (const QString &name : filesIn(dir))
        contents.emplace_back(name, bytesOf(dir.filePath(name)));
    return contents;
}

// A save over a workbook that was changed after it was read, whichever way, is refused: the marks would land where
// other rows now are, or in a workbook the user never opened. The file there (and the one a link led to) stays byte
// for byte as the change left it, and nothing is left beside it.
TEST_F(SheetFileTest, AWorkbookChangedSinceItWasReadIsNotSavedOver)
{
    const struct {
        const char *what;
        bool throughLink; // the workbook is opened through a link to it
        std::function<void(const QString &file)> change;
    } changes[] = {
        {"another workbook moved in its place", false,
         [&](const QString &file) {
             putBytes(path("otro.xlsx"), workbookWith(202));
             ASSERT_EQ(::rename(QFile::encodeName(path("otro.xlsx")).constData(), QFile::encodeName(file).constData()),
                       0);
         }},
        {"written again in place, to another size", false,
         [](const QString &file) { putBytes(file, QByteArray(workbookWith(202)).append(' ')); }},
        {"written again in place, to the same size, a moment later", false,
         [](const QString &file) {
             const struct stat before = statOf(file);
             putBytes(file, workbookWith(202));
             const struct timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
         }},
        {"its link led to another workbook", true,
         [&](const QString &) {
             putBytes(path("otro.xlsx"), workbookWith(202));
             pointLink(path("enlace.xlsx"), QStringLiteral("otro.xlsx"));
         }},
    };
    const struct {
        const char *what;
        std::function<std::optional<sheet::Workbook>(const QString &opened)> open; // before the change
        std::function<void(sheet::Workbook &, const QString &opened)> save;        // after it
        QString why;
        bool throughLink;   // whether a link led elsewhere refuses it too
        QString named = {}; // the path the save names, when not the one opened
    } saves[] = {
        {"marks saved over it",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::open(opened);
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &) { wb.save(); }, kChangedSinceRead, true},
        {"marks saved as the file it was read from",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::open(opened);
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &opened) { wb.saveAs(opened); }, kChangedSinceRead, false},
        {"marks saved a second time",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::open(opened);
             markRowTwo(wb);
             wb.save();
             wb.sheet(1).setText(2, 3, QStringLiteral("otra"));
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &) { wb.save(); }, kChangedSinceSaved, true},
        {"a new workbook saved again where it was saved",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{303}});
             wb.saveAs(opened);
             wb.sheet(1).setNumber(2, 1, 304);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &) { wb.save(); }, kChangedSinceSaved, true},
        // Through a link led elsewhere, the workbook read is still there as it was, and is saved as another.
        {"marks saved as another workbook",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::open(opened);
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [&](sheet::Workbook &wb, const QString &) { wb.saveAs(path("copia.xlsx")); }, kSourceChanged, false,
         path("copia.xlsx")},
    };
    for (const auto &change : changes) {
        for (const auto &save : saves) {
            if (change.throughLink && !save.throughLink)
                continue;
            SCOPED_TRACE(std::string(change.what) + ", " + save.what);
            clear();
            const QString file = path("libro.xlsx");
            putBytes(file, workbookWith(101));
            const QString opened = change.throughLink ? path("enlace.xlsx") : file;
            if (change.throughLink)
                pointLink(opened, QStringLiteral("libro.xlsx"));
            std::optional<sheet::Workbook> wb = save.open(opened);
            change.change(file);
            const auto before = contentsOf(dir);
            const QString link = linkTarget(path("enlace.xlsx"));

            EXPECT_EQ(refusalOf([&] { save.save(*wb, opened); }),
                      cannotSave(save.named.isEmpty() ? opened : save.named, save.why));

            EXPECT_TRUE(contentsOf(dir) == before) << "every file as the change left it, nothing beside";
            EXPECT_EQ(linkTarget(path("enlace.xlsx")), link);
        }
    }
}

// Beside the refusal: a workbook nothing changed is saved, again and again, as the workbook it holds after each save
// is the file that save wrote; through a link, at the file the link leads to, the link staying.
TEST_F(SheetFileTest, AWorkbookAsItWasReadIsSavedAgainAndAgain)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "by its name");
        clear();
        const QString file = path("libro.xlsx");
        putBytes(file, workbookWith(101));
        const QString opened = throughLink ? path("enlace.xlsx") : file;
        if (throughLink)
            pointLink(opened, QStringLiteral("libro.xlsx"));

        sheet::Workbook wb = sheet::Workbook::open(opened);
        markRowTwo(wb);
        EXPECT_EQ(wb.save(), opened);
        wb.sheet(1).setText(2, 3, QStringLiteral("segunda"));
        EXPECT_EQ(wb.save(), opened);
        wb.sheet(1).setText(2, 4, QStringLiteral("tercera"));
        wb.saveAs(opened);

        sheet::Workbook back = sheet::Workbook::open(file);
        EXPECT_EQ(back.sheet(1).wholeNumber(2, 1), 101);
        EXPECT_EQ(back.sheet(1).text(2, 2), QString::fromUtf8(Mark));
        EXPECT_EQ(back.sheet(1).text(2, 3), QStringLiteral("segunda"));
        EXPECT_EQ(back.sheet(1).text(2, 4), QStringLiteral("tercera"));
        EXPECT_EQ(filesIn(dir), throughLink ? QStringList({QStringLiteral("enlace.xlsx"), QStringLiteral("libro.xlsx")})
                                            : QStringList{QStringLiteral("libro.xlsx")});
        if (throughLink) {
            EXPECT_EQ(linkTarget(opened), QStringLiteral("libro.xlsx"));
        }
    }
}

// The file is looked at a last time once the new package is whole, before it takes the file's place: one changed
// while the parts were made is left as it is, and so is a file that turned up where a new one was to be made.
TEST_F(SheetFileTest, AFileChangedWhileTheSaveWasMadeIsLeftAsItIs)
{
    const QString file = path("libro.xlsx");
    const QString link = path("enlace.xlsx");
    const QString copy = path("copia.xlsx");
    const auto moveIn = [&](const QString &target) {
        putBytes(path("otro.xlsx"), workbookWith(202));
        ASSERT_EQ(::rename(QFile::encodeName(path("otro.xlsx")).constData(), QFile::encodeName(target).constData()), 0);
    };
    const struct {
        const char *what;
        QString named; // the path the user saves to
        std::function<void()> save;
        std::function<void()> meanwhile;
        QString why;
    } cases[] = {
        {"marks saved over a workbook another was moved in the place of", file,
         [&] {
             sheet::Workbook wb = sheet::Workbook::open(file);
             markRowTwo(wb);
             wb.save();
         },
         [&] { moveIn(file); }, kChangedSinceRead},
        {"marks saved through a link led elsewhere", link,
         [&] {
             sheet::Workbook wb = sheet::Workbook::open(link);
             markRowTwo(wb);
             wb.save();
         },
         [&] {
             putBytes(path("otro.xlsx"), workbookWith(202));
             pointLink(link, QStringLiteral("otro.xlsx"));
         },
         kChangedSinceRead},
        {"a workbook saved as a new name another file took", copy,
         [&] {
             sheet::Workbook wb = sheet::Workbook::open(file);
             markRowTwo(wb);
             wb.saveAs(copy);
         },
         [&] { putBytes(copy, "de otro programa"); }, kChangedWhileSaving},
        {"a workbook saved as another that was written meanwhile", copy,
         [&] {
             putBytes(copy, workbookWith(303));
             sheet::Workbook wb = sheet::Workbook::open(file);
             markRowTwo(wb);
             wb.saveAs(copy);
         },
         [&] { putBytes(copy, QByteArray(workbookWith(404)).append(' ')); }, kChangedWhileSaving},
        {"a new workbook saved as a name another file took", copy,
         [&] { sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{505}}).saveAs(copy); }, [&] { moveIn(copy); },
         kChangedWhileSaving},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        putBytes(file, workbookWith(101));
        pointLink(link, QStringLiteral("libro.xlsx"));
        std::vector<std::pair<QString, QByteArray>> changed;
        std::vector<QString> entriesThen;
        SaveMoments moments;
        moments.replace = [&] {
            c.meanwhile();
            // What the change left, less the save's own folder, which goes with it.
            for (auto &&[name, bytes] : contentsOf(dir)) {
                if (!QFileInfo(dir.filePath(name)).isDir())
                    changed.emplace_back(name, bytes);
            }
        };
        EXPECT_EQ(refusalOf(c.save), cannotSave(c.named, c.why));
        moments.replace = nullptr;
        EXPECT_FALSE(changed.empty()) << "the save got as far as its new package";
        EXPECT_TRUE(contentsOf(dir) == changed) << "every file as the change left it, nothing beside";
    }
}

// A user the system knows, other than root, whose own group is its first: a member of that group.
std::optional<std::pair<uid_t, gid_t>> knownUser()
{
    for (uid_t uid = 1; uid < 70000; ++uid) {
        if (const struct passwd *user = ::getpwuid(uid); user && user->pw_gid != 0)
            return std::pair(user->pw_uid, user->pw_gid);
    }
    return std::nullopt;
}

// A user the system does not know, whose groups no one can tell.
uid_t unknownUser()
{
    uid_t uid = 4321;
    while (::getpwuid(uid))
        ++uid;
    return uid;
}

// Root, or `user` of `group` and `also`.
std::unique_ptr<qinv::test::FileAccessAs> accessAs(uid_t user, gid_t group, std::optional<gid_t> also)
{
    if (user == 0)
        return std::make_unique<qinv::test::FileAccessAs>(0, 0);
    if (also)
        return std::make_unique<qinv::test::FileAccessAs>(user, group, std::initializer_list<gid_t>{group, *also});
    return std::make_unique<qinv::test::FileAccessAs>(user, group, std::initializer_list<gid_t>{group});
}

// A saved workbook keeps the owner, group, mode and access list it had: a member of a shared workbook's group who saves
// it leaves it the group's, as it was, and its owner can go on writing it through the group; root's saves keep another
// user's workbook theirs, through a link too, and a private one private; the users and groups its access list names
// keep their rights, and its group no more than it had. Where the saver could not keep them without shutting
// someone out who writes the workbook now, the save is refused before anything is written. The same for marks saved
// over the workbook, another workbook saved as it, and a new one saved as it.
TEST_F(SheetFileTest, ASavedWorkbookKeepsItsOwnerGroupAndMode)
{
    const std::optional<std::pair<uid_t, gid_t>> member = knownUser();
    ASSERT_TRUE(member) << "no user of the system besides root";
    const auto [memberUid, memberGroup] = *member;
    constexpr uid_t saver = 1234;
    constexpr gid_t ownGroup = 2345;
    const uid_t stranger = unknownUser();
    // Every user may make files in the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    struct Kept {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const struct {
        const char *what;
        Kept file;
        bool throughLink;
        uid_t user;                 // who saves: root, or `saver`, whose own group is `ownGroup`
        std::optional<gid_t> also;  // a group the saver is a member of besides its own
        std::optional<Kept> after;  // none: refused
        const char *list = nullptr; // entries of its access list, given after its mode
    } cases[] = {
        {"a member of its group saves a shared workbook",
         {memberUid, memberGroup, 0664},
         false,
         saver,
         memberGroup,
         Kept{saver, memberGroup, 0664}},
        {"root saves another user's workbook through a link", {1000, 1000, 0640}, true, 0, {}, Kept{1000, 1000, 0640}},
        {"root saves a private workbook", {0, 0, 0600}, false, 0, {}, Kept{0, 0, 0600}},
        {"a member saves a workbook whose owner writes it only as its owner",
         {stranger, ownGroup, 0664},
         false,
         saver,
         {},
         std::nullopt},
        // The group's permissions the mode shows are then the list's mask, which the group never had.
        {"root saves a workbook whose access list lets another user write it",
         {1000, 2000, 0640},
         false,
         0,
         {},
         Kept{1000, 2000, 0660},
         "u:1002:rw-"},
        {"its owner saves it", {1000, 2000, 0640}, true, 1000, 2000, Kept{1000, 2000, 0660}, "u:1002:rw-,g:3000:r--"},
    };
    const struct {
        const char *what;
        std::function<std::optional<sheet::Workbook>(const QString &opened)> open; // as root
        std::function<void(sheet::Workbook &, const QString &opened)> save;
        int sku; // what A2 holds once saved
    } saves[] = {
        {"marks saved over it",
         [](const QString &opened) {
             sheet::Workbook wb = sheet::Workbook::open(opened);
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &) { wb.save(); }, 101},
        {"another workbook saved as it",
         [&](const QString &) {
             putBytes(path("otro.xlsx"), workbookWith(202));
             sheet::Workbook wb = sheet::Workbook::open(path("otro.xlsx"));
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &opened) { wb.saveAs(opened); }, 202},
        {"a new workbook saved as it",
         [](const QString &) { return std::optional(sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{303}})); },
         [](sheet::Workbook &wb, const QString &opened) { wb.saveAs(opened); }, 303},
    };
    for (const auto &c : cases) {
        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(c.what) + ", " + save.what);
            clear();
            const QString file = path("libro.xlsx");
            const QByteArray name = QFile::encodeName(file);
            putBytes(file, workbookWith(101));
            ASSERT_EQ(::chown(name.constData(), c.file.owner, c.file.group), 0);
            ASSERT_EQ(::chmod(name.constData(), c.file.mode), 0);
            if (c.list) {
                ASSERT_TRUE(qinv::test::addToAccessList(file, QString::fromLatin1(c.list)));
            }
            const QString list = qinv::test::accessListOf(file);
            ASSERT_FALSE(list.isEmpty());
            const QString opened = c.throughLink ? path("enlace.xlsx") : file;
            if (c.throughLink)
                pointLink(opened, QStringLiteral("libro.xlsx"));
            std::optional<sheet::Workbook> wb = save.open(opened);
            const auto before = contentsOf(dir);

            const QString refusal = refusalOf([&] {
                const std::unique_ptr<qinv::test::FileAccessAs> user = accessAs(c.user, ownGroup, c.also);
                ASSERT_TRUE(user->isSet());
                save.save(*wb, opened);
            });

            const struct stat now = statOf(file);
            if (!c.after) {
                EXPECT_EQ(refusal, cannotSave(opened, kShutsOut));
                EXPECT_TRUE(contentsOf(dir) == before) << "the workbook as it was, nothing beside";
                EXPECT_EQ(now.st_uid, c.file.owner);
                EXPECT_EQ(now.st_gid, c.file.group);
                EXPECT_EQ(now.st_mode & 07777, c.file.mode);
                continue;
            }
            EXPECT_EQ(refusal, QStringLiteral("saved"));
            EXPECT_EQ(skuIn(file), save.sku);
            EXPECT_EQ(now.st_uid, c.after->owner);
            EXPECT_EQ(now.st_gid, c.after->group);
            EXPECT_EQ(now.st_mode & 07777, c.after->mode);
            if (c.list) {
                EXPECT_EQ(qinv::test::accessListOf(file), list);
            }
            if (c.throughLink) {
                EXPECT_EQ(linkTarget(opened), QStringLiteral("libro.xlsx"));
            }
            QStringList left = filesIn(dir);
            left.removeAll(QStringLiteral("otro.xlsx"));
            EXPECT_EQ(left, c.throughLink ? QStringList({QStringLiteral("enlace.xlsx"), QStringLiteral("libro.xlsx")})
                                          : QStringList{QStringLiteral("libro.xlsx")});
        }
    }
}

// Where the system refuses to link the workbook beside its new place (here: a workbook the saver may read but not
// write, which the system links for its owner alone), it is copied there: saved as another, it is whole and marked,
// and a copy cut short says why, leaving no file anywhere.
TEST_F(SheetFileTest, AWorkbookThatCannotBeLinkedIsCopied)
{
    if (QFile(QStringLiteral("/proc/sys/fs/protected_hardlinks")).open(QIODevice::ReadOnly) &&
        bytesOf(QStringLiteral("/proc/sys/fs/protected_hardlinks")).trimmed() != "1")
        GTEST_SKIP() << "the system links any file for anyone";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString source = path("origen.xlsx");
    std::vector<QVariantList> rows;
    for (int row = 1; row <= 2000; ++row)
        rows.push_back({100000 + row, QStringLiteral("Presentación %1").arg(row * 7919 % 1000)});
    sheet::Workbook::fromRows({QStringLiteral("IdPresentacion"), QStringLiteral("Nombre")}, rows).saveAs(source);
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0644), 0);
    const QByteArray sourceBytes = bytesOf(source);
    ASSERT_GT(sourceBytes.size(), 8192);
    const QString copy = path("copia.xlsx");
    for (const bool cutShort : {true, false}) {
        SCOPED_TRACE(cutShort ? "the disk fills" : "saved");
        sheet::Workbook wb = sheet::Workbook::open(source);
        markRowTwo(wb);
        const QString refusal = refusalOf([&] {
            const qinv::test::FileAccessAs user(1234, 2345);
            ASSERT_TRUE(user.isSet());
            std::optional<qinv::test::FileSizeLimit> disk;
            if (cutShort)
                disk.emplace(8192);
            wb.saveAs(copy);
        });
        EXPECT_EQ(bytesOf(source), sourceBytes);
        if (cutShort) {
            EXPECT_EQ(refusal, cannotSave(copy, QStringLiteral("no se pudo escribir el archivo temporal: el archivo "
                                                               "pasa del tamaño que el disco o el sistema permiten")));
            EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("origen.xlsx")});
            continue;
        }
        EXPECT_EQ(refusal, QStringLiteral("saved"));
        sheet::Workbook back = sheet::Workbook::open(copy);
        EXPECT_EQ(back.sheet(1).text(2, 2), QString::fromUtf8(Mark));
        EXPECT_EQ(back.sheet(1).wholeNumber(2001, 1), 102000);
        EXPECT_EQ(statOf(copy).st_uid, uid_t(1234));
        EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("copia.xlsx"), QStringLiteral("origen.xlsx")}));
    }
}

// Where there was no file, the new one gets the mode any new file gets, what the user's mask leaves of read and write
// for all: never that of the workbook it was made from, however private.
TEST_F(SheetFileTest, ANewFileGetsTheModeOfAnyNewFile)
{
    const mode_t mask = ::umask(0002);
    const QString source = path("privado.xlsx");
    putBytes(source, workbookWith(101));
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0600), 0);
    const QString copy = path("copia.xlsx");
    const struct {
        const char *what;
        std::function<QString()> save; // the file written
    } saves[] = {
        {"a private workbook saved as a new name",
         [&] {
             sheet::Workbook wb = sheet::Workbook::open(source);
             markRowTwo(wb);
             wb.saveAs(copy);
             return copy;
         }},
        {"the same without a mark",
         [&] {
             sheet::Workbook::open(source).saveAs(copy);
             return copy;
         }},
        {"a new workbook saved as a new name",
         [&] {
             sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{303}}).saveAs(copy);
             return copy;
         }},
        {"a legacy workbook's marks saved beside it",
         [&] {
             const QString legacy = path("legacy.xls");
             QFile::remove(legacy);
             EXPECT_TRUE(QFile::copy(dataFile("legacy.xls"), legacy));
             EXPECT_EQ(::chmod(QFile::encodeName(legacy).constData(), 0600), 0);
             sheet::Workbook wb = sheet::Workbook::open(legacy);
             wb.sheet(1).setText(3, 6, QString::fromUtf8(Mark));
             return wb.save();
         }},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        QFile::remove(copy);
        QFile::remove(path("legacy.xlsx"));
        const QString written = save.save();
        EXPECT_EQ(statOf(written).st_mode & 07777, mode_t(0664));
    }
    ::umask(mask);
    EXPECT_EQ(statOf(source).st_mode & 07777, mode_t(0600)) << "the source as it was";
}

// A node of a given kind at `path`, made as root.
void makeNode(const QString &path, mode_t kind)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == S_IFDIR) {
        ASSERT_EQ(::mkdir(name.constData(), 0755), 0);
        putBytes(path + QStringLiteral("/dentro.txt"), "de la carpeta");
    } else if (kind == S_IFIFO) {
        ASSERT_EQ(::mkfifo(name.constData(), 0666), 0);
    } else if (kind == S_IFCHR) {
        // The null device's numbers: a device whatever the disk.
        ASSERT_EQ(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    } else {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const struct sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
}

// A save to a path that is no regular file, by its name or through a link, is refused before anything is written or
// renamed: a folder is not set aside for a workbook to take its name, a device is not removed, a named pipe is not
// opened (a save would wait for a reader that never comes). The node, its link and the folder are left as they were.
TEST_F(SheetFileTest, APathThatIsNoRegularFileIsRefused)
{
    const struct {
        const char *what;
        mode_t kind;
        QString why;
    } kinds[] = {
        {"a folder", S_IFDIR, QStringLiteral("la ruta es una carpeta, no un archivo")},
        {"a named pipe", S_IFIFO, QStringLiteral("la ruta es una tubería con nombre (FIFO), no un archivo")},
        {"a device", S_IFCHR, QStringLiteral("la ruta es un dispositivo, no un archivo")},
        {"a socket", S_IFSOCK, QStringLiteral("la ruta es un socket, no un archivo")},
    };
    const QString node = path("libro.xlsx");
    const struct {
        const char *what;
        std::function<std::optional<sheet::Workbook>(const QString &named)> open; // before the node is made
        std::function<void(sheet::Workbook &, const QString &named)> save;
    } saves[] = {
        {"a new workbook saved as it",
         [](const QString &) { return std::optional(sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{303}})); },
         [](sheet::Workbook &wb, const QString &named) { wb.saveAs(named); }},
        {"a workbook read saved as it",
         [&](const QString &) {
             putBytes(path("otro.xlsx"), workbookWith(202));
             sheet::Workbook wb = sheet::Workbook::open(path("otro.xlsx"));
             markRowTwo(wb);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &named) { wb.saveAs(named); }},
        {"marks saved over the workbook the node took the place of",
         [&](const QString &named) {
             putBytes(node, workbookWith(101));
             sheet::Workbook wb = sheet::Workbook::open(named);
             markRowTwo(wb);
             QFile::remove(node);
             return std::optional(std::move(wb));
         },
         [](sheet::Workbook &wb, const QString &) { wb.save(); }},
    };
    for (const auto &kind : kinds) {
        for (const bool throughLink : {false, true}) {
            for (const auto &save : saves) {
                SCOPED_TRACE(std::string(kind.what) + (throughLink ? " through a link, " : ", ") + save.what);
                clear();
                const QString named = throughLink ? path("enlace.xlsx") : node;
                if (throughLink)
                    pointLink(named, QStringLiteral("libro.xlsx"));
                std::optional<sheet::Workbook> wb = save.open(named);
                makeNode(node, kind.kind);
                const QStringList before = filesIn(dir);

                EXPECT_EQ(refusalOf([&] { save.save(*wb, named); }), cannotSave(named, kind.why));

                EXPECT_EQ(filesIn(dir), before) << "nothing renamed, nothing beside";
                struct stat now = {};
                ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &now), 0);
                EXPECT_EQ(now.st_mode & S_IFMT, kind.kind);
                if (kind.kind == S_IFCHR) {
                    EXPECT_EQ(now.st_rdev, makedev(1, 3));
                }
                if (kind.kind == S_IFDIR) {
                    EXPECT_EQ(bytesOf(node + QStringLiteral("/dentro.txt")), QByteArray("de la carpeta"));
                }
                if (throughLink) {
                    EXPECT_EQ(linkTarget(named), QStringLiteral("libro.xlsx"));
                }
            }
        }
    }
}

// Opening what is no file says so at once: a named pipe is not opened (the open would wait for a writer that never
// comes), a device is not read. A folder is a file that cannot be opened, as before; a link that leads nowhere is a
// file that is not there.
TEST_F(SheetFileTest, OpeningAPathThatIsNoRegularFileSaysSo)
{
    const struct {
        mode_t kind;
        const char *said;
    } kinds[] = {
        {S_IFIFO, "El archivo no es un libro de Excel: %1"},
        {S_IFCHR, "El archivo no es un libro de Excel: %1"},
        {S_IFSOCK, "El archivo no es un libro de Excel: %1"},
        {S_IFDIR, "No se puede abrir el archivo %1"},
    };
    for (const auto &kind : kinds) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::to_string(kind.kind) + (throughLink ? " through a link" : ""));
            clear();
            makeNode(path("libro.xlsx"), kind.kind);
            const QString named = throughLink ? path("enlace.xlsx") : path("libro.xlsx");
            if (throughLink)
                pointLink(named, QStringLiteral("libro.xlsx"));
            EXPECT_EQ(refusalOf([&] { sheet::Workbook::open(named); }),
                      QString::fromUtf8(kind.said).arg(QDir::toNativeSeparators(named)));
        }
    }

    // A link that leads to no file says so, as its save does.
    clear();
    pointLink(path("enlace.xlsx"), QStringLiteral("libro.xlsx"));
    EXPECT_EQ(refusalOf([&] { sheet::Workbook::open(path("enlace.xlsx")); }),
              QStringLiteral("No se encuentra el archivo %1: el enlace simbólico lleva a %2, que no existe")
                  .arg(QDir::toNativeSeparators(path("enlace.xlsx")), QDir::toNativeSeparators(path("libro.xlsx"))));
    pointLink(path("libro.xlsx"), QStringLiteral("enlace.xlsx"));
    EXPECT_EQ(refusalOf([&] { sheet::Workbook::open(path("enlace.xlsx")); }),
              QStringLiteral("No se encuentra el archivo %1: los enlaces simbólicos llevan de uno a otro sin llegar a "
                             "ningún archivo")
                  .arg(QDir::toNativeSeparators(path("enlace.xlsx"))));
}

// A sheet is read when it is first asked for, from the workbook that was opened: another file put in its place
// meanwhile, or the same one written since, is not read as a sheet of it. Left as it was, or saved by the workbook
// itself, it is read.
TEST_F(SheetFileTest, ASheetReadLaterComesFromTheWorkbookOpened)
{
    const auto twoSheets = [&](const char *name, int sku) {
        sheet::Workbook made = sheet::Workbook::fromRows({QStringLiteral("SKU")}, {{sku}});
        made.addSheet(QStringLiteral("Otra")).setNumber(1, 1, sku * 10);
        made.saveAs(path(name));
    };
    const struct {
        const char *what;
        std::function<void(sheet::Workbook &)> meanwhile;
        double second; // what Otra!A1 reads; 0 where the read is refused
    } cases[] = {
        {"left as it was", [](sheet::Workbook &) {}, 10},
        {"saved by the workbook itself",
         [](sheet::Workbook &wb) {
             wb.sheet(1).setText(2, 2, QString::fromUtf8(Mark));
             wb.save();
         },
         10},
        {"replaced by another workbook",
         [&](sheet::Workbook &) {
             twoSheets("otro.xlsx", 2);
             ASSERT_TRUE(::rename(QFile::encodeName(path("otro.xlsx")).constData(),
                                  QFile::encodeName(path("libro.xlsx")).constData()) == 0);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        twoSheets("libro.xlsx", 1);
        sheet::Workbook wb = sheet::Workbook::open(path("libro.xlsx"));
        EXPECT_EQ(wb.sheet(1).wholeNumber(2, 1), 1);
        c.meanwhile(wb);
        if (c.second != 0) {
            EXPECT_EQ(wb.sheet(2).number(1, 1), c.second);
        } else {
            EXPECT_EQ(refusalOf([&] { wb.sheet(2); }),
                      QStringLiteral("El libro %1 cambió desde que se abrió; vuelva a abrirlo para leer la hoja Otra")
                          .arg(QDir::toNativeSeparators(path("libro.xlsx"))));
        }
    }
}

} // namespace sheetfiletest
