/*
 * Tests zCommon, the shared form that stays hidden, in four areas: how it loads and what it holds,
 * its picture list, its common dialog, and ExportarXLS. ExportarXLS runs the statement in txtSQL,
 * fills the vsData grid, puts the rows on the clipboard and hands a new workbook file to the fake
 * user to open. FileRequests sits between the common dialog and the fake user, keeping each file
 * request before passing it on, so a test can check what was asked and still get the fake user's
 * answer. ExportedBook reads that workbook, and when it goes out of scope it deletes the folder
 * holding it.
 */
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include "platform/db/DbError.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Keeps the whole request of each file dialog; everything else goes to the fake user.
class FileRequests final : public ui::Dialogs {
public:
    // Only a reference is held, so the fake user must outlive this object.
    explicit FileRequests(FakeDialogs &user) : m_user(user) {}
    // Open and save requests in the order they came, so a test can read back the title, folder,
    // name and filter it asked with.
    std::vector<ui::FileRequest> requests;

    ui::Answer message(const QString &t, const QString &ti, ui::Icon i, ui::Buttons b) override
    {
        return m_user.message(t, ti, i, b);
    }
    std::optional<QString> input(const QString &p, const QString &t, const QString &v) override
    {
        return m_user.input(p, t, v);
    }
    QString openFile(const ui::FileRequest &r) override
    {
        // The request is stored before the fake user answers, so it is kept whatever the answer
        // is.
        requests.push_back(r);
        return m_user.openFile(r);
    }
    QString saveFile(const ui::FileRequest &r) override
    {
        requests.push_back(r);
        return m_user.saveFile(r);
    }
    bool print(QPrinter &p) override { return m_user.print(p); }
    bool pageSetup(QPrinter &p) override { return m_user.pageSetup(p); }
    std::optional<QColor> color(const QColor &c) override { return m_user.color(c); }
    std::optional<QFont> font(const QFont &f) override { return m_user.font(f); }
    bool openWithApplication(const QString &path) override { return m_user.openWithApplication(path); }
    QStringList printerNames() override { return m_user.printerNames(); }
    QString defaultPrinterName() override { return m_user.defaultPrinterName(); }
    void endProgram() override { m_user.endProgram(); }

private:
    FakeDialogs &m_user;
};

// A workbook the export left in a temporary folder of its own, removed with it.
class ExportedBook {
public:
    // The workbook is opened here, before the destructor removes the folder it lives in.
    explicit ExportedBook(const QString &path) : m_path(path), m_book(sheet::Workbook::open(path)) {}
    // Removes the whole parent folder, not just the file, because each export writes into a folder
    // of its own.
    ~ExportedBook() { QFileInfo(m_path).dir().removeRecursively(); }
    sheet::Workbook &get() const { return m_book; }

private:
    QString m_path;
    // Mutable so that get() can hand a writable workbook out of the const ExportedBook objects the
    // tests declare.
    mutable sheet::Workbook m_book;
};

class zCommonTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every test runs signed in, after the window fixture's own setup.
        signIn();
    }
};

TEST_F(zCommonTest, LoadsOnFirstUseWithItsMembersAndStaysHidden)
{
    // Checked before any ui::form call, so the call below is the one that loads the form.
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zCommon>());
    zCommon &shared = ui::form<zCommon>();
    // A second lookup gives back the same address instead of a new form.
    EXPECT_EQ(&shared, &ui::form<zCommon>()) << "one shared instance";

    QTimer *timer = shared.timerVersion();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->objectName(), QStringLiteral("timerVersion"));
    EXPECT_FALSE(timer->isActive());
    // The timer starts idle: not running, interval 0 and repeating rather than single-shot.
    EXPECT_EQ(timer->interval(), 0);
    EXPECT_FALSE(timer->isSingleShot());

    // Looked up by object name; only their presence is checked here.
    child<QLineEdit>(shared, "txtSQL");
    child<ui::Grid>(shared, "vsData");
    child<QLabel>(shared, "Image1");

    // The show request and the events it queues do not make the form visible.
    shared.show();
    processEvents();
    EXPECT_FALSE(shared.isVisible());
}

