// The subfamilies of a family, opened from the family list, and the window
// that assigns the family's items to a subfamily by ticks.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CatalogTest.h"
#include "catalogs/frmCat_FamiliasCon.h"
#include "catalogs/frmCat_FamiliasSubArt.h"
#include "catalogs/frmCat_FamiliasSubCon.h"
#include "catalogs/frmCat_FamiliasSubData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the subfamily list reply: internal key, code, description. The list view shows the
// code in column 1, which the tests compare to check the sort order.
const QStringList subColumns{"idSUBFAMILIA", "SUBFAMILIAID", "DESCRIPCION"};
// Columns of the single-record read that answers Opcion 04. The edit window fills its inputs and
// its creation and modification labels from this one row.
const QStringList readColumnsSubfamilias{"SubFamiliaID", "Descripcion",       "IdUsuarioCrea",
                              "FechaCrea",    "IdUsuarioModifica", "FechaModifica"};
// Columns of every item list. Column 2 is the subfamily code, which a tick or untick rewrites in
// place.
const QStringList itemColumns{"IDARTICULO", "DESCRIPCION", "SUBFAMILIA", "IDSUBFAMILIA"};
// Reply shape where a nonzero ERRNUM makes the window show ERRDESC in a box titled ERROR. Zero
// counts as success.
const QStringList errColumnsSubfamilias{"ERRNUM", "ERRDESC"};

class SubFamiliasTest : public CatalogTest {
protected:
    // Registers a canned reply for each procedure and option the windows send. A test that
    // registers the same procedure and option again gets the new reply from then on, as the delete
    // and refusal tests do.
    void SetUp() override
    {
        CatalogTest::SetUp();
        // With "2" the subfamily list shows its Articulos button. With "1" it hides it, as
        // ArticulosIsHiddenWhenTheServerGivesTheCodes checks.
        gSys.gStrucAP = QStringLiteral("2");
        // The second family has a null code, which the windows show as "N/A".
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "C"}})
            .rows({"idFAMILIA", "FAMILIAID", "DESCRIPCION"}, {{12, "B01", "BEBIDAS"}, {7, QVariant(), "VARIOS"}});
        // The rows arrive as S2 then S1 and the list sorts them by code. So row 0 is S1 with key
        // 4, and row 1 is S2 with key 5.
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "G"}})
            .rows(subColumns, {{5, "S2", "GASEOSAS"}, {4, "S1", "AGUAS"}});
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "04"}})
            .row(readColumnsSubfamilias, {"S2", "GASEOSAS", "ANA", QDateTime(QDate(2025, 1, 3), QTime(9, 5, 0)), "LUIS",
                               QDateTime(QDate(2025, 12, 24), QTime(23, 59, 59))});
        // New saves use option X and changes use option Y. An empty Error here and a null Error on
        // Y both count as success, so the edit window closes without a box.
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "X"}}).row({"Error"}, {""});
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "Y"}}).row({"Error"}, {QVariant()});
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "Z"}}).row(errColumnsSubfamilias, {0, ""});
        // Reply with no option filter, so any unregistered option gets an empty list; view b)
        // sends option 9, which is answered here.
        server.on(QStringLiteral("vekGetArticulos")).rows(itemColumns, {});
        // View a) uses option 8 (items with no subfamily); A2 carries an empty code and key 0, A1
        // nulls.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "8"}})
            .rows(itemColumns, {{"A1", "AGUA PURA", QVariant(), QVariant()}, {"A2", "AGUA GAS", "", 0}});
        // View c) uses option 10 (the whole family). A1 belongs to key 5, so it appears ticked in
        // the S2 window; A3 sits in S1.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "10"}})
            .rows(itemColumns, {{"A1", "AGUA PURA", "S2", 5}, {"A3", "SODA", "S1", 4}});
        // An update reply with no columns and no rows, which the assignment window takes as
        // accepted.
        server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "W"}}).rows({}, {});
    }

    // The registry lookups below dereference the result, so call them only while that window is
    // open.
    static ui::ListView *lvData(QWidget &w) { return child<ui::ListView>(w, "lvData"); }
    static frmCat_FamiliasSubCon &subList() { return *ui::FormRegistry::find<frmCat_FamiliasSubCon>(); }
    static frmCat_FamiliasSubData &editWindow() { return *ui::FormRegistry::find<frmCat_FamiliasSubData>(); }
    static frmCat_FamiliasSubArt &assignment() { return *ui::FormRegistry::find<frmCat_FamiliasSubArt>(); }

    // The subfamilies of the family at `row` of the family list (sorted by code: B01, N/A).
    frmCat_FamiliasSubCon &subFamiliesOf(int row = 0)
    {
        auto &families = open<frmCat_FamiliasCon>();
        waitActive(families);
        lvData(families)->setSelectedRow(row);
        click(families, "cFiltros");
        waitActive(subList());
        return subList();
    }

    frmCat_FamiliasSubData &openEdit(const char *button)
    {
        auto &list = subFamiliesOf();
        // Row 1 is S2 because the list sorts by code.
        lvData(list)->setSelectedRow(1); // S2 GASEOSAS, key 5
        click(list, button);
        waitActive(editWindow());
        return editWindow();
    }

    // The assignment window of GASEOSAS (key 5, code S2) of BEBIDAS (key 12).
    frmCat_FamiliasSubArt &assignmentOfS2()
    {
        auto &list = subFamiliesOf();
        lvData(list)->setSelectedRow(1);
        click(list, "cArticulos");
        return assignment();
    }

    // Changes the check state through the model as a user click would, which is what makes the
    // window send its write.
    static void tick(ui::ListView *lv, int row, bool on)
    {
        QAbstractItemModel *model = lv->model();
        model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
};

