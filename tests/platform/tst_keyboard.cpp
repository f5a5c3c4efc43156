// The keyboard alone: every window the form base opens or gives back hands the
// keys to one of its controls, and Tab leaves a grid for the next control.
#include <functional>
#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListView.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A window with a label, a box that is disabled, a hidden box, then two boxes
// and a button, in this tab order; `prepare` runs as its load step would.
class frmTeclado final : public ui::Form {
    Q_OBJECT
public:
    explicit frmTeclado(const std::function<void(frmTeclado &)> &prepare = {})
    {
        setObjectName(QStringLiteral("frmTeclado"));
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLabel>(layout, "lblTitulo")->setText(QStringLiteral("Datos"));
        ui::addNamed<QLineEdit>(layout, "txtCerrado")->setEnabled(false);
        ui::addNamed<QLineEdit>(layout, "txtOculto")->hide();
        first = ui::addNamed<QLineEdit>(layout, "txtPrimero");
        second = ui::addNamed<QLineEdit>(layout, "txtSegundo");
        button = ui::addNamed<QPushButton>(layout, "cAceptar", QStringLiteral("Aceptar"));
        if (prepare)
            prepare(*this);
    }
    QLineEdit *first, *second;
    QPushButton *button;
    int activations = 0;

protected:
    void onActivate() override { ++activations; }
};

class KeyboardTest : public WindowTest {};

