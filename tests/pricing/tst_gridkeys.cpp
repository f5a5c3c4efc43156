// The keys of the item grid's lists: the rights asked on every key, the
// windows they open with what they hand over, and what they send.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/QtDialogs.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The item edit window as the grid knows it: it reads the hand-over values
// when it loads; a new item saved adds a row to the grid's item list; closed
// after a change it writes its description into the selected item row; it
// gives the grid back on closing.
class ItemWindow final : public ui::Form {
public:
    // The hand-over is read once, at construction, so each test sets gHand.gNewRecord before the
    // key press that opens the window. Later changes to gHand do not reach a window that is
    // already open, and newRecord is const to keep it that way.
    ItemWindow() : newRecord(gHand.gNewRecord), caller(gHand.gArticuloDataCaller)
    {
        setObjectName(QStringLiteral("frmCat_ArticulosData"));
        auto *layout = new QVBoxLayout(this);
        // The grid finds these fields by their object names and fills them. After F11 on item row
        // 2, the test expects IDArticulo to hold C-30. After Ins, it expects IDArticulo to be
        // empty.
        code = ui::addNamed<QLineEdit>(layout, "IDArticulo");
        description = ui::addNamed<QLineEdit>(layout, "Descripcion");
    }
    // Appends a row to the caller's item list, with the code in column 0 and the text in column 1.
    // Unlike onUnload, it does not check for a null caller, so it needs a caller that is still
    // alive.
    void saveNew(const QString &newCode, const QString &text)
    {
        // The item list is looked up by its object name, lvArticulos, on whichever window handed
        // itself over as the caller.
        auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"));
        const int row = items->addItem(newCode);
        items->setSubItem(row, 1, text);
    }
    void onUnload() override
    {
        // caller is a QPointer, so it turns null if the grid was destroyed first. In that case
        // nothing is written back and nothing is re-enabled.
        if (!caller)
            return;
        // Only an edit writes back into the selected row. A new item has already added its own row
        // through saveNew, so writing here as well would overwrite whichever row is selected.
        if (!newRecord) {
            auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"));
            items->setSubItem(items->selectedRow(), 1, description->text());
        }
        // The grid is disabled while this window is open, as the tests check. It must be enabled
        // again before ui::activate can give it back the focus.
        caller->setEnabled(true);
        ui::activate(caller);
    }
    // These fields are public so that the tests can check what the grid handed over and can drive
    // the description.
    const bool newRecord;
    QPointer<QWidget> caller;
    QLineEdit *code;
    QLineEdit *description;
};

// The code substitution window: two labels set before it shows.
class CodeWindow final : public ui::Form {
public:
    CodeWindow()
    {
        // The object name is the name the window is bound to, and FormRegistry lookups go by it.
        setObjectName(QStringLiteral("frmCat_ArticulosGridCodigo"));
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLabel>(layout, "IdActual");
        ui::addNamed<QLabel>(layout, "Descripcion");
    }
};

// A window of another issue or folder as the grid sees it: labels with a
// caption and a Tag, set before it shows.
struct LabelledDesign {
    const char *name;
    std::vector<const char *> labels;
};
// Each N is a distinct type with its own static design. Six windows can therefore share one class
// body, as long as each design is set before that window is constructed.
template <int N> class Labelled final : public ui::Form {
public:
    static inline LabelledDesign design;
    Labelled()
    {
        setObjectName(QLatin1String(design.name));
        // The caption is set equal to the window's name.
        setCaption(QLatin1String(design.name));
        auto *layout = new QVBoxLayout(this);
        for (const char *l : design.labels)
            ui::addNamed<QLabel>(layout, l);
    }
};

// Both rights are granted by default, so each test only revokes the one it is about.
class GridKeysTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // X04 is asked on every key of both lists, and IC0 on F11.
        allow("X04", true);
        allow("IC0", true);
    }
    // The statements a key sent after its rights were asked.
    QStringList sentBesidesRights(size_t from) const
    {
        // Drops the rights checks, which are the statements starting with "Exec vekPermisos", and
        // keeps every other statement sent from index from onward. The prefix check is
        // case-sensitive.
        QStringList sent;
        for (const QString &text : server.textsSince(from))
            if (!text.startsWith(QLatin1String("Exec vekPermisos")))
                sent << text;
        return sent;
    }
    // A member, so ItemWindow stays bound to frmCat_ArticulosData for the whole test.
    // FormRegistry::find<ItemWindow> then finds the windows the grid opens under that name.
    WindowStandIn itemWindow = WindowStandIn::of<ItemWindow>(QStringLiteral("frmCat_ArticulosData"));
};

