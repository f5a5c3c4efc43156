// The list of physical counts: empty until filtered, the default and the
// filtered statements, the toolbar gated on the selected count, the
// annulment and the users of the web count, and what each key hands over.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "counts/CountsTest.h"
#include "counts/Register.h"
#include "counts/frmMov_InventarioFisicoCon.h"
#include "counts/frmMov_InventarioToken.h"
#include "counts/frmMov_InventariosSel.h"
#include "lookups/frmConsultasCortas.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmCon_Usuarios.h"
#include "shell/frmPermisosCon.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names of every list reply, in the order the list shows them; the test on the default read
// checks the sub-items in this same order.
const QStringList listColumnsFrmmovInventariossel = {"NUMERO", "FECHA", "NOMBRE", "ESTADO", "DESCRIPCION"};

// Takes the first day of the month from the workstation's clock, so the 17th of any month gives
// the 1st of that same month and year.
QDate firstOfMonthFrmmovInventariossel()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

// Builds the statement the list sends when no filter has been applied: empty warehouse bounds,
// state 'P', and the month's first day from the workstation. The closing day is written as a
// literal, so the expectation only holds while the server's date answer is that day.
QString defaultList()
{
    return QStringLiteral("Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='', @BODEGAFINAL='', "
                          "@FECHAINICIAL='") +
           firstOfMonthFrmmovInventariossel().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("' ,@FECHAFINAL='2025-06-05' ,@ESTADO='P'");
}

// Builds one reply row in the column order above. The time is midnight, so the list's date column
// shows only the day.
QVariantList countRowFrmmovInventariossel(int numero, const char *bodega, const char *estado, const char *descripcion)
{
    return {numero, QDateTime(QDate(2025, 6, 2), QTime(0, 0)), QString::fromUtf8(bodega), QString::fromUtf8(estado),
            QString::fromUtf8(descripcion)};
}

// Gives one count per state: row 0 is 'P', row 1 is 'A' and row 2 is 'X'. The pending count,
// number 12, comes first, so it is the row selected after a read and the number later tests expect
// handed over.
std::vector<QVariantList> threeCounts()
{
    return {countRowFrmmovInventariossel(12, "CENTRAL", "P", "CONTEO ANUAL"), countRowFrmmovInventariossel(9, "SUR", "A", "CIERRE DE MAYO"),
            countRowFrmmovInventariossel(7, "NORTE", "X", "ERROR DE BODEGA")};
}

// A window the list opens by name, with the controls the list writes to.
class frmPrueba_Hija final : public ui::Form {
public:
    // Puts a label named "Numero" on the window so that the list has a control to write the count
    // number into.
    frmPrueba_Hija() { ui::addNamed<QLabel>(new QVBoxLayout(this), "Numero"); }
};
// Registered later under the data-entry window's name, and its "Numero" label is read after the
// manual-count key.
class frmPrueba_Captura final : public ui::Form {
public:
    frmPrueba_Captura() { ui::addNamed<QLabel>(new QVBoxLayout(this), "Numero"); }
};
// These three are empty forms: the tests only need them to be found open and shown.
class frmPrueba_Grid final : public ui::Form {};
class frmPrueba_Actu final : public ui::Form {};
class frmPrueba_Prn final : public ui::Form {};

// Holds the list view that openWith finds, so that select can act on it.
class InventariosSelTest : public CountsTest {
protected:
    // The reply is registered before the window opens and reads, so the first read finds rows.
    // markSent comes last, so sentSinceMark reports only what a key sends later, not the date
    // query or the first list read.
    frmMov_InventariosSel &openWith(const std::vector<QVariantList> &rows)
    {
        listReply(rows);
        auto &w = open<frmMov_InventariosSel>();
        list = child<ui::ListView>(w, "lvData");
        w.GetDataIF();
        markSent();
        return w;
    }
    // The reply is matched on the procedure and OPCION 'B', so only list reads receive these rows;
    // other options need their own replies.
    void listReply(const std::vector<QVariantList> &rows)
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "B"}}).rows(listColumnsFrmmovInventariossel, rows);
    }
    // Looks up a toolbar key by its two-letter object name.
    QAction *key(frmMov_InventariosSel &w, const char *name) { return child<QAction>(w, name); }
    void press(frmMov_InventariosSel &w, const char *name) { key(w, name)->trigger(); }
    // Sets the row and then raises the same signal a user's click raises, so the form runs its
    // reaction to a selection.
    void select(int row)
    {
        list->setSelectedRow(row);
        emit list->selectionChangedByUser(row);
    }

    // Stays null until openWith runs, so select works only in tests that open the list through
    // openWith.
    ui::ListView *list = nullptr;
};

