// The keys of the item grid that open its presentation transfer (F1), the
// presentation derived from the selected one ("+") and the previous system's
// query (F10), with the real windows: what the grid hands over, the grid kept
// disabled while they are open and given back when they close, and the
// legend that names the keys.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridAP.h"
#include "pricing/frmCat_ArticulosGridOld.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Every test starts with the pricing windows registered, both rights X04 and IC0 granted, and one
// scripted answer to the look-up of presentation 206; that answer's Presentacion column is what
// the F1 window shows in its origin box.
class GridWindowsTest : public GridFixture {
protected:
    void SetUp() override
    {
        // The fixture's own setup runs before anything here registers windows or adds answers to
        // the server.
        GridFixture::SetUp();
        RegisterPricingWindows();
        // Both rights start granted; the refusal test takes one away for a case and grants both
        // again before the next case.
        allow("X04", true);
        allow("IC0", true);
        server.onText(QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = 206"))
            .row({"Error", "IdArticulo", "Articulo", "Presentacion", "Costo", "CostoConIva", "CostoUS", "CostoUSConIva",
                  "Precio", "Tasa"},
                 {"", "B'20", "ARROZ BLANCO", "BOLSA 5 LB", 50, 56, 6.5, 7.28, 12.25, 7.6543});
    }
    // The grid searched, the second presentation selected in the list that has the focus.
    frmCat_ArticulosGrid &ready(bool inPresentations)
    {
        // Row 1 of the presentation list is the second presentation; the F1 case expects this
        // selection to reach its window as presentation 206.
        auto &w = searched();
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
        (inPresentations ? w.lvPresentaciones() : w.lvArticulos())->setFocus();
        return w;
    }
    // Clicks one key on the list and then lets queued events run, so a window the key opens is
    // already shown when the caller checks for it.
    static void press(ui::ListView *list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // '+' goes through the char overload, so the event carries the text "+"; every other key
        // here is a Qt key code such as Qt::Key_F1.
        if (key == '+')
            QTest::keyClick(list, '+', modifiers);
        else
            QTest::keyClick(list, Qt::Key(key), modifiers);
        processEvents();
    }
};

TEST_F(GridWindowsTest, EachKeyOpensItsWindowWithWhatTheGridHandsOverAndClosingGivesTheGridBack)
{
    // One row per key: the list that has the focus, the window class the key must open, and the
    // rights the grid must ask, in that order, before opening it.
    struct Case {
        const char *what;
        bool inPresentations;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *window;
        QStringList rights;
    } const cases[] = {
        // The merge cannot be undone: it takes the right to change presentations.
        {"F1", true, Qt::Key_F1, Qt::NoModifier, "frmCat_ArticulosGridTraslado", {"X04", "IC0"}},
        {"Shift+F1 acts as F1", true, Qt::Key_F1, Qt::ShiftModifier, "frmCat_ArticulosGridTraslado", {"X04", "IC0"}},
        {"+", true, '+', Qt::NoModifier, "frmCat_ArticulosGridAP", {"X04"}},
        {"F10 in the presentations", true, Qt::Key_F10, Qt::NoModifier, "frmCat_ArticulosGridOld", {"X04"}},
        {"F10 in the items", false, Qt::Key_F10, Qt::NoModifier, "frmCat_ArticulosGridOld", {"X04"}},
    };
    // Each case gets a fresh grid from ready() and unloads it at the end, so no window and no
    // disabled state reaches the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &w = ready(c.inPresentations);
        ui::ListView *list = c.inPresentations ? w.lvPresentaciones() : w.lvArticulos();
        // Only what is sent after this count is checked by rightsAsked and textsSince.
        const size_t before = server.statements().size();
        press(list, c.key, c.modifiers);
        // F1, with or without Shift, asks X04 and then IC0; "+" and F10 ask only X04.
        EXPECT_EQ(rightsAsked(before), c.rights);
        // The window is looked up by its class name among the open windows.
        ui::Form *window = FindOpenWindow(QLatin1String(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // Disabled, so the grid takes no keys or clicks while its window is open.
        EXPECT_FALSE(w.isEnabled()) << "the grid waits for its window";

        // Only the F1 window is handed the presentation: its origin box is tagged "206", the
        // look-up of 206 is the last statement sent, and the box shows that row's Presentacion.
        if (auto *transfer = qobject_cast<frmCat_ArticulosGridTraslado *>(window)) {
            EXPECT_EQ(ControlTag(transfer->IdPresentacionOrigen()), QStringLiteral("206"));
            EXPECT_EQ(server.textsSince(before).back(),
                      QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = 206"));
            EXPECT_EQ(transfer->IdPresentacionOrigen()->text(), QStringLiteral("BOLSA 5 LB"));
        } else if (qobject_cast<frmCat_ArticulosGridAP *>(window)) {
            // The "+" window is handed the item: its code and name sit in the two source labels.
            EXPECT_EQ(child<QLabel>(*window, "IDARTICULOSRC")->text(), QStringLiteral("B'20"));
            EXPECT_EQ(child<QLabel>(*window, "DescripcionSrc")->text(), QStringLiteral("ARROZ BLANCO"));
        }
        shot(*window);

        // The F10 window is left with Escape from its query box, which needs the focus there
        // first; the other two windows are left through btRegresar.
        if (auto *old = qobject_cast<frmCat_ArticulosGridOld *>(window)) {
            old->Consulta()->setFocus();
            QTest::keyClick(old->Consulta(), Qt::Key_Escape);
        } else {
            child<QPushButton>(*window, "btRegresar")->click();
        }
        processEvents();
        // Once closed, the window is no longer found, the grid is enabled again and is the last
        // active form.
        EXPECT_EQ(FindOpenWindow(QLatin1String(c.window)), nullptr);
        EXPECT_TRUE(w.isEnabled()) << "closing the window gives the grid back";
        EXPECT_EQ(ui::lastActiveForm(), &w);
        // Unloading the grid ends the case; the next case searches again from the start.
        w.unload();
        processEvents();
    }
    // No message box came up in any case.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridWindowsTest, WithoutTheRightOrAPresentationTheKeysOpenNothing)
{
    // refused names the right denied, or nullptr; rights lists every right asked, in order; box is
    // the expected message text, empty when none is expected.
    struct Case {
        const char *what;
        const char *refused; // the right the user lacks, if any
        bool emptyPresentations;
        bool inPresentations;
        int key;
        QStringList rights;
        QString box;
    } const cases[] = {
        {"F1 without X04", "X04", false, true, Qt::Key_F1, {"X04"}, kRefusalX04},
        {"F1 without IC0", "IC0", false, true, Qt::Key_F1, {"X04", "IC0"}, kRefusalIC0},
        {"+ without X04", "X04", false, true, '+', {"X04"}, kRefusalX04},
        {"F10 without X04", "X04", false, false, Qt::Key_F10, {"X04"}, kRefusalX04},
        {"F1 without presentations", nullptr, true, true, Qt::Key_F1, {"X04"}, {}},
        {"+ without presentations", nullptr, true, true, '+', {"X04"}, {}},
        {"F1 in the item list", nullptr, false, false, Qt::Key_F1, {"X04"}, {}},
        {"+ in the item list", nullptr, false, false, '+', {"X04"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // X04 refused stops at the first question, so IC0 is asked only in the F1 case where X04
        // is granted.
        if (c.refused)
            allow(c.refused, false);
        // An answer without rows leaves the presentation list empty, so no presentation can be
        // selected.
        if (c.emptyPresentations)
            server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}}).rows(kPresentationColumns);
        auto &w = ready(c.inPresentations);
        const size_t before = server.statements().size();
        press(c.inPresentations ? w.lvPresentaciones() : w.lvArticulos(), c.key);
        EXPECT_EQ(rightsAsked(before), c.rights);
        // Each right asked costs exactly one statement; anything beyond that count would be a
        // look-up or a window's query.
        EXPECT_EQ(server.statements().size() - before, size_t(c.rights.size())) << "nothing but the rights is sent";
        // A box comes up only for a refused right, titled "ERROR"; a missing presentation or a key
        // pressed in the item list asks X04 and then stops without a word.
        if (!c.box.isEmpty()) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, c.box);
            EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        }
        // No window opened, so the grid was never disabled.
        EXPECT_TRUE(w.isEnabled());
        for (const char *name : {"frmCat_ArticulosGridTraslado", "frmCat_ArticulosGridAP", "frmCat_ArticulosGridOld"})
            EXPECT_EQ(FindOpenWindow(QLatin1String(name)), nullptr) << name;
        w.unload();
        processEvents();
        // Both rights are granted again and scriptGrid runs once more, so neither a refusal nor
        // the empty presentation answer reaches the next case.
        allow("X04", true);
        allow("IC0", true);
        scriptGrid();
    }
}

// One key event as the X server gives it with a US layout: the physical key
// keeps its scan code whatever the modifiers make of it ("=" with Shift is
// "+"). It goes where the keyboard focus is.
struct KeyStroke {
    QEvent::Type type;
    int key;
    // The physical key's code: the same for "=" and "+" typed on one key.
    quint32 scanCode;
    // What the layout makes of the key under the modifiers held at that moment.
    quint32 keysym;
    // A press of Shift carries no ShiftModifier and its release does; every stroke below is built
    // to match that.
    Qt::KeyboardModifiers modifiers;
    // The characters the event carries; empty for a modifier key.
    const char *text;
};
// Codes and keysyms as the X server reports them with a US layout; the equal key gives "=" alone
// and "+" with Shift.
constexpr quint32 kX11ShiftCode = 50, kX11EqualCode = 21, kX11KeypadPlusCode = 86;
constexpr quint32 kX11ShiftSym = 0xffe1, kX11PlusSym = 0x2b, kX11EqualSym = 0x3d, kX11KeypadPlusSym = 0xffab;

// Sends one key event synchronously to the focus widget and then runs queued events; unlike
// QTest::keyClick, a press and its release can carry different keys, keysyms and modifiers.
void strikeAtFocus(const KeyStroke &s)
{
    QWidget *focus = QApplication::focusWidget();
    // ASSERT here returns only from this helper; the test that called it goes on and records the
    // failure.
    ASSERT_NE(focus, nullptr);
    // The native modifiers are left at 0; only the Qt modifiers, the scan code and the keysym
    // describe the state.
    QKeyEvent event(s.type, s.key, s.modifiers, s.scanCode, s.keysym, 0, QString::fromLatin1(s.text));
    QApplication::sendEvent(focus, &event);
    processEvents();
}

TEST_F(GridWindowsTest, PlusOpensItsWindowWhicheverKeyIsLetGoFirst)
{
    // In this test, press and release are event types and hide the fixture's press().
    constexpr auto press = QEvent::KeyPress;
    constexpr auto release = QEvent::KeyRelease;
    const KeyStroke shiftDown{press, Qt::Key_Shift, kX11ShiftCode, kX11ShiftSym, Qt::NoModifier, ""};
    const KeyStroke shiftUp{release, Qt::Key_Shift, kX11ShiftCode, kX11ShiftSym, Qt::ShiftModifier, ""};
    const KeyStroke plusDown{press, Qt::Key_Plus, kX11EqualCode, kX11PlusSym, Qt::ShiftModifier, "+"};
    // Released while Shift is still held, the key is still "+".
    const KeyStroke plusUp{release, Qt::Key_Plus, kX11EqualCode, kX11PlusSym, Qt::ShiftModifier, "+"};
    // With Shift let go first, the key let go is "=".
    const KeyStroke equalUp{release, Qt::Key_Equal, kX11EqualCode, kX11EqualSym, Qt::NoModifier, "="};
    // The keypad's "+" keeps Key_Plus and its own keysym whether Shift is held or not; only the
    // modifiers change.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const KeyStroke padDown{press, Qt::Key_Plus, kX11KeypadPlusCode, kX11KeypadPlusSym, keypad, "+"};
    const KeyStroke padUp{release, Qt::Key_Plus, kX11KeypadPlusCode, kX11KeypadPlusSym, keypad, "+"};
    const KeyStroke shiftPadDown{press, Qt::Key_Plus, kX11KeypadPlusCode, kX11KeypadPlusSym, keypad | Qt::ShiftModifier,
                                 "+"};
    struct Case {
        const char *what;
        std::vector<KeyStroke> strokes;
    } const cases[] = {
        {"Shift and =, = let go first", {shiftDown, plusDown, plusUp, shiftUp}},
        {"Shift and =, Shift let go first", {shiftDown, plusDown, shiftUp, equalUp}},
        {"the keypad's +", {padDown, padUp}},
        {"Shift and the keypad's +, Shift let go first", {shiftDown, shiftPadDown, shiftUp, padUp}},
        {"Shift and the keypad's +, + let go first", {shiftDown, shiftPadDown, padUp, shiftUp}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &w = ready(true);
        // ready(true) leaves the focus on the presentation list, and strikeAtFocus relies on that.
        ASSERT_EQ(QApplication::focusWidget(), w.lvPresentaciones());
        const size_t before = server.statements().size();
        for (const KeyStroke &s : c.strokes)
            strikeAtFocus(s);
        // Exactly one X04 question, so the window is opened once for the press, not again for the
        // release or for "=".
        EXPECT_EQ(rightsAsked(before), QStringList{"X04"}) << "one key, one question";
        ui::Form *window = FindOpenWindow(QStringLiteral("frmCat_ArticulosGridAP"));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(child<QLabel>(*window, "IDARTICULOSRC")->text(), QStringLiteral("B'20"));
        // Both the window and the grid are unloaded, so the next sequence opens a fresh pair.
        window->unload();
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Shift, Ctrl or Alt pressed and let go alone in either list is no key of the grid: nothing is asked.
TEST_F(GridWindowsTest, LettingGoOfShiftCtrlOrAltAloneAsksNothing)
{
    constexpr auto press = QEvent::KeyPress;
    constexpr auto release = QEvent::KeyRelease;
    const struct {
        const char *what;
        int key;
        quint32 scanCode, keysym;
        Qt::KeyboardModifier modifier;
    } cases[] = {
        {"Shift", Qt::Key_Shift, kX11ShiftCode, kX11ShiftSym, Qt::ShiftModifier},
        {"Ctrl", Qt::Key_Control, 37, 0xffe3, Qt::ControlModifier},
        {"Alt", Qt::Key_Alt, 64, 0xffe9, Qt::AltModifier},
    };
    // Every modifier is tried in both lists, six cases in all.
    for (const bool inPresentations : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inPresentations ? " in the presentations" : " in the items"));
            auto &w = ready(inPresentations);
            const size_t before = server.statements().size();
            // The press carries no modifier and the release carries its own, as in KeyStroke.
            strikeAtFocus({press, c.key, c.scanCode, c.keysym, Qt::NoModifier, ""});
            strikeAtFocus({release, c.key, c.scanCode, c.keysym, c.modifier, ""});
            // Not even a right is asked: the statement count stays where it was.
            EXPECT_EQ(server.statements().size(), before);
            EXPECT_TRUE(w.isEnabled());
            w.unload();
            processEvents();
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The "+" window opened from the grid's second presentation, its keys where it
// put them.
frmCat_ArticulosGridAP &openPlusWindow(frmCat_ArticulosGrid &grid)
{
    // The char overload reaches the presentation list directly, whatever holds the focus.
    QTest::keyClick(grid.lvPresentaciones(), '+');
    processEvents();
    // QTest::qWaitForWindowActive waits until the window system reports the window active; the
    // focus checks that follow need that.
    auto *window = ui::FormRegistry::find<frmCat_ArticulosGridAP>();
    // An exception rather than ASSERT, because gtest ASSERTs only work in functions returning
    // void; a thrown exception fails the test.
    if (!window || !QTest::qWaitForWindowActive(window))
        throw std::runtime_error("the + window did not open");
    return *window;
}

// "Salir" leaves the "+" window without looking up what its code boxes hold,
// as its close box does: a look-up that failed would put its box up over the
// click and keep the window open.
TEST_F(GridWindowsTest, SalirOrTheCloseBoxOfThePlusWindowLooksNothingUpAndGivesTheGridBack)
{
    // Looked up while the test walks to a box; failing once there.
    server.on(QStringLiteral("vekGetEmpaques")).rows({"DESCRIPCION"});
    const struct {
        const char *what;
        const char *box;
        const char *typed;
        bool closeBox = false; // the window manager's, not "Salir"
    } cases[] = {
        {"the package box as the window opens", "IdEmpaque", ""},
        {"a package code half typed", "IdEmpaque", "7"},
        {"a measure code half typed", "IdMedida", "3"},
        {"the close box, a package code half typed", "IdEmpaque", "7", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &grid = ready(true);
        auto &plus = openPlusWindow(grid);
        auto *box = child<QLineEdit>(plus, c.box);
        // The package box may already have the focus as the window opens; otherwise a click gives
        // it the focus.
        if (keyboard() != box)
            QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(keyboard(), box);
        // Both look-ups fail only from here on, after the walk to the box, so any look-up made on
        // the way out would bring up an error box.
        server.on(QStringLiteral("vekGetEmpaques")).fails(QStringLiteral("Communication link failure"));
        server.on(QStringLiteral("vekGetMedidas")).fails(QStringLiteral("Communication link failure"));
        // The text goes to whichever box has the focus; an empty string types nothing.
        typeOnKeyboard(QLatin1String(c.typed));

        const size_t before = server.statements().size();
        if (c.closeBox)
            clickCloseBox(plus);
        else
            QTest::mouseClick(child<QPushButton>(plus, "btRegresar"), Qt::LeftButton);
        processEvents();
        // Nothing is sent at all after the click: neither code box is looked up on the way out.
        EXPECT_EQ(server.textsSince(before), QStringList());
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_ArticulosGridAP")), nullptr);
        EXPECT_TRUE(grid.isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), &grid);
        grid.unload();
        processEvents();
        // The package look-up answers without failing again, for the next case's walk to its box.
        server.on(QStringLiteral("vekGetEmpaques")).rows({"DESCRIPCION"});
    }
}

// Leaving the package code for any other control, "Grabar" included, looks
// it up: only "Salir" is spared.
TEST_F(GridWindowsTest, LeavingThePlusWindowsPackageCodeForAnyOtherControlLooksItUp)
{
    // Code 7 answers with the description "SACO".
    server.on(QStringLiteral("vekGetEmpaques"), {{"IDEMPAQUE", "7"}}).row({"DESCRIPCION"}, {"SACO"});
    const QString lookUp = QStringLiteral("EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=7");
    const struct {
        const char *what;
        const char *control; // clicked; nullptr: Tab
        const char *message; // the box that follows; nullptr: none
    } cases[] = {
        {"Tab", nullptr, nullptr},
        {"a click on the measure", "IdMedida", nullptr},
        {"a click on Grabar", "btActualizar", "La Medida es un campo Obligatorio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &grid = ready(true);
        auto &plus = openPlusWindow(grid);
        // The package box has the focus as the window opens.
        ASSERT_EQ(keyboard(), plus.IdEmpaque());
        typeOnKeyboard(QStringLiteral("7"));
        const size_t before = server.statements().size();
        if (c.control)
            QTest::mouseClick(child<QWidget>(plus, c.control), Qt::LeftButton);
        else
            pressKey(Qt::Key_Tab);
        processEvents();
        // Exactly one statement, the package look-up, whichever control takes the focus.
        EXPECT_EQ(server.textsSince(before), QStringList{lookUp});
        EXPECT_EQ(plus.EmpaqueDescripcion()->text(), QStringLiteral("SACO")) << "looked up before Grabar checks it";
        if (c.message)
            EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.message));
        else
            EXPECT_TRUE(dialogs.shown().empty());
        // The window stays open in every case, Grabar included, since its check refused.
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_ArticulosGridAP")), &plus);
        plus.unload();
        grid.unload();
        processEvents();
    }
}

TEST_F(GridWindowsTest, TheLegendNamesTheKeys)
{
    auto &w = openGrid();
    QStringList legends;
    // The labels' texts are joined with '|'; no expected text contains '|', so each one must sit
    // whole inside a single label.
    for (const QLabel *label : w.findChildren<QLabel *>())
        legends << label->text();
    const QString all = legends.join(u'|');
    for (const char *text :
         {"[F1] Traslado de Existencias", "[F10] Sistema Anterior", "[+] Presentacion a Partir de la Seleccionada"})
        EXPECT_TRUE(all.contains(QLatin1String(text))) << text;
    shot(w);
}

} // namespace
