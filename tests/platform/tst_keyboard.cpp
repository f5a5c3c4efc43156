// The keyboard alone: every window the form base opens or gives back hands the
// keys to one of its controls, and Tab leaves a grid for the next control.
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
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

} // namespace

#include "tst_keyboard.moc"