TEST_F(zCommonTest, PictureListHoldsTheDesignPicturesFromPositionOne)
{
    PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    // Positions are 1-based, so the 26 pictures sit at 1 to 26.
    ASSERT_EQ(pictures.count(), 26);
    EXPECT_EQ(pictures.picture(1).size(), QSize(32, 32)) << "the custom mouse pointer";
    // These positions hold the 410 by 82 copy watermarks.
    for (int stamp : {2, 3, 4, 6, 7, 9, 20})
        EXPECT_EQ(pictures.picture(stamp).size(), QSize(410, 82)) << "copy watermark " << stamp;
    for (int i = 1; i <= 26; ++i) {
        const QImage image = pictures.picture(i).toImage();
        ASSERT_FALSE(image.isNull()) << i;
        // A picture counts as drawn once any pixel has nonzero alpha; both loops stop at the first
        // such pixel.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << "picture " << i << " is empty";
    }
    // Positions outside 1 to count give a null pixmap instead of throwing.
    EXPECT_TRUE(pictures.picture(0).isNull());
    EXPECT_TRUE(pictures.picture(27).isNull()) << "no logo until the installation data add it";

    // A sheet of all the pictures, for the screenshots.
    QPixmap sheet(880, 720);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        // Pictures go left to right from (8, 8), with the number above each one and the picture 14
        // pixels lower. Each picture advances x by its width (at least 24) plus 16. One that would
        // pass 880 starts a new row, lower by the tallest picture so far plus 22. For example, a
        // 410-wide picture at x 466 ends at 876 and fits, but at x 482 it wraps.
        int x = 8, y = 8, rowHeight = 0;
        for (int i = 1; i <= pictures.count(); ++i) {
            const QPixmap picture = pictures.picture(i);
            if (x + picture.width() > sheet.width()) {
                x = 8;
                y += rowHeight + 22;
                rowHeight = 0;
            }
            p.drawText(x, y + 10, QString::number(i));
            p.drawPixmap(x, y + 14, picture);
            x += qMax(picture.width(), 24) + 16;
            rowHeight = qMax(rowHeight, picture.height());
        }
    }
    QLabel view;
    view.setPixmap(sheet);
    view.resize(sheet.size());
    view.show();
    // Saves the label as a screenshot under this name.
    shot(view, QStringLiteral("ListaDeIconos"));
}

TEST_F(zCommonTest, PictureListInsertsByPositionAndKey)
{
    // Checks that positions are 1-based, that an insert shifts the pictures after it, that keys
    // match without regard to case and that a missing key gives 0.
    PictureList list;
    QPixmap a(1, 1), b(2, 2), c(3, 3);
    list.add(a);
    list.add(b, QStringLiteral("B"));
    // Inserting at 1 moves a to position 2 and b to position 3, so the list is c, a, b.
    list.insert(1, c, QStringLiteral("OX"));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.picture(1).size(), QSize(3, 3));
    EXPECT_EQ(list.picture(2).size(), QSize(1, 1));
    EXPECT_EQ(list.indexOf(QStringLiteral("ox")), 1);
    EXPECT_EQ(list.indexOf(QStringLiteral("B")), 3);
    EXPECT_EQ(list.indexOf(QStringLiteral("Z")), 0);
    EXPECT_EQ(list.picture(QStringLiteral("B")).size(), QSize(2, 2));

    // With three pictures, positions 0 and 5 are both refused.
    EXPECT_THROW(list.insert(5, a), std::out_of_range);
    EXPECT_THROW(list.insert(0, a), std::out_of_range);
    // "b" clashes with "B" because keys ignore case.
    EXPECT_THROW(list.add(a, QStringLiteral("b")), std::invalid_argument);
    // Removing position 1 drops c along with its key and moves b up to 2.
    list.remove(1);
    EXPECT_EQ(list.indexOf(QStringLiteral("OX")), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("B")), 2);
    // Only two pictures are left, so position 3 is out of range.
    EXPECT_THROW(list.remove(3), std::out_of_range);
}

TEST_F(zCommonTest, SaveDialogAsksThroughTheProgramsDialogs)
{
    FileRequests requests(dialogs);
    // The common dialog now asks through FileRequests; the fake user is put back at the end of the
    // test.
    ui::setDialogs(&requests);
    CommonDialog &cd = ui::form<zCommon>().CD();
    cd.dialogTitle = QStringLiteral("Select a directory");
    cd.initDir = QStringLiteral("/srv/export");
    cd.fileName = QStringLiteral("archivo");
    // The filter is written as description|pattern, and the request carries only the description
    // part.
    cd.filter = QStringLiteral("Texto Delimitado por Coma (*.csv)|*.csv");
    cd.flags = 260;

    dialogs.answerFile(QStringLiteral("/srv/export/Proyeccion de Stock.csv"));
    // A chosen path returns true, sets fileName to the full path and sets fileTitle to the file
    // name alone.
    EXPECT_TRUE(cd.ShowSave());
    ASSERT_EQ(requests.requests.size(), 1U);
    const ui::FileRequest &r = requests.requests[0];
    EXPECT_EQ(r.title, QStringLiteral("Select a directory"));
    EXPECT_EQ(r.folder, QStringLiteral("/srv/export"));
    EXPECT_EQ(r.fileName, QStringLiteral("archivo"));
    EXPECT_EQ(r.filter, QStringLiteral("Texto Delimitado por Coma (*.csv)"));
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    EXPECT_EQ(cd.fileName, QStringLiteral("/srv/export/Proyeccion de Stock.csv"));
    EXPECT_EQ(cd.fileTitle, QStringLiteral("Proyeccion de Stock.csv"));

    // A cancel keeps the last name; with cancelError it raises for the caller's handler.
    dialogs.answerFile(QString());
    // An empty answer counts as a cancel: it returns false and leaves fileName as it was.
    EXPECT_FALSE(cd.ShowSave());
    EXPECT_EQ(cd.fileName, QStringLiteral("/srv/export/Proyeccion de Stock.csv"));
    cd.cancelError = true;
    dialogs.answerFile(QString());
    // With cancelError set, a cancel throws DialogCancelled; ShowOpen goes through the open-file
    // box.
    EXPECT_THROW(cd.ShowOpen(), DialogCancelled);
    EXPECT_EQ(dialogs.shown().back().kind, Box::Kind::OpenFile);
    EXPECT_EQ(DialogCancelled::Number, 32755);
    ui::setDialogs(&dialogs);
}

