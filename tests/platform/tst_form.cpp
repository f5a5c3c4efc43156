/*
 * Exercises the window layer: forms held in a registry by type, their load, activate, query-unload
 * and unload steps, and what they do to other windows. ui::form<T>() builds and loads a window on
 * first touch and hands back the same one until it is unloaded. The next touch then starts over
 * from the constructor's design. Activations are counted to show that a window's own boxes, and
 * its owner coming back from those boxes, do not fire the activate step again, while coming back
 * from another window does. Further cases cover callers disabled or hidden by a child, key
 * preview, errors escaping event handlers, ending the program while a box waits, windows larger
 * than their screen, and KeyCombo's hidden keys.
 */
#include <functional>
#include <stdexcept>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;
using ui::Answer;
using ui::Buttons;

namespace {

// A window that counts its steps and can show a box on activation, as the
// login and the forced-password windows do.
class frmPrueba final : public ui::Form {
    Q_OBJECT
public:
    frmPrueba()
    {
        setObjectName(QStringLiteral("frmPrueba"));
        auto *layout = new QVBoxLayout(this);
        first = ui::addNamed<QLineEdit>(layout, "txtPrimero");
        second = ui::addNamed<QLineEdit>(layout, "txtSegundo");
        // The design text, which a reloaded window must show again.
        first->setText(QStringLiteral("diseño"));
    }
    int loads = 0, activations = 0, unloads = 0;
    bool refuseUnload = false;
    bool boxOnActivate = false;
    QLineEdit *first, *second;

protected:
    void onLoad() override { ++loads; }
    // With boxOnActivate set, the box opens during activation itself, which is where a loop of
    // activations could start.
    void onActivate() override
    {
        ++activations;
        if (boxOnActivate)
            ui::MsgBox(QStringLiteral("Debe cambiar su contraseña"));
    }
    // Returning false cancels unload(), which then reports false.
    bool onQueryUnload() override { return !refuseUnload; }
    void onUnload() override { ++unloads; }
    // Enter moves focus one field forward and Esc one back, as the key-preview test checks.
    bool onKeyPreview(QKeyEvent *event) override { return moveFocusOnEnterEsc(event); }
};

class frmOtra final : public ui::Form {
    Q_OBJECT
public:
    frmOtra() { setObjectName(QStringLiteral("frmOtra")); }
    int activations = 0;

protected:
    void onActivate() override { ++activations; }
};

class FormTest : public WindowTest {};

TEST_F(FormTest, TouchingLoadsOnceAndClosingStartsAgainFromTheDesign)
{
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPrueba>());
    // The first touch builds and loads the window without showing it; a second touch gives the
    // same object and does not load again.
    auto &w = ui::form<frmPrueba>();
    EXPECT_EQ(w.loads, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&ui::form<frmPrueba>(), &w);
    EXPECT_EQ(w.loads, 1);

    w.first->setText(QStringLiteral("cambiado"));
    w.showForm();
    EXPECT_TRUE(w.unload());
    EXPECT_EQ(w.unloads, 1);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPrueba>());
    processEvents();

    // One load and the design text show that a new object was built, not the closed one reused.
    auto &again = ui::form<frmPrueba>();
    EXPECT_EQ(again.loads, 1);
    EXPECT_EQ(again.first->text(), QStringLiteral("diseño"));
}

TEST_F(FormTest, QueryUnloadCanRefuseClosing)
{
    auto &w = open<frmPrueba>();
    w.refuseUnload = true;
    EXPECT_FALSE(w.unload());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmPrueba>());
}

TEST_F(FormTest, ShowingActivatesBeforeItReturns)
{
    auto &w = ui::form<frmPrueba>();
    EXPECT_EQ(w.activations, 0);
    w.showForm();
    EXPECT_EQ(w.activations, 1);
    processEvents();
    // showForm() runs the activate step before it returns, and the window system's later
    // activation of the new window is not counted again.
    EXPECT_EQ(w.activations, 1) << "the desktop's own activation of the new window is the same one";
}