TEST_F(KeyboardTest, AnOpeningWindowGivesTheKeysToTheControlItNamesElseToTheFirstInTabOrder)
{
    struct Case {
        const char *what;
        std::function<void(frmTeclado &)> prepare;
        const char *gets;
    };
    const Case cases[] = {
        {"nothing named: the first control that takes Tab, shown and enabled", {}, "txtPrimero"},
        {"a control focused as it loads", [](frmTeclado &w) { w.second->setFocus(); }, "txtSegundo"},
        {"a focus proxy", [](frmTeclado &w) { w.setFocusProxy(w.button); }, "cAceptar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *w = new frmTeclado(c.prepare);
        w->showForm();
        EXPECT_EQ(keyboard()->objectName(), QLatin1String(c.gets));
        w->unload();
        processEvents();
    }
    // And the keys typed reach it.
    auto *w = new frmTeclado;
    w->showForm();
    typeOnKeyboard(QStringLiteral("ana"));
    EXPECT_EQ(w->first->text(), QStringLiteral("ana"));
}

TEST_F(KeyboardTest, AWindowGivenBackGetsTheKeysWhereTheyWereWhenItWasLeft)
{
    enum class Way { CallerDisabledByTheBase, CallerDisablesItself, CallerHidden };
    struct Case {
        const char *what;
        Way way;
    };
    const Case cases[] = {
        {"disabled by the form base and given back on close", Way::CallerDisabledByTheBase},
        {"disabled by itself, given back by the child's own code", Way::CallerDisablesItself},
        {"hidden until the child closes", Way::CallerHidden},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *caller = new frmTeclado;
        caller->showForm();
        pressKey(Qt::Key_Tab); // the user moves on to the second box, then opens a child
        ASSERT_EQ(keyboard(), caller->second);
        auto *child = new frmTeclado;
        switch (c.way) {
        case Way::CallerDisabledByTheBase:
            child->showFrom(caller, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
            break;
        case Way::CallerDisablesItself:
            caller->setEnabled(false);
            child->showForm();
            break;
        case Way::CallerHidden:
            child->showFrom(caller, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
            break;
        }
        EXPECT_EQ(keyboard(), child->first);
        if (c.way == Way::CallerDisablesItself) {
            caller->setEnabled(true);
            ui::activate(caller);
        }
        child->unload();
        processEvents();
        EXPECT_EQ(ui::lastActiveForm(), caller);
        EXPECT_EQ(keyboard(), caller->second);
        caller->unload();
        processEvents();
    }
}

TEST_F(KeyboardTest, AWindowEnabledAgainAfterABusySpellGetsTheKeysWhereTheyWere)
{
    auto *w = new frmTeclado;
    w->showForm();
    pressKey(Qt::Key_Tab);
    w->setEnabled(false);
    w->setEnabled(true);
    EXPECT_EQ(keyboard(), w->second);
}

// A window built as the report filters are: its closing button first in the
// tab order, then a box that only shows, then the boxes the user fills;
// or one with nothing but buttons.
class frmBotonPrimero final : public ui::Form {
    Q_OBJECT
public:
    explicit frmBotonPrimero(bool onlyButtons)
    {
        setObjectName(QStringLiteral("frmBotonPrimero"));
        auto *layout = new QVBoxLayout(this);
        salida = ui::addNamed<QPushButton>(layout, "cSalida", QStringLiteral("Salida"));
        connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
        if (onlyButtons) {
            ui::addNamed<QPushButton>(layout, "cImprimir", QStringLiteral("Imprimir"));
            return;
        }
        ui::addNamed<QLineEdit>(layout, "txtMuestra")->setReadOnly(true);
        codigo = ui::addNamed<QLineEdit>(layout, "cInicial");
        ui::addNamed<QLineEdit>(layout, "cFinal");
    }
    QPushButton *salida;
    QLineEdit *codigo = nullptr;
};

TEST_F(KeyboardTest, AWindowThatNamesNoControlOpensInTheFirstBoxToFillNeverOnAButton)
{
    auto *buttons = new frmBotonPrimero(true);
    buttons->showForm();
    EXPECT_EQ(keyboard(), buttons->salida) << "a window of buttons only opens on the first";
    buttons->unload();
    processEvents();

    auto *w = new frmBotonPrimero(false);
    w->showForm();
    ASSERT_EQ(keyboard(), w->codigo);
    typeOnKeyboard(QStringLiteral("A-10"));
    pressKey(Qt::Key_Space);
    EXPECT_EQ(w->codigo->text(), QStringLiteral("A-10 "));
    EXPECT_TRUE(w->isVisible()) << "no key reached the closing button";
}

// A window whose first field takes no typed text and is filled by its pick
// list, as a warehouse box is; before it, a box that only shows.
class frmListaPrimero final : public ui::Form {
    Q_OBJECT
public:
    explicit frmListaPrimero(bool pickList)
    {
        setObjectName(QStringLiteral("frmListaPrimero"));
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLineEdit>(layout, "txtNumero")->setReadOnly(true);
        bodega = ui::addNamed<QLineEdit>(layout, "IdBodega");
        bodega->setReadOnly(true);
        if (pickList)
            ui::markFilledByPickList(bodega);
        notas = ui::addNamed<QLineEdit>(layout, "txtNotas");
        ui::addNamed<QPushButton>(layout, "cSalida", QStringLiteral("Salida"));
    }
    QLineEdit *bodega, *notas;
};

TEST_F(KeyboardTest, AWindowOpensInABoxItsPickListFillsButNotInOneThatOnlyShows)
{
    for (const bool pickList : {true, false}) {
        SCOPED_TRACE(pickList ? "a box its pick list fills" : "a box that only shows");
        auto *w = new frmListaPrimero(pickList);
        w->showForm();
        EXPECT_EQ(keyboard(), pickList ? w->bodega : w->notas);
        w->unload();
        processEvents();
    }
}

// A child window whose opening fails at the step named: its load, the
// activation that first shows it (a failure shown by the step's guard, or an
// error escaping it), or only a later activation.
enum class FailAt { Nothing, Load, EscapingLoad, FirstActivation, EscapingFirstActivation, LaterActivation };

class frmHijo final : public ui::Form {
    Q_OBJECT
public:
    frmHijo()
    {
        setObjectName(QStringLiteral("frmHijo"));
        auto *layout = new QVBoxLayout(this);
        box = ui::addNamed<QLineEdit>(layout, "txtConsulta");
    }
    static inline FailAt failAt = FailAt::Nothing;
    QLineEdit *box;
    int loads = 0;
    int activations = 0;

protected:
    void onLoad() override
    {
        ++loads;
        if (failAt == FailAt::Load)
            ui::noteFailedStep();
        if (failAt == FailAt::EscapingLoad)
            throw std::runtime_error("sin conexion");
    }
    void onActivate() override
    {
        ++activations;
        if (activations == 1 && failAt == FailAt::FirstActivation)
            ui::noteFailedStep();
        if (activations == 1 && failAt == FailAt::EscapingFirstActivation)
            throw std::runtime_error("sin conexion");
        if (activations == 2 && failAt == FailAt::LaterActivation)
            ui::noteFailedStep();
    }
};

TEST_F(KeyboardTest, AWindowWhoseOpeningFailsClosesAndGivesTheKeysBackToItsOpener)
{
    enum class Way { OpenerDisablesItself, DisabledByTheBase, DisabledByTheBaseGivenBackByTheChild };
    struct Case {
        const char *what;
        FailAt failAt;
        Way way;
    };
    const Case cases[] = {
        {"a load that fails, the opener disabled by itself", FailAt::Load, Way::OpenerDisablesItself},
        {"a load that fails, the opener disabled by the base", FailAt::Load, Way::DisabledByTheBase},
        {"a first activation that fails, the opener disabled by itself", FailAt::FirstActivation,
         Way::OpenerDisablesItself},
        {"a first activation that fails, the opener disabled by the base", FailAt::FirstActivation,
         Way::DisabledByTheBase},
        {"a first activation that fails, the opener left to the child's own code", FailAt::FirstActivation,
         Way::DisabledByTheBaseGivenBackByTheChild},
        {"an error escaping the first activation", FailAt::EscapingFirstActivation, Way::OpenerDisablesItself},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *opener = new frmTeclado;
        opener->showForm();
        pressKey(Qt::Key_Tab); // the user is in the second box when the child is asked for
        ASSERT_EQ(keyboard(), opener->second);
        frmHijo::failAt = c.failAt;
        auto &child = ui::form<frmHijo>();
        auto open = [&] {
            switch (c.way) {
            case Way::OpenerDisablesItself:
                opener->setEnabled(false);
                child.showForm();
                break;
            case Way::DisabledByTheBase:
                child.showFrom(opener, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
                break;
            case Way::DisabledByTheBaseGivenBackByTheChild:
                child.showFrom(opener, ui::CallerOnOpen::Disable, ui::CallerOnClose::Nothing);
                break;
            }
        };
        if (c.failAt == FailAt::EscapingFirstActivation)
            EXPECT_THROW(open(), std::runtime_error) << "the error goes on to be shown";
        else
            open();
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmHijo>()) << "the child is closed";
        EXPECT_TRUE(opener->isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), opener);
        EXPECT_EQ(keyboard(), opener->second) << "the keys are back where they were";
        opener->unload();
        processEvents();
    }
    frmHijo::failAt = FailAt::Nothing;
}

TEST_F(KeyboardTest, ALoadThatBreaksOffLeavesNoHalfLoadedWindowBehind)
{
    frmHijo::failAt = FailAt::EscapingLoad;
    EXPECT_THROW(ui::form<frmHijo>(), std::runtime_error);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmHijo>());
    frmHijo::failAt = FailAt::Nothing;
    EXPECT_EQ(ui::form<frmHijo>().loads, 1) << "the next touch loads it anew";
}

TEST_F(KeyboardTest, AWindowThatOpensWellStaysOpenWhateverFailsLater)
{
    for (const FailAt failAt : {FailAt::Nothing, FailAt::LaterActivation}) {
        SCOPED_TRACE(failAt == FailAt::Nothing ? "nothing fails" : "an activation after the first fails");
        auto *opener = new frmTeclado;
        opener->showForm();
        frmHijo::failAt = failAt;
        auto &child = ui::form<frmHijo>();
        child.showFrom(opener, ui::CallerOnOpen::Keep, ui::CallerOnClose::Nothing);
        ASSERT_EQ(keyboard(), child.box);
        ui::activate(opener); // the user goes back to the opener, and to the child again
        ui::activate(&child);
        processEvents();
        EXPECT_GE(child.activations, 2);
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmHijo>());
        EXPECT_EQ(keyboard(), child.box);
        child.unload();
        opener->unload();
        processEvents();
    }
    frmHijo::failAt = FailAt::Nothing;
}

