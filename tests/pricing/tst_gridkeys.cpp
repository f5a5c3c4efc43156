// The keys of the item grid's lists: the rights asked on every key, the
// windows they open with what they hand over, and what they send.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kRefusalX04 =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X04], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
const QString kRefusalIC0 =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [IC0], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");

// The item edit window as the grid knows it: it reads the hand-over values
// when it loads; a new item saved adds a row to the grid's item list; closed
// after a change it writes its description into the selected item row; it
// gives the grid back on closing.
class ItemWindow final : public ui::Form {
public:
    ItemWindow() : newRecord(gHand.gNewRecord), caller(gHand.gArticuloDataCaller)
    {
        setObjectName(QStringLiteral("frmCat_ArticulosData"));
        auto *layout = new QVBoxLayout(this);
        code = ui::addNamed<QLineEdit>(layout, "IDArticulo");
        description = ui::addNamed<QLineEdit>(layout, "Descripcion");
    }
    void saveNew(const QString &newCode, const QString &text)
    {
        auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"));
        const int row = items->addItem(newCode);
        items->setSubItem(row, 1, text);
    }
    void onUnload() override
    {
        if (!caller)
            return;
        if (!newRecord) {
            auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"));
            items->setSubItem(items->selectedRow(), 1, description->text());
        }
        caller->setEnabled(true);
        ui::activate(caller);
    }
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
        setObjectName(QStringLiteral("frmCat_ArticulosGridCodigo"));
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLabel>(layout, "IdActual");
        ui::addNamed<QLabel>(layout, "Descripcion");
    }
};

class GridKeysTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        allow("X04", true);
        allow("IC0", true);
    }
    void allow(const char *code, bool granted)
    {
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", code}}).row({"ERROR"}, {granted ? 1 : 0});
    }
    // The statements a key sent after its rights were asked.
    QStringList sentBesidesRights(size_t from) const
    {
        QStringList sent;
        for (const QString &text : server.textsSince(from))
            if (!text.startsWith(QLatin1String("Exec vekPermisos")))
                sent << text;
        return sent;
    }
    QStringList rightsAsked(size_t from) const
    {
        QStringList asked;
        for (size_t i = from; i < server.statements().size(); ++i)
            if (server.statements()[i].procedure == QLatin1String("vekPermisos"))
                asked << server.statements()[i].param(QStringLiteral("IDMENU"));
        return asked;
    }
    WindowStandIn itemWindow = WindowStandIn::of<ItemWindow>(QStringLiteral("frmCat_ArticulosData"));
};

TEST_F(GridKeysTest, WithoutX04EveryItemKeyShowsTheRefusalOnceAndDoesNothingMore)
{
    allow("X04", false);
    auto &w = searched();
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F7, Qt::Key_Up}) {
        const size_t before = server.statements().size();
        QTest::keyClick(w.lvArticulos(), key);
        EXPECT_EQ(rightsAsked(before), QStringList{"X04"}) << key;
        EXPECT_EQ(sentBesidesRights(before), QStringList()) << key;
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, kRefusalX04);
        EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        EXPECT_TRUE(w.isEnabled());
    }
    // A key held down repeats its release: only the last one counts.
    const size_t before = server.statements().size();
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(w.lvArticulos(), &repeated);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(ui::FormRegistry::find<ItemWindow>(), nullptr);
}

TEST_F(GridKeysTest, InsAndF11OpenTheItemWindowWithWhatTheyHandOver)
{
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
        w.lvArticulos()->setCurrentIndex(w.lvArticulos()->model()->index(2, 0));
        gHand.gNewRecord = !c.newRecord;
        const size_t before = server.statements().size();
        QTest::keyClick(w.lvArticulos(), c.key);
        EXPECT_EQ(rightsAsked(before), c.rights);
        auto *item = ui::FormRegistry::find<ItemWindow>();
        if (!c.opens) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(dialogs.takeOne().text, kRefusalIC0);
            EXPECT_TRUE(w.isEnabled());
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->newRecord, c.newRecord);
            EXPECT_EQ(item->caller.data(), &w);
            EXPECT_EQ(item->code->text(), c.newRecord ? QString() : QStringLiteral("C-30"));
            EXPECT_FALSE(w.isEnabled());
            item->unload();
            processEvents();
            EXPECT_TRUE(w.isEnabled());
        }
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
    item->saveNew(QStringLiteral("D-40"), QStringLiteral("SAL"));
    item->unload();
    processEvents();
    EXPECT_EQ(rowOf(w.lvArticulos(), 3), (QStringList{"D-40", "SAL"}));

    QTest::keyClick(w.lvArticulos(), Qt::Key_F11);
    item = ui::FormRegistry::find<ItemWindow>();
    ASSERT_NE(item, nullptr);
    item->description->setText(QStringLiteral("ARROZ PRECOCIDO"));
    const size_t before = server.statements().size();
    item->unload();
    processEvents();
    EXPECT_EQ(rowOf(w.lvArticulos(), 0), (QStringList{"B'20", "ARROZ PRECOCIDO"}));
    EXPECT_TRUE(w.lvArticulos()->hasFocus());
    EXPECT_EQ(sentBesidesRights(before), (QStringList{"EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='B''20'",
                                                      "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'",
                                                      "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205",
                                                      "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7001"}))
        << "back in the item list, the current item is read again";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridKeysTest, DelAsksThenDeactivatesAndSearchesAgain)
{
    const QString search = QStringLiteral("Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '', @CONSULTA='ARROZ'");
    const QString deactivate =
        QStringLiteral("Exec vekSetArticulos @OPCION = 'U', @IDARTICULO = 'B''20', @USUARIO = 'o''hara'");
    struct Case {
        ui::Answer answer;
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
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    EXPECT_TRUE(w.isEnabled()) << "an empty list";

    searchAll(w);
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    EXPECT_TRUE(w.isEnabled()) << "no substitution window yet";

    WindowStandIn code = WindowStandIn::of<CodeWindow>(QStringLiteral("frmCat_ArticulosGridCodigo"));
    QTest::keyClick(w.lvArticulos(), Qt::Key_F7);
    auto *window = ui::FormRegistry::find<CodeWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(child<QLabel>(*window, "IdActual")->text(), QStringLiteral("B'20"));
    EXPECT_EQ(child<QLabel>(*window, "Descripcion")->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
