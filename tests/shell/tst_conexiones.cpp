// The connection editor: what it writes to qOne.ini, and the login list it reloads.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

#include <sys/stat.h>

#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/Conexiones.h"
#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"
#include "support/FailingShare.h"
#include "support/FileAccessAs.h"
#include "tst_login_support.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using Editor = frmCat_Conexiones;
using Detail = frmCat_ConexionesData;

// A connection as the file holds it after a save: NOMBRE, SERVER, WS1, WS2, WEBSERVICE.
using Row = QStringList;

// Each row lists its fields in the order savedRows() builds them: name, server, WS1, WS2,
// WEBSERVICE. WEBSERVICE is compared as the text "0" or "1", not as a bool.
const Row kCentral{"OFICINA CENTRAL", "srv-central", "", "", "0"};
const Row kWeb{"AGENCIA WEB", "srv-web", "http://ws1.example", "http://ws2.example", "1"};
// The name holds "; ", which the detail window refuses when typed. The listing test still expects
// the editor to show it whole when it comes from the file. The server is a host and port joined by
// a comma.
const Row kNorte{"AGENCIA NORTE; BODEGA 2", "10.0.5.20,1433", "", "", "0"};

class ConexionesTest : public StartupTest {
protected:
    // Every test starts from kThreeConnections, so the editor's grid has one heading row and three
    // connection rows, four rows in all.
    void SetUp() override
    {
        StartupTest::SetUp();
        writeIni(kThreeConnections);
    }

    // The login open, then its "Administrar Empresas".
    Editor &openEditor()
    {
        // The login window must be open first, because the editor is reached only through its
        // cEmpresas button.
        fLogin &login = open<fLogin>();
        child<QPushButton>(login, "cEmpresas")->click();
        Editor *editor = ui::FormRegistry::find<Editor>();
        // Throwing here means a test that expects the editor not to open cannot use openEditor().
        // Such a test checks FormRegistry itself instead.
        if (!editor)
            throw std::runtime_error("the editor did not open");
        return *editor;
    }
    // Keys are the object names of the editor's actions: N new, M modify, E delete, U up, B down,
    // S close. These match the captions checked in the listing test.
    static void press(Editor &editor, const char *key) { child<QAction>(editor, key)->trigger(); }
    static Detail &detail()
    {
        // Throwing makes a step that needed the detail window fail at once, instead of writing
        // through a null pointer.
        Detail *d = ui::FormRegistry::find<Detail>();
        if (!d)
            throw std::runtime_error("the detail window is not open");
        return *d;
    }
    // The defaults leave WS1 and WS2 blank and WebService unchecked. A row saved after this call
    // therefore reads "", "" and "0" for those three fields.
    static void fillDetail(const QString &empresa, const QString &servidor, const QString &ws1 = {},
                           const QString &ws2 = {}, bool webService = false)
    {
        Detail &d = detail();
        d.Descripcion()->setText(empresa);
        d.Servidor()->setText(servidor);
        d.WS1()->setText(ws1);
        d.WS2()->setText(ws2);
        d.WebService()->setChecked(webService);
    }
    // On valid input the detail window closes and its row reaches the editor's grid. On invalid
    // input a box is shown and the window stays open.
    static void grabar() { child<QPushButton>(detail(), "btActualizar")->click(); }

    // Every connection the file lists, as read back.
    std::vector<Row> savedRows() const
    {
        // Only sections 1 to the CONEXIONES count are read. Any section left past the count, as
        // after a delete, does not appear among the rows.
        std::vector<Row> rows;
        const IniText file(ConexionesIniFile());
        const int n = ReadConexionesCount(file);
        for (int i = 1; i <= n; ++i) {
            const Conexion c = ReadConexion(file, i);
            // Each connection must carry this database name, though Row does not include that
            // field, so it is checked here once per section.
            EXPECT_EQ(c.database, QStringLiteral("QuorvantelaOne")) << "CONEXION" << i;
            rows.push_back({c.nombre, c.server, c.ws1, c.ws2, c.webservice});
        }
        return rows;
    }
};

// What the editor asks after the box of a list the file did not take.
const QString kLoseTheChanges =
    QStringLiteral("\n\nLos cambios de la lista de empresas no se guardaron. ¿Desea cerrar la ventana y perderlos?");

