/*
 * Support for window tests: a faked signed-in session, the WindowTest fixture's setup and
 * teardown, and helpers that play the user's keys and mouse and check what the user would see. Key
 * helpers resolve their target through keyboard() at each press, then run processEvents so that
 * deferred deletions and posted events settle before the test looks. The box-opening helpers wrap
 * an action in the window manager's activation order: the window loses activation while a
 * FakeDialogs box is open and gets it back afterwards. Failures are reported through GoogleTest,
 * and helpers that cannot go on also throw.
 */
#include "support/WindowTest.h"

#include <functional>
#include <set>
#include <stdexcept>

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "platform/db/Backend.h"
#include "platform/ui/Dialogs.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv::test {

// signIn derives every other connection string from this one by replacing a single part.
QString testConnectionString()
{
    return QStringLiteral("Provider=SQLOLEDB.1;Password=test;Persist Security Info=True;User ID=vek;"
                          "Initial Catalog=QuorvantelaOne;Data Source=SRVTEST;Network Library=dbmssocn");
}

void signIn(const QString &user)
{
    gStartup.gModulo = QStringLiteral("QZ");
    gStartup.gVersion = QStringLiteral("1.0.1.915");
    gStartup.gVersionDate = QStringLiteral("05-JUN-2025");
    gLogin.gIdUsuario = user;
    gLogin.gNombreUsuario = QStringLiteral("USUARIO DE PRUEBA");
    gLogin.gServidor = QStringLiteral("SRVTEST");
    gLogin.gNombreConexion = QStringLiteral("PRUEBAS");
    gLogin.gConnectionString = testConnectionString();
    // Each derived string is this text with one part replaced; if that part is ever missing from
    // the test string, replace leaves it unchanged and every connection points at the same place.
    gLogin.gSistemaConnectionString = QString(testConnectionString()).replace(
        QLatin1String("QuorvantelaOne"), QLatin1String("Sistema_Vek"));
    gLogin.gImagenesConnectionString = QString(testConnectionString()).replace(
        QLatin1String("QuorvantelaOne"), QLatin1String("QuorvantelaImagenes"));
    gSys.gNomCorp = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
    gSys.gMedidaBase = QStringLiteral("UNIDAD");
    gSys.gIva = 12;
    gSys.gMonedaVenta = QStringLiteral("Q");
    gSys.gIdAgencia = QStringLiteral("01");
    gSys.gIdCentral = QStringLiteral("01");
    gSys.gCentralConnectionString = QString(testConnectionString()).replace(
        QLatin1String("Data Source=SRVTEST"), QLatin1String("Data Source=SRVCENTRAL"));
    gSys.gStrucAP = QStringLiteral("1");
}

// Matches the screen name that TestMain writes into the offscreen platform's configuration; any
// other platform yields null.
QScreen *laptopScreen()
{
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        if (screen->name() == QLatin1String("Portatil"))
            return screen;
    return nullptr;
}

void shot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QINV_SHOTS");
    if (folder.isEmpty() || !widget.isVisible())
        return;
    QDir().mkpath(folder);
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Example: suite "Sales/Grid" and test "opens/0" with name "list" give
    // "Sales_Grid.opens_0-list.png"; the '/' of parameterized names is replaced so it does not
    // become a folder.
    QString file = info ? QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') +
                              QString::fromLatin1(info->name())
                        : QStringLiteral("shot");
    file += QLatin1Char('-') + (name.isEmpty() ? widget.objectName() : name);
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    widget.grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

// Forms from an earlier test are destroyed and their deferred deletions run before the session is
// reset, so no surviving window sees the fresh session.
void WindowTest::SetUp()
{
    ui::FormRegistry::destroyAll();
    processEvents();
    resetSession();
    db::setBackend(serverPtr);
    ui::setDialogs(&dialogs);
}

void WindowTest::TearDown()
{
    // Shots come before destroyAll, because shot() skips widgets that are no longer visible.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible())
            shot(*w, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : QString());
    // Unconsumed or unexpected boxes are checked while the windows still exist, before the dialogs
    // are uninstalled.
    dialogs.verify();
    ui::FormRegistry::destroyAll();
    processEvents();
    resetSession();
    db::setBackend(nullptr);
    ui::setDialogs(nullptr);
}

