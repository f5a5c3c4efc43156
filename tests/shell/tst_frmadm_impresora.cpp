#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini/Ini.h"
#include "shell/Session.h"
#include "shell/frmAdm_Impresora.h"
#include "support/CupsQueue.h"
#include "support/FailingShare.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "support/RenameRefused.h"
#include "support/ShareOnADesk.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class ImpresoraTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        signIn(QStringLiteral("ana"));
        gConnections.gIniFile = m_dir.filePath(QStringLiteral("qOne.ini"));
        dialogs.printers = {QStringLiteral("HP LaserJet 1020"), QStringLiteral("EPSON FX-890"),
                            QStringLiteral("Microsoft Print to PDF")};
        // Every top-level window is ended by the fixture: the stand-in lives on the heap.
        m_menu = new QWidget;
        m_menu->setObjectName(QStringLiteral("frmMenu"));
        m_menu->show();
    }

    // The way the main window opens it for option IA0.
    frmAdm_Impresora &openFromMenu()
    {
        auto &w = ui::form<frmAdm_Impresora>();
        w.showFrom(m_menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
        return w;
    }

    void putIni(const QByteArray &text)
    {
        QFile f(gConnections.gIniFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QByteArray iniText() const
    {
        QFile f(gConnections.gIniFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString stored(const QString &user) const
    {
        return ReadIniValue(gConnections.gIniFile, QStringLiteral("INV-") + user, QStringLiteral("PRNDEFAULT"),
                            QStringLiteral("<none>"));
    }

    QTemporaryDir m_dir;
    QPointer<QWidget> m_menu;
};

TEST_F(ImpresoraTest, ListsTheInstalledPrintersAndShowsTheStoredNameAsItIs)
{
    struct Case {
        const char *ini;
        const char *shown;
    };
    constexpr Case cases[] = {
        {"[INV-ANA]\r\nPRNDEFAULT=EPSON FX-890\r\n", "EPSON FX-890"},
        {"[inv-Ana]\r\nprndefault=Impresora Retirada\r\n", "Impresora Retirada"}, // no longer installed
        {"[INV-OTRO]\r\nPRNDEFAULT=EPSON FX-890\r\n", ""},
    };
    for (const Case &c : cases) {
        putIni(c.ini);
        auto &w = openFromMenu();
        EXPECT_EQ(w.caption(), QStringLiteral("Impresora Predeterminada"));
        auto *box = child<QComboBox>(w, "prnDefault");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, dialogs.printers);
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown)) << c.ini;
        shot(w);
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ImpresoraTest, GrabarWritesTheBoxAsItStandsAndGivesTheMenuBack)
{
    auto &w = openFromMenu();
    EXPECT_FALSE(m_menu->isVisible());
    EXPECT_EQ(child<QComboBox>(w, "prnDefault")->currentText(), QString());
    child<QPushButton>(w, "btActualizar")->click();
    processEvents();
    EXPECT_TRUE(iniText().contains("[INV-ana]")) << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("PRNDEFAULT=\r\n") || iniText().contains("PRNDEFAULT=\n"))
        << "an empty box is written too: " << iniText().toStdString();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Impresora>());
    EXPECT_TRUE(m_menu->isVisible());

    auto &again = openFromMenu();
    auto *box = child<QComboBox>(again, "prnDefault");
    box->lineEdit()->clear();
    QTest::keyClicks(box, QStringLiteral("\\\\SERVIDOR\\Kyocera Bodega"));
    child<QPushButton>(again, "btActualizar")->click();
    processEvents();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("\\\\SERVIDOR\\Kyocera Bodega")) << "stored as typed";

    // The same user signing in with the id in capitals finds it.
    signIn(QStringLiteral("ANA"));
    auto &next = openFromMenu();
    EXPECT_EQ(child<QComboBox>(next, "prnDefault")->currentText(), QStringLiteral("\\\\SERVIDOR\\Kyocera Bodega"));
    next.close();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ImpresoraTest, ChoosingFromTheListAndSalirLeavesTheStoredValue)
{
    putIni("[INV-ana]\r\nPRNDEFAULT=HP LaserJet 1020\r\n");
    auto &w = openFromMenu();
    auto *box = child<QComboBox>(w, "prnDefault");
    box->setCurrentIndex(1);
    EXPECT_EQ(box->currentText(), QStringLiteral("EPSON FX-890"));
    child<QPushButton>(w, "btRegresar")->click();
    processEvents();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("HP LaserJet 1020"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Impresora>());
    EXPECT_TRUE(m_menu->isVisible());

    auto &again = openFromMenu();
    child<QComboBox>(again, "prnDefault")->setCurrentIndex(1);
    child<QPushButton>(again, "btActualizar")->click();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("EPSON FX-890"));
}