// A box that empties a list whenever it is entered, as the item queries' search
// boxes do, or selects its text: it acts when the window opens in it and when
// the keys come from another control of its window, even by a step of the
// window while it was not the active one, never when they come back.
TEST_F(KeyboardTest, AControlEnteredActsOnlyWhenTheKeysComeFromAnotherControlOfItsWindow)
{
    auto *opening = new frmTeclado([](frmTeclado &t) { t.second->setFocus(); });
    int openedIn = 0;
    ui::OnEnterFromSibling(opening->second, [&] { ++openedIn; });
    opening->showForm();
    processEvents();
    ASSERT_EQ(keyboard(), opening->second);
    EXPECT_EQ(openedIn, 1) << "the window opening in it";
    opening->unload();
    processEvents();

    auto *w = new frmTeclado;
    int entered = 0;
    ui::OnEnterFromSibling(w->second, [&] { ++entered; });
    w->showForm();
    processEvents(); // the window is the active one
    ASSERT_EQ(keyboard(), w->first);

    struct Move {
        const char *what;
        std::function<void()> move;
        int acts;
    };
    const Move moves[] = {
        {"Tab from the first box", [] { pressKey(Qt::Key_Tab); }, 1},
        {"the window activated again after another one",
         [&] {
             auto *other = new frmTeclado;
             other->showForm();
             ui::activate(w);
             other->unload();
         },
         0},
        {"a step of the window, while another one was active, moving the keys from the first box",
         [&] {
             w->first->setFocus(Qt::MouseFocusReason);
             auto *other = new frmTeclado;
             other->showForm();
             processEvents();
             w->second->setFocus();
             ui::activate(w);
             other->unload();
         },
         1},
        {"a child window closed",
         [&] {
             auto *child = new frmTeclado;
             child->showFrom(w, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
             child->unload();
         },
         0},
        {"the window enabled again after a busy spell",
         [&] {
             w->setEnabled(false);
             w->setEnabled(true);
         },
         0},
        {"Shift+Tab from the button",
         [&] {
             pressKey(Qt::Key_Tab);
             pressKey(Qt::Key_Tab, Qt::ShiftModifier);
         },
         1},
        {"a click from the first box",
         [&] {
             w->first->setFocus(Qt::MouseFocusReason);
             w->second->setFocus(Qt::MouseFocusReason);
         },
         1},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.what);
        entered = 0;
        m.move();
        processEvents();
        EXPECT_EQ(keyboard(), w->second);
        EXPECT_EQ(entered, m.acts);
    }
}