TEST_F(InventariosSelTest, TheListStartsEmptyWithItsToolbarInOrder)
{
    // Opening the list sends nothing, and listSql stays empty until the first read.
    auto &w = open<frmMov_InventariosSel>();

    EXPECT_TRUE(server.statements().empty());
    EXPECT_EQ(w.caption(), QStringLiteral("Conteos de Inventario"));
    EXPECT_EQ(child<ui::ListView>(w, "lvData")->count(), 0);
    EXPECT_EQ(w.listSql(), QString());
    // Each action is joined into name|caption|tooltip, so one comparison checks the order, the
    // captions and the hints together.
    const QList<QAction *> actions = child<QToolBar>(w, "Toolbar1")->actions();
    const QStringList expected = {
        "Fl|Filtro|Aplicar filtro a lista",
        "Nu|Nuevo|Nuevo Conteo de Inventario",
        "An|Anular|Anular Conteo de Inventario",
        "Ac|Actualizar|Actualizar Conteo de Inventario",
        "Cm|Conteo Manual|Ingreso de Conteo Manual",
        "Cg|Conteo en Grid|Ingreso de Conteo por Grid",
        "Uw|Usuarios Web|Usuarios que pueden ingresar conteo por la web",
        "To|Tokens|Tokens de Ingreso Abreviado",
        "Re|Reportes|Reportes de Inventario Fisico",
        "Sa|Salir|Menu Principal",
    };
    QStringList shown;
    for (const QAction *a : actions)
        shown << a->objectName() + QLatin1Char('|') + a->text() + QLatin1Char('|') + a->toolTip();
    EXPECT_EQ(shown, expected);

    // One picture size for every button, so that the captions under them
    // stand on one line.
    const auto *toolbar = child<QToolBar>(w, "Toolbar1");
    // QIcon::actualSize never exceeds the size it is asked for. Equality therefore means every
    // button's picture fills the toolbar's icon size, and an action without an icon gives an empty
    // size and fails.
    for (const QAction *a : actions)
        EXPECT_EQ(a->icon().actualSize(toolbar->iconSize()), toolbar->iconSize()) << a->text().toStdString();
}

TEST_F(InventariosSelTest, TheFirstReadBuildsTheDefaultStatementAndLaterReadsRepeatIt)
{
    // Two reads are made, and the date query appears only once. The first read builds and keeps
    // the statement, and the second sends the kept listSql again without asking the server for the
    // date.
    listReply(threeCounts());
    auto &w = open<frmMov_InventariosSel>();
    w.GetDataIF();
    w.GetDataIF();

    // The month starts by the workstation's clock, today is the server's.
    EXPECT_EQ(server.texts(), (QStringList{QStringLiteral("SELECT GETDATE() AS FECHA"), defaultList(), defaultList()}));
    EXPECT_EQ(w.listSql(), defaultList());
    auto *lv = child<ui::ListView>(w, "lvData");
    // After the read, row 0 is selected, and the date shows as day-month-year.
    ASSERT_EQ(lv->count(), 3);
    EXPECT_EQ((QStringList{lv->text(0), lv->subItem(0, 1), lv->subItem(0, 2), lv->subItem(0, 3), lv->subItem(0, 4)}),
              (QStringList{"12", "02-jun-2025", "CENTRAL", "P", "CONTEO ANUAL"}));
    EXPECT_EQ(lv->selectedRow(), 0);
    shot(w, QStringLiteral("estados"));
}