TEST_F(ImpresoraTest, APrinterTheFileDoesNotTakeIsSaidAndStaysChosen)
{
    putIni("[INV-ana]\r\nPRNDEFAULT=HP LaserJet 1020\r\n");
    // The file and its folder are root's; the user may read them, not write them.
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(gConnections.gIniFile).constData(), 0644), 0);
    auto &w = openFromMenu();
    auto *box = child<QComboBox>(w, "prnDefault");
    box->setCurrentIndex(1);
    {
        FileAccessAs user(1234, 2345);
        if (!user.isSet())
            GTEST_SKIP() << "only root can write as another user";
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
    }
    const Box said = dialogs.takeOne();
    EXPECT_EQ(said.text, QStringLiteral("No se pudo guardar la configuración en el archivo ") + gConnections.gIniFile +
                             QStringLiteral(": no hay permiso de acceso. El archivo se ha dejado como estaba."));
    EXPECT_EQ(said.title, QStringLiteral("Error"));
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmAdm_Impresora>()) << "the choice is not lost";
    EXPECT_EQ(box->currentText(), QStringLiteral("EPSON FX-890"));
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("HP LaserJet 1020"));

    // Once the file takes it, the same choice is saved and the menu comes back.
    child<QPushButton>(w, "btActualizar")->click();
    processEvents();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("EPSON FX-890"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Impresora>());
    EXPECT_TRUE(m_menu->isVisible());
}

// qOne.ini that is there but cannot be read is said: the window shows no printer in place of the stored one,
// and saves none over a file it could not read.
TEST_F(ImpresoraTest, AFileThatCannotBeReadIsSaidAndNotWrittenOver)
{
    putIni("[INV-ana]\r\nPRNDEFAULT=HP LaserJet 1020\r\n");
    const QByteArray before = iniText();
    ASSERT_TRUE(keepFromOtherUsers(m_dir.path(), gConnections.gIniFile));
    const QString unreadable =
        cannotReadKeptFile(gConnections.gIniFile) + QStringLiteral(". El archivo se deja como está.");
    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        openFromMenu();
        processEvents();
    }
    EXPECT_EQ(dialogs.takeOne().text, unreadable);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Impresora>()) << "no printer is shown for the stored one";
    EXPECT_TRUE(m_menu->isVisible());

    // Opened while it could be read, the window saves nothing over it once it cannot.
    auto &w = openFromMenu();
    auto *box = child<QComboBox>(w, "prnDefault");
    box->setCurrentIndex(1);
    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
    }
    EXPECT_EQ(dialogs.takeOne().text, unreadable);
    EXPECT_EQ(iniText(), before);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmAdm_Impresora>()) << "the choice is not lost";
    EXPECT_EQ(box->currentText(), QStringLiteral("EPSON FX-890"));

    child<QPushButton>(w, "btActualizar")->click();
    processEvents();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("EPSON FX-890"));
}