// The box of a list the file did not take, after the file's name.
QString notSaved(const QString &why)
{
    // For example, with the reason ": no hay permiso de acceso. El archivo se ha dejado como
    // estaba.", the box reads the fixed prefix, the file's path, that reason and then the closing
    // question.
    return QStringLiteral("No se pudo guardar la configuración en el archivo ") + ConexionesIniFile() + why +
           kLoseTheChanges;
}

// Builds the failure message shown beside a row mismatch. kCentral becomes "[OFICINA CENTRAL |
// srv-central |  |  | 0] ".
std::string describe(const std::vector<Row> &rows)
{
    std::string out;
    for (const Row &r : rows)
        out += "[" + r.join(QStringLiteral(" | ")).toStdString() + "] ";
    return out;
}

TEST_F(ConexionesTest, EditorListsTheFileAndDisablesTheLogin)
{
    Editor &editor = openEditor();
    EXPECT_EQ(editor.caption(), QStringLiteral("Empresas"));
    // The login stays disabled for as long as the editor is open. The edit tests check that
    // closing the editor enables it again.
    EXPECT_FALSE(ui::form<fLogin>().isEnabled());
    // The tag stays "N" while the list is unchanged and becomes "S" after an edit. Closing with
    // tag "N" leaves the file alone, as the no-change test shows.
    EXPECT_EQ(editor.tag(), QStringLiteral("N"));
    ui::Grid *grid = editor.vsData();
    // Four rows: the heading row plus the three connections. Grid row i holds connection i.
    ASSERT_EQ(grid->rows(), 4);
    const QStringList headings{"", "#", "Empresa", "Servidor", "WS1", "WS2", "WebService"};
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(grid->text(0, c), headings[c]);
    // Row 2 is kWeb, so its number column reads 2 and its WebService box is checked.
    EXPECT_EQ(grid->text(2, Editor::ColNumero), QStringLiteral("2"));
    EXPECT_EQ(grid->text(2, Editor::ColWS2), QStringLiteral("http://ws2.example"));
    EXPECT_TRUE(grid->checked(2, Editor::ColWebService));
    EXPECT_FALSE(grid->checked(3, Editor::ColWebService)) << "a missing WEBSERVICE reads 0 in the editor";
    EXPECT_EQ(grid->text(3, Editor::ColEmpresa), QStringLiteral("AGENCIA NORTE; BODEGA 2"));
    // Captions, tooltips and keys line up by index, so index i checks the action named keys[i].
    const QStringList captions{"Nueva", "Modificar", "Eliminar", "Subir", "Bajar", "Regresar"};
    const QStringList tooltips{"Agregar Conexion", "Modificar Conexion", "Eliminar Conexion",
                               "Subir Prioriodad", "Bajar Prioridad",    "Regresar"};
    const char *keys[] = {"N", "M", "E", "U", "B", "S"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(child<QAction>(editor, keys[i])->text(), captions[i]);
        EXPECT_EQ(child<QAction>(editor, keys[i])->toolTip(), tooltips[i]);
    }
    shot(editor);
}