QString cell(QAbstractItemView *view, int row, int column)
{
    const QAbstractItemModel *model = view->model();
    return model->data(model->index(row, column)).toString();
}

bool showsAsChosen(QComboBox *combo, const QString &text)
{
    // The grab is taken first; the added row stays in the combo and stays chosen afterwards.
    const QImage shown = combo->grab().toImage();
    combo->addItem(text);
    combo->setCurrentIndex(combo->count() - 1);
    return shown == combo->grab().toImage();
}

void processEvents()
{
    // Outside an event loop, processEvents does not run deleteLater; the second send catches
    // deletions posted by handlers that ran in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void type(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Example: 'ñ' is sent as the key code of 'Ñ' with text "ñ", because keyClick(char) maps
        // only ASCII.
        if (c.unicode() < 128)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

::testing::AssertionResult highlightsRow(QAbstractItemView *view, int row)
{
    const QModelIndex current = view->currentIndex();
    // No current index counts as row -1, which expects an empty selection; a selection of several
    // columns of one row collapses to that row.
    const int acted = current.isValid() ? current.row() : -1;
    std::set<int> selected;
    const QModelIndexList indexes = view->selectionModel()->selectedIndexes();
    for (const QModelIndex &i : indexes)
        selected.insert(i.row());
    const std::set<int> expected = row < 0 ? std::set<int>{} : std::set<int>{row};
    auto failure = [&] {
        auto result = ::testing::AssertionFailure() << "the keys act on row " << acted << ", highlighted:";
        for (const int r : selected)
            result << ' ' << r;
        return result;
    };
    if (acted != row || selected != expected)
        return failure() << " (expected row " << row << ")";
    if (current.isValid() && view->visualRect(current).isEmpty())
        return failure() << ", its current cell in column " << current.column() << ", which is not shown";
    return ::testing::AssertionSuccess();
}

QStringList calendarTexts(QCalendarWidget &calendar)
{
    // Qt's own names for the parts of its calendar.
    QStringList texts{child<QToolButton>(calendar, "qt_calendar_monthbutton")->text(),
                      child<QToolButton>(calendar, "qt_calendar_yearbutton")->text()};
    const QAbstractItemModel *days = child<QTableView>(calendar, "qt_calendar_calendarview")->model();
    for (int column = 0; column < days->columnCount(); ++column) {
        const QString name = days->index(0, column).data().toString();
        if (!name.isEmpty())
            texts << name;
    }
    return texts;
}

// Throws after recording the failure so that callers stop instead of sending keys to null.
QWidget *keyboard()
{
    // An open pop-up (a combo's list, a calendar) takes the keys from its window.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    ui::Form *window = ui::lastActiveForm();
    if (!window) {
        ADD_FAILURE() << "no window of the program is active";
        throw std::runtime_error("no active window");
    }
    QWidget *focus = window->focusWidget();
    if (!focus || focus == window) {
        ADD_FAILURE() << window->objectName().toStdString() << " gives the keys to none of its controls";
        throw std::runtime_error("no control has the keyboard");
    }
    return focus;
}

void pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyboard(), Qt::Key(key), modifiers);
    processEvents();
}

void typeOnKeyboard(const QString &text)
{
    // Resolved per character, so a character that moves the focus sends the following ones to the
    // new control.
    for (const QChar c : text)
        type(keyboard(), QString(c));
    processEvents();
}