TEST_F(GridKeysTest, WithoutX04EveryItemKeyShowsTheRefusalOnceAndDoesNothingMore)
{
    // Revokes X04 after SetUp granted it.
    allow("X04", false);
    auto &w = searched();
    // Each of these keys is checked for the same outcome. It asks X04 once, sends nothing else,
    // shows exactly one box titled ERROR, and leaves the grid enabled.
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F7, Qt::Key_Up}) {
        const size_t before = server.statements().size();
        QTest::keyClick(w.lvArticulos(), key);
        EXPECT_EQ(rightsAsked(before), QStringList{"X04"}) << key;
        EXPECT_EQ(sentBesidesRights(before), QStringList()) << key;
        // takeOne consumes the box, so the next key starts with no boxes pending.
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, kRefusalX04);
        EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        EXPECT_TRUE(w.isEnabled());
    }
    // A key held down repeats its release: only the last one counts.
    const size_t before = server.statements().size();
    // The last argument marks the release as an auto-repeat. Such a release must send no statement
    // and open no item window.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w.lvArticulos(), &repeated);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(ui::FormRegistry::find<ItemWindow>(), nullptr);
}

TEST_F(GridKeysTest, WithoutX04EnterClosesTheRefusalBoxForGood)
{
    // The real box: Enter goes down in the box and closes it, and its release
    // comes up wherever the focus is then, back in the list.
    allow("X04", false);
    auto &w = searched();
    ui::ListView *list = w.lvPresentaciones();
    list->setFocus();
    ui::QtDialogs real;
    ui::setDialogs(&real);
    // The guard puts the recording dialogs back even if an ASSERT below leaves the test early.
    const auto giveBack = qScopeGuard([this] { ui::setDialogs(&dialogs); });
    QStringList boxes;
    QTimer closer;
    // The timer polls every 5 ms. Ticks that find no visible modal message box do nothing.
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The Enter press goes to the box's focus widget when it has one, which is normally its
        // default button.
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &enter);
    });
    closer.start();
    // The press goes down in the list. The release asks X04, finds it refused, and opens the box
    // that the timer then closes.
    QTest::keyClick(list, Qt::Key_Down);
    processEvents();
    // Exactly one box appeared, so the click asked once.
    ASSERT_EQ(boxes, QStringList{kRefusalX04});
    // The desktop gives the grid its activation back when the box goes, and
    // with it the focus to the list (the headless platform leaves that to us).
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), list);
    QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // This release reaches the list, but its press went to the box. By the rule tested next, such
    // a release must ask nothing and show no second box.
    QApplication::sendEvent(QApplication::focusWidget(), &enterUp);
    processEvents();
    // The timer is stopped only after the last release, so a second box would still be caught and
    // recorded.
    closer.stop();
    EXPECT_EQ(boxes, QStringList{kRefusalX04}) << "the Enter that closed the box asks nothing";
}