// A box whose leave is refused while `refuse` holds, then a list of two rows.
class frmRechazo final : public ui::Form {
    Q_OBJECT
public:
    frmRechazo()
    {
        setObjectName(QStringLiteral("frmRechazo"));
        auto *layout = new QVBoxLayout(this);
        box = ui::addNamed<QLineEdit>(layout, "txtFecha");
        list = ui::addNamed<QListWidget>(layout, "lstFilas");
        list->addItems({QStringLiteral("Primera"), QStringLiteral("Segunda")});
        ui::CheckOnLeave(box, [this] { return !refuse; });
    }
    QLineEdit *box;
    QListWidget *list;
    bool refuse = false;
};

// A click that asked to leave a refused box does nothing, also when the user lets go of the button only after
// the program went back to its event loop: the list would take that release for a click on the row pressed
// before. After it, and after a refused press whose release never came, the next click acts.
TEST_F(KeyboardTest, AClickRefusedActsOnNothingHoweverLateItsReleaseComes)
{
    auto *w = new frmRechazo;
    w->showForm();
    QSignalSpy clicked(w->list, &QListWidget::clicked);
    const auto rowAt = [w](int row) { return w->list->visualItemRect(w->list->item(row)).center(); };
    QTest::mouseClick(w->list->viewport(), Qt::LeftButton, {}, rowAt(0));
    ASSERT_EQ(clicked.size(), 1) << "a click beside a good box acts";
    ui::activate(w->box);
    processEvents();
    ASSERT_EQ(keyboard(), w->box);

    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "let go late" : "the release lost");
        const qsizetype before = clicked.size();
        w->refuse = true;
        QTest::mousePress(w->list->viewport(), Qt::LeftButton, {}, rowAt(0));
        processEvents();
        if (released)
            QTest::mouseRelease(w->list->viewport(), Qt::LeftButton, {}, rowAt(0));
        processEvents();
        EXPECT_EQ(clicked.size(), before);
        EXPECT_EQ(w->list->currentRow(), 0);
        EXPECT_EQ(keyboard(), w->box);

        w->refuse = false;
        QTest::mouseClick(w->list->viewport(), Qt::LeftButton, {}, rowAt(1));
        EXPECT_EQ(clicked.size(), before + 1) << "the next click acts";
        EXPECT_EQ(w->list->currentRow(), 1);
        QTest::mouseClick(w->list->viewport(), Qt::LeftButton, {}, rowAt(0));
        ui::activate(w->box);
        processEvents();
    }
    w->unload();
    processEvents();
}