TEST_F(ConexionesTest, EditsWriteTheFileWhenTheEditorCloses)
{
    struct Case {
        const char *name;
        std::function<void(Editor &)> edit;
        std::vector<Row> saved;
    };
    // Each case restarts and edits, then closes with S. It then compares the whole file with
    // `saved` and checks that the login list was rebuilt from it.
    const Case cases[] = {
        {"add",
         [](Editor &e) {
             press(e, "N");
             // A new row is numbered one past the three existing rows, and pTag "N" marks the
             // detail as an add.
             EXPECT_EQ(detail().Correlativo()->text(), QStringLiteral("4"));
             EXPECT_EQ(detail().pTag()->text(), QStringLiteral("N"));
             fillDetail(QStringLiteral("AGENCIA SUR"), QStringLiteral("10.9.9.9"), QStringLiteral("http://a"),
                        QString(), true);
             grabar();
             // The accepted row lands in grid row 4 with that same number.
             EXPECT_EQ(e.vsData()->text(4, Editor::ColNumero), QStringLiteral("4"));
         },
         {kCentral, kWeb, kNorte, {"AGENCIA SUR", "10.9.9.9", "http://a", "", "1"}}},
        {"modify",
         [](Editor &e) {
             e.vsData()->setRow(2);
             press(e, "M");
             EXPECT_EQ(detail().pTag()->text(), QStringLiteral("M"));
             // In modify mode the detail's tag holds the grid row being edited, and Correlativo
             // shows that row's number.
             EXPECT_EQ(detail().tag(), QStringLiteral("2"));
             EXPECT_EQ(detail().Correlativo()->text(), QStringLiteral("2"));
             EXPECT_EQ(detail().WS1()->text(), QStringLiteral("http://ws1.example"));
             EXPECT_TRUE(detail().WebService()->isChecked());
             detail().Servidor()->setText(QStringLiteral("srv-web-2"));
             detail().WebService()->setChecked(false);
             grabar();
         },
         {kCentral, {"AGENCIA WEB", "srv-web-2", "http://ws1.example", "http://ws2.example", "0"}, kNorte}},
        {"delete the middle row",
         [this](Editor &e) {
             e.vsData()->setRow(2);
             // The answer is queued before the press, so the confirmation box returns Yes without
             // waiting for a user.
             dialogs.answer(ui::Answer::Yes);
             press(e, "E");
             const Box box = dialogs.takeOne();
             EXPECT_EQ(box.text, QStringLiteral("Desea eliminar la conexion [AGENCIA WEB]?"));
             EXPECT_EQ(box.title, QStringLiteral("Eliminar?"));
             EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
             // After row 2 is deleted, kNorte moves up into row 2 and is renumbered 2 rather than
             // keeping 3.
             EXPECT_EQ(e.vsData()->text(2, Editor::ColNumero), QStringLiteral("2")) << "renumbered";
         },
         {kCentral, kNorte}},
        {"move the last row up",
         [](Editor &e) {
             e.vsData()->setRow(3);
             press(e, "U");
             // The current row follows the moved connection, so a second press of U would move it
             // again.
             EXPECT_EQ(e.vsData()->row(), 2) << "the moved row stays current";
             EXPECT_EQ(e.vsData()->text(2, Editor::ColNumero), QStringLiteral("2"));
         },
         {kCentral, kNorte, kWeb}},
        {"move the first row down",
         [](Editor &e) {
             e.vsData()->setRow(1);
             // Moving row 1 down swaps kCentral and kWeb, which gives the expected order Web,
             // Central, Norte.
             press(e, "B");
             EXPECT_EQ(e.vsData()->row(), 2);
         },
         {kWeb, kCentral, kNorte}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's expected rows assume the three starting connections, so every case must
        // begin from a fresh start, not from the previous case's edits.
        restart();
        Editor &editor = openEditor();
        c.edit(editor);
        // Every case counts as a change, so closing must take the writing path.
        EXPECT_EQ(editor.tag(), QStringLiteral("S"));
        press(editor, "S");
        // The close and the reload of the login list are finished only after pending events run.
        processEvents();
        EXPECT_EQ(savedRows(), c.saved) << describe(savedRows());
        fLogin &login = ui::form<fLogin>();
        EXPECT_TRUE(login.isEnabled());
        // ASSERT guards the item lookup that follows. In the delete case the login lists two
        // connections and its first item is OFICINA CENTRAL.
        ASSERT_EQ(login.IdConexion()->count(), int(c.saved.size())) << "the login list is reloaded";
        EXPECT_EQ(login.IdConexion()->itemText(0), c.saved[0][0]);
    }
    // After the delete, the old third section stays beyond the count.
    restart();
    Editor &editor = openEditor();
    editor.vsData()->setRow(2);
    dialogs.answer(ui::Answer::Yes);
    press(editor, "E");
    dialogs.takeOne();
    // Unloading the editor directly takes the same saving path as pressing S.
    editor.unload();
    // The count drops to 2, while the CONEXION3 section written before stays in the file. It is
    // invisible to savedRows(), which stops at the count.
    EXPECT_EQ(ReadIniValue(iniPath(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), {}),
              QStringLiteral("2"));
    EXPECT_EQ(ReadIniValue(iniPath(), QStringLiteral("CONEXION3"), QStringLiteral("NOMBRE"), {}),
              QStringLiteral("AGENCIA NORTE; BODEGA 2"));
    // Rewriting the connection list keeps keys that belong to neither the count nor the
    // connections.
    EXPECT_EQ(ReadIniValue(iniPath(), QStringLiteral("GENERAL"), QStringLiteral("ODBCDRIVER"), {}),
              QStringLiteral("FreeTDS"))
        << "other keys are kept";
}

// A list the file does not take is said, with why, and the window stays open with its changes unless the user
// chooses to lose them: closed again once the file may be written, it saves them; closed losing them, the file and
// the login's list stay as they were.
TEST_F(ConexionesTest, EditsTheFileDoesNotTakeAreSaidAndKeptUntilTheUserLetsThemGo)
{
    // The file and its folder are root's; the user may read them, not write them.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // Together with the folder's mode, this lets other users read the file and its folder but not
    // write them.
    ASSERT_EQ(chmod(QFile::encodeName(iniPath()).constData(), 0644), 0);
    const QByteArray before = iniBytes();
    // The false pass answers No and keeps the window open. The true pass answers Yes and lets the
    // changes go.
    for (const bool lose : {false, true}) {
        SCOPED_TRACE(lose ? "closed losing the changes" : "kept open");
        restart();
        Editor &editor = openEditor();
        editor.vsData()->setRow(1);
        press(editor, "B");
        {
            // FileAccessAs is limited to this block, so only the save runs under these ids. The
            // second close and the byte checks run with the test's own access.
            FileAccessAs user(1234, 2345);
            ASSERT_TRUE(user.isSet());
            dialogs.answer(lose ? ui::Answer::Yes : ui::Answer::No);
            press(editor, "S");
            processEvents();
        }
        // takeOne() takes exactly one box, the refusal shown for the failed save.
        const Box asked = dialogs.takeOne();
        EXPECT_EQ(asked.text,
                  notSaved(QStringLiteral(": no hay permiso de acceso. El archivo se ha dejado como estaba.")));
        EXPECT_EQ(asked.title, QStringLiteral("Error"));
        EXPECT_EQ(asked.icon, ui::Icon::Critical);
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        // The file is byte for byte the same in both passes, so a refused save writes nothing at
        // all.
        EXPECT_EQ(iniBytes(), before);
        fLogin &login = ui::form<fLogin>();
        if (lose) {
            EXPECT_EQ(ui::FormRegistry::find<Editor>(), nullptr);
            EXPECT_TRUE(login.isEnabled());
            ASSERT_EQ(login.IdConexion()->count(), 3);
            // Since nothing was saved, the login list is rebuilt from the file's old order, in
            // which kCentral is still first.
            EXPECT_EQ(login.IdConexion()->itemText(0), kCentral[0]) << "the login lists what the file holds";
            // The lose pass ends here; the checks below apply only to the window kept open.
            continue;
        }
        ASSERT_EQ(ui::FormRegistry::find<Editor>(), &editor) << "the window stays open";
        EXPECT_FALSE(login.isEnabled());
        // The tag stays "S", so a later close tries the save again instead of treating the list as
        // unchanged.
        EXPECT_EQ(editor.tag(), QStringLiteral("S"));
        EXPECT_EQ(editor.vsData()->text(1, Editor::ColEmpresa), kWeb[0]) << "with its changes";
        EXPECT_EQ(editor.vsData()->text(2, Editor::ColEmpresa), kCentral[0]);

        // Outside the restricted block the file can be written again. The same close now saves the
        // moved order and closes the window.
        press(editor, "S");
        processEvents();
        EXPECT_EQ(ui::FormRegistry::find<Editor>(), nullptr);
        EXPECT_EQ(savedRows(), (std::vector<Row>{kWeb, kCentral, kNorte})) << describe(savedRows());
        EXPECT_TRUE(login.isEnabled());
        EXPECT_EQ(login.IdConexion()->itemText(0), kWeb[0]) << "the login list is reloaded";
    }
}

// qOne.ini marked read-only is not written, also by root, who could write over it, and the box says so, as it says
// of a workbook in that state.
TEST_F(ConexionesTest, AFileMarkedReadOnlyIsSaidToBeSo)
{
    // Mode 0444 removes write permission for every user. This test keeps its own access
    // throughout.
    ASSERT_EQ(chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    const QByteArray before = iniBytes();
    Editor &editor = openEditor();
    editor.vsData()->setRow(1);
    press(editor, "B");
    // Yes answers the lose-the-changes question, so the window closes after the refusal.
    dialogs.answer(ui::Answer::Yes);
    press(editor, "S");
    processEvents();
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text,
              notSaved(QStringLiteral(": el archivo es de solo lectura. El archivo se ha dejado como estaba.")));
    EXPECT_EQ(asked.title, QStringLiteral("Error"));
    EXPECT_EQ(asked.icon, ui::Icon::Critical);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(ui::FormRegistry::find<Editor>(), nullptr) << "closed, its changes let go";
}

// qOne.ini in a folder only root may write in, which a member of its group writes in place: a list whose
// write fails part way is not half written (the first rows moved, the others not, the count of neither).
// The file keeps the old list whole, the box says it was not saved and why, and the login lists what the
// file holds.
TEST_F(ConexionesTest, AListWhoseWriteFailsPartWayLeavesTheOldListWhole)
{
    // The folder admits no writer but its owner. A group member can write the file below only in
    // place, never by creating a file beside it.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QByteArray name = QFile::encodeName(iniPath());
    ASSERT_EQ(chown(name.constData(), 0, 2345), 0);
    ASSERT_EQ(chmod(name.constData(), 0664), 0);
    const QByteArray before = iniBytes();
    Editor &editor = openEditor();
    editor.vsData()->setRow(1);
    press(editor, "B");
    {
        FileAccessAs member(4321, 2345);
        ASSERT_TRUE(member.isSet());
        // The failing share applies only while the save runs inside this block, and the save fails
        // part way.
        const FailingShare share({.write = 2});
        dialogs.answer(ui::Answer::Yes);
        press(editor, "S");
        processEvents();
    }
    EXPECT_EQ(dialogs.takeOne().text, notSaved(QStringLiteral(": ocurrió un error de lectura o escritura en el disco. "
                                                              "El archivo se ha dejado como estaba.")));
    // Even though part of the write went through, the file must end exactly as it began.
    EXPECT_EQ(iniBytes(), before);
    // The login list comes from the file as it is, so the old first connection kCentral stays
    // first.
    const QComboBox *listed = ui::form<fLogin>().IdConexion();
    ASSERT_EQ(listed->count(), 3);
    EXPECT_EQ(listed->itemText(0), kCentral[0]);
}

// A list of five connections rewritten in place as three or as eight, on a share whose write lands and is then
// failed (as NFS reports an earlier write-back error), and on one whose writes then keep failing: the answer is
// what a read of the file shows, the new list whole (Yes), the old one (No) or neither (Damaged).
TEST_F(ConexionesTest, AListWrittenInPlaceIsAnsweredAsTheFileReads)
{
    using sys::Saved;
    // The five long rows make each list's file a different length: three short rows shrink it and
    // eight rows grow it. The size check below relies on this.
    std::vector<Conexion> five, three, eight;
    for (int i = 1; i <= 5; ++i)
        five.push_back({QStringLiteral("EMPRESA NUMERO %1 DE LA LISTA ANTERIOR").arg(i),
                        QStringLiteral("servidor-%1.empresa.example").arg(i),
                        {},
                        {},
                        {},
                        QStringLiteral("0")});
    for (int i = 1; i <= 3; ++i)
        three.push_back({QStringLiteral("NUEVA %1").arg(i), QStringLiteral("srv-%1").arg(i), {}, {}, {}, {}});
    for (int i = 1; i <= 8; ++i)
        eight.push_back({QStringLiteral("AGENCIA NUEVA NUMERO %1").arg(i),
                         QStringLiteral("agencia-%1.example").arg(i),
                         QStringLiteral("http://ws1-%1.example").arg(i),
                         {},
                         {},
                         QStringLiteral("1")});
    // `saved` is the expected answer of WriteIniValues for each failure pattern of the share.
    const struct {
        const char *what;
        const std::vector<Conexion> &rows;
        FailingShare::Failures fail;
        Saved saved;
    } cases[] = {
        {"three, the write lands and then fails", three, {.lands = 1}, Saved::No},
        {"three, it lands and no write follows", three, {.writesFrom = 2, .lands = 1}, Saved::Damaged},
        {"three, part of it lands and no write follows",
         three,
         {.write = 1, .part = 100, .writesFrom = 2},
         Saved::Damaged},
        {"eight, the new rows land and then fail", eight, {.lands = 1}, Saved::No},
        {"eight, the rewritten rows land and then fail", eight, {.lands = 2}, Saved::No},
        {"eight, the new rows land and no write follows", eight, {.writesFrom = 2, .lands = 1}, Saved::No},
        {"eight, the rewritten rows land and no write follows", eight, {.writesFrom = 3, .lands = 2}, Saved::Damaged},
        {"eight, every write lands and fails", eight, {.landsFrom = 1}, Saved::No},
    };
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QByteArray name = QFile::encodeName(iniPath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(iniPath());
        // The file is removed and rebuilt every case, so each attempt starts from the same
        // five-row bytes.
        ASSERT_EQ(WriteIniValues(iniPath(), ConexionesValues(five)).saved, Saved::Yes);
        const QByteArray before = iniBytes();
        // What the file holds once the list is written whole.
        ASSERT_EQ(WriteIniValues(iniPath(), ConexionesValues(c.rows)).saved, Saved::Yes);
        const QByteArray after = iniBytes();
        // If the old and new files had the same length, a whole write and an untouched file could
        // not be told apart by size.
        ASSERT_NE(after.size(), before.size());
        writeIni(before);
        // Owner and mode are set after writeIni on each pass, so every attempt sees the same
        // group-writable file in a locked folder.
        ASSERT_EQ(chown(name.constData(), 0, 2345), 0);
        ASSERT_EQ(chmod(name.constData(), 0664), 0);

        std::optional<sys::Written> written;
        {
            FileAccessAs member(4321, 2345);
            ASSERT_TRUE(member.isSet());
            const FailingShare share(c.fail);
            written = WriteIniValues(iniPath(), ConexionesValues(c.rows));
        }

        const QByteArray holds = iniBytes();
        // The answer is first derived from the bytes: equal to after gives Yes, equal to before
        // gives No, anything else gives Damaged. It must then also match the table's value.
        EXPECT_EQ(written->saved, holds == after    ? Saved::Yes
                                  : holds == before ? Saved::No
                                                    : Saved::Damaged)
            << "what the file holds";
        EXPECT_EQ(written->saved, c.saved);
        // Every failure pattern is reported with the same disk error text.
        EXPECT_EQ(written->failure, QStringLiteral("ocurrió un error de lectura o escritura en el disco"));
    }
}

// qOne.ini that is there but cannot be read (another user's file, as a share may refuse it for a moment) is
// never taken for a file without connections: the list read from it, written back on closing, would drop
// every connection it holds.
TEST_F(ConexionesTest, AFileThatCannotBeReadIsSaidAndNeverWrittenOver)
{
    // Afterwards only the owner can read the file, which is what the restricted blocks below rely
    // on.
    ASSERT_TRUE(keepFromOtherUsers(folder.path(), iniPath()));
    const QByteArray before = iniBytes();
    // This reason is not wrapped in notSaved's prefix. It is shown alone at login and with only
    // kLoseTheChanges appended on closing.
    const QString unreadable =
        cannotReadKeptFile(ConexionesIniFile()) + QStringLiteral(". El archivo se deja como está.");
    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        // Opened by a user who cannot read the file, the login shows the box at once and lists no
        // connection, instead of treating the file as empty.
        fLogin &login = open<fLogin>();
        Box said = dialogs.takeOne();
        EXPECT_EQ(said.text, unreadable) << "the login says why it lists nothing";
        EXPECT_EQ(said.title, QStringLiteral("Error"));
        EXPECT_EQ(login.IdConexion()->count(), 0);

        // The button is clicked directly because openEditor() would throw when the editor stays
        // closed.
        child<QPushButton>(login, "cEmpresas")->click();
        processEvents();
        said = dialogs.takeOne();
        EXPECT_EQ(said.text, unreadable);
        EXPECT_EQ(ui::FormRegistry::find<Editor>(), nullptr) << "the editor does not open on an empty list";
        EXPECT_TRUE(login.isEnabled());
    }
    EXPECT_EQ(iniBytes(), before);

    // Readable again, the same button opens the editor on the file's connections; a change made there and
    // saved while the file cannot be read is said and leaves the file as it was.
    Editor &editor = openEditor();
    ASSERT_EQ(editor.vsData()->rows(), 4);
    editor.vsData()->setRow(1);
    press(editor, "B");
    {
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        dialogs.answer(ui::Answer::Yes);
        // The save runs while the file is unreadable again, so the editor refuses to write. The
        // queued Yes closes it with its changes dropped.
        press(editor, "S");
        processEvents();
        EXPECT_EQ(dialogs.takeOne().text, unreadable + kLoseTheChanges);
    }
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(ui::FormRegistry::find<Editor>(), nullptr);
}