TEST_F(GridKeysTest, AReleaseAsksOnlyForAKeyPressedInTheList)
{
    allow("X04", false);
    auto &w = searched();
    // Each case presses a key in one widget, checks that the focus has moved to releasedIn, then
    // releases the key there. Only a release whose press went down in that same list asks X04.
    struct Case {
        const char *what;
        QWidget *pressedIn;
        Qt::Key key;
        QWidget *releasedIn;
        bool asks;
    } const cases[] = {
        // Enter searches and takes the focus to the items when it goes down.
        {"Enter in the family box", w.IdFamilia(), Qt::Key_Return, w.lvArticulos(), false},
        // Enter goes on to the presentations when it goes down.
        {"Enter in the items", w.lvArticulos(), Qt::Key_Return, w.lvPresentaciones(), false},
        {"Esc in the presentations", w.lvPresentaciones(), Qt::Key_Escape, w.lvArticulos(), false},
        {"a key of the items", w.lvArticulos(), Qt::Key_Down, w.lvArticulos(), true},
        {"a key of the presentations", w.lvPresentaciones(), Qt::Key_F3, w.lvPresentaciones(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The press needs the focus on its widget so that the grid's own key handling sees it.
        c.pressedIn->setFocus();
        QTest::keyPress(c.pressedIn, c.key);
        processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.releasedIn);
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        QTest::keyRelease(c.releasedIn, c.key);
        EXPECT_EQ(rightsAsked(before), c.asks ? QStringList{"X04"} : QStringList());
        if (c.asks) {
            EXPECT_EQ(dialogs.takeOne().text, kRefusalX04);
        } else {
            // When nothing is asked, the box count must not grow.
            EXPECT_EQ(dialogs.shown().size(), boxes);
        }
    }
}

TEST_F(GridKeysTest, InsAndF11OpenTheItemWindowWithWhatTheyHandOver)
{
    // ic0 is the IC0 grant. opens and newRecord are what the window must show, and rights are the
    // codes asked, in order.
    struct Case {
        Qt::Key key;
        bool ic0;
        bool opens;
        bool newRecord;
        QStringList rights;
    };
    const Case cases[] = {
        {Qt::Key_Insert, false, true, true, {"X04"}},
        {Qt::Key_F11, false, false, false, {"X04", "IC0"}},
        {Qt::Key_F11, true, true, false, {"X04", "IC0"}},
    };
    for (const Case &c : cases) {
        allow("IC0", c.ic0);
        auto &w = searched();
        // Row 2 is selected, and the edit window is expected to receive its code as C-30.
        w.lvArticulos()->setCurrentIndex(w.lvArticulos()->model()->index(2, 0));
        // Set to the opposite of what is expected, so the check on newRecord proves that the grid
        // itself wrote the value before opening the window.
        gHand.gNewRecord = !c.newRecord;
        const size_t before = server.statements().size();
        QTest::keyClick(w.lvArticulos(), c.key);
        EXPECT_EQ(rightsAsked(before), c.rights);
        auto *item = ui::FormRegistry::find<ItemWindow>();
        if (!c.opens) {
            EXPECT_EQ(item, nullptr);
            // With IC0 refused, no window exists, the IC0 refusal is shown, and the grid stays
            // enabled.
            EXPECT_EQ(dialogs.takeOne().text, kRefusalIC0);
            EXPECT_TRUE(w.isEnabled());
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->newRecord, c.newRecord);
            EXPECT_EQ(item->caller.data(), &w);
            EXPECT_EQ(item->code->text(), c.newRecord ? QString() : QStringLiteral("C-30"));
            // The grid is disabled while the item window is open. Unloading the window runs
            // onUnload, which enables it again.
            EXPECT_FALSE(w.isEnabled());
            item->unload();
            processEvents();
            EXPECT_TRUE(w.isEnabled());
        }
        // The grid is unloaded at the end of each case, before the next case calls searched().
        w.unload();
        processEvents();
    }
}