// A move of the pointer over `widget` with the left button held.
void dragOver(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The button held after a refused press drags nothing: a list pressed on one row and dragged to another while
// the box refuses keeps its current row, until the release of that press. A drag of the list after that
// release moves the row as usual, and so does a drag in another window while the refused press is held, and
// a press that was not dropped because the one refused lost its release.
TEST_F(KeyboardTest, ARefusedPressDragsNothingUntilItsRelease)
{
    auto *w = new frmRechazo;
    w->showForm();
    const auto rowAt = [](QListWidget *list, int row) { return list->visualItemRect(list->item(row)).center(); };
    QListWidget *list = w->list;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowAt(list, 0));
    ASSERT_EQ(list->currentRow(), 0);
    QListWidget other;
    other.addItems({QStringLiteral("Una"), QStringLiteral("Otra")});
    other.show();
    other.setCurrentRow(0);

    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "let go" : "the release lost");
        ui::activate(w->box);
        processEvents();
        ASSERT_EQ(keyboard(), w->box);
        w->refuse = true;
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowAt(list, 0));
        processEvents();
        QTest::mouseMove(list->viewport(), rowAt(list, 1));
        EXPECT_EQ(list->currentRow(), 0) << "the drag of the refused press";
        EXPECT_EQ(keyboard(), w->box);
        dragOver(other.viewport(), rowAt(&other, 1));
        EXPECT_EQ(other.currentRow(), 1) << "a drag in another window";
        other.setCurrentRow(0);
        if (released) {
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowAt(list, 1));
            EXPECT_EQ(list->currentRow(), 0);
            dragOver(list->viewport(), rowAt(list, 1));
            EXPECT_EQ(list->currentRow(), 1) << "a drag after the release";
            list->setCurrentRow(0);
            ui::activate(w->box);
            processEvents();
        }
        w->refuse = false;
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowAt(list, 0));
        QTest::mouseMove(list->viewport(), rowAt(list, 1));
        EXPECT_EQ(list->currentRow(), 1) << "the drag of a press not dropped";
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowAt(list, 1));
        EXPECT_EQ(keyboard(), list);
        list->setCurrentRow(0);
    }
    w->unload();
    processEvents();
}

// A list window: a grid, then its buttons.
class frmLista final : public ui::Form {
    Q_OBJECT
public:
    frmLista()
    {
        setObjectName(QStringLiteral("frmLista"));
        auto *layout = new QVBoxLayout(this);
        grid = ui::addNamed<ui::Grid>(layout, "vsData");
        grid->bind(db::Recordset({"Codigo", "Cantidad"}, {{"A-1", 10}, {"A-2", 20}, {"A-3", 30}}));
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        nuevo = ui::addNamed<QPushButton>(layout, "cNuevo", QStringLiteral("Nuevo"));
        salida = ui::addNamed<QPushButton>(layout, "cSalida", QStringLiteral("Salida"));
    }
    ui::Grid *grid;
    QPushButton *nuevo, *salida;
};

