/*
 * Tests the key filters and other input helpers. The per-key functions keep, change or cancel a
 * character code. The installed line-edit filters must treat typed, composed, pasted and dropped
 * text alike. Also covered are the deferred select-all of a focused field, the custom pointer,
 * column auto-sizing for tree and table views, and the combo fillers that read rows from the fake
 * server or from the ini file. Pure functions are checked through tables of cases. Widget tests
 * drive real Qt widgets with QTest events, and the paste tests compare a pasted box with one that
 * had the same text typed, so typing defines what any other route must yield. The filler fixture
 * signs in and points the ini file at a temporary directory.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/ini/Ini.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/zCommon.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The code a filter returns to drop a key.
constexpr int Cancel = 0;

// Holds one typed key and the expected result of FilterNumericKey, FilterDigitKey,
// ConvertKeyToUpper and ConvertKeyToLower for it.
struct KeyCase {
    int key;
    int numeric;
    int digit;
    int upper;
    int lower;
};

// What each filter keeps of one typed key: the key itself, another key, or nothing.
constexpr KeyCase keyCases[] = {
    {'0', '0', '0', '0', '0'},
    {'9', '9', '9', '9', '9'},
    {'.', '.', Cancel, '.', '.'},
    {'-', Cancel, Cancel, '-', '-'},
    {',', Cancel, Cancel, ',', ','},
    {' ', Cancel, Cancel, ' ', ' '},
    {8, 8, 8, 8, 8},          // Backspace
    {13, 13, Cancel, 13, 13}, // Enter
    {27, 27, Cancel, 27, 27}, // Esc
    {'a', Cancel, Cancel, 'A', 'a'},
    {'z', Cancel, Cancel, 'Z', 'z'},
    {'A', Cancel, Cancel, 'A', 'a'},
    {'Z', Cancel, Cancel, 'Z', 'z'},
    {'@', Cancel, Cancel, '@', '@'}, // just below A
    {'[', Cancel, Cancel, '[', '['}, // just above Z
    {'`', Cancel, Cancel, '`', '`'}, // just below a
    {'{', Cancel, Cancel, '{', '{'}, // just above z
    {241, Cancel, Cancel, 209, 241}, // ñ
    {209, Cancel, Cancel, 209, 241}, // Ñ
    {225, Cancel, Cancel, 225, 225}, // á stays
    {193, Cancel, Cancel, 193, 193}, // Á stays
    {252, Cancel, Cancel, 252, 252}, // ü stays
};

// For example, the point passes the numeric filter but not the digit filter. Backspace passes all
// four, while Enter and Esc pass all but the digit filter. Among the accented letters, only ñ and
// Ñ change case.
TEST(TeclasTest, EachFilterKeepsChangesOrCancelsTheKey)
{
    for (const auto &c : keyCases) {
        EXPECT_EQ(FilterNumericKey(c.key), c.numeric) << c.key;
        EXPECT_EQ(FilterDigitKey(c.key), c.digit) << c.key;
        EXPECT_EQ(ConvertKeyToUpper(c.key), c.upper) << c.key;
        EXPECT_EQ(ConvertKeyToLower(c.key), c.lower) << c.key;
    }
}

// Only the text already in the box matters: a point is cancelled when that text holds one, and
// every other key, Backspace included, passes unchanged.
TEST(TeclasTest, OnlyASecondDecimalPointIsCancelled)
{
    struct Case {
        const char *text;
        int key;
        int kept;
    };
    const Case cases[] = {
        {"12", '.', '.'},  {"", '.', '.'},    {"1.2", '.', Cancel}, {".", '.', Cancel},
        {"1.2", '5', '5'}, {"1.2", 'x', 'x'}, {"1.2", 8, 8},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilterDecimalPointKey(QLatin1String(c.text), c.key), c.kept) << c.text << " " << c.key;
}

TEST(TeclasTest, CheckValueFromAStoredFlag)
{
    // Any non-zero flag gives 1, whether negative or at either 16-bit extreme. Only 0 gives 0.
    for (qint16 flag : {qint16(1), qint16(-1), qint16(2), qint16(-32768), qint16(32767)})
        EXPECT_EQ(GetCheckValue(flag), 1) << flag;
    EXPECT_EQ(GetCheckValue(0), 0);
}

TEST(TeclasTest, InstalledFiltersActOnTypedKeysOnly)
{
    QLineEdit upper, lower, amount, digits;
    InstallUpperCase(&upper);
    InstallLowerCase(&lower);
    InstallAmountFilter(&amount);
    InstallDigitFilter(&digits);

    // Upper case turns a into A and ñ into Ñ, but leaves á, the digit and the hyphen as typed.
    type(&upper, QStringLiteral("abñá1-z"));
    EXPECT_EQ(upper.text(), QStringLiteral("ABÑá1-Z"));
    type(&lower, QStringLiteral("ABÑÁ1z"));
    EXPECT_EQ(lower.text(), QStringLiteral("abñÁ1z"));
    // Traced: 1, 2 and the first point are kept; the second point is cancelled; 3 and 4 are kept;
    // a, the hyphen and the comma are cancelled; 5 is kept. The result is 12.345.
    type(&amount, QStringLiteral("12.3.4a-5,"));
    EXPECT_EQ(amount.text(), QStringLiteral("12.345"));
    // Backspace passes the amount filter and removes the last character.
    QTest::keyClick(&amount, Qt::Key_Backspace);
    EXPECT_EQ(amount.text(), QStringLiteral("12.34"));
    type(&digits, QStringLiteral("1.2-3 4"));
    EXPECT_EQ(digits.text(), QStringLiteral("1234"));

    // Enter keeps its meaning for the window's own key handling.
    QSignalSpy enter(&digits, &QLineEdit::returnPressed);
    // FilterDigitKey on its own cancels Enter, yet the installed digit filter still lets
    // returnPressed fire exactly once.
    QTest::keyClick(&digits, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);

    // Characters composed by the input method are typed keys too.
    upper.setText(QStringLiteral("set by the program"));
    EXPECT_EQ(upper.text(), QStringLiteral("set by the program")) << "program values are not filtered";
    // Moves the caret to the end, so the composed text is appended after the program's text.
    upper.end(false);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ña"));
    // The committed ña goes through the upper-case filter like two typed keys and arrives as ÑA.
    QApplication::sendEvent(&upper, &composed);
    EXPECT_EQ(upper.text(), QStringLiteral("set by the programÑA"));
    QInputMethodEvent letter;
    letter.setCommitString(QStringLiteral("é"));
    // é is not a digit, so nothing of the committed text reaches the digit box.
    QApplication::sendEvent(&digits, &letter);
    EXPECT_EQ(digits.text(), QStringLiteral("1234"));
}

// The ways a text gets into a box besides typing it.
enum class Paste { Keys, ShiftInsert, Menu, Drop };

// Puts text into a box by one of four routes: Ctrl+V, Shift+Insert, the Paste action of the box's
// context menu, or a drag sequence of enter, move and drop events.
void pasteInto(QLineEdit *box, const QString &text, Paste how)
{
    switch (how) {
    case Paste::Keys:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Paste::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Paste::Menu: {
        QApplication::clipboard()->setText(text);
        // The context-menu event makes the box open its menu, which is then found among the
        // visible top-level widgets.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &request);
        QMenu *menu = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                menu = m;
        // An ASSERT in this void helper returns only from the helper. The calling test carries on,
        // and its own comparison then fails.
        ASSERT_NE(menu, nullptr);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                paste = action;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // Closes the menu so it does not stay open into the next case.
        menu->close();
        break;
    }
    case Paste::Drop: {
        QMimeData data;
        data.setText(text);
        // A point near the right edge, at half height, lies past the end of short text, so the
        // drop lands at the end, where typed text goes.
        const QPointF at(box->width() - 2, box->height() / 2);
        // Enter, move and drop are sent in the order a real drag delivers them.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    }
}

TEST(TeclasTest, PastedAndDroppedTextObeysTheFiltersTypedTextObeys)
{
    struct Case {
        const char *filter;
        void (*install)(QLineEdit *);
        const char *before; // already in the box, the caret at its end
        const char *input;
    };
    // Traced for amount: typing 1,250.50.7 Q keeps 1250.507, dropping the comma, the second point,
    // the space and the Q. With 3.1 already in the box, the point of 4.15 is cancelled, giving
    // 3.1415. In the last case no letter is a digit, so the box keeps 42.
    const Case cases[] = {
        {"upper case", InstallUpperCase, "", "código ñandú 7-b"},
        {"lower case", InstallLowerCase, "", "ÁRBOL Ñandú X"},
        {"amount", InstallAmountFilter, "", "1,250.50.7 Q"},
        {"amount with a point", InstallAmountFilter, "3.1", "4.15"},
        {"numeric", InstallNumericFilter, "", "12a.3.b"},
        {"digits", InstallDigitFilter, "", "12-34.5 6"},
        {"control characters", InstallUpperCase, "", "ab\tc\r\nd"},
        {"nothing survives", InstallDigitFilter, "42", "abc"},
    };
    for (const Case &c : cases) {
        for (Paste how : {Paste::Keys, Paste::ShiftInsert, Paste::Menu, Paste::Drop}) {
            SCOPED_TRACE(std::string(c.filter) + " / " + std::to_string(int(how)));
            // A fresh window and fresh boxes for each route, so every route starts from the case's
            // own text.
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            auto *typed = new QLineEdit(QString::fromUtf8(c.before));
            auto *pasted = new QLineEdit(QString::fromUtf8(c.before));
            layout->addWidget(typed);
            layout->addWidget(pasted);
            window.show();
            c.install(typed);
            c.install(pasted);
            const QString input = QString::fromUtf8(c.input);
            QString typable = input;
            // Control characters cannot be typed as keys, so they are removed from what is typed.
            // The pasted box must still end equal, so the tab and line breaks must not survive a
            // paste.
            typable.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
            type(typed, typable);
            pasteInto(pasted, input, how);
            EXPECT_EQ(pasted->text(), typed->text());
        }
    }
}

TEST(TeclasTest, PasteReplacesTheSelectionAndKeepsTheLengthRuleOfItsBox)
{
    QLineEdit box(QStringLiteral("ABCDEF"));
    InstallUpperCase(&box);
    // The length rule counts the text minus its selection, since a paste replaces the selection.
    // Six characters minus the two selected leaves four, so X, Y, Z and W take the length from 5
    // to 8, and V is cancelled.
    InstallKeyFilter(
        &box, [&box](const QString &text, int k) { return text.size() - box.selectedText().size() >= 8 ? 0 : k; });
    box.setSelection(1, 2); // "BC"
    pasteInto(&box, QStringLiteral("xyzwv"), Paste::Keys);
    EXPECT_EQ(box.text(), QStringLiteral("AXYZWDEF"));
}

// Steps run in installation order. Upper case runs first, so the last step sees B, not b, and
// turns it into 8. The length step cancels d once the text holds three characters, giving A8C.
TEST(TeclasTest, StepsRunInTheOrderTheyWereInstalled)
{
    QLineEdit code;
    InstallUpperCase(&code);
    InstallKeyFilter(&code, [](const QString &text, int k) { return text.size() >= 3 ? 0 : k; });
    InstallKeyFilter(&code, [](const QString &, int k) { return k == 'B' ? int('8') : k; });
    type(&code, QStringLiteral("abcd"));
    EXPECT_EQ(code.text(), QStringLiteral("A8C"));
}

class FocusTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_window = new QWidget; // the fixture's tear-down ends every top-level window
        auto *layout = new QVBoxLayout(m_window);
        m_first = new QLineEdit(QStringLiteral("PRIMERO"));
        m_second = new QLineEdit(QStringLiteral("SEGUNDO CAMPO"));
        layout->addWidget(m_first);
        layout->addWidget(m_second);
        m_window->show();
        // Waits until the window is active, so focus changes in the tests take effect at once.
        QApplication::setActiveWindow(m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    QWidget *m_window = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
};

TEST_F(FocusTest, SelectionWaitsForTheEventAndTakesTheBoxFocusedThen)
{
    m_first->setFocus();
    // Per this test, the selection is deferred to the event loop and then applied to the box that
    // has focus at that moment.
    SelectFieldText();
    m_second->setFocus(Qt::OtherFocusReason);
    // Clearing any selection here shows that the selection seen later comes from the deferred
    // work, not from the focus change.
    m_second->deselect();
    EXPECT_FALSE(m_second->hasSelectedText());
    processEvents();
    EXPECT_EQ(m_second->selectedText(), QStringLiteral("SEGUNDO CAMPO"));
    EXPECT_FALSE(m_first->hasSelectedText());
}

TEST_F(FocusTest, ClickingIntoABoxSelectsItsWholeText)
{
    // After this, a mouse click into the box selects its whole text, where a click alone would
    // only place the caret.
    InstallSelectOnFocus(m_second);
    m_first->setFocus();
    processEvents();
    QTest::mouseClick(m_second, Qt::LeftButton, Qt::NoModifier, QPoint(20, m_second->height() / 2));
    processEvents();
    EXPECT_TRUE(m_second->hasFocus());
    EXPECT_EQ(m_second->selectedText(), QStringLiteral("SEGUNDO CAMPO"));
}

class CursorTest : public WindowTest {
protected:
    void TearDown() override
    {
        // Override cursors stack, so every one a test left behind is popped before the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        WindowTest::TearDown();
    }
};

TEST_F(CursorTest, CustomPointerReplacesAndOneRestoreEndsIt)
{
    QPixmap red(32, 32);
    red.fill(Qt::red);
    // Setting the pointer twice still leaves one override, which a single restore removes: the
    // second call replaces the first rather than stacking on it.
    SetCustomCursor(red);
    SetCustomCursor(red);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CursorTest, CustomPointerIsPictureOneOfTheSharedList)
{
    const QPixmap first = ui::form<zCommon>().ListaDeIconos().picture(1);
    ASSERT_FALSE(first.isNull());
    // With no argument, the pointer is picture 1 of zCommon's shared list, compared pixel by pixel
    // through QImage.
    SetCustomCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage(), first.toImage());
}

// Column 0: short items under a long header; column 1: one long item; column 2: a hidden key.
void fillList(QStandardItemModel &model)
{
    model.setHorizontalHeaderLabels(
        {QStringLiteral("UN ENCABEZADO MUY LARGO PARA UNA COLUMNA"), QStringLiteral("B"), QStringLiteral("KEY")});
    model.appendRow({new QStandardItem(QStringLiteral("A1")),
                     new QStandardItem(QStringLiteral("UNA DESCRIPCION BASTANTE MAS LARGA QUE LAS DEMAS")),
                     new QStandardItem(QStringLiteral("1"))});
    model.appendRow({new QStandardItem(QStringLiteral("A2")), new QStandardItem(QStringLiteral("CORTA")),
                     new QStandardItem(QStringLiteral("2"))});
}

// Runs the same checks for tree and table views. Every column starts 7 pixels wide, with
// stretching off and a minimum of 1 so the header keeps those widths. Column 2 is hidden.
template <class View> void checkAutoSize(View &view, QHeaderView *header)
{
    QStandardItemModel model;
    fillList(model);
    view.setModel(&model);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    for (int c = 0; c < 3; ++c)
        header->resizeSection(c, 7);
    header->hideSection(2);

    AutoSizeListViewColumns(&view, 1);
    // Given a column, only that column is fitted to the view's own size hint.
    EXPECT_EQ(header->sectionSize(0), 7) << "only the given column";
    // The cast reaches QAbstractItemView's public sizeHintForColumn, which the view classes
    // override as protected.
    EXPECT_EQ(header->sectionSize(1), static_cast<QAbstractItemView &>(view).sizeHintForColumn(1));
    EXPECT_GT(header->sectionSize(1), view.fontMetrics().horizontalAdvance(QStringLiteral("UNA DESCRIPCION")));

    // With no column given, every visible column is fitted. Column 0 ends narrower than its long
    // header, and the hidden key column stays hidden.
    AutoSizeListViewColumns(&view);
    EXPECT_EQ(header->sectionSize(0), static_cast<QAbstractItemView &>(view).sizeHintForColumn(0));
    EXPECT_LT(header->sectionSize(0),
              view.fontMetrics().horizontalAdvance(model.headerData(0, Qt::Horizontal).toString()))
        << "the header's text does not count";
    EXPECT_TRUE(header->isSectionHidden(2));
}

TEST(TeclasTest, ListColumnsTakeTheWidthOfTheirWidestItem)
{
    QTreeView tree;
    checkAutoSize(tree, tree.header());
    QTableView table;
    checkAutoSize(table, table.horizontalHeader());
}

// The program's lists are sized to every row: a wide text more than a
// thousand rows down is not cut. The heading does not count here either.
TEST(TeclasTest, AProgramListIsSizedToEveryRow)
{
    // 3000 rows, of which only row 1500 holds the longest description, well past the rows a header
    // samples by default.
    ui::ListView list;
    list.addColumn("Codigo");
    list.addColumn("Descripcion");
    std::vector<QStringList> rows;
    for (int r = 0; r < 3000; ++r)
        rows.push_back({QStringLiteral("A-%1").arg(r % 40), QStringLiteral("LINEA %1").arg(r % 7)});
    rows[1500] = {QStringLiteral("A-1"), QStringLiteral("LA DESCRIPCION MAS LARGA DE LA LISTA")};
    list.addItems(rows);
    list.header()->setStretchLastSection(false);

    AutoSizeListViewColumns(&list);
    const std::vector<int> fitted{list.columnWidth(0), list.columnWidth(1)};
    // A precision of -1 makes the size hint consider every row. That gives the widths the fitted
    // columns must already have.
    list.header()->setResizeContentsPrecision(-1);
    const std::vector<int> everyRow{static_cast<QAbstractItemView &>(list).sizeHintForColumn(0),
                                    static_cast<QAbstractItemView &>(list).sizeHintForColumn(1)};
    EXPECT_EQ(fitted, everyRow);
    EXPECT_GT(fitted[1], list.fontMetrics().horizontalAdvance(QStringLiteral("LA DESCRIPCION MAS LARGA")));
}

class FillerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn();
        ASSERT_TRUE(m_dir.isValid());
        gConnections.gIniFile = m_dir.filePath(QStringLiteral("qOne.ini"));
    }

    // Lists every row's text and key, so a combo's whole contents compare in one expectation.
    static std::vector<std::pair<QString, QString>> rowsOf(const ui::KeyCombo &combo)
    {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < combo.count(); ++i)
            rows.emplace_back(combo.itemText(i), combo.keyAt(i));
        return rows;
    }
    using Rows = std::vector<std::pair<QString, QString>>;

    // Holds the ini file for each test, so a preference written in one test never reaches another.
    QTemporaryDir m_dir;
};

TEST_F(FillerTest, DbComboHoldsTextAndKeyOfEveryRowAndChoosesNone)
{
    const QString sql = QStringLiteral("EXEC vekGetBodegas @OPCION='A'");
    // The rows include a Null name, a Null key, a name holding a semicolon and a numeric key.
    // Nulls come out as empty text, and the number 4 as the text 4.
    server.on(QStringLiteral("vekGetBodegas"))
        .rows({QStringLiteral("NOMBRE"), QStringLiteral("IDBODEGA")},
              {{QStringLiteral("CENTRAL"), QStringLiteral("01")},
               {QVariant(), QStringLiteral("02")},
               {QStringLiteral("NORTE"), QVariant()},
               {QStringLiteral("SUR;ESTE"), 4}});
    ui::KeyCombo combo;
    combo.setEditable(true);
    combo.addRow(QStringLiteral("VIEJA"), QStringLiteral("99"));
    combo.setCurrentIndex(0);
    SetControlTag(&combo, QStringLiteral("X"));

    // In mode N, a first row with empty text and key 0 comes before the data rows. The old VIEJA
    // row is gone, no row is chosen, editing is turned off, and the tag set earlier is cleared.
    FillDbCombo(&combo, QStringLiteral("NOMBRE"), QStringLiteral("IDBODEGA"), sql, true, QStringLiteral("N"),
                QString());
    EXPECT_EQ(server.last().text, sql);
    EXPECT_EQ(rowsOf(combo), (Rows{{"", "0"}, {"CENTRAL", "01"}, {"", "02"}, {"NORTE", ""}, {"SUR;ESTE", "4"}}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(ControlTag(&combo), QString());

    // In mode T, the first row carries the given text and an empty key. Without the flag only the
    // four data rows remain, so each fill replaces what was there.
    FillDbCombo(&combo, QStringLiteral("NOMBRE"), QStringLiteral("IDBODEGA"), sql, true, QStringLiteral("T"),
                QStringLiteral("(TODAS)"));
    EXPECT_EQ(rowsOf(combo).front(), std::make_pair(QStringLiteral("(TODAS)"), QString()));
    FillDbCombo(&combo, QStringLiteral("NOMBRE"), QStringLiteral("IDBODEGA"), sql);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(FillerTest, DbComboRaisesOnAFailedStatementOrAMissingColumn)
{
    // A failing statement and an answer lacking the named column both raise DbError, and neither
    // leaves a connection open.
    server.on(QStringLiteral("vekGetBodegas")).fails(QStringLiteral("Could not find stored procedure"));
    server.on(QStringLiteral("vekGetFamilias")).rows({QStringLiteral("DESCRIPCION")}, {{QStringLiteral("A")}});
    ui::KeyCombo combo;
    EXPECT_THROW(FillDbCombo(&combo, QStringLiteral("NOMBRE"), QStringLiteral("IDBODEGA"),
                             QStringLiteral("EXEC vekGetBodegas @OPCION='A'")),
                 db::DbError);
    EXPECT_THROW(FillDbCombo(&combo, QStringLiteral("DESCRIPCION"), QStringLiteral("IDFAMILIA"),
                             QStringLiteral("EXEC vekGetFamilias @OPCION='A'")),
                 db::DbError);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(FillerTest, SearchModesShowTheUsersPreferredMode)
{
    ui::KeyCombo combo;
    // With no ini entries, the combo shows Codigo with tag C.
    FillSearchModeCombo(&combo);
    EXPECT_EQ(rowsOf(combo), (Rows{{"Codigo", "C"}, {"Descripción", "D"}, {"Barra Presentación", "B"}}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Codigo"));
    EXPECT_EQ(ControlTag(&combo), QStringLiteral("C"));

    // The Key and Txt values of admin-bc choose the Descripción row and its tag D.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("admin-bc"), QStringLiteral("Key"), QStringLiteral("D"));
    WriteIniValue(gConnections.gIniFile, QStringLiteral("admin-bc"), QStringLiteral("Txt"),
                  QStringLiteral("Descripción"));
    FillSearchModeCombo(&combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Descripción"));
    EXPECT_EQ(ControlTag(&combo), QStringLiteral("D"));

    // A text that names no row is still what the combo shows.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("ADMIN-BC"), QStringLiteral("Txt"), QStringLiteral("Barra"));
    FillSearchModeCombo(&combo);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), QStringLiteral("Barra"));

    // A different user id gets the default Codigo again, so the preference belongs to the
    // signed-in user. No statement is sent for any of this.
    gLogin.gIdUsuario = QStringLiteral("otro");
    FillSearchModeCombo(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Codigo"));
    EXPECT_EQ(ControlTag(&combo), QStringLiteral("C"));
    EXPECT_TRUE(server.statements().empty());
}

TEST(KeptChoiceTest, AReadChoiceIsShownAsReadAndItsKeyKeptUntilTheUserPicksARow)
{
    struct Case {
        const char *name;
        const char *key;
        const char *text;
        int row; // -1: shown as read, no row chosen
    };
    // A row is chosen only when both the key and the text match one. A known key under another
    // name, or a withdrawn key, is shown as read with no row chosen. The key is kept in every
    // case.
    const Case cases[] = {
        {"a listed pair", "R", "CREDITO", 1},
        {"a listed key under another name", "R", "CREDITO VIEJO", -1},
        {"a withdrawn key", "X", "ESPECIAL", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::KeyCombo combo;
        combo.addRow(QStringLiteral("CONTADO"), QStringLiteral("C"));
        combo.addRow(QStringLiteral("CREDITO"), QStringLiteral("R"));
        KeepChosenKey(&combo);
        ShowKeptChoice(&combo, QLatin1String(c.key), QLatin1String(c.text));
        EXPECT_EQ(combo.currentIndex(), c.row);
        EXPECT_EQ(combo.shownText(), QLatin1String(c.text));
        EXPECT_EQ(combo.placeholderText(), QString()) << "never the grey of nothing chosen";
        EXPECT_EQ(KeptKey(&combo), QLatin1String(c.key));

        // Choosing a row and emitting activated, as a user pick does, replaces both the kept key
        // and the shown text. After that, clearing the row shows nothing.
        combo.setCurrentIndex(0);
        emit combo.activated(0);
        EXPECT_EQ(combo.shownText(), QStringLiteral("CONTADO"));
        EXPECT_EQ(KeptKey(&combo), QStringLiteral("C"));
        combo.setCurrentIndex(-1);
        EXPECT_EQ(combo.shownText(), QString()) << "a row chosen once replaces the read name for good";
    }
}

TEST_F(FillerTest, CurrenciesArePaddedAndTheFirstIsChosen)
{
    // Each item is the IDMONEDA trimmed and padded to six characters, a hyphen, then the
    // description. Q becomes Q plus five spaces. EURO12 already fills the six and is not cut.
    server.on(QStringLiteral("vekGetMonedas"), {{QStringLiteral("OPCION"), QStringLiteral("A")}})
        .rows({QStringLiteral("IDMONEDA"), QStringLiteral("DESCRIPCION")},
              {{QStringLiteral("Q"), QStringLiteral("QUETZALES")},
               {QStringLiteral(" USD "), QStringLiteral("DOLARES")},
               {QStringLiteral("EURO12"), QStringLiteral("EUROS")}});
    QComboBox combo;
    combo.addItem(QStringLiteral("VIEJA"));
    FillMonedaCombo(&combo);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMonedas @OPCION='A'"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Q     - QUETZALES"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("USD   - DOLARES"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("EURO12 - EUROS"));
    // The item data is the trimmed code, without padding.
    EXPECT_EQ(combo.itemData(1).toString(), QStringLiteral("USD"));
    // The old VIEJA item is gone, and the first currency is chosen.
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(FillerTest, NoCurrencyLeavesTheComboEmptyAndANullDescriptionRaises)
{
    server.on(QStringLiteral("vekGetMonedas")).rows({QStringLiteral("IDMONEDA"), QStringLiteral("DESCRIPCION")});
    QComboBox combo;
    combo.addItem(QStringLiteral("VIEJA"));
    FillMonedaCombo(&combo);
    // An answer with no rows empties the combo and leaves nothing chosen.
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);

    server.on(QStringLiteral("vekGetMonedas"))
        .rows({QStringLiteral("IDMONEDA"), QStringLiteral("DESCRIPCION")}, {{QStringLiteral("Q"), QVariant()}});
    // A Null description raises DbError.
    EXPECT_THROW(FillMonedaCombo(&combo), db::DbError);

    server.on(QStringLiteral("vekGetMonedas")).fails(QStringLiteral("timeout"));
    combo.clear();
    // The combo is refilled with VIEJA before the failing call, so its survival shows the failure
    // changed nothing.
    combo.addItem(QStringLiteral("VIEJA"));
    EXPECT_THROW(FillMonedaCombo(&combo), db::DbError);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("VIEJA")) << "a failed statement leaves the combo as it was";
    EXPECT_EQ(server.openNow(), 0);
}

} // namespace
