/*
 * Exercises the picture window of one presentation, which reads the active rows of
 * ArticulosImagenes over the images connection and shows one picture at a time. Its toolbar
 * actions B and F step back and forward, N adds a chosen file as a new row and E marks the shown
 * row as no longer in use. SetUp scripts the server's date query, whose answer kNow is stamped
 * onto every insert and update, and permission() scripts the X07 check that N and E ask for before
 * anything else. openFor writes the item fields and the presentation id into the Presentacion
 * control's tag before showing the window, and the window reads its pictures by that tag. Files
 * live in a temporary directory and the dialog stub answers the open-file box with their path, so
 * tests control size, permissions and read failures.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>

#include <optional>
#include <thread>

#include <sys/stat.h>

#include "ItemTest.h"
#include "items/frmCat_ArticulosFotos.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "support/BrokenOffFile.h"
#include "support/FileAccessAs.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Exact text of the read for presentation 77; a tag of "77.00" must still produce this text.
const QString kSelect =
    QStringLiteral("Select * From ArticulosImagenes Where IdPresentacion=77 And Estado = 'A' Order By IdTabla");
// Parameters 1 to 4 are presentation, user, date and picture bytes; the same batch returns the new
// IdTabla.
const QString kInsert = QStringLiteral(
    "INSERT INTO ArticulosImagenes (IdPresentacion, IdUsuarioCrea, FechaCrea, Estado, Picture) VALUES (?, ?, ?, 'A', "
    "?); SELECT CAST(SCOPE_IDENTITY() AS bigint) AS IdTabla");
// Parameters 1 to 3 are user, date and the IdTabla of the row taken out of use.
const QString kUpdate =
    QStringLiteral("UPDATE ArticulosImagenes SET Estado = 'I', IdUsuarioCrea = ?, FechaCrea = ? Where IdTabla = ?");
const QStringList kColumnsFotos{"IdTabla", "IdPresentacion", "Picture", "Estado", "IdUsuarioCrea", "FechaCrea"};
// Carries milliseconds so the date parameter's text, with its three fraction digits, can be
// compared exactly.
const QDateTime kNow(QDate(2026, 5, 6), QTime(7, 8, 9, 120));
const QString kNoPicture = QStringLiteral("No hay imagenes de esta presentacion.");

// Builds a 40 by 30 JPEG of one colour; padTo pads it with zero bytes to that exact length, so
// size-bound tests hit a known byte count.
QByteArray jpeg(QColor color, int padTo = 0)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // A decoder stops at the image's end marker: what follows only makes the file longer.
    if (padTo > bytes.size())
        bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    return bytes;
}

// The smallest GIF: one pixel.
const QByteArray kGif =
    QByteArray::fromHex("47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");

// Values in kColumnsFotos order, for presentation 77 and state A.
QVariantList pictureRow(qint64 id, const QByteArray &bytes)
{
    return {id, 77, bytes, "A", "ANA", kNow};
}

class FotosTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Every change reads the server time through this query before writing.
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"FECHA"}, {kNow});
    }

    void permission(bool granted)
    {
        // An ERROR value of 1 grants X07 and 0 refuses it.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X07"}}).row({"ERROR"}, {granted ? 1 : 0});
    }

    frmCat_ArticulosFotos &openFor(const QString &presentation = QStringLiteral("77"))
    {
        auto &w = dynamic_cast<frmCat_ArticulosFotos &>(Window(QStringLiteral("frmCat_ArticulosFotos")));
        w.IDArticulo()->setText(QStringLiteral("A-1"));
        w.Articulo()->setText(QStringLiteral("ACEITE DE OLIVA"));
        w.Presentacion()->setText(QStringLiteral("BOTELLA 500 ML"));
        // The window takes the presentation id from this tag, not from the visible text.
        SetControlTag(w.Presentacion(), presentation);
        w.showForm();
        waitActive(w);
        return w;
    }

    void toolbar(frmCat_ArticulosFotos &w, const char *key)
    {
        // Triggers the toolbar action named by key, as a click would.
        child<QAction>(*child<QToolBar>(w, "Toolbar1"), key)->trigger();
    }

    // A failed open is recorded as a test failure, yet the path is still returned so the test goes
    // on.
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Samples the centre pixel of the shown image; returns 0 when nothing is shown, so colour
    // checks then fail.
    static QRgb shownColor(frmCat_ArticulosFotos &w)
    {
        const QImage image = w.Image1()->pixmap().toImage();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }

    QTemporaryDir dir;
};

TEST_F(FotosTest, BrowsesTheActivePicturesClampedAtBothEnds)
{
    server.onText(kSelect).rows(kColumnsFotos,
                                {pictureRow(3, jpeg(Qt::red)), pictureRow(8, kGif), pictureRow(9, jpeg(Qt::blue))});
    frmCat_ArticulosFotos &w = openFor(QStringLiteral("77.00"));
    EXPECT_EQ(w.caption(), QStringLiteral("Imagenes/Fotografias de la presentacion"));
    EXPECT_EQ(server.last().text, kSelect) << "the id as plain numeric text";
    EXPECT_EQ(server.last().connectionString, gLogin.gImagenesConnectionString);
    EXPECT_EQ(w.current(), 0);
    EXPECT_GT(qRed(shownColor(w)), 200);
    shot(w, QStringLiteral("foto"));

    const struct {
        const char *key;
        int current;
    } steps[] = {{"B", 0}, {"F", 1}, {"F", 2}, {"F", 2}, {"B", 1}, {"B", 0}, {"B", 0}};
    for (const auto &s : steps) {
        toolbar(w, s.key);
        EXPECT_EQ(w.current(), s.current) << s.key;
        EXPECT_FALSE(w.Image1()->pixmap().isNull()) << "the GIF shows too";
    }
    // The steps end at 0, so two F reach the blue picture at index 2.
    toolbar(w, "F");
    toolbar(w, "F");
    EXPECT_GT(qBlue(shownColor(w)), 200);
    // Only the read made on opening: stepping works on rows already in memory.
    EXPECT_EQ(server.statements().size(), 1u) << "browsing reads nothing";
}

TEST_F(FotosTest, WithoutPicturesTheAreaIsEmptyAndEveryStepFails)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    server
        .onText(
            QStringLiteral("Select * From ArticulosImagenes Where IdPresentacion=78 And Estado = 'A' Order By IdTabla"))
        .rows(kColumnsFotos);
    frmCat_ArticulosFotos &w = openFor();
    ASSERT_FALSE(w.Image1()->pixmap().isNull());
    // The opener shows the window again for another presentation.
    auto other = std::make_unique<Peer>("frmCat_ArticulosGrid");
    other->show();
    ui::activate(other.get());
    SetControlTag(w.Presentacion(), QStringLiteral("78"));
    ui::activate(&w);
    EXPECT_TRUE(w.Image1()->pixmap().isNull());
    // With no pictures the current index is -1 and the image area is empty.
    EXPECT_EQ(w.current(), -1);

    permission(true);
    // F, B and E all show the same untitled box; with X07 granted, E still sends no UPDATE.
    for (const char *key : {"F", "B", "E"}) {
        toolbar(w, key);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, kNoPicture) << key;
        EXPECT_EQ(box.title, QString()) << "no title of its own";
    }
    for (const QString &text : server.texts())
        EXPECT_FALSE(text.startsWith(QLatin1String("UPDATE"))) << text.toStdString();
}

TEST_F(FotosTest, AddStoresTheFilesBytesAndShowsTheNewPicture)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    server.onText(kInsert).row({"IdTabla"}, {12});
    server.onText(kUpdate).rows({});
    permission(true);
    frmCat_ArticulosFotos &w = openFor();

    const struct {
        const char *name;
        QByteArray bytes;
        bool stored;
    } cases[] = {
        {"limite.jpg", jpeg(Qt::green, 256000), true},
        {"pixel.gif", kGif, true},
        {"grande.jpg", jpeg(Qt::green, 256001), false},
    };
    for (const auto &c : cases) {
        const size_t before = server.statements().size();
        const int count = int(w.pictures().size());
        dialogs.answerFile(file(c.name, c.bytes));
        toolbar(w, "N");
        // A stored file shows only the open-file box; a refused one adds the size box after it.
        std::vector<Box> boxes(dialogs.shown().end() - (c.stored ? 1 : 2), dialogs.shown().end());
        EXPECT_EQ(boxes[0].kind, Box::Kind::OpenFile);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Select Picture"));
        EXPECT_EQ(boxes[0].filter, QStringLiteral("Picture Files (*.jpg, *.gif) (*.jpg *.gif)"));
        if (!c.stored) {
            EXPECT_EQ(boxes[1].text,
                      QStringLiteral("No puede cargar archivos de mas de 256KB, Restructure su archivo"));
            EXPECT_EQ(boxes[1].title, QString());
            EXPECT_EQ(int(w.pictures().size()), count);
            for (const QString &text : server.textsSince(before))
                EXPECT_NE(text, kInsert);
            continue;
        }
        const Statement &insert = server.last();
        ASSERT_EQ(insert.text, kInsert) << c.name;
        EXPECT_EQ(insert.connectionString, gLogin.gImagenesConnectionString);
        // The presentation goes as a number, unquoted, as in the read.
        EXPECT_EQ(insert.param("1"), QStringLiteral("77"));
        EXPECT_FALSE(insert.find("1")->quoted);
        EXPECT_EQ(insert.param("2"), QStringLiteral("U1"));
        // The date parameter is kNow written as ISO text with milliseconds.
        EXPECT_EQ(insert.param("3"), QStringLiteral("2026-05-06T07:08:09.120"));
        ASSERT_TRUE(insert.find("4")->binary);
        EXPECT_EQ(insert.find("4")->bytes, c.bytes) << "byte for byte the file";
        EXPECT_EQ(int(w.pictures().size()), count + 1);
        // The new picture is appended, so its index equals the old count.
        EXPECT_EQ(w.current(), count) << "the new picture is shown";
        EXPECT_FALSE(w.Image1()->pixmap().isNull());
    }
    // The added picture is the one taken out of use next.
    toolbar(w, "E");
    // Three N presses and one E each ask for X07; the refused file was asked for too, since the
    // check comes before the open-file box.
    EXPECT_EQ(server.calls(QStringLiteral("vekPermisos")).size(), 4u);
    std::vector<Statement> updates;
    for (const Statement &st : server.statements())
        if (st.text == kUpdate)
            updates.push_back(st);
    ASSERT_EQ(updates.size(), 1u);
    // The shown picture's IdTabla is the 12 returned by the insert, so E takes out of use the row
    // just added.
    EXPECT_EQ(updates[0].param("3"), QStringLiteral("12"));
}

// A picture whose size the system does not tell (a pipe, as a device or a file growing meanwhile) is measured
// by what is read: one byte past the bound is refused as a file past it is, and no more of it is read.
TEST_F(FotosTest, APictureFromAPipeIsMeasuredByWhatIsRead)
{
    server.onText(kSelect).rows(kColumnsFotos, {});
    server.onText(kInsert).row({"IdTabla"}, {12});
    permission(true);
    frmCat_ArticulosFotos &w = openFor();
    for (const int size : {256000, 256001}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = jpeg(Qt::green, size);
        const QString path = dir.filePath(QStringLiteral("tuberia-%1.jpg").arg(size));
        // A named pipe has no size to stat, so the window can learn the size only by reading.
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Opening the pipe for writing blocks until the window opens it for reading, so the writer
        // must run on its own thread.
        std::thread writer([&] {
            QFile pipe(path);
            if (pipe.open(QIODevice::WriteOnly))
                pipe.write(bytes);
        });
        const size_t before = server.statements().size();
        dialogs.answerFile(path);
        toolbar(w, "N");
        // Joined after the action returns, once the window has finished with the pipe.
        writer.join();
        const QStringList sent = server.textsSince(before);
        if (size > 256000) {
            EXPECT_EQ(dialogs.shown().back().text,
                      QStringLiteral("No puede cargar archivos de mas de 256KB, Restructure su archivo"));
            EXPECT_FALSE(sent.contains(kInsert));
        } else {
            ASSERT_TRUE(sent.contains(kInsert));
            EXPECT_EQ(server.last().find("4")->bytes, bytes);
        }
    }
}

TEST_F(FotosTest, TakeOutOfUseMarksTheRowAndReReads)
{
    // The first read returns both rows; the reread after E returns only the one left.
    server.onText(kSelect)
        .rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red)), pictureRow(9, jpeg(Qt::blue))})
        .rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    server.onText(kUpdate).rows({});
    permission(true);
    frmCat_ArticulosFotos &w = openFor();
    // F moves to the picture with IdTabla 9, the one E then takes out of use.
    toolbar(w, "F");
    const size_t before = server.statements().size();
    toolbar(w, "E");
    const QStringList sent = server.textsSince(before);
    // Permission, date, update and reread, in this order; the permission statement's text is taken
    // as sent, its procedure checked below.
    ASSERT_EQ(sent, (QStringList{server.statements()[before].text, QStringLiteral("SELECT GETDATE() AS FECHA"), kUpdate,
                                 kSelect}));
    EXPECT_EQ(server.statements()[before].procedure, QStringLiteral("vekPermisos"));
    const Statement &update = server.statements()[before + 2];
    EXPECT_EQ(update.param("1"), QStringLiteral("U1"));
    EXPECT_EQ(update.param("2"), QStringLiteral("2026-05-06T07:08:09.120"));
    EXPECT_EQ(update.param("3"), QStringLiteral("9"));
    EXPECT_EQ(update.connectionString, gLogin.gImagenesConnectionString);
    EXPECT_EQ(w.pictures().size(), 1u);
    EXPECT_EQ(w.current(), 0);
    // After the reread the one remaining picture, the red one, is shown at index 0.
    EXPECT_GT(qRed(shownColor(w)), 200);
}

TEST_F(FotosTest, WithoutX07NothingChangesAndBrowsingStillWorks)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red)), pictureRow(9, jpeg(Qt::blue))});
    permission(false);
    frmCat_ArticulosFotos &w = openFor();
    for (const char *key : {"N", "E"}) {
        const size_t before = server.statements().size();
        toolbar(w, key);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X07], CONSULTE CON EL ADMINISTRADOR DEL "
                                           "SISTEMA"));
        // A refused X07 stops N and E before the date read or any dialog.
        EXPECT_EQ(server.textsSince(before).size(), 1) << "only the permission";
        EXPECT_EQ(w.pictures().size(), 2u);
    }
    // Stepping needs no permission and still works.
    toolbar(w, "F");
    EXPECT_EQ(w.current(), 1);
}

TEST_F(FotosTest, ACancelledDialogSaysNothingAndAFailedSaveIsShownUntitled)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    server.onText(kInsert).fails(QStringLiteral("Cannot insert the value NULL into column 'Picture'"));
    permission(true);
    frmCat_ArticulosFotos &w = openFor();
    // An empty path is a cancelled dialog: only the open-file box is shown and nothing is read or
    // sent.
    dialogs.answerFile(QString());
    toolbar(w, "N");
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::OpenFile);
    dialogs.answerFile(file("a.jpg", jpeg(Qt::green)));
    toolbar(w, "N");
    const std::vector<Box> &boxes = dialogs.shown();
    // The server's own error text is shown untitled, and the picture list is left as it was.
    EXPECT_EQ(boxes.back().text, QStringLiteral("Cannot insert the value NULL into column 'Picture'"));
    EXPECT_EQ(boxes.back().title, QString());
    EXPECT_EQ(w.pictures().size(), 1u);
    EXPECT_EQ(w.current(), 0);
}

// Qt words it in the C library's English; the user reads why in Spanish, with the file's name, and nothing
// is stored.
TEST_F(FotosTest, AFileThatCannotBeReadSaysWhyInSpanish)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    permission(true);
    frmCat_ArticulosFotos &w = openFor();
    // Every user reaches the folder; the picture is root's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = file("ajena.jpg", jpeg(Qt::green));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const size_t before = server.statements().size();
    dialogs.answerFile(path);
    {
        // Inside this scope file access runs as the user and group ids given, so the open fails
        // for lack of permission; leaving the scope restores it.
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        toolbar(w, "N");
    }
    const Box box = dialogs.shown().back();
    // The message names the file's full path after the Spanish reason.
    EXPECT_EQ(box.text, QStringLiteral("No se puede abrir el archivo %1: no hay permiso de acceso").arg(path));
    EXPECT_EQ(box.title, QString());
    for (const QString &text : server.textsSince(before))
        EXPECT_NE(text, kInsert);
    EXPECT_EQ(w.pictures().size(), 1u);
}

// A picture whose read breaks off (a network share that ends it early or fails it) would be stored cut
// short as if it were whole: it is not stored, and the user reads why, naming the file. One read whole is
// stored byte for byte.
TEST_F(FotosTest, APictureThatCannotBeReadWholeIsNotStoredAndTheUserIsTold)
{
    server.onText(kSelect).rows(kColumnsFotos, {pictureRow(3, jpeg(Qt::red))});
    server.onText(kInsert).row({"IdTabla"}, {12});
    permission(true);
    frmCat_ArticulosFotos &w = openFor();
    // 5000 bytes, so the cuts at 1000 fall inside the file and the one at 1 << 20 falls past its
    // end.
    const QByteArray bytes = jpeg(Qt::green, 5000);
    const QString picture = file("verde.jpg", bytes);
    const QString cutShort = QStringLiteral("la lectura terminó antes del final del archivo");
    const QString ioError = QStringLiteral("ocurrió un error de lectura o escritura en el disco");
    const struct {
        const char *what;
        QString path;
        qint64 cut;     // the reads stop after these bytes; -1: they do not
        bool fails;     // and then fail rather than end
        QString reason; // none: stored
    } cases[] = {
        {"a read that ends after 1,000 bytes", picture, 1000, false, cutShort},
        {"a read that fails after 1,000 bytes", picture, 1000, true, ioError},
        // The system fails every read of the process's memory at its start.
        {"a read the system fails", QStringLiteral("/proc/self/mem"), -1, false, ioError},
        {"a read that would fail only past its end", picture, 1 << 20, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = server.statements().size();
        const size_t count = w.pictures().size();
        const size_t seen = dialogs.shown().size();
        dialogs.answerFile(c.path);
        {
            // Reads of the path are intercepted only while this object lives; a cut of -1 leaves
            // reads untouched.
            std::optional<BrokenOffReads> reads;
            if (c.cut >= 0)
                reads.emplace(c.path, c.cut, c.fails);
            toolbar(w, "N");
        }
        if (c.reason.isEmpty()) {
            EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::OpenFile);
            const Statement &insert = server.last();
            ASSERT_EQ(insert.text, kInsert);
            EXPECT_EQ(insert.find("4")->bytes, bytes) << "byte for byte the file";
            ASSERT_EQ(w.pictures().size(), count + 1);
            EXPECT_EQ(w.current(), int(count));
            continue;
        }
        // Only the boxes of this case: the open-file box, then the read failure.
        const std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(seen), dialogs.shown().end());
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].kind, Box::Kind::OpenFile);
        EXPECT_EQ(boxes[1].text, QStringLiteral("No se pudo leer el archivo %1 entero: %2").arg(c.path, c.reason));
        EXPECT_EQ(boxes[1].title, QString());
        for (const QString &text : server.textsSince(before))
            EXPECT_NE(text, kInsert);
        EXPECT_EQ(w.pictures().size(), count);
        // The picture shown before the add, the last one, stays current.
        EXPECT_EQ(w.current(), int(count) - 1) << "the picture shown stays";
    }
}

} // namespace