TEST_F(GridKeysTest, TheItemWindowWritesBackAndTheGridReadsThePresentationsOnReturn)
{
    auto &w = searched();
    QTest::keyClick(w.lvArticulos(), Qt::Key_Insert);
    auto *item = ui::FormRegistry::find<ItemWindow>();
    ASSERT_NE(item, nullptr);
    // The search leaves three rows, so the saved item lands at index 3.
    item->saveNew(QStringLiteral("D-40"), QStringLiteral("SAL"));
    item->unload();
    processEvents();
    EXPECT_EQ(rowOf(w.lvArticulos(), 3), (QStringList{"D-40", "SAL"}));

    // The selection is still on row 0 after the insert, so F11 edits B'20.
    QTest::keyClick(w.lvArticulos(), Qt::Key_F11);
    item = ui::FormRegistry::find<ItemWindow>();
    ASSERT_NE(item, nullptr);
    item->description->setText(QStringLiteral("ARROZ PRECOCIDO"));
    const size_t before = server.statements().size();
    // Closing the edit window writes the new description into row 0. It also has the grid re-read
    // the current item.
    item->unload();
    processEvents();
    EXPECT_EQ(rowOf(w.lvArticulos(), 0), (QStringList{"B'20", "ARROZ PRECOCIDO"}));
    EXPECT_TRUE(w.lvArticulos()->hasFocus());
    // This is the re-read in order: the item (option 11), its presentations (option M), the first
    // presentation's audit (205, option 12) and its price detail (table 7001). The apostrophe in
    // B'20 is doubled inside the quoted value.
    EXPECT_EQ(sentBesidesRights(before), (QStringList{"EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='B''20'",
                                                      "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'",
                                                      "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205",
                                                      "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7001"}))
        << "back in the item list, the current item is read again";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridKeysTest, DelAsksThenDeactivatesAndSearchesAgain)
{
    // The search that Del repeats after a deactivation. It matches the criterion ARROZ set below.
    const QString search = QStringLiteral("Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '', @CONSULTA='ARROZ'");
    const QString deactivate =
        QStringLiteral("Exec vekSetArticulos @OPCION = 'U', @IDARTICULO = 'B''20', @USUARIO = 'o''hara'");
    struct Case {
        ui::Answer answer;
        // An empty refusal means the answer carries no error, 0 and "".
        QVariantList refusal; // the answer's error columns
        QStringList sent;
        QString error;
    };
    const Case cases[] = {
        {ui::Answer::No, {}, {}, {}},
        {ui::Answer::Yes, {0, ""}, {deactivate, search}, {}},
        {ui::Answer::Yes, {1, "EL ARTICULO TIENE EXISTENCIAS"}, {deactivate, search}, "EL ARTICULO TIENE EXISTENCIAS"},
    };
    for (const Case &c : cases) {
        // The user name holds an apostrophe, so the deactivation shows it doubled as 'o''hara'.
        signIn(QStringLiteral("o'hara"));
        allow("X04", true);
        server.on(QStringLiteral("vekSetArticulos"))
            .row({"ERRNUM", "ERRDESC"}, c.refusal.isEmpty() ? QVariantList{0, ""} : c.refusal);
        auto &w = openGrid();
        w.Criterio()->setText(QStringLiteral("ARROZ"));
        searchAll(w);
        const size_t before = server.statements().size();
        dialogs.answer(c.answer);
        QTest::keyClick(w.lvArticulos(), Qt::Key_Delete);
        // The question is the last box shown, or the one before it when an error box followed.
        const Box question = dialogs.shown()[dialogs.shown().size() - (c.error.isEmpty() ? 1 : 2)];
        EXPECT_EQ(question.text, QStringLiteral("Esta seguro de desactivar el artículo:\rB'20 - ARROZ BLANCO"));
        EXPECT_EQ(question.title, QStringLiteral("Desactivar?"));
        EXPECT_EQ(question.icon, ui::Icon::Question);
        EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(dialogs.shown().back().text, c.error);
            EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Error"));
        }
        EXPECT_EQ(sentBesidesRights(before), c.sent);
        // The search is scripted to return the same three items, so the count does not drop.
        EXPECT_EQ(w.lvArticulos()->count(), 3);
        if (c.answer == ui::Answer::Yes)
            EXPECT_EQ(w.lvPresentaciones()->count(), 0) << "the search empties the presentations";
        else
            EXPECT_EQ(w.lvPresentaciones()->count(), 3);
        w.unload();
        processEvents();
    }
}