TEST_F(KeyboardTest, TabLeavesAGridForTheNextControlAndTheArrowsMoveBetweenCells)
{
    auto *w = new frmLista;
    w->showForm();
    ASSERT_EQ(keyboard(), w->grid);
    w->grid->setCurrentCell(1, 1);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Right);
    EXPECT_EQ(w->grid->row(), 2);
    EXPECT_EQ(w->grid->col(), 2);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w->nuevo);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(keyboard(), w->salida);
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keyboard(), w->grid);
    EXPECT_EQ(w->grid->row(), 2) << "the grid's current cell stays where it was";
    EXPECT_EQ(w->grid->col(), 2);
}

TEST_F(KeyboardTest, TabInACellBeingEditedKeepsTheCellAndLeavesTheGrid)
{
    auto *w = new frmLista;
    w->grid->setEditable(true);
    QSignalSpy after(w->grid, &ui::Grid::afterEdit);
    w->showForm();
    w->grid->setCurrentCell(2, 2);
    pressKey(Qt::Key_F2);
    auto *editor = w->grid->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("25"));
    QTest::keyClick(editor, Qt::Key_Tab);
    processEvents();
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after[0][3].toString(), QStringLiteral("25"));
    EXPECT_EQ(keyboard(), w->nuevo);
    EXPECT_EQ(w->grid->row(), 2);
    EXPECT_EQ(w->grid->col(), 2);
}

// A window that opens with the keys in a list or a grid without a current row:
// taking the focus chooses no row, and the window hears of no change.
class frmVistas final : public ui::Form {
public:
    explicit frmVistas(bool listFirst)
    {
        setObjectName(QStringLiteral("frmVistas"));
        auto *layout = new QVBoxLayout(this);
        list = ui::named<ui::ListView>("lvData");
        list->addColumn(QStringLiteral("Codigo"));
        list->addItems({{QStringLiteral("A-1")}, {QStringLiteral("A-2")}});
        grid = ui::named<ui::Grid>("vsData");
        grid->bind(db::Recordset({"Codigo"}, {{"A-1"}, {"A-2"}}));
        layout->addWidget(listFirst ? static_cast<QWidget *>(list) : grid);
        layout->addWidget(listFirst ? static_cast<QWidget *>(grid) : list);
    }
    ui::ListView *list;
    ui::Grid *grid;
};

TEST_F(KeyboardTest, AListOrGridTakingTheKeysChoosesNoRow)
{
    for (const bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list" : "grid");
        auto *w = new frmVistas(listFirst);
        QSignalSpy listChanged(w->list, &ui::ListView::selectionChangedByUser);
        QSignalSpy gridChanged(w->grid, &ui::Grid::rowColChanged);
        w->showForm();
        processEvents();
        EXPECT_EQ(keyboard(), listFirst ? static_cast<QWidget *>(w->list) : w->grid);
        EXPECT_EQ(w->list->currentIndex().isValid(), false);
        EXPECT_EQ(w->grid->row(), -1);
        EXPECT_EQ(listChanged.count() + gridChanged.count(), 0);
        pressKey(Qt::Key_Down); // the first row, chosen by the user
        EXPECT_EQ(listChanged.count() + gridChanged.count(), 1);
        w->unload();
        processEvents();
    }
}

// A window of a list and a grid whose first columns the user does not see: the
// list keeps its rows' key in a hidden first column, as the lines of a document
// do; the grid has its fixed selector column and a hidden key column after it.
class frmFilas final : public ui::Form {
public:
    frmFilas()
    {
        setObjectName(QStringLiteral("frmFilas"));
        auto *layout = new QVBoxLayout(this);
        list = ui::addNamed<ui::ListView>(layout, "lvData");
        list->addColumn(QStringLiteral("IDTABLA"), 0);
        list->addColumn(QStringLiteral("CODIGO"), 1000);
        list->addColumn(QStringLiteral("ARTICULO"), 3000);
        list->setColumnHidden(0, true);
        grid = ui::addNamed<ui::Grid>(layout, "vsData");
        grid->setCols(4);
        for (int c = 1; c < 4; ++c)
            grid->setText(0, c, QStringList{"IdTabla", "Codigo", "Articulo"}[c - 1]);
        grid->setColHidden(1, true);
        resize(600, 500);
    }
    // The rows read again, as a window reads its lines after every change.
    void read(int count)
    {
        std::vector<QStringList> rows;
        for (int r = 0; r < count; ++r)
            rows.push_back({QString::number(900 + r), QStringLiteral("A-%1").arg(r), QStringLiteral("ARTICULO")});
        read(rows);
    }
    void read(const std::vector<QStringList> &rows)
    {
        list->clear();
        list->addItemsSelectingFirst(rows);
        grid->setDataRows(rows, 1);
    }
    ui::ListView *list;
    ui::Grid *grid;
};