::testing::AssertionResult typeAndCloseList(QWidget &window, QWidget *box, const QString &typed,
                                            const QString &listName)
{
    // Focused as a click would, so that a box that selects its text on mouse focus behaves as it
    // does for the user.
    box->setFocus(Qt::MouseFocusReason);
    processEvents();
    if (keyboard() != box)
        return ::testing::AssertionFailure() << "the click leaves the keys out of the box";
    typeOnKeyboard(typed);
    pressKey(Qt::Key_F1);
    ui::Form *list = FindOpenWindow(listName);
    if (!list)
        return ::testing::AssertionFailure() << "F1 opens no " << listName.toStdString();
    if (window.isEnabled())
        return ::testing::AssertionFailure() << "the window stays enabled behind the list";
    // Closed without a choice, then the window is reactivated by hand, since the offscreen
    // platform does nothing on the desktop's part.
    list->unload();
    ui::activate(&window); // the desktop's part: the window left is given back
    processEvents();
    if (!window.isEnabled())
        return ::testing::AssertionFailure() << "the window stays disabled after the list";
    if (keyboard() != box)
        return ::testing::AssertionFailure() << "the keys are not back in the box";
    return ::testing::AssertionSuccess();
}

namespace {

// `act` in a window manager's order when it opens a box: `window` loses the
// activation to the box and gets it back once the box is gone.
void openingABox(FakeDialogs &dialogs, QWidget *window, const std::function<void()> &act)
{
    // Deactivating only while the box is open reproduces the focus-out and focus-in that a box
    // causes on a real desktop.
    dialogs.whileNextBoxOpen([] { QApplication::setActiveWindow(nullptr); });
    act();
    QApplication::setActiveWindow(window);
    processEvents();
}

} // namespace

void pressKeyOpeningABox(FakeDialogs &dialogs, int key)
{
    // The window is taken before the press, since the key may move the focus elsewhere.
    openingABox(dialogs, keyboard()->window(), [key] { pressKey(key); });
}

void mouseClickOn(QWidget *control, QPoint at)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
    processEvents();
}

void clickClosingPopup(QWidget *control, QPoint at)
{
    // A QPointer, because the press may delete the pop-up; it is checked between the press and the
    // release.
    const QPointer<QWidget> popup = QApplication::activePopupWidget();
    if (!popup) {
        ADD_FAILURE() << "no pop-up is open";
        return;
    }
    const QPoint global = control->mapToGlobal(at.isNull() ? control->rect().center() : at);
    QWindow *window = control->window()->windowHandle();
    const QPoint onWindow = window->mapFromGlobal(global);
    QTest::mousePress(window, Qt::LeftButton, {}, onWindow);
    if (popup && popup->isVisible())
        ADD_FAILURE() << "the click leaves the pop-up open";
    QTest::mouseRelease(window, Qt::LeftButton, {}, onWindow);
    processEvents();
}

void clickOpeningABox(FakeDialogs &dialogs, QWidget *control, QPoint at)
{
    openingABox(dialogs, control->window(), [control, at] { mouseClickOn(control, at); });
}

void expectRefusedDateTypedOver(FakeDialogs &dialogs, QLineEdit *box, const QString &message, bool boxTakesTheWindow,
                                QWidget *clicked)
{
    // Four paths: a click or Tab, each either with the box taking the window or with the window
    // staying active.
    if (clicked && boxTakesTheWindow)
        clickOpeningABox(dialogs, clicked);
    else if (clicked)
        mouseClickOn(clicked);
    else if (boxTakesTheWindow)
        pressKeyOpeningABox(dialogs, Qt::Key_Tab);
    else
        pressKey(Qt::Key_Tab);
    EXPECT_EQ(dialogs.takeOne().text, message);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a pop-up opened behind the refusal";
    ASSERT_EQ(keyboard(), box);
    typeOnKeyboard(QStringLiteral("05"));
    // Typing "05" leaves only the first field filled, which shows that the whole date was selected
    // when the keys returned.
    EXPECT_EQ(box->displayText(), QStringLiteral("05-__-____"));
}

void desktopActivates(QWidget &w)
{
    // Sent straight to the widget, so no platform activation takes place; only the widget's own
    // handling runs.
    QEvent event(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &event);
}

void clickCloseBox(QWidget &w)
{
    // Sent to the platform window rather than the widget, so it takes the path of a close request
    // from outside the program.
    QCloseEvent event;
    QApplication::sendEvent(w.windowHandle(), &event);
}

} // namespace qinv::test