TEST_F(GridKeysTest, F7OpensTheCodeSubstitutionOnceItExists)
{
    auto &w = openGrid();
    w.lvArticulos()->setFocus();
    // F7 on an empty list opens nothing and keeps the grid enabled.
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    EXPECT_TRUE(w.isEnabled()) << "an empty list";

    // Another test may have registered the folder's windows.
    UnregisterWindow(QStringLiteral("frmCat_ArticulosGridCodigo"));
    searchAll(w);
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    EXPECT_TRUE(w.isEnabled()) << "no substitution window yet";

    // A local, so CodeWindow stays bound to the name until the end of this test.
    WindowStandIn code = WindowStandIn::of<CodeWindow>(QStringLiteral("frmCat_ArticulosGridCodigo"));
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    auto *window = ui::FormRegistry::find<CodeWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The labels carry the selected item's code and description.
    EXPECT_EQ(child<QLabel>(*window, "IdActual")->text(), QStringLiteral("B'20"));
    EXPECT_EQ(child<QLabel>(*window, "Descripcion")->text(), QStringLiteral("ARROZ BLANCO"));
    // The grid stays disabled while the code window is open. No box appears on this path.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace

namespace {

// The presentation keys, with every window they may open standing by.
class PresentationKeysTest : public GridKeysTest {
protected:
    // The designs are assigned here, and each Labelled window reads its design only in its
    // constructor. A window built before this point would have no labels.
    void SetUp() override
    {
        GridKeysTest::SetUp();
        // VC2 is asked on F12.
        allow("VC2", true);
        Labelled<1>::design = {"frmCat_ArticulosGridHijos", {"IdArticulo", "IdPresentacion"}};
        Labelled<2>::design = {"frmCat_ArticulosFotos", {"IDArticulo", "Articulo", "Presentacion"}};
        Labelled<3>::design = {"frmCat_ArticulosGridPRegional", {"IdArticulo", "Descripcion", "Presentacion"}};
        Labelled<4>::design = {"frmCat_ArticulosGridCostoRecompra", {"lArticulo", "lPresentacion"}};
        Labelled<5>::design = {"frmCat_ArticulosPresentacionesData", {"IDARTICULOSRC", "DescripcionSrc"}};
        Labelled<6>::design = {"frmCat_ListasPreciosPre", {"IDTabla"}};
    }
    // The open window of a name other than the grid and its price detail, or null.
    static ui::Form *opened(const char *name) { return FindOpenWindow(QLatin1String(name)); }

    // Each Labelled<N> is bound to the same name its design carries. opened() therefore finds it
    // by that name.
    WindowStandIn children = WindowStandIn::of<Labelled<1>>(QStringLiteral("frmCat_ArticulosGridHijos"));
    WindowStandIn pictures = WindowStandIn::of<Labelled<2>>(QStringLiteral("frmCat_ArticulosFotos"));
    WindowStandIn regional = WindowStandIn::of<Labelled<3>>(QStringLiteral("frmCat_ArticulosGridPRegional"));
    WindowStandIn repurchase = WindowStandIn::of<Labelled<4>>(QStringLiteral("frmCat_ArticulosGridCostoRecompra"));
    WindowStandIn presentation = WindowStandIn::of<Labelled<5>>(QStringLiteral("frmCat_ArticulosPresentacionesData"));
    WindowStandIn price = WindowStandIn::of<Labelled<6>>(QStringLiteral("frmCat_ListasPreciosPre"));
};

TEST_F(PresentationKeysTest, EachKeyOpensItsWindowWithTheLabelsSetBeforeShowing)
{
    // A label is checked by its object name, its expected text and its expected Tag, as the grid
    // set them before showing the window.
    struct Label {
        const char *name;
        const char *caption;
        const char *tag;
    };
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList rights;
        const char *window;
        std::vector<Label> labels;
        bool gridEnabled;
    };
    // Every case selects presentation row 1, which is 206 BOLSA 5 LB. Shift+F2 hands over only the
    // item, Ins hands over only the item code, and F12 hands over table 7002. F3, F6 and F9 leave
    // the grid enabled; the other keys disable it.
    const Case cases[] = {
        {"F2",
         Qt::Key_F2,
         Qt::NoModifier,
         {"X04"},
         "frmCat_ArticulosGridHijos",
         {{"IdArticulo", "B'20 ARROZ BLANCO", "B'20"}, {"IdPresentacion", "BOLSA 5 LB", "206"}},
         false},
        {"Shift+F2",
         Qt::Key_F2,
         Qt::ShiftModifier,
         {"X04"},
         "frmCat_ArticulosGridHijos",
         {{"IdArticulo", "B'20 ARROZ BLANCO", "B'20"}},
         false},
        {"F3",
         Qt::Key_F3,
         Qt::NoModifier,
         {"X04"},
         "frmCat_ArticulosFotos",
         {{"IDArticulo", "B'20", ""}, {"Articulo", "ARROZ BLANCO", ""}, {"Presentacion", "BOLSA 5 LB", "206"}},
         true},
        {"F5",
         Qt::Key_F5,
         Qt::NoModifier,
         {"X04"},
         "frmCat_ArticulosGridPRegional",
         {{"IdArticulo", "B'20", ""}, {"Descripcion", "ARROZ BLANCO", ""}, {"Presentacion", "BOLSA 5 LB", "206"}},
         false},
        {"F6",
         Qt::Key_F6,
         Qt::NoModifier,
         {"X04"},
         "frmCat_ArticulosGridCostoRecompra",
         {{"lArticulo", "ARROZ BLANCO", ""}, {"lPresentacion", "BOLSA 5 LB", "206"}},
         true},
        {"F11",
         Qt::Key_F11,
         Qt::NoModifier,
         {"X04", "IC0"},
         "frmCat_ArticulosPresentacionesData",
         {{"IDARTICULOSRC", "B'20", ""}, {"DescripcionSrc", "ARROZ BLANCO", ""}},
         false},
        {"Ins",
         Qt::Key_Insert,
         Qt::NoModifier,
         {"X04"},
         "frmCat_ArticulosPresentacionesData",
         {{"IDARTICULOSRC", "B'20", ""}},
         false},
        {"F12",
         Qt::Key_F12,
         Qt::NoModifier,
         {"X04", "VC2"},
         "frmCat_ListasPreciosPre",
         {{"IDTabla", "7002", ""}},
         false},
        {"F9", Qt::Key_F9, Qt::NoModifier, {"X04"}, "frmCat_ArticulosGridDetalle", {}, true},
    };
    for (const Case &c : cases) {
        auto &w = searched();
        w.lvPresentaciones()->setFocus();
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
        // Set to the opposite of what is expected: false before Ins and true before F11. The check
        // below then shows that the grid wrote the flag.
        gHand.gNewRecord = c.key != Qt::Key_Insert;
        const size_t before = server.statements().size();
        QTest::keyClick(w.lvPresentaciones(), c.key, c.modifiers);
        EXPECT_EQ(rightsAsked(before), c.rights) << c.what;
        // Opening a window sends only the rights checks.
        EXPECT_EQ(sentBesidesRights(before), QStringList()) << c.what;
        ui::Form *window = opened(c.window);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_TRUE(window->isVisible()) << c.what;
        for (const Label &l : c.labels) {
            EXPECT_EQ(child<QLabel>(*window, l.name)->text(), QString::fromUtf8(l.caption)) << c.what << l.name;
            EXPECT_EQ(ControlTag(child<QLabel>(*window, l.name)), QString::fromUtf8(l.tag)) << c.what << l.name;
        }
        EXPECT_EQ(w.isEnabled(), c.gridEnabled) << c.what;
        if (c.key == Qt::Key_F11 || c.key == Qt::Key_Insert) {
            // F11 and Ins hand over through gHand.gPresentacionDataCaller. F12 hands over through
            // gCallerForm.
            EXPECT_EQ(gHand.gNewRecord, c.key == Qt::Key_Insert);
            EXPECT_EQ(gHand.gPresentacionDataCaller.data(), &w);
        }
        if (c.key == Qt::Key_F12) {
            EXPECT_EQ(gHand.gCallerForm.data(), &w);
        }
        // The window and the grid are both unloaded, so the next case opens everything afresh.
        window->unload();
        w.unload();
        processEvents();
    }
    // Across all the cases, no box appeared.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PresentationKeysTest, RefusalsAndEmptyListsOpenNothing)
{
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, bool>> rights;
        const char *agency;
        const char *central;
        bool emptyList;
        Qt::Key key;
        QStringList asked;
        QString box;
    };
    // Keys that are limited to the central agency show this message.
    const QString central = QStringLiteral("Este proceso solo se puede realizar en la agencia central");
    // The agency codes c1 and C1 are compared with case, so they count as different agencies.
    // Empty-list cases ask only X04 and then stop without a box.
    const Case cases[] = {
        {"no X04", {{"X04", false}}, "01", "01", false, Qt::Key_F12, {"X04"}, kRefusalX04},
        {"no X04, an arrow", {{"X04", false}}, "01", "01", false, Qt::Key_Up, {"X04"}, kRefusalX04},
        {"no IC0", {{"IC0", false}}, "01", "01", false, Qt::Key_F11, {"X04", "IC0"}, kRefusalIC0},
        {"no VC2",
         {{"VC2", false}},
         "01",
         "01",
         false,
         Qt::Key_F12,
         {"X04", "VC2"},
         QStringLiteral("NO POSEE ACCESO A ESTA OPCION [VC2], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA")},
        {"another agency by case", {}, "c1", "C1", false, Qt::Key_F2, {"X04"}, central},
        {"empty F11", {}, "01", "01", true, Qt::Key_F11, {"X04"}, {}},
        {"empty F12", {}, "01", "01", true, Qt::Key_F12, {"X04"}, {}},
        {"empty F4", {}, "01", "01", true, Qt::Key_F4, {"X04"}, {}},
        {"empty F6", {}, "01", "01", true, Qt::Key_F6, {"X04"}, {}},
        {"empty F8", {}, "01", "01", true, Qt::Key_F8, {"X04"}, {}},
        {"empty Del", {}, "01", "01", true, Qt::Key_Delete, {"X04"}, {}},
    };
    for (const Case &c : cases) {
        for (const auto &[code, granted] : c.rights)
            allow(code, granted);
        // The agency and the central agency are set for each case, and "01"/"01" makes the current
        // agency the central one.
        gSys.gIdAgencia = QLatin1String(c.agency);
        gSys.gIdCentral = QLatin1String(c.central);
        if (c.emptyList)
            server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}}).rows(kPresentationColumns);
        auto &w = searched();
        w.lvPresentaciones()->setFocus();
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        QTest::keyClick(w.lvPresentaciones(), c.key);
        EXPECT_EQ(rightsAsked(before), c.asked) << c.what;
        EXPECT_EQ(sentBesidesRights(before), QStringList()) << c.what;
        if (c.box.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), boxes) << c.what;
        } else {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, c.box) << c.what;
            // Every refusal on this path is an Information box.
            EXPECT_EQ(box.icon, ui::Icon::Information);
        }
        EXPECT_TRUE(w.isEnabled()) << c.what;
        // Every loaded form other than the grid must be hidden, which shows that no key opened
        // anything.
        for (ui::Form *f : ui::FormRegistry::loaded())
            EXPECT_TRUE(f == &w || !f->isVisible()) << c.what << " opened " << f->objectName().toStdString();
        w.unload();
        processEvents();
        // All rights are granted again and the grid's statements are scripted afresh, so one
        // case's refusal or empty list does not carry into the next.
        for (const char *code : {"X04", "IC0", "VC2"})
            allow(code, true);
        scriptGrid();
    }
}

