#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCalendarWidget;
class QLineEdit;

#include "platform/ui/Form.h"
#include "support/FakeDialogs.h"
#include "support/FakeFtp.h"
#include "support/FakeHttp.h"
#include "support/FakeServer.h"
#include "support/Printers.h"

namespace qinv::test {

// The connection string of the signed-in test session.
QString testConnectionString();
// A signed-in session without running the login: user, connection strings and
// system data, as every window expects them after login.
void signIn(const QString &user = QStringLiteral("ADMIN"));

// The test programs' laptop screen of 1,280 × 800 beside the desktop screen
// where windows open; null where the tests run on a display without it.
QScreen *laptopScreen();

// Saves a PNG of `widget` into the folder named by QINV_SHOTS, if set.
void shot(QWidget &widget, const QString &name = {});

// Every window test: a fresh session, the fake server and the fake user, no
// window open before or after.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window, loaded and shown.
    template <class T> T &open()
    {
        T &form = ui::form<T>();
        form.showForm();
        return form;
    }

    std::shared_ptr<FakeServer> serverPtr = std::make_shared<FakeServer>();
    FakeServer &server = *serverPtr;
    FakeDialogs dialogs;
    // No window test reaches the network: a request nobody scripted fails the test.
    FakeHttp http;
    FakeFtp ftp;
};

// A control by its design name; fails the test loudly when it is missing.
template <class T> T *child(QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QLatin1String(name));
    if (!w) {
        ADD_FAILURE() << "No control named " << name << " in " << parent.objectName().toStdString();
        throw std::runtime_error(std::string("missing control ") + name);
    }
    return w;
}

// The text of a cell of a view, as displayed.
QString cell(QAbstractItemView *view, int row, int column);

// True when `row` (a row of the view's model) is the row the view's keys act
// on and the one row the user sees highlighted: the current row, the only row
// selected, and its current cell in a column the view shows, where its focus
// is drawn. -1: no row current and none highlighted.
::testing::AssertionResult highlightsRow(QAbstractItemView *view, int row);

// True when the combo looks exactly as it does with a row reading `text`
// chosen: the text in its ordinary colour, not the grey of "nothing chosen".
// It compares with such a row added and chosen, which stays so.
bool showsAsChosen(QComboBox *combo, const QString &text);

// Types each character as a key press carrying it, as the keyboard does.
void type(QWidget *box, const QString &text);

// What a calendar shows the user: the month and the year of its header, then
// its days' names in the order of its columns.
QStringList calendarTexts(QCalendarWidget &calendar);

// Runs pending events, including deferred deletions.
void processEvents();

// The control the user's keys reach: the focus of the window the program made
// active last (its own activation, which the tests play, not the desktop's).
// Fails the test when that window gives its keys to none of its controls.
QWidget *keyboard();
// A key pressed, or a text typed, on the keyboard alone: each goes where
// keyboard() says at that moment.
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeOnKeyboard(const QString &text);
// The user clicks into `box`, types `typed`, opens the pick list `listName`
// with F1 and closes it without a choice; the window is given back as the
// desktop gives it. Fails where a step did not happen as a user would see it:
// the list not open, the window not disabled behind it or not enabled after,
// the keys not back in the box.
::testing::AssertionResult typeAndCloseList(QWidget &window, QWidget *box, const QString &typed,
                                            const QString &listName);

// Presses `key` as the window manager orders what follows when the key opens
// a box: the window loses the activation to the box, and the desktop gives it
// back only after the box closed and the program put the keys where it
// wanted them (the offscreen platform would leave the window active).
void pressKeyOpeningABox(FakeDialogs &dialogs, int key);
// A click of the mouse on `control` (its press, then its release) at `at`,
// its centre where null, as the user's hand gives it; Qt gives the focus on
// the press, and a combo opens its list on it.
void mouseClickOn(QWidget *control, QPoint at = {});
// A click of the mouse on `control` (at `at`, its centre where null) while a pop-up is open, as an X desk gives it:
// the press reaches the pop-up, which closes, and goes no further; the release follows, to the window under it. Qt
// passes such a press on to the control under it on other platforms only, never on X, whatever the pop-up allows
// (Qt::WA_NoMouseReplay). Fails the test where no pop-up is open, or where it stays open.
void clickClosingPopup(QWidget *control, QPoint at = {});
// The click in the window manager's order above, for a click that opens a box.
void clickOpeningABox(FakeDialogs &dialogs, QWidget *control, QPoint at = {});
// Tab out of the masked date `box`, or a click on `clicked` where given, which
// the box refuses with `message`: the window stays active all along, or, where
// `boxTakesTheWindow`, in the window manager's order above. No pop-up opens,
// and "05" typed must replace the date: the keys back in the box with its text
// selected.
void expectRefusedDateTypedOver(FakeDialogs &dialogs, QLineEdit *box, const QString &message, bool boxTakesTheWindow,
                                QWidget *clicked = nullptr);

// What the desktop does when a window gets the focus back.
void desktopActivates(QWidget &w);
// The window manager's close box: a close request that reaches the platform
// window from outside the program.
void clickCloseBox(QWidget &w);

} // namespace qinv::test