TEST_F(SubFamiliasTest, FamilyListHandsTheFamilyOver)
{
    const struct {
        int row;
        QString key;
        QString label;
    } cases[] = {{0, "12", "B01 - BEBIDAS"}, {1, "7", "N/A - VARIOS"}};
    // Row 1 checks the null-code family, labelled "N/A - VARIOS". All windows are destroyed and
    // events processed after each case, so the next case opens fresh windows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        auto &sub = subFamiliesOf(c.row);
        EXPECT_FALSE(ui::FormRegistry::find<frmCat_FamiliasCon>()->isEnabled());
        EXPECT_EQ(sub.caption(), QStringLiteral("Sub Familias"));
        EXPECT_EQ(sub.IdFamilia()->text(), c.key);
        EXPECT_EQ(sub.Descripcion()->text(), c.label);
        // The family key goes out as a quoted string in this read.
        EXPECT_EQ(server.last().text, "EXEC vekGetFamilias @IDFAMILIA='" + c.key + "', @OPCION='G'");
        ui::FormRegistry::destroyAll();
        processEvents();
    }

    auto &sub = subFamiliesOf();
    EXPECT_EQ(column(lvData(sub), 1), (QStringList{"S1", "S2"})) << "in the order of the codes";
    EXPECT_EQ(child<QPushButton>(sub, "cNuevo")->text(), QStringLiteral("Nueva"));
    EXPECT_TRUE(child<QPushButton>(sub, "cArticulos")->isVisibleTo(&sub));
    shot(sub, QStringLiteral("frmCat_FamiliasSubCon"));
    // Leaving gives control back to the family list, which reads again with an empty CONSULTA and
    // option C.
    click(sub, "cSalida");
    auto &families = *ui::FormRegistry::find<frmCat_FamiliasCon>();
    EXPECT_TRUE(families.isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetFamilias @CONSULTA='', @OPCION='C'"));
}

TEST_F(SubFamiliasTest, ArticulosIsHiddenWhenTheServerGivesTheCodes)
{
    gSys.gStrucAP = QStringLiteral("1");
    auto &sub = subFamiliesOf();
    EXPECT_FALSE(child<QPushButton>(sub, "cArticulos")->isVisibleTo(&sub));
}

TEST_F(SubFamiliasTest, DeleteSendsBothKeysAndReadsAgain)
{
    auto &sub = subFamiliesOf();
    lvData(sub)->setSelectedRow(0);
    // Counting the statements first lets textsSince return only what the click sent.
    size_t before = server.statements().size();
    click(sub, "cEliminar");
    // Row 0 is S1, so the delete sends key 4 with family 12 and then reads the list again.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekSetFamilias @idSUBFAMILIA=4,@idFAMILIA=12,@OPCION='Z'",
                                                      "EXEC vekGetFamilias @IDFAMILIA='12', @OPCION='G'"}));

    // With ERRNUM 3 the error text is shown, and only the delete is sent, with no list read after
    // it.
    server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "Z"}}).row(errColumnsSubfamilias, {3, "TIENE ARTICULOS"});
    lvData(sub)->setSelectedRow(0);
    before = server.statements().size();
    click(sub, "cEliminar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("TIENE ARTICULOS"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.statements().size(), before + 1);
}