// A save that fails says why, as the system said it, and what the file holds, in an error box: left as it was
// wherever it reads so once the text put back was synced (replaced whole, or written in place by a member of its
// group in a folder only root may write in, whose write failed part way, landed and then failed, or was refused at
// its sync), that it may be damaged where it reads as neither, and neither saved nor left as it was where the sync
// of the text put back failed or no read of the file succeeded. A file marked read-only is said to be so.
TEST_F(ImpresoraTest, AFailedSaveSaysWhyAndWhatTheFileHolds)
{
    constexpr uid_t member = 4321;
    constexpr gid_t group = 2345;
    QByteArray before = "[INV-ana]\r\nPRNDEFAULT=HP LaserJet 1020\r\n";
    for (int n = 1; before.size() < 2048; ++n)
        before += "[Seccion" + QByteArray::number(n) + "]\r\nClave=valor\r\n";
    const QString notSaved =
        QStringLiteral("No se pudo guardar la configuración en el archivo ") + gConnections.gIniFile + u':';
    const QString leftAsItWas = QStringLiteral(". El archivo se ha dejado como estaba.");
    const QString ioError = QStringLiteral(" ocurrió un error de lectura o escritura en el disco");
    const QString tooLarge = QStringLiteral(" el archivo pasa del tamaño que el disco o el sistema permiten");
    const QString unconfirmed =
        QStringLiteral("No se pudo confirmar que la configuración se guardara en el archivo ") + gConnections.gIniFile +
        QStringLiteral(": ocurrió un error de lectura o escritura en el disco. Puede haber quedado como estaba, con "
                       "los cambios o dañado. Revise su contenido antes de volver a usarlo.");
    const struct {
        const char *what;
        bool inPlace;     // else replaced whole, by root
        rlim_t sizeLimit; // 0: none
        FailingShare::Failures fail;
        QString box; // empty: saved
        mode_t mode = 0664;
    } cases[] = {
        {"saved in place", true, 0, {}, {}},
        {"a file-size limit, replaced whole", false, 1024, {}, notSaved + tooLarge + leftAsItWas},
        {"a file-size limit, in place", true, 1024, {}, notSaved + tooLarge + leftAsItWas},
        {"replaced whole, the new file's sync refused", false, 0, {.sync = 1}, notSaved + ioError + leftAsItWas},
        {"marked read-only, replaced whole by root",
         false,
         0,
         {},
         notSaved + QStringLiteral(" el archivo es de solo lectura") + leftAsItWas,
         0444},
        {"an I/O error half way", true, 0, {.write = 1, .part = 40}, notSaved + ioError + leftAsItWas},
        {"a write that lands and then fails", true, 0, {.lands = 1}, notSaved + ioError + leftAsItWas},
        {"the write's own sync refused, the old text put back", true, 0, {.sync = 1}, notSaved + ioError + leftAsItWas},
        {"the old text could not be put back",
         true,
         0,
         {.write = 1, .part = 40, .writesFrom = 2},
         notSaved + ioError +
             QStringLiteral(". Tampoco se pudo dejar como estaba: puede haber quedado dañado. Revise su contenido "
                            "antes de volver a usarlo.")},
        {"the sync of the old text put back refused", true, 0, {.write = 1, .part = 40, .syncsFrom = 1}, unconfirmed},
        {"a write that lands, no write after, every sync refused",
         true,
         0,
         {.writesFrom = 2, .syncsFrom = 1, .lands = 1},
         unconfirmed},
        {"the read back fails, a new handle reads the old text",
         true,
         0,
         {.lands = 1, .read = 1},
         notSaved + ioError + leftAsItWas},
        {"every read back fails", true, 0, {.lands = 1, .readsFrom = 1}, unconfirmed},
    };
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QByteArray name = QFile::encodeName(gConnections.gIniFile);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putIni(before);
        ASSERT_EQ(chown(name.constData(), 0, group), 0);
        ASSERT_EQ(chmod(name.constData(), c.mode), 0);
        auto &w = openFromMenu();
        child<QComboBox>(w, "prnDefault")->setCurrentIndex(1);
        {
            std::optional<FileAccessAs> user;
            if (c.inPlace) {
                ASSERT_TRUE(user.emplace(member, group).isSet());
            }
            const FailingShare share(c.fail);
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit > 0) {
                ASSERT_TRUE(limit.emplace(c.sizeLimit).isSet());
            }
            child<QPushButton>(w, "btActualizar")->click();
            processEvents();
        }
        if (c.box.isEmpty()) {
            EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("EPSON FX-890"));
            EXPECT_FALSE(ui::FormRegistry::isLoaded<frmAdm_Impresora>());
            continue;
        }
        const Box said = dialogs.takeOne();
        EXPECT_EQ(said.text, c.box);
        EXPECT_EQ(said.title, QStringLiteral("Error"));
        EXPECT_EQ(said.icon, ui::Icon::Critical);
        if (c.box != unconfirmed) {
            EXPECT_EQ(iniText() == before, c.box.endsWith(leftAsItWas)) << "left as it was only where it says so";
        }
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmAdm_Impresora>()) << "the choice is not lost";
        w.unload();
        processEvents();
    }
}

TEST_F(ImpresoraTest, WithoutPrintersTheBoxStillShowsAndWritesTheName)
{
    dialogs.printers.clear();
    putIni("[INV-ana]\r\nPRNDEFAULT=EPSON FX-890\r\n");
    auto &w = openFromMenu();
    auto *box = child<QComboBox>(w, "prnDefault");
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("EPSON FX-890"));
    child<QPushButton>(w, "btActualizar")->click();
    EXPECT_EQ(stored(QStringLiteral("ana")), QStringLiteral("EPSON FX-890"));
}