TEST_F(InventariosSelTest, KeysOfAPendingCountNeedItsRowInStateP)
{
    // A row of -1 stands for no selection, which is used with the empty list.
    struct Case {
        const char *name;
        std::vector<QVariantList> rows;
        int row;
        QStringList enabled;
    };
    // These keys are enabled whatever is selected.
    const QStringList always = {"Fl", "Nu", "Re", "Sa"};
    const Case cases[] = {
        {"empty list", {}, -1, always},
        {"pending", threeCounts(), 0, always + QStringList{"An", "Ac", "Cm", "Cg", "Uw", "To"}},
        {"applied", threeCounts(), 1, always + QStringList{"An", "Uw"}},
        {"annulled", threeCounts(), 2, always + QStringList{"An", "Uw"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts fresh. All forms are destroyed, and events are processed so the
        // deletions take effect. server.clear drops every reply, so the date answer is registered
        // again before openWith reads.
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"FECHA"}, {QDateTime(serverToday, QTime())});
        auto &w = openWith(c.rows);
        if (c.row >= 0)
            select(c.row);
        QStringList enabled;
        for (QAction *a : child<QToolBar>(w, "Toolbar1")->actions())
            if (a->isEnabled())
                enabled << a->objectName();
        // Both lists are sorted, so only the set of enabled keys is compared here; the first test
        // checks the order.
        enabled.sort();
        QStringList expected = c.enabled;
        expected.sort();
        EXPECT_EQ(enabled, expected);

        // A key whose check fails does nothing at all, even when it is reached.
        for (const char *name : {"An", "Ac", "Cm", "Cg", "Uw", "To"}) {
            if (c.enabled.contains(QLatin1String(name)))
                continue;
            key(w, name)->setEnabled(true);
            press(w, name);
        }
        // The keys sent nothing and opened no window, since the registry holds only the list, and
        // the list is left shown and enabled.
        EXPECT_TRUE(sentSinceMark().empty());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui::FormRegistry::loaded().size(), 1);
    }
}

TEST_F(InventariosSelTest, TheFilterWritesTheListStatementWithItsStateLetter)
{
    auto &w = openWith(threeCounts());
    press(w, "Fl");
    auto *filter = ui::FormRegistry::find<frmMov_InventarioFisicoCon>();
    ASSERT_NE(filter, nullptr);
    // The list is disabled while the filter window is open.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(filter->caption(), QStringLiteral("Inventario Fisico Filtro"));
    auto *estado = child<QComboBox>(*filter, "Estado");
    ASSERT_EQ(estado->count(), 3);
    EXPECT_EQ((QStringList{estado->itemText(0), estado->itemText(1), estado->itemText(2)}),
              (QStringList{"P - EN PROCESO", "A - ACTUALIZADO", "X - ANULADO"}));
    EXPECT_EQ(estado->currentIndex(), 0);
    EXPECT_EQ(child<ui::DateBox>(*filter, "FechaDel")->date(), firstOfMonthFrmmovInventariossel());
    EXPECT_EQ(child<ui::DateBox>(*filter, "FechaAl")->date(), QDate::currentDate());
    shot(*filter);

    // The quote is doubled in the statement, so "0'1" is sent as '0''1'.
    child<QLineEdit>(*filter, "BodegaDel")->setText(QStringLiteral("0'1"));
    child<QLineEdit>(*filter, "BodegaAl")->setText(QStringLiteral("09"));
    child<ui::DateBox>(*filter, "FechaDel")->setDate(QDate(2025, 1, 1));
    child<ui::DateBox>(*filter, "FechaAl")->setDate(QDate(2025, 6, 30));
    // Index 2 is "X - ANULADO", and its leading letter becomes @ESTADO='X'.
    estado->setCurrentIndex(2);
    child<QPushButton>(*filter, "aplicarFiltro")->click();
    processEvents();

    const QString filtered =
        QStringLiteral("Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='0''1', @BODEGAFINAL='09', "
                       "@FECHAINICIAL='2025-01-01' ,@FECHAFINAL='2025-06-30' ,@ESTADO='X'");
    EXPECT_EQ(sentSinceMark(), QStringList{filtered});
    EXPECT_EQ(w.listSql(), filtered);
    // Applying the filter closes the filter window and enables the list again.
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventarioFisicoCon>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(InventariosSelTest, TheFilterPicksOnlyTheCodeOfTheUsersWarehouses)
{
    auto &w = openWith({});
    press(w, "Fl");
    auto &filter = *ui::FormRegistry::find<frmMov_InventarioFisicoCon>();
    // The reply is registered after the filter opens but before the double-click, because the pick
    // list reads when it opens.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "30"}})
        .rows({"IDBODEGA", "NOMBRE"}, {{QStringLiteral("01"), QStringLiteral("CENTRAL")}});
    auto *bodegaAl = child<QLineEdit>(filter, "BodegaAl");
    QTest::mouseDClick(bodegaAl, Qt::LeftButton);
    auto *pick = ui::FormRegistry::find<frmConsultasCortas>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->caption(), QStringLiteral("Consulta de Bodegas"));
    // The warehouse query carries the session user 'ana', so only that user's warehouses are
    // offered.
    EXPECT_EQ(sentSinceMark(), QStringList{"EXEC vekGetBodegas @OPCION = '30', @IdUsuario='ana'"});
    EXPECT_FALSE(filter.isEnabled());
    // Return takes the current row, and only its code "01" is written into the box, not the name.
    QTest::keyClick(pick->list(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(bodegaAl->text(), QStringLiteral("01"));
    EXPECT_TRUE(filter.isEnabled());
}

TEST_F(InventariosSelTest, AnAnnulmentIsAskedSentAndFollowedByAReadOfTheList)
{
    struct Case {
        const char *name;
        ui::Answer answer;
        std::vector<QVariantList> reply; // the annulment's answer row, if any
        QStringList sent;
        const char *error;
        bool reselected = false; // another count selected while the question is open
    };
    // The number is 9 because row 1 is selected before each press.
    const QString annul = QStringLiteral("Exec vekSetInventarioFisico @Opcion='03', @Numero=9, @IdUsuario = 'ana'");
    const Case cases[] = {
        {"yes", ui::Answer::Yes, {}, {annul, defaultList()}, nullptr},
        {"yes, the first count selected meanwhile", ui::Answer::Yes, {}, {annul, defaultList()}, nullptr, true},
        {"no", ui::Answer::No, {}, {}, nullptr},
        {"refused",
         ui::Answer::Yes,
         {{QStringLiteral("EL CONTEO YA FUE ACTUALIZADO")}},
         {annul},
         "EL CONTEO YA FUE ACTUALIZADO"},
    };
    auto &w = openWith(threeCounts());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is registered again for each case. An empty row set means no error, while a
        // row's text comes back as the refusal message.
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "03"}}).rows({"Error"}, c.reply);
        select(1); // state "A": an annulment does not look at the state
        markSent();
        // Row 0 is selected while the question is open, yet the case expects @Numero=9. This shows
        // the number is taken before the question is asked.
        if (c.reselected)
            dialogs.whileNextBoxOpen([this] { select(0); });
        dialogs.answer(c.answer);
        press(w, "An");
        const std::vector<Box> boxes = newBoxes();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Desea Anular el conteo seleccionado?"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Anular?"));
        EXPECT_EQ(boxes[0].icon, ui::Icon::Question);
        EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
        // On a refusal, a second box with the server's text follows, and the list is not read
        // again.
        if (c.error) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, QString::fromUtf8(c.error));
            EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
        } else {
            EXPECT_EQ(boxes.size(), 1u);
        }
        EXPECT_EQ(sentSinceMark(), c.sent);
    }
}