constexpr int kRows = 200;

// The views of frmFilas, each with what makes its first row current as the
// windows do after a read.
struct View {
    const char *what;
    QAbstractItemView *(*of)(frmFilas &);
    void (*selectFirst)(frmFilas &);
    void (*selectRow)(frmFilas &, int row); // a row of the view's model
};
const View kViews[] = {
    {"list with a hidden first column", [](frmFilas &w) -> QAbstractItemView * { return w.list; },
     [](frmFilas &w) { w.list->setSelectedRow(0); }, [](frmFilas &w, int row) { w.list->setSelectedRow(row); }},
    {"grid with a fixed and a hidden column", [](frmFilas &w) -> QAbstractItemView * { return w.grid; },
     [](frmFilas &w) { w.grid->setRow(1); }, [](frmFilas &w, int row) { w.grid->setRow(row + 1); }},
};

TEST_F(KeyboardTest, TheRowHighlightedIsTheRowTheKeysActOnWhateverColumnIsHiddenOrFixed)
{
    for (const View &v : kViews) {
        SCOPED_TRACE(v.what);
        auto *w = new frmFilas;
        w->showForm();
        QAbstractItemView *view = v.of(*w);
        for (int reading = 0; reading < 2; ++reading) {
            SCOPED_TRACE(reading == 0 ? "first read" : "read again");
            w->read(kRows);
            v.selectFirst(*w);
            view->setFocus();
            ASSERT_EQ(keyboard(), view);
            ASSERT_TRUE(highlightsRow(view, 0));
            pressKey(Qt::Key_Down);
            EXPECT_TRUE(highlightsRow(view, 1));
            pressKey(Qt::Key_Down);
            EXPECT_TRUE(highlightsRow(view, 2));
            pressKey(Qt::Key_Up);
            EXPECT_TRUE(highlightsRow(view, 1));
            pressKey(Qt::Key_End, Qt::ControlModifier);
            EXPECT_TRUE(highlightsRow(view, kRows - 1));
            pressKey(Qt::Key_PageUp);
            const int pageUp = view->currentIndex().row();
            EXPECT_LT(pageUp, kRows - 2);
            EXPECT_TRUE(highlightsRow(view, pageUp));
            pressKey(Qt::Key_Home, Qt::ControlModifier);
            EXPECT_TRUE(highlightsRow(view, 0));
            pressKey(Qt::Key_PageDown);
            const int pageDown = view->currentIndex().row();
            EXPECT_GT(pageDown, 2);
            EXPECT_TRUE(highlightsRow(view, pageDown));
            // Along the row: the keys never take the cursor into a column the user does not see.
            pressKey(Qt::Key_Left);
            pressKey(Qt::Key_Left);
            EXPECT_TRUE(highlightsRow(view, pageDown));
            if (view == w->grid) {
                EXPECT_EQ(w->grid->col(), 2) << "not the fixed column";
                pressKey(Qt::Key_End);
                pressKey(Qt::Key_Home);
                EXPECT_TRUE(highlightsRow(view, pageDown));
                EXPECT_EQ(w->grid->col(), 2);
            }
        }
        w->unload();
        processEvents();
    }
}

// The mouse on the grid's fixed selector column chooses that row as a click on
// its cells does: highlighted, current where the user works, and the keys go
// on from it.
TEST_F(KeyboardTest, AClickOnTheFixedColumnChoosesItsRow)
{
    auto *w = new frmFilas;
    w->read(kRows);
    w->showForm();
    ui::Grid *grid = w->grid;
    grid->setRow(1);
    const QRect selector = grid->visualRect(grid->model()->index(3, 0));
    ASSERT_FALSE(selector.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, selector.center());
    processEvents();
    EXPECT_TRUE(highlightsRow(grid, 3));
    EXPECT_EQ(grid->col(), 2);
    pressKey(Qt::Key_Down);
    EXPECT_TRUE(highlightsRow(grid, 4));
}