TEST_F(FormTest, OwnMessageBoxDoesNotActivateAgain)
{
    // On a desktop the window is re-activated when its box closes; a window
    // that shows a box on activation must not loop.
    auto &w = ui::form<frmPrueba>();
    w.boxOnActivate = true;
    w.showForm();
    EXPECT_EQ(w.activations, 1);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe cambiar su contraseña"));

    // Neither the activation that follows the box nor a return from another program repeats the
    // step, and no second box appears.
    desktopActivates(w); // after the box, and after the user comes back from another program
    desktopActivates(w);
    EXPECT_EQ(w.activations, 1);
    EXPECT_TRUE(dialogs.shown().size() == 1);
}

TEST_F(FormTest, ComingBackFromAnotherProgramWindowActivates)
{
    auto &w = open<frmPrueba>();
    auto &other = open<frmOtra>();
    EXPECT_EQ(other.activations, 1);
    desktopActivates(w);
    // Each return to a window from another of the program's windows counts once more.
    EXPECT_EQ(w.activations, 2);
    desktopActivates(other);
    EXPECT_EQ(other.activations, 2);
}

// A window shown as one of the boxes of another (a list of what a step of it refused) is left as its boxes are: its
// owner made active again straight from it, open or closed, runs no activate step; from any other window it does, and
// so it does once the same window is shown as an ordinary one.
TEST_F(FormTest, AWindowShownAsABoxOfAnotherIsLeftAsItsBoxesAre)
{
    auto &owner = open<frmPrueba>();
    auto &box = ui::form<frmOtra>();
    box.showAsBoxOf(owner);
    EXPECT_EQ(box.activations, 1) << "the box itself is a window of the program";

    // Going from the owner to its box and back leaves the owner's count at 1.
    ui::activate(&owner);
    ui::activate(&box);
    ui::activate(&owner);
    EXPECT_EQ(owner.activations, 1) << "back and forth between the window and its box";

    auto *another = new ui::Form;
    another->show();
    ui::activate(&box);
    ui::activate(another);
    ui::activate(&owner);
    // Going from the box to an unrelated window and then to the owner counts, because the owner
    // was not reached straight from its box.
    EXPECT_EQ(owner.activations, 2) << "back from another window by way of the box";
    another->close();
    processEvents();

    ui::activate(&box);
    box.unload();
    processEvents();
    ui::activate(&owner);
    // A closed box still counts as the owner's, so coming back after it does not activate.
    EXPECT_EQ(owner.activations, 2) << "back from the box closed";

    auto &shown = ui::form<frmOtra>();
    shown.showAsBoxOf(owner);
    shown.showForm();
    ui::activate(&owner);
    // After showForm() the window is no longer treated as a box, so the owner activates again.
    EXPECT_EQ(owner.activations, 3) << "the same window shown as an ordinary one";
}

TEST_F(FormTest, ChildDisablesItsCallerAndGivesItBackOnClose)
{
    auto &caller = open<frmPrueba>();
    auto &child = ui::form<frmOtra>();
    child.showFrom(&caller, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    EXPECT_FALSE(caller.isEnabled());

    // The caller stays disabled while its child is open, so its close box neither closes nor
    // unloads it.
    clickCloseBox(caller);
    EXPECT_TRUE(caller.isVisible()) << "a disabled window ignores its close box";
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmPrueba>());
    EXPECT_EQ(caller.unloads, 0);

    const int before = caller.activations;
    child.unload();
    EXPECT_TRUE(caller.isEnabled());
    // EnableAndFocus gives focus back to the caller, and that focus runs its activate step once.
    EXPECT_EQ(caller.activations, before + 1) << "focusing the caller activates it";
}