TEST_F(SubFamiliasTest, NewSubfamilyIsSentWithKeyZeroAndClosesSilently)
{
    auto &edit = openEdit("cNuevo");
    EXPECT_EQ(edit.caption(), QStringLiteral("Sub Familias - Informacion General"));
    EXPECT_FALSE(subList().isEnabled());
    EXPECT_EQ(edit.IDFamiliaSrc()->text(), QStringLiteral("12"));
    EXPECT_EQ(edit.DescripcionSrc()->text(), QStringLiteral("B01 - BEBIDAS"));
    EXPECT_EQ(edit.IdSubFamilia()->text(), QStringLiteral("0"));
    EXPECT_FALSE(edit.IdSubFamilia()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit.SubFamiliaID());

    // The apostrophe must reach the statement doubled. The description is uppercased but keeps its
    // leading spaces.
    type(edit.SubFamiliaID(), QStringLiteral("s'3"));
    edit.Descripcion()->setFocus();
    type(edit.Descripcion(), QStringLiteral("  jugos"));
    // Neither Enter nor Esc is bound in this window, so focus stays and the window remains open.
    press(edit.Descripcion(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit.Descripcion()) << "Enter has no function here";
    press(edit.Descripcion(), Qt::Key_Escape);
    EXPECT_TRUE(isOpen<frmCat_FamiliasSubData>()) << "nor has Esc";
    shot(edit, QStringLiteral("frmCat_FamiliasSubData"));
    click(edit, "btActualizar");
    // A new subfamily always goes out with key 0 and option X.
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekSetFamilias @idFAMILIA=12,@idSUBFAMILIA=0,@SubFamiliaID='s''3',"
                             "@DESCRIPCION='  JUGOS',@IdUsuario='U1',@OPCION='X'"));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(isOpen<frmCat_FamiliasSubData>());
    EXPECT_TRUE(subList().isEnabled());
}

TEST_F(SubFamiliasTest, SaveRefusedByTheErrorTextKeepsTheWindow)
{
    server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "X"}}).row({"Error"}, {"CODIGO DUPLICADO"});
    auto &edit = openEdit("cNuevo");
    // A description made only of spaces is refused locally, before any statement is sent.
    type(edit.Descripcion(), QStringLiteral("   "));
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("DEBE INGRESAR UNA DESCRIPCION VALIDA"));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFamilias")).empty());

    // type appends to the three spaces already there, which gives "   JUGOS" after uppercasing.
    type(edit.Descripcion(), QStringLiteral("jugos"));
    click(edit, "btActualizar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("CODIGO DUPLICADO"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(isOpen<frmCat_FamiliasSubData>());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("   JUGOS"));
}

TEST_F(SubFamiliasTest, ChangeReadsOnceAndKeepsTypedTextAcrossWindows)
{
    auto &edit = openEdit("cModificar");
    // The record read passes both keys unquoted and uses option 04.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFamilias @Opcion='04', @IdFamilia=12, @IdSubFamilia=5"));
    EXPECT_EQ(edit.IdSubFamilia()->text(), QStringLiteral("5"));
    EXPECT_EQ(edit.SubFamiliaID()->text(), QStringLiteral("S2"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("GASEOSAS"));
    // Dates show a Spanish month abbreviation and a 12-hour clock with AM or PM, e.g. 23:59:59
    // becomes 11:59:59 PM.
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("03-ene-2025 09:05:00 AM"));
    EXPECT_EQ(child<QLabel>(edit, "FechaModifica")->text(), QStringLiteral("24-dic-2025 11:59:59 PM"));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioModifica")->text(), QStringLiteral("LUIS"));

    fill(edit.Descripcion(), QStringLiteral("sodas"));
    const size_t before = server.statements().size();
    // Switching to another window and back must not read the record again, or the typed text would
    // be overwritten.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&edit);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("SODAS"));

    click(edit, "btActualizar");
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekSetFamilias @idFAMILIA=12,@idSUBFAMILIA=5,@SubFamiliaID='S2',"
                                                 "@DESCRIPCION='SODAS',@IdUsuario='U1',@OPCION='Y'"));
    EXPECT_FALSE(isOpen<frmCat_FamiliasSubData>()) << "a Null Error is no refusal";
}

TEST_F(SubFamiliasTest, SubfamilyGoneClosesTheEditWindow)
{
    // An empty rowset means the record is gone. The box appears, and the window closes only once
    // pending events run, which re-enables the list.
    server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "04"}}).rows(readColumnsSubfamilias, {});
    auto &list = subFamiliesOf();
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_FamiliasSubData>());
    EXPECT_TRUE(list.isEnabled());
}