TEST_F(zCommonTest, ExportOpensANewWorkbookAndCopiesTheRowsWithoutTheFixedColumn)
{
    // Report statements are often written over several lines; they are sent as written.
    const QString sql = QStringLiteral("EXEC vekRepConteo\r\n    @IDCONTEO=12");
    server.on(QStringLiteral("vekRepConteo"))
        .rows({"CODIGO", "DESCRIPCION", "EXISTENCIA"}, {{QStringLiteral("00123"), QStringLiteral("AZUCAR 1 LB"), 12.5},
                                                        {QStringLiteral("A-02"), QVariant(), 0}});
    // Set beforehand so the test can see the export replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("lo que había"));
    zCommon &shared = ui::form<zCommon>();
    shared.txtSQL()->setText(sql);
    shared.ExportarXLS();

    EXPECT_EQ(server.last().text, sql);
    // The statement runs with a client cursor and no timeout, and no recordset is left open
    // afterwards.
    EXPECT_EQ(server.last().cursor, db::CursorLocation::Client);
    EXPECT_EQ(server.last().timeout, 0);
    EXPECT_EQ(server.openNow(), 0);

    ui::Grid *grid = shared.vsData();
    // Three rows (the header plus two data rows) and four columns (the fixed column plus three
    // fields).
    ASSERT_EQ(grid->rows(), 3);
    ASSERT_EQ(grid->cols(), 4);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("CODIGO"));
    EXPECT_EQ(grid->text(1, 0), QString()) << "the fixed left column is empty";
    // Rows are separated by newlines with no trailing one, and fields by tabs; the fixed column is
    // left out and a null becomes an empty field.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("CODIGO\tDESCRIPCION\tEXISTENCIA\n00123\tAZUCAR 1 LB\t12.5\nA-02\t\t0"));

    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    const ExportedBook book(dialogs.openedFiles().first());
    sheet::Sheet &sheet = book.get().sheet();
    // Sheet rows and columns count from 1, and row 1 holds the header.
    EXPECT_EQ(sheet.lastRow(), 3);
    EXPECT_EQ(sheet.lastColumn(), 3) << "the answer's first column lands in column A";
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("CODIGO"));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("EXISTENCIA"));
    // "00123" stays text instead of becoming the number 123.
    EXPECT_EQ(sheet.value(2, 1), QVariant(QStringLiteral("00123"))) << "a code keeps its leading zeros";
    EXPECT_EQ(sheet.value(2, 3), QVariant(12.5));
    EXPECT_TRUE(sheet.isEmpty(3, 2));
    EXPECT_EQ(sheet.number(3, 3), 0.0);

    // A second export must write a separate file; the second ExportedBook deletes that folder too.
    shared.ExportarXLS();
    ASSERT_EQ(dialogs.openedFiles().size(), 2);
    EXPECT_NE(dialogs.openedFiles()[0], dialogs.openedFiles()[1]) << "each export is a workbook of its own";
    const ExportedBook second(dialogs.openedFiles()[1]);
}

TEST_F(zCommonTest, ExportOfAnEmptyAnswerHasTheHeaderRowOnly)
{
    // The answer has columns but no rows.
    server.on(QStringLiteral("vekRepConteo")).rows({"CODIGO", "CANTIDAD"});
    zCommon &shared = ui::form<zCommon>();
    shared.txtSQL()->setText(QStringLiteral("EXEC vekRepConteo @IDCONTEO=0"));
    shared.ExportarXLS();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("CODIGO\tCANTIDAD"));
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    const ExportedBook book(dialogs.openedFiles().first());
    EXPECT_EQ(book.get().sheet().lastRow(), 1);
    EXPECT_EQ(book.get().sheet().text(1, 2), QStringLiteral("CANTIDAD"));
}

TEST_F(zCommonTest, FailingExportStatementReachesTheCallerAndKeepsTheClipboard)
{
    // The statement fails on the server with this text.
    server.on(QStringLiteral("vekRepConteo")).fails(QStringLiteral("Invalid column name 'X'"));
    QGuiApplication::clipboard()->setText(QStringLiteral("lo que había"));
    zCommon &shared = ui::form<zCommon>();
    shared.txtSQL()->setText(QStringLiteral("EXEC vekRepConteo @IDCONTEO=1"));
    try {
        shared.ExportarXLS();
        // Reached only if ExportarXLS returned instead of throwing.
        ADD_FAILURE() << "the export went on";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Invalid column name 'X'"));
    }
    // After the failure no recordset is open, the clipboard is unchanged and no dialog was shown.
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("lo que había"));
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