TEST_F(ConexionesTest, WithoutAChangeTheFileIsUntouchedButTheLoginListReloads)
{
    struct Case {
        const char *name;
        std::function<void(Editor &)> edit;
    };
    // None of these edits changes the list, so the tag stays "N" and closing must not write.
    const Case cases[] = {
        {"nothing", [](Editor &) {}},
        {"up on the first row", [](Editor &e) { e.vsData()->setRow(1), press(e, "U"); }},
        {"down on the last row", [](Editor &e) { e.vsData()->setRow(3), press(e, "B"); }},
        {"delete answered No",
         [this](Editor &e) {
             // With no row chosen first, the delete is confirmed against the current row and
             // answered No.
             dialogs.answer(ui::Answer::No);
             press(e, "E");
             dialogs.takeOne();
         }},
        {"detail left with Salir",
         [](Editor &e) {
             press(e, "N");
             fillDetail(QStringLiteral("AGENCIA SUR"), QStringLiteral("10.9.9.9"));
             // Leaving the detail without saving re-enables the editor and adds no row.
             child<QPushButton>(detail(), "btRegresar")->click();
             EXPECT_TRUE(e.isEnabled());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const QByteArray before = iniBytes();
        Editor &editor = openEditor();
        c.edit(editor);
        EXPECT_EQ(editor.tag(), QStringLiteral("N"));
        // Someone else adds a connection meanwhile; the login shows it after the editor closes.
        WriteIniValue(iniPath(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("4"));
        WriteIniValue(iniPath(), QStringLiteral("CONEXION4"), QStringLiteral("NOMBRE"), QStringLiteral("OTRA"));
        const QByteArray changed = iniBytes();
        ASSERT_NE(changed, before);
        press(editor, "S");
        // Nothing was written on close, so the file holds exactly the other writer's change.
        EXPECT_EQ(iniBytes(), changed);
        EXPECT_EQ(ui::form<fLogin>().IdConexion()->count(), 4);
    }
}

TEST_F(ConexionesTest, DetailRefusesShortTextsAndTheListSeparator)
{
    struct Case {
        const char *empresa, *servidor, *ws1;
        // An empty string marks input that is accepted. Any other value is the exact text of the
        // refusal box.
        const char *box; // "" when accepted
    };
    // Both lengths must exceed five: "CINCO" and "cinco" are refused and six characters pass.
    // Leading blanks count toward the length, and ';' is refused in the name, the server and WS1.
    const Case cases[] = {
        {"CINCO", "servidor", "", "La descripcion debe ser mayor a 5 caracteres"},
        {"SEIS 6", "cinco", "", "El servidor debe contener mas de 5 caracteres"},
        {"SEIS 6", "seis 6", "", ""},
        {"    AB", "srv-01", "", ""}, // blanks count
        {"UNA;DOS", "srv-01", "", "EL CARACTER ; NO ES PERMITIDO"},
        {"AGENCIA", "srv;01", "", "EL CARACTER ; NO ES PERMITIDO"},
        {"AGENCIA", "srv-01", "http://a;b", "EL CARACTER ; NO ES PERMITIDO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.empresa);
        restart();
        Editor &editor = openEditor();
        press(editor, "N");
        // The list stays disabled while the detail window is open.
        EXPECT_FALSE(editor.isEnabled());
        fillDetail(QString::fromUtf8(c.empresa), QString::fromUtf8(c.servidor), QString::fromUtf8(c.ws1));
        grabar();
        if (*c.box) {
            EXPECT_EQ(dialogs.takeOne().text, QString::fromUtf8(c.box));
            // On refusal the detail stays open with its text, and the grid keeps its four rows.
            EXPECT_NE(ui::FormRegistry::find<Detail>(), nullptr) << "the detail stays open";
            EXPECT_EQ(editor.vsData()->rows(), 4);
        } else {
            EXPECT_EQ(ui::FormRegistry::find<Detail>(), nullptr);
            EXPECT_TRUE(editor.isEnabled());
            ASSERT_EQ(editor.vsData()->rows(), 5);
            EXPECT_EQ(editor.vsData()->text(4, Editor::ColEmpresa), QString::fromUtf8(c.empresa));
        }
    }
}

TEST_F(ConexionesTest, EmptyFileGivesAnEmptyEditorWhoseFirstRowIsNumberOne)
{
    QFile::remove(iniPath());
    Editor &editor = openEditor();
    // With no file, the grid holds only its heading row.
    EXPECT_EQ(editor.vsData()->rows(), 1);
    // With no connection row, modify, delete, up and down open nothing and leave the list
    // unchanged.
    for (const char *key : {"M", "E", "U", "B"})
        press(editor, key);
    EXPECT_EQ(ui::FormRegistry::find<Detail>(), nullptr);
    EXPECT_EQ(editor.tag(), QStringLiteral("N"));

    press(editor, "N");
    // The first new row is numbered 1, one past the zero existing rows.
    EXPECT_EQ(detail().Correlativo()->text(), QStringLiteral("1"));
    fillDetail(QStringLiteral("PRIMERA EMPRESA"), QStringLiteral("srv-001"));
    grabar();
    shot(editor);
    press(editor, "S");
    // Closing creates the missing file under the name qOne.ini in the test folder.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("qOne.ini")))) << "created under its own name";
    EXPECT_EQ(savedRows(), std::vector<Row>({{"PRIMERA EMPRESA", "srv-001", "", "", "0"}}));
}

TEST_F(ConexionesTest, DeletingEveryRowWritesCountZero)
{
    Editor &editor = openEditor();
    for (int i = 0; i < 3; ++i) {
        // Row 1 is chosen each time because the remaining rows move up after every delete.
        editor.vsData()->setRow(1);
        dialogs.answer(ui::Answer::Yes);
        press(editor, "E");
        dialogs.takeOne();
    }
    press(editor, "S");
    // The count is written as "0", not left out, and the login then lists nothing.
    EXPECT_EQ(ReadIniValue(iniPath(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), {}),
              QStringLiteral("0"));
    EXPECT_EQ(ui::form<fLogin>().IdConexion()->count(), 0);
}

TEST_F(ConexionesTest, ModificarShowsEveryFieldOfTheChosenConnection)
{
    Editor &editor = openEditor();
    // Row 3 is kNorte, chosen because its name holds the separator the detail refuses on entry,
    // yet shows intact here.
    editor.vsData()->setRow(3);
    press(editor, "M");
    Detail &d = detail();
    EXPECT_EQ(d.pTag()->text(), QStringLiteral("M"));
    EXPECT_EQ(d.Correlativo()->text(), QStringLiteral("3"));
    EXPECT_EQ(d.Descripcion()->text(), kNorte[0]);
    EXPECT_EQ(d.Servidor()->text(), kNorte[1]);
    EXPECT_EQ(d.WS1()->text(), kNorte[2]);
    EXPECT_EQ(d.WS2()->text(), kNorte[3]);
    EXPECT_FALSE(d.WebService()->isChecked());
    EXPECT_FALSE(editor.isEnabled()) << "the list waits for the detail window";
    shot(d);
    // The click is followed by processEvents() so the detail's close finishes before it is looked
    // up.
    child<QPushButton>(d, "btRegresar")->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<Detail>(), nullptr);
    EXPECT_TRUE(editor.isEnabled());
}

} // namespace