TEST_F(PresentationKeysTest, InsOnAnItemWithoutPresentationsOpensANewOne)
{
    // With no presentations, Ins still opens the presentation window as a new record for the item.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}}).rows(kPresentationColumns);
    auto &w = searched();
    w.lvPresentaciones()->setFocus();
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_Insert);
    ui::Form *window = opened("frmCat_ArticulosPresentacionesData");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(child<QLabel>(*window, "IDARTICULOSRC")->text(), QStringLiteral("B'20"));
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(PresentationKeysTest, F8AsksTheServerAndShowsItsMarkOnTheSamePresentation)
{
    // The mark statement returns no rows, and F8 shows no error for it.
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "04"}}).rows({});
    auto &w = searched();
    w.lvPresentaciones()->setFocus();
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(2, 0));
    // This script is set after the search, so the first read uses the original rows. The reload
    // after F8 returns these rows, in which 207 carries -1 in its last column.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}})
        .rows(kPresentationColumns, {{0, "", 205, 7001, "BOLSA 1 LB", "", 1, 1, 1, 1, 1, 1},
                                     {0, "", 206, 7002, "BOLSA 5 LB", "", 1, 1, 1, 1, 1, 0},
                                     {0, "", 207, 7003, "QUINTAL", "", 1, 1, 1, 1, 1, -1}});
    const size_t before = server.statements().size();
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_F8);
    // F8 marks presentation 207 for user ana, then reloads. The reload covers the item, its
    // presentations, and 207's audit and price detail, table 7003.
    EXPECT_EQ(sentBesidesRights(before),
              (QStringList{"Exec vekSetArticulos @OPCION = '04', @IDPRESENTACION = 207, @idUSUARIO = 'ana'",
                           "EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='B''20'",
                           "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'",
                           "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=207",
                           "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7003"}));
    EXPECT_EQ(w.selectedPresentationRow(), 2) << "the presentation stays chosen";
    // The cell shows * from the reloaded row, not from any local toggle.
    EXPECT_EQ(w.presentationCell(presentation_col::Excento), QStringLiteral("*")) << "as the server keeps it";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PresentationKeysTest, DelAsksThenDeactivatesAndReloads)
{
    struct Case {
        ui::Answer answer;
        QVariantList error;
        QString shownError;
    };
    // Each case scripts the deactivation's error row. Only the third case returns an error.
    const Case cases[] = {
        {ui::Answer::No, {0, ""}, {}},
        {ui::Answer::Yes, {0, ""}, {}},
        {ui::Answer::Yes, {1, "LA PRESENTACION TIENE EXISTENCIAS"}, "LA PRESENTACION TIENE EXISTENCIAS"},
    };
    for (const Case &c : cases) {
        server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, c.error);
        auto &w = searched();
        w.lvPresentaciones()->setFocus();
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
        const size_t before = server.statements().size();
        dialogs.answer(c.answer);
        // The deactivation key here is Ctrl+Del.
        QTest::keyClick(w.lvPresentaciones(), Qt::Key_Delete, Qt::ControlModifier);
        const std::vector<Box> &boxes = dialogs.shown();
        // The question is the last box, or the one before the error box.
        const Box &question = boxes[boxes.size() - (c.shownError.isEmpty() ? 1 : 2)];
        EXPECT_EQ(question.text,
                  QStringLiteral("Esta seguro de desactivar la presentacion:\rB'20 - ARROZ BLANCO\rBOLSA 5 LB"));
        EXPECT_EQ(question.title, QStringLiteral("Desactivar?"));
        EXPECT_EQ(question.icon, ui::Icon::Question);
        if (!c.shownError.isEmpty()) {
            EXPECT_EQ(boxes.back().text, c.shownError);
        }
        const QStringList sent = sentBesidesRights(before);
        if (c.answer == ui::Answer::No) {
            EXPECT_EQ(sent, QStringList());
            EXPECT_EQ(w.selectedPresentationRow(), 1);
        } else {
            // A Yes answer sends five statements even when the server reports an error. They are
            // the deactivation of 206 and then the reload.
            ASSERT_EQ(sent.size(), 5);
            EXPECT_EQ(sent[0],
                      QStringLiteral("Exec vekSetArticulos @OPCION = 'V', @IDPRESENTACION = 206, @USUARIO = 'ana'"));
            EXPECT_EQ(sent[2], QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'"));
            // After the reload, the selection moves to the first presentation instead of staying
            // on row 1.
            EXPECT_EQ(w.selectedPresentationRow(), 0) << "the first presentation after the reload";
        }
        w.unload();
        processEvents();
    }
}

TEST_F(PresentationKeysTest, F7ActsAsTheItemListsKeyAndAsksTheRightAgain)
{
    WindowStandIn code = WindowStandIn::of<CodeWindow>(QStringLiteral("frmCat_ArticulosGridCodigo"));
    auto &w = searched();
    w.lvPresentaciones()->setFocus();
    const size_t before = server.statements().size();
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_F7);
    // X04 is asked twice: once as a presentation key, then again when F7 runs the item list's
    // handling.
    EXPECT_EQ(rightsAsked(before), (QStringList{"X04", "X04"}));
    auto *window = ui::FormRegistry::find<CodeWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(child<QLabel>(*window, "IdActual")->text(), QStringLiteral("B'20"));
    EXPECT_FALSE(w.isEnabled());
}

} // namespace