// A view without a current row takes the keys choosing none (see above); the
// first key then makes a row current where the user works, highlighted, and
// acts as it would from the first row: Ctrl+End reaches the last one.
TEST_F(KeyboardTest, TheFirstKeyInAViewWithNoRowMakesARowCurrentAndActsFromThere)
{
    struct Key {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row; // -1: as the key goes from the first row
        int gridCol;
    };
    // A grid's Ctrl+End goes to its last cell, as it does from any row.
    const Key keys[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 0, 2},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0, 2},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0, 2},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kRows - 1, 3},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, -1, 2},
    };
    for (const View &v : kViews) {
        SCOPED_TRACE(v.what);
        auto *w = new frmFilas;
        w->read(kRows);
        w->showForm();
        QAbstractItemView *view = v.of(*w);
        view->setFocus();
        for (const Key &k : keys) {
            SCOPED_TRACE(k.what);
            int expected = k.row;
            if (expected < 0) {
                v.selectFirst(*w);
                pressKey(k.key, k.modifiers);
                expected = view->currentIndex().row();
                ASSERT_GT(expected, 1);
            }
            view->setCurrentIndex(QModelIndex());
            ASSERT_TRUE(highlightsRow(view, -1));
            QSignalSpy changed(view->selectionModel(), &QItemSelectionModel::currentChanged);
            pressKey(k.key, k.modifiers);
            EXPECT_TRUE(highlightsRow(view, expected));
            EXPECT_EQ(changed.count(), 1) << "one move, told once";
            if (view == w->grid) {
                EXPECT_EQ(w->grid->col(), k.gridCol) << "never the fixed column";
            }
        }
        w->unload();
        processEvents();
    }
}

// A typed key finds the row whose first shown cell begins with it, as the user
// reads the rows, whether a row is current or not: never by a hidden key.
// With a row current the search goes on from the row after it.
TEST_F(KeyboardTest, ATypedKeyFindsTheRowByTheFirstColumnTheUserSees)
{
    // Hidden keys and shown codes that begin differently; the last row's code
    // is found only when the search starts on the first row.
    const std::vector<QStringList> rows = {
        {"2", "CAJA", "TORNILLOS"}, {"1", "BOLSA", "TUERCAS"}, {"3", "ARANDELA", "CLAVOS"}};
    struct Case {
        const char *what;
        const char *typed;
        int current; // -1: no row current
        int found;   // -1: none
    };
    const Case cases[] = {
        {"a code, no row current", "b", -1, 1},
        {"the last row's code, no row current", "a", -1, 2},
        {"a hidden key, no row current", "1", -1, -1},
        {"a code from the row current, round to the first row", "c", 2, 0},
        {"a hidden key, a row current", "1", 0, 0},
    };
    for (const View &v : kViews) {
        SCOPED_TRACE(v.what);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            auto *w = new frmFilas;
            w->read(rows);
            w->showForm();
            QAbstractItemView *view = v.of(*w);
            view->setCurrentIndex(QModelIndex());
            if (c.current >= 0)
                v.selectRow(*w, c.current);
            view->setFocus();
            ASSERT_EQ(keyboard(), view);
            ASSERT_TRUE(highlightsRow(view, c.current));
            QSignalSpy changed(view->selectionModel(), &QItemSelectionModel::currentChanged);
            typeOnKeyboard(QLatin1String(c.typed));
            EXPECT_TRUE(highlightsRow(view, c.found));
            EXPECT_EQ(changed.count(), c.found == c.current ? 0 : 1) << "a row found is told once";
            if (view == w->grid && c.found >= 0) {
                EXPECT_EQ(w->grid->col(), 2) << "never the fixed column";
            }
            w->unload();
            processEvents();
        }
    }
}

} // namespace

#include "tst_keyboard.moc"