TEST_F(FormTest, OptionWindowHidesTheMainWindowUntilItCloses)
{
    auto &menu = open<frmPrueba>();
    auto &option = ui::form<frmOtra>();
    option.showFrom(&menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
    EXPECT_FALSE(menu.isVisible());
    option.unload();
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(FormTest, ClosedCallerIsNeverTouched)
{
    auto &caller = open<frmPrueba>();
    auto &child = ui::form<frmOtra>();
    child.showFrom(&caller, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    // The child must notice that its caller is gone and skip EnableAndFocus; its own unload still
    // succeeds.
    caller.unload(); // the program may close a disabled window itself
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPrueba>());
    EXPECT_TRUE(child.unload());
}

TEST_F(FormTest, KeyPreviewSeesEachKeyOnceBeforeTheControls)
{
    auto &w = open<frmPrueba>();
    w.setKeyPreview(true);
    // Key clicks reach the window only once it is active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.first->setFocus();
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_TRUE(w.second->hasFocus()) << "Enter moved exactly one field";
    QTest::keyClick(w.second, Qt::Key_Escape);
    EXPECT_TRUE(w.first->hasFocus());
    // Letters are not keys the window takes: they reach the field, whose
    // text was selected when Esc brought the focus back.
    QTest::keyClicks(w.first, QStringLiteral("ab"));
    // The text was selected when Esc moved the focus back, so typing replaces "diseño" with "ab".
    EXPECT_EQ(w.first->text(), QStringLiteral("ab"));
}

// An object whose handler of a posted event fails as the queue delivers it.
class Failing final : public QObject {
public:
    std::function<void()> step;
    int handled = 0;

protected:
    // Only QEvent::User runs the step. The count goes up before the step, so a step that throws is
    // still counted.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        step();
        return true;
    }
};

TEST_F(FormTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    Failing failing;
    // The event is posted and then processed, so the exception leaves the handler inside Qt's
    // event dispatch, where the program must catch it and show it.
    const auto deliver = [&failing](std::function<void()> step) {
        failing.step = std::move(step);
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    };

    deliver([] { throw std::runtime_error("No hay papel en la impresora"); });
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("No hay papel en la impresora"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // Any escaping error is shown with the title "Error" and the Information icon.
    EXPECT_EQ(box.icon, ui::Icon::Information);

    deliver([] { throw db::DbError(QStringLiteral("El servidor no responde")); });
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("El servidor no responde"));

    // A failure the user has already seen is not shown twice.
    deliver([] { throw db::DbError(QStringLiteral("No se pudo conectar"), true); });
    EXPECT_EQ(dialogs.shown().size(), 2U);

    deliver([] {});
    // Four deliveries, three of them failing, were all handled, so the event loop went on after
    // each error.
    EXPECT_EQ(failing.handled, 4) << "the events after the failures are still delivered";
}

TEST_F(FormTest, EndProgramFromATimerWhileABoxIsOpen)
{
    auto &w = open<frmPrueba>();
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &w, [] { ui::EndProgram(); });
    timer.start(10);

    // The box is held for up to 5 s. Finishing in under 4 s shows that EndProgram, fired by the 10
    // ms timer, closed the box early.
    dialogs.holdNextBox(5000);
    QElapsedTimer clock;
    clock.start();
    ui::MsgBox(QStringLiteral("Esperando"));
    EXPECT_LT(clock.elapsed(), 4000) << "the box was left as soon as the program ended";
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(dialogs.shown().size(), 1U);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPrueba>());
    processEvents();
    // Once events have run, no top-level window of the program is left.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// A window of a given design size whose panel needs at least `needs`, with a
