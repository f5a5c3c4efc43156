#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

#include "platform/sheet/Workbook.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/Form.h"
#include "shell/zText.h"
#include "support/DiskKeepingNone.h"
#include "support/FakeDialogs.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "support/ShareOnADesk.h"
#include "support/WindowTest.h"

namespace qinv::test {

// The ways the save of a load's marks ends, each run around the key that loads the workbook at `path` in `folder`:
// saved, or refused by a folder the user may not write in, a disk that fills, a workbook marked read-only; saved on a
// disk that keeps no owners or modes, or refused there where the workbook shows another mode than a new file would;
// saved on the desktop's mount of a share and on FAT through FUSE.
// `why` is the system's cause, told after the file; none when the marks are saved.
struct MarksSave {
    const char *name;
    const char *why;
    void (*around)(const QString &folder, const QString &path, const std::function<void()> &load);
};

inline constexpr MarksSave kMarksSaves[] = {
    {"marks saved", nullptr, [](const QString &, const QString &, const std::function<void()> &load) { load(); }},
    {"a folder the user may not write in", "no se pudo crear el archivo temporal: no hay permiso de acceso",
     [](const QString &folder, const QString &path, const std::function<void()> &load) {
         ASSERT_TRUE(keepFolderFromOtherUsers(folder, path));
         const FileAccessAs user(1234, 2345);
         ASSERT_TRUE(user.isSet());
         load();
     }},
    {"a disk that fills", "no se pudo escribir: el archivo pasa del tamaño que el disco o el sistema permiten",
     [](const QString &, const QString &, const std::function<void()> &load) {
         const FileSizeLimit disk(512);
         ASSERT_TRUE(disk.isSet());
         load();
     }},
    {"a workbook marked read-only", "el archivo es de solo lectura",
     [](const QString &, const QString &path, const std::function<void()> &load) {
         ASSERT_TRUE(
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
         load();
     }},
    // A disk mounted through FUSE (a network share, a FAT disk), which shows every file as any new file there.
    {"a disk that keeps no owners or modes", nullptr,
     [](const QString &, const QString &, const std::function<void()> &load) {
         const DiskKeepingNone disk(ENOSYS);
         load();
     }},
    {"a disk that keeps no owners or modes, the workbook showing another mode than a new file there",
     "no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del anterior: el disco no guarda los "
     "dueños ni los permisos de los archivos",
     [](const QString &, const QString &path, const std::function<void()> &load) {
         ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         const DiskKeepingNone disk(ENOSYS);
         load();
     }},
    // The desktop's mount of a share, and FAT through FUSE, each refusing the writes it was measured to refuse; as on
    // any share, a descriptor of the program open on the workbook at its rename fails the test.
    {"the desktop's mount of a share", nullptr,
     [](const QString &, const QString &, const std::function<void()> &load) {
         const ShareOnADesk share(ShareOnADesk::Disk::ShareMount);
         load();
     }},
    {"FAT through FUSE", nullptr,
     [](const QString &, const QString &, const std::function<void()> &load) {
         const ShareOnADesk share(ShareOnADesk::Disk::Fat);
         load();
     }},
};

// Whether the loads' list (zText) is shown, titled for the rows a template load refused, with each of `refused` (the
// row as the sheet numbers it, and the server's text) on a line of its own.
inline ::testing::AssertionResult listsRefusedRows(const std::vector<std::pair<int, QString>> &refused)
{
    const zText *list = ui::FormRegistry::find<zText>();
    if (!list || !list->isVisible())
        return ::testing::AssertionFailure() << "the refused rows are not listed";
    if (list->windowTitle() != QStringLiteral("Filas Rechazadas"))
        return ::testing::AssertionFailure()
               << "the list of the refused rows is titled \"" << list->windowTitle().toStdString() << '"';
    QStringList lines;
    for (const auto &[row, reason] : refused)
        lines << QStringLiteral("Fila %1: %2").arg(QString::number(row), reason);
    const QString listed = list->Text1()->toPlainText();
    if (listed != lines.join(QLatin1Char('\n')))
        return ::testing::AssertionFailure() << "the list says\n"
                                             << listed.toStdString() << "\nnot\n"
                                             << lines.join(QLatin1Char('\n')).toStdString();
    return ::testing::AssertionSuccess();
}

// Whether the loads' list is shown.
inline bool loadsListShown()
{
    const zText *list = ui::FormRegistry::find<zText>();
    return list && list->isVisible();
}

// Whether the loads' list shows `listed` (the rows refused, with their texts) as listsRefusedRows says, or is not shown
// where no row was refused.
inline ::testing::AssertionResult listsRefusedRowsIfAny(const std::vector<std::pair<int, QString>> &listed)
{
    if (!listed.empty())
        return listsRefusedRows(listed);
    return loadsListShown() ? ::testing::AssertionFailure() << "the loads' list is shown, though no row was refused"
                            : ::testing::AssertionSuccess();
}

// The user, where a load of `loader` left the loads' list shown, goes to the list, back to `loader`, to the list again
// and closes it by Esc; the desktop gives `loader` the activation back.
inline void comeBackFromTheLoadsList(ui::Form &loader)
{
    if (zText *list = ui::FormRegistry::find<zText>(); list && list->isVisible()) {
        ui::activate(list);
        ui::activate(&loader);
        ui::activate(list);
        QTest::keyClick(list->Text1(), Qt::Key_Escape);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zText>()) << "Esc closes the list";
    }
    ui::activate(&loader);
}

// Whether a template load that refused `refused` told them in `box`, the box after "Carga finalizada": with its marks
// saved, the error box that sends the user to the template; with them not saved, the error box that the template
// holds no mark, and the loads' list shown with each refused row and its text (listsRefusedRows).
inline ::testing::AssertionResult toldRefusedRows(const Box &box, const std::vector<std::pair<int, QString>> &refused,
                                                  bool marksSaved)
{
    const QString text = marksSaved ? QStringLiteral("Se detectaron errores en la carga, revise su plantilla")
                                    : QStringLiteral("Se detectaron errores en la carga; su plantilla no quedó "
                                                     "marcada, las filas rechazadas se listan con su motivo");
    if (box.text != text || box.title != QStringLiteral("Error") || box.icon != ui::Icon::Critical)
        return ::testing::AssertionFailure()
               << "the box \"" << box.title.toStdString() << "\" (icon " << int(box.icon) << ") says\n  "
               << box.text.toStdString() << "\nnot an error box saying\n  " << text.toStdString();
    if (marksSaved)
        return loadsListShown() ? ::testing::AssertionFailure() << "the rows are listed though the template shows them"
                                : ::testing::AssertionSuccess();
    return listsRefusedRows(refused);
}

// What a template load that refused `refused` showed and left, from its file dialog on (`boxes`, the second being the
// file dialog) under `save`: the failed save's box where the save failed, "Carga finalizada", the refused rows told;
// the template holding the last refusal's text in `markColumn` where saved, byte for byte as it was (`bytes`) where
// not; nothing else in its folder.
inline void expectTemplateLoadEnded(std::vector<Box> boxes, const MarksSave &save, const QString &path,
                                    const QByteArray &bytes, const std::vector<std::pair<int, QString>> &refused,
                                    int markColumn)
{
    EXPECT_EQ(boxes.at(1).kind, Box::Kind::OpenFile);
    if (save.why) {
        EXPECT_TRUE(sheettest::isMarksNotSaved(boxes.at(2), path, QString::fromUtf8(save.why)));
        boxes.erase(boxes.begin() + 2);
    }
    ASSERT_EQ(boxes.size(), 4U);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Info"));
    EXPECT_TRUE(toldRefusedRows(boxes[3], refused, !save.why));
    if (save.why)
        EXPECT_EQ(sheettest::bytesOf(path), bytes);
    else
        EXPECT_EQ(sheet::Workbook::open(path).sheet(1).text(refused.back().first, markColumn), refused.back().second);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(path).fileName()});
}

} // namespace qinv::test