TEST_F(SubFamiliasTest, AssignmentListsTheChosenViewWithoutWriting)
{
    auto &w = assignmentOfS2();
    // The caption joins the family label and the subfamily code.
    EXPECT_EQ(w.caption(), QStringLiteral("B01 - BEBIDAS - S2"));
    EXPECT_FALSE(subList().isEnabled());
    QComboBox *filtro = w.cbFiltro();
    ASSERT_EQ(filtro->count(), 3);
    EXPECT_EQ(filtro->itemText(0), QStringLiteral("a) Articulos sin sub familia asignada."));
    EXPECT_EQ(filtro->itemText(1), QStringLiteral("b) Articulos de ésta sub familia."));
    EXPECT_EQ(filtro->itemText(2), QStringLiteral("c) Todos los articulos de ésta familia."));
    EXPECT_EQ(filtro->currentIndex(), 0);
    // The window opens on view a) and reads once, with numeric keys and option 8.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), 1u);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION = '8', @IDFAMILIA=12, @IDSUBFAMILIA=5"));
    ui::ListView *lv = w.lvData();
    EXPECT_EQ(column(lv, 0), (QStringList{"A1", "A2"}));
    EXPECT_EQ(column(lv, 2), (QStringList{"", ""}));
    EXPECT_FALSE(lv->checked(0));

    const struct {
        int entry;
        QString option;
    } views[] = {{1, "9"}, {2, "10"}, {0, "8"}};
    for (const auto &v : views) {
        filtro->setCurrentIndex(v.entry);
        emit filtro->activated(v.entry);
        EXPECT_EQ(server.last().param(QStringLiteral("OPCION")), v.option);
    }
    filtro->setCurrentIndex(2);
    emit filtro->activated(2);
    // In view c) a row is ticked when its subfamily key equals this window's key of 5.
    EXPECT_EQ(column(lv, 2), (QStringList{"S2", "S1"}));
    EXPECT_TRUE(lv->checked(0)) << "an item of this subfamily";
    EXPECT_FALSE(lv->checked(1));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos")).empty()) << "filling writes nothing";
    shot(w, QStringLiteral("frmCat_FamiliasSubArt"));

    // Reactivation reads the current view again, here option 10.
    const size_t before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekGetArticulos @OPCION = '10', @IDFAMILIA=12, @IDSUBFAMILIA=5"}));
}

TEST_F(SubFamiliasTest, TickAssignsAndUntickTakesOut)
{
    auto &w = assignmentOfS2();
    w.cbFiltro()->setCurrentIndex(2);
    emit w.cbFiltro()->activated(2);
    ui::ListView *lv = w.lvData();

    // Ticking A3 sends key 5 and rewrites its code to S2 in place, and the row becomes selected.
    tick(lv, 1, true);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetArticulos @OPCION='W', @IDSUBFAMILIA=5, @IDARTICULO='A3'"));
    EXPECT_EQ(lv->subItem(1, 2), QStringLiteral("S2"));
    EXPECT_EQ(lv->selectedRow(), 1);
    // Unticking sends subfamily key 0 and clears the code, without reading the list again.
    tick(lv, 0, false);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekSetArticulos @OPCION='W', @IDSUBFAMILIA=0, @IDARTICULO='A1'"));
    EXPECT_EQ(lv->subItem(0, 2), QString());
    EXPECT_EQ(lv->count(), 2) << "not read again";
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).size(), 2u);
}

TEST_F(SubFamiliasTest, RefusedTickIsRestored)
{
    const struct {
        const char *how;
        std::function<void(Reply &)> answer;
        QString shown;
        QString title;
    } cases[] = {
        {"ERRNUM",
         [](Reply &r) {
             r.row(errColumnsSubfamilias, {1, "ARTICULO BLOQUEADO"});
         },
         "ARTICULO BLOQUEADO", "ERROR"},
        {"Error", [](Reply &r) { r.row({"Error"}, {"NO PERMITIDO"}); }, "NO PERMITIDO", "Error"},
        {"failure", [](Reply &r) { r.fails(QStringLiteral("Deadlock")); }, "", "Error"},
    };
    // Each case covers one refusal path: an ERRNUM reply titled ERROR, an Error text titled Error,
    // and a statement failure titled Error whose text is not checked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        auto &w = assignmentOfS2();
        w.cbFiltro()->setCurrentIndex(2);
        emit w.cbFiltro()->activated(2);
        c.answer(server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "W"}}));
        ui::ListView *lv = w.lvData();
        tick(lv, 1, true);
        const Box box = dialogs.takeOne();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(box.text, c.shown);
        }
        EXPECT_EQ(box.title, c.title);
        // A refused tick is put back to unchecked, and the old code S1 is kept.
        EXPECT_FALSE(lv->checked(1));
        EXPECT_EQ(lv->subItem(1, 2), QStringLiteral("S1"));
        ui::FormRegistry::destroyAll();
        processEvents();
        // Resets the update reply to success after each case.
        server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "W"}}).rows({}, {});
    }
}

TEST_F(SubFamiliasTest, ClosingTheAssignmentGivesTheSubfamiliesBack)
{
    auto &w = assignmentOfS2();
    const size_t before = server.statements().size();
    // Closing re-enables the subfamily list, and it reads its rows again for family 12.
    click(w, "btRegresar");
    EXPECT_TRUE(subList().isEnabled());
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetFamilias @IDFAMILIA='12', @OPCION='G'"}));
}

} // namespace