// box above and below it.
class frmGrande final : public ui::Form {
public:
    frmGrande(QSize design, QSize needs)
    {
        setObjectName(QStringLiteral("frmGrande"));
        auto *layout = new QVBoxLayout(this);
        first = ui::addNamed<QLineEdit>(layout, "txtPrimero");
        panel = ui::addNamed<QWidget>(layout, "panel");
        panel->setMinimumSize(needs);
        last = ui::addNamed<QLineEdit>(layout, "txtUltimo");
        // The tab order goes straight from first to last, past the panel, so Tab shows whether the
        // order survives when the controls are moved into a scroll area.
        setTabOrder(first, last);
        resize(design);
    }
    QLineEdit *first, *last;
    QWidget *panel;
};

TEST_F(FormTest, AWindowLargerThanItsScreenOpensInsideIt)
{
    QScreen *laptop = laptopScreen();
    // The cases are sized for that screen's available area, so they are skipped without it.
    if (!laptop)
        GTEST_SKIP() << "the tests run on a display without the laptop screen";
    const QRect area = laptop->availableGeometry();
    struct Case {
        const char *what;
        QSize design;
        QSize needs;
        bool scrolls;
    } const cases[] = {
        {"controls that cannot shrink so far scroll", {1700, 1100}, {1600, 1000}, true},
        {"wider only, its controls too", {1500, 500}, {1400, 200}, true},
        {"controls that can shrink take the area", {1700, 1100}, {300, 200}, false},
        {"taller only", {700, 1000}, {300, 200}, false},
        {"a window that fits keeps its size", {900, 600}, {300, 200}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *w = new frmGrande(c.design, c.needs);
        w->setScreen(laptop);
        w->move(area.topLeft() + QPoint(40, 30));
        w->showForm();
        processEvents();
        EXPECT_EQ(w->screen(), laptop);
        EXPECT_TRUE(area.contains(w->frameGeometry())) << "the whole window is on its screen";
        // The frame is the outer size minus the client size. The window keeps its design size, cut
        // down to whatever of the area the frame leaves free.
        const QSize frame = w->frameGeometry().size() - w->size();
        EXPECT_EQ(w->size(), c.design.boundedTo(area.size() - frame));
        EXPECT_GE(w->panel->width(), c.needs.width()) << "the controls keep what they need";
        EXPECT_GE(w->panel->height(), c.needs.height());
        auto *scroll = w->findChild<QScrollArea *>();
        // A scroll area appears only when the panel's minimum size does not fit in the cut-down
        // window. Otherwise the panel stays a direct child of the window and simply shrinks.
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        if (scroll) {
            // Whatever is out of sight is reached by scrolling, by the keys as well.
            w->first->setFocus();
            QTest::keyClick(w->first, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), w->last) << "the tab order stays";
            // Its start in sight: a box wider than the window shows its left end.
            const QRect start(w->last->mapTo(w, QPoint(0, 0)), QSize(1, w->last->height()));
            EXPECT_TRUE(w->rect().contains(start));
        } else {
            EXPECT_EQ(w->panel->parentWidget(), w);
        }
        w->unload();
        processEvents();
    }
}

TEST(KeyComboTest, RowsKeepTheirHiddenKeys)
{
    ui::KeyCombo combo;
    // A joined row is split at its first ';' only: "DOLARES;$;X" shows DOLARES and keeps "$;X" as
    // its key.
    combo.addJoinedRow(QStringLiteral("QUETZALES;Q"));
    combo.addJoinedRow(QStringLiteral("DOLARES;$;X"));
    combo.addRow(QStringLiteral("SIN CLAVE"), QString());
    EXPECT_EQ(combo.itemText(1), QStringLiteral("DOLARES"));
    EXPECT_EQ(combo.keyAt(1), QStringLiteral("$;X"));
    EXPECT_TRUE(combo.setCurrentKey(QStringLiteral("Q")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("QUETZALES"));
    // A key that no row has returns false, and key() is then empty rather than the earlier Q.
    EXPECT_FALSE(combo.setCurrentKey(QStringLiteral("E")));
    EXPECT_EQ(combo.key(), QString());
}

} // namespace

#include "tst_form.moc"