TEST_F(InventariosSelTest, TheWebCountUsersAreGrantedAndRevokedThroughTheSharedLists)
{
    auto &w = openWith(threeCounts());
    // Option 15 lists the users who already have access and option 16 lists the candidates. Set
    // option 15 revokes a user and set option 14 grants one.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "15"}})
        .rows({"IDUSUARIO", "NOMBRE"}, {{QStringLiteral("luis"), QStringLiteral("LUIS MORALES")}});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "16"}})
        .rows({"IdUsuario", "Nombre"}, {{QStringLiteral("o'neil"), QStringLiteral("ANA O'NEIL")}});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "14"}}).rows({});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "15"}}).rows({});

    press(w, "Uw");
    auto *users = ui::FormRegistry::find<frmPermisosCon>();
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(users->caption(), QStringLiteral("Usuarios con Acceso a Conteo Web"));
    // The title, the count number 12 and the warehouse name all come from the selected row 0.
    EXPECT_EQ(users->lTitulo()->text(), QStringLiteral("Conteo"));
    EXPECT_EQ(users->lId()->text(), QStringLiteral("12"));
    // The warehouse's name, as the list shows it.
    EXPECT_EQ(users->lDesc()->text(), QStringLiteral("CENTRAL"));
    shot(*users);

    // Removing the selected "luis" sends the revoke and then lists again. "+" opens the user pick,
    // which reads the candidates. Return on its row 1 grants "o'neil", with the quote doubled in
    // the statement.
    child<ui::ListView>(*users, "lvData")->setSelectedRow(0);
    child<QPushButton>(*users, "cEliminar")->click();
    child<QPushButton>(*users, "cNuevo")->click();
    auto *pick = ui::FormRegistry::find<frmCon_Usuarios>();
    ASSERT_NE(pick, nullptr);
    auto *candidates = child<ui::Grid>(*pick, "vsData");
    candidates->setRow(1);
    QTest::keyClick(candidates, Qt::Key_Return);
    processEvents();

    const QStringList sent = sentSinceMark();
    // Only the first five statements and the last one are checked, since at least six are sent.
    ASSERT_GE(sent.size(), 6);
    EXPECT_EQ(sent.mid(0, 5), (QStringList{
                                  "Exec vekGetInventarioFisico @Opcion='15', @Numero=12",
                                  "Exec vekSetInventarioFisico @Opcion='15', @Numero=12,@IDUSUARIO='luis'",
                                  "Exec vekGetInventarioFisico @Opcion='15', @Numero=12",
                                  "Exec vekGetInventarioFisico @Opcion='16', @Numero=12",
                                  "Exec vekSetInventarioFisico @Opcion='14', @Numero=12 , @IDUSUARIO='o''neil'",
                              }));
    // Back in the access list, which lists its users again.
    EXPECT_EQ(sent.last(), QStringLiteral("Exec vekGetInventarioFisico @Opcion='15', @Numero=12"));
    // Closing the access list enables the count list again.
    child<QPushButton>(*users, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(InventariosSelTest, EachKeyHandsTheSelectedCountToItsWindow)
{
    WindowStandIn capture = WindowStandIn::of<frmPrueba_Captura>(QStringLiteral("frmMov_InventariosData"));
    WindowStandIn grid = WindowStandIn::of<frmPrueba_Grid>(QStringLiteral("frmMov_InventarioFisicoGrid"));
    WindowStandIn actu = WindowStandIn::of<frmPrueba_Actu>(QStringLiteral("frmMov_InventariosActu"));
    WindowStandIn prn = WindowStandIn::of<frmPrueba_Prn>(QStringLiteral("frmMov_InventariosPrn"));
    // The token window reads option 09 when it opens, so an empty reply is registered for it.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "09"}}).rows({"Token", "Nombre"});
    auto &w = openWith(threeCounts());

    struct Case {
        const char *key;
        const char *window;
        // With hidden true, the list is hidden while the child is open; otherwise the list stays
        // shown but disabled.
        bool hidden; // else disabled
    };
    const Case cases[] = {
        {"Cm", "frmMov_InventariosData", true},  {"Cg", "frmMov_InventarioFisicoGrid", false},
        {"Ac", "frmMov_InventariosActu", false}, {"To", "frmMov_InventarioToken", false},
        {"Re", "frmMov_InventariosPrn", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The flag is reset before every key, so the check below proves that the manual-count key
        // set it.
        gHand.gNewRecord = false;
        press(w, c.key);
        ui::Form *child = FindOpenWindow(QString::fromLatin1(c.window));
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(w.isVisible(), !c.hidden);
        // The list is either hidden or disabled, whichever the case says.
        EXPECT_FALSE(w.isEnabled() && w.isVisible());
        if (QLatin1String(c.key) == QLatin1String("Cm")) {
            EXPECT_TRUE(gHand.gNewRecord);
            EXPECT_EQ(WindowControl(*child, QStringLiteral("Numero")).text(), QStringLiteral("12"));
        }
        if (QLatin1String(c.key) == QLatin1String("Cg")) {
            EXPECT_EQ(child->tag(), QStringLiteral("12"));
            // The caption joins the count number and the warehouse name of the selected row 0.
            EXPECT_EQ(child->caption(), QStringLiteral("Inventario Fisico - 12 - CENTRAL"));
        }
        if (QLatin1String(c.key) == QLatin1String("To")) {
            EXPECT_EQ(child->tag(), QStringLiteral("12"));
        }
        // Unloading the child must bring the list back shown and enabled before the next key is
        // pressed.
        child->unload();
        processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
    }
    // None of them reads the list again.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetInventarioFisico")).size(), 2u);
}

TEST_F(InventariosSelTest, TheListAndTheTokenWindowAreReachedByName)
{
    // After registration, both names resolve through Window to forms of that same object name.
    RegisterCountWindows();
    EXPECT_EQ(Window(QStringLiteral("frmMov_InventariosSel")).objectName(), QStringLiteral("frmMov_InventariosSel"));
    EXPECT_EQ(Window(QStringLiteral("frmMov_InventarioToken")).objectName(), QStringLiteral("frmMov_InventarioToken"));
}

} // namespace