TEST_F(ImpresoraTest, TheQueuesOfThePrintSystemCanBeChosenAndStored)
{
    ASSERT_EQ(pdfQueueProblem(), QString());
    useInstalledPrinters(dialogs);
    auto &w = openFromMenu();
    auto *box = child<QComboBox>(w, "prnDefault");
    const int queue = box->findText(pdfQueueName());
    ASSERT_GE(queue, 0) << "among " << box->count() << " printers";
    box->setCurrentIndex(queue);
    child<QPushButton>(w, "btActualizar")->click();
    EXPECT_EQ(stored(QStringLiteral("ana")), pdfQueueName());
}

// A printer saved on the desktop's mount of a share while another desk holds qOne.ini open: the mount's client deletes
// it to rename the new file over it, a delete kept pending until that desk lets go, and the rename fails: the box says
// the file is most likely open on another desk, that the old file could not be told to be as it was, and where the new
// settings are, the file beside it that holds them. Where that desk let no one delete it, the file is as it was, and
// the box says so. The choice stays in the window either way.
TEST_F(ImpresoraTest, ASaveTheShareCouldNotPutInPlaceSaysWhereTheNewSettingsAre)
{
    const QByteArray before = "[INV-ana]\r\nPRNDEFAULT=HP LaserJet 1020\r\n";
    const struct {
        const char *what;
        std::function<std::unique_ptr<sys::NewFileCalls>()> share;
        const char *box; // <ini>: the file's name, <kept>: the new file's
    } cases[] = {
        {"another desk holds it, and the client deletes it",
         [] {
             auto share = std::make_unique<ShareOnADesk>();
             share->heldByAnotherDesk = true;
             return share;
         },
         "No se pudo guardar la configuración en el archivo <ini>: el recurso compartido no lo permitió, lo más "
         "probable porque el archivo está abierto en otro equipo. No se pudo comprobar si el archivo anterior sigue "
         "como estaba: el sistema rechazó la operación. La configuración nueva quedó en <kept>."},
        {"another desk holds it, letting no one delete it",
         [] {
             auto share = std::make_unique<ShareOnADesk>();
             share->heldByAnotherDesk = true;
             share->deleteRefused = true;
             return share;
         },
         "No se pudo guardar la configuración en el archivo <ini>: el recurso compartido no lo permitió, lo más "
         "probable porque el archivo está abierto en otro equipo. El archivo se ha dejado como estaba."},
        {"another program wrote it meanwhile",
         [] {
             return std::make_unique<RenameRefused>(EIO, [](const QString &, const QString &to) {
                 QFile file(to);
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
                 file.write("[OTRA]\r\n");
             });
         },
         "No se pudo guardar la configuración en el archivo <ini>: ocurrió un error de lectura o escritura en el "
         "disco. El archivo anterior ya no está como estaba; la configuración nueva quedó en <kept>."},
        {"it cannot be looked at after the rename failed",
         [] { return std::make_unique<RenameRefused>(EIO, qinv::test::linkToItself()); },
         "No se pudo guardar la configuración en el archivo <ini>: ocurrió un error de lectura o escritura en el "
         "disco. "
         "No se pudo comprobar si el archivo anterior sigue como estaba: los enlaces simbólicos llevan de uno a otro "
         "sin llegar a ningún archivo. La configuración nueva quedó en <kept>."},
    };
    const QDir folder(m_dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name :
             folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        putIni(before);
        auto &w = openFromMenu();
        auto *box = child<QComboBox>(w, "prnDefault");
        box->setCurrentIndex(1);
        {
            const std::unique_ptr<sys::NewFileCalls> share = c.share();
            child<QPushButton>(w, "btActualizar")->click();
            processEvents();
        }
        QStringList beside = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        beside.removeAll(QStringLiteral("qOne.ini"));
        const QString kept = beside.isEmpty() ? QString() : folder.filePath(beside.first());
        const Box said = dialogs.takeOne();
        EXPECT_EQ(said.text, QString::fromUtf8(c.box)
                                 .replace(QStringLiteral("<ini>"), gConnections.gIniFile)
                                 .replace(QStringLiteral("<kept>"), kept));
        EXPECT_EQ(said.title, QStringLiteral("Error"));
        EXPECT_EQ(said.icon, ui::Icon::Critical);
        if (kept.isEmpty()) {
            EXPECT_EQ(iniText(), before);
        } else {
            EXPECT_EQ(beside.size(), 1);
            EXPECT_EQ(ReadIniValue(kept, QStringLiteral("INV-ana"), QStringLiteral("PRNDEFAULT"), {}),
                      QStringLiteral("EPSON FX-890"));
        }
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmAdm_Impresora>()) << "the choice is not lost";
        EXPECT_EQ(box->currentText(), QStringLiteral("EPSON FX-890"));
        w.unload();
        processEvents();
    }
}

} // namespace
