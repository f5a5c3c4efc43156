/*
 * Tests the presentation generator window against a scripted server and a recorded dialog queue.
 * They cover the search option each control sends, the row colours for each state of progress,
 * which cells may be edited, the statements edits send, the description prefix helper, refusals
 * for registered codes, the key written to selected rows, and column widths kept per user in the
 * INI file. Most tests start from generatorWith, which opens the window and presses Enter in the
 * empty search box, so the load is always the first statement recorded.
 */
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include <set>

#include "AdminTest.h"
#include "admin/frmAdm_GeneradorDescripcion.h"
#include "admin/frmAdm_GeneradorTipos.h"
#include "platform/ini/Ini.h"
#include "platform/report/Shading.h"

namespace qinv::test {
namespace {

using admin::CommonPrefix;

// Background colours the grid uses for rows: yellow marks a row with an item code, green a row
// with a presentation.
const QColor yellow = report::vbColor(0xC0FFFF);
const QColor green = report::vbColor(0xC0FFC0);

// Fires a window action by its object name, as the toolbar codes PT, GD, GT and LL are reached.
void press(QWidget &w, const char *key)
{
    child<QAction>(w, key)->trigger();
}

// One row for each state of progress: K1 has nothing registered, K2 an item code, K3 an item and
// presentation 55, and K4 has only family, subfamily and mark filled.
std::vector<QVariantList> fourProducts()
{
    return {product("K1", "ACEITE MOTOR 1L"), product("K2", "ACEITE MOTOR 4L", "A1"),
            product("K3", "ACEITE D'ONOFRIO", "A2", 55), product("K4", "JABON", {}, 0, "ACEITES", "MOTOR", "X")};
}

class GeneradorTest : public GeneratorTest {};

TEST_F(GeneradorTest, SearchSendsTheOptionOfTheChosenButton)
{
    server.on(QStringLiteral("qOneGetArt")).rows(productColumns);
    auto &w = open<frmAdm_Generador>();
    auto *box = child<QLineEdit>(w, "Consulta");

    // Enter always loads, sending option 01 with an empty Consulta.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC qOneGetArt @Opcion='01', @Consulta=''"))
        << "Enter loads also with an empty box";

    size_t before = server.statements().size();
    child<QRadioButton>(w, "opProducto")->click();
    EXPECT_EQ(server.statements().size(), before) << "an option click with a blank box loads nothing";

    // The apostrophe must reach the statement doubled, as 'D''ON'.
    box->setText(QStringLiteral("D'ON"));
    const std::pair<const char *, const char *> options[] = {
        {"opProducto", "02"}, {"opnDescripcion", "17"}, {"opnLlave", "19"}, {"oPCodigo", "01"}};
    // With text in the box, each button reloads at once with its own option code; oPCodigo comes
    // last so that Enter below sends 01.
    for (const auto &[name, option] : options) {
        child<QRadioButton>(w, name)->click();
        EXPECT_EQ(server.last().text,
                  QStringLiteral("EXEC qOneGetArt @Opcion='%1', @Consulta='D''ON'").arg(QLatin1String(option)))
            << name;
    }

    // PT starts listing 18, which survives a plain reload until Enter goes back to the chosen
    // button's option.
    press(w, "PT");
    EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("18"));
    w.GetDataGenerador();
    EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("18")) << "a reload keeps the pending listing";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("01"));
}

TEST_F(GeneradorTest, RowsShowTheirProgressInColourAndBold)
{
    auto &w = generatorWith(fourProducts());
    ui::Grid *grid = w.grid();
    ASSERT_EQ(grid->dataRows(), 4);
    EXPECT_EQ(grid->text(3, admin::gcDescripcionKdx), QStringLiteral("ACEITE D'ONOFRIO"));
    EXPECT_EQ(grid->text(3, admin::gcIdPresentacion), QStringLiteral("55"));
    // Column 0 is skipped; row 3 has both an item and a presentation and must show green, not
    // yellow.
    for (int c = 1; c < admin::gcCount; ++c) {
        EXPECT_NE(grid->cellBackColor(1, c), yellow) << "new product, col " << c;
        EXPECT_NE(grid->cellBackColor(1, c), green) << "new product, col " << c;
        EXPECT_EQ(grid->cellBackColor(2, c), yellow) << "item code, col " << c;
        EXPECT_EQ(grid->cellBackColor(3, c), green) << "presentation over the yellow, col " << c;
    }
    // K4's filled family and subfamily cells are bold, while K1's empty ones are not.
    for (int c : {admin::gcFamilia, admin::gcSubFamilia}) {
        EXPECT_TRUE(grid->cellBold(4, c));
        EXPECT_FALSE(grid->cellBold(1, c));
    }
    shot(w, QStringLiteral("generador"));

    // chkISC hides the kdx description column, and each load hides it again even after a manual
    // unhide.
    auto *hide = child<QCheckBox>(w, "chkISC");
    hide->click();
    EXPECT_TRUE(grid->colHidden(admin::gcDescripcionKdx));
    grid->setColHidden(admin::gcDescripcionKdx, false);
    w.GetDataGenerador();
    EXPECT_TRUE(grid->colHidden(admin::gcDescripcionKdx)) << "every load applies the box";
    hide->click();
    EXPECT_FALSE(grid->colHidden(admin::gcDescripcionKdx));
}

TEST_F(GeneradorTest, FailedLoadLeavesTheGridAsItWas)
{
    auto &w = generatorWith(fourProducts());
    // Only the option 02 load fails, so the initial 01 rows stay on the grid and the message comes
    // from the server.
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "02"}}).fails(QStringLiteral("Tiempo agotado"));
    child<QLineEdit>(w, "Consulta")->setText(QStringLiteral("X"));
    child<QRadioButton>(w, "opProducto")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Tiempo agotado"));
    EXPECT_EQ(w.grid()->dataRows(), 4);
}

TEST_F(GeneradorTest, EditsStartOnlyWhereTheProgressAllows)
{
    // Rows: 1 new; 2 item code; 3 item and presentation; 4 presentation without item.
    auto &w = generatorWith(
        {product("K1", "A"), product("K2", "B", "A1"), product("K3", "C", "A2", 55), product("K4", "D", {}, 7)});
    ui::Grid *grid = w.grid();
    // Editable columns for each row, indexed by row minus one; every other column must refuse F2.
    const std::set<int> open[] = {
        {3, 4, 5, 8, 9}, // nothing registered
        {4, 5, 8},       // an item code
        {8},             // both
        {3, 8, 9},       // a presentation only
    };
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col < admin::gcCount; ++col) {
            grid->setCurrentCell(row, col);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = grid->findChild<QLineEdit *>();
            const bool started = editor && editor->isVisible();
            EXPECT_EQ(started, open[row - 1].count(col) == 1) << "row " << row << " col " << col;
            // Escape cancels the edit, so no update is sent.
            if (started)
                QTest::keyClick(editor, Qt::Key_Escape);
            processEvents();
        }
    }
    // The single statement is the initial load.
    EXPECT_EQ(server.statements().size(), 1u) << "no edit was committed";
}

TEST_F(GeneradorTest, EditsUpdateTheProductWithQuotedTexts)
{
    auto &w = generatorWith({product("K1", "ACEITE"), product("K2", "JABON", "A1", 9)});
    ui::Grid *grid = w.grid();
    // Each typed text is followed by the exact statement expected; Marca and Proveedor are written
    // with spaces around '=' while the other two columns are not.
    const struct {
        int row, col;
        const char *typed;
        const char *sent;
    } cases[] = {
        {1, admin::gcNuevaDescripcion, "ACEITE D'ONOFRIO",
         "UPDATE qOneArticulos Set nDescripcion='ACEITE D''ONOFRIO' Where CodProducto='K1'"},
        {1, admin::gcPresentacion, "1L", "UPDATE qOneArticulos Set Tipo='1L' Where CodProducto='K1'"},
        {1, admin::gcMarca, "X", "UPDATE qOneArticulos Set Marca = 'X' Where CodProducto='K1'"},
        {2, admin::gcProveedor, "SUR", "UPDATE qOneArticulos Set Proveedor = 'SUR' Where CodProducto='K2'"},
    };
    for (const auto &c : cases) {
        // Answers are matched on the full text, so a statement that differs by even a space gets
        // no answer.
        server.onText(QLatin1String(c.sent)).rows({});
        ASSERT_TRUE(editCell(grid, c.row, c.col, QLatin1String(c.typed))) << c.sent;
        EXPECT_EQ(server.last().text, QLatin1String(c.sent));
        EXPECT_EQ(grid->text(c.row, c.col), QLatin1String(c.typed));
    }

    // A failed update shows the server's message and puts back the cell's previous value, X from
    // the case above.
    server.onText(QStringLiteral("UPDATE qOneArticulos Set Marca = 'Y' Where CodProducto='K1'"))
        .fails(QStringLiteral("Bloqueado"));
    ASSERT_TRUE(editCell(grid, 1, admin::gcMarca, QStringLiteral("Y")));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Bloqueado"));
    EXPECT_EQ(grid->text(1, admin::gcMarca), QStringLiteral("X")) << "the cell gets its old text back";
}

TEST(GeneradorPrefix, CommonPrefixOfDescriptions)
{
    // Case counts ('Aceite' against 'ACEITE' gives 'A'), 250 equal characters give a 200-character
    // prefix, and no texts give an empty one; a lone text may come back whole or empty, as JABON
    // and Producto show.
    const QString longText = QString(250, QLatin1Char('A'));
    const struct {
        QStringList texts;
        QString prefix;
    } cases[] = {
        {{"ACEITE MOTOR 1L", "ACEITE MOTOR 4L"}, "ACEITE MOTOR "},
        {{"ACEITE", "JABON"}, ""},
        {{"Producto1", "Producto2"}, ""},
        {{"Productos A", "Productos B"}, "Productos "},
        {{longText, longText}, QString(200, QLatin1Char('A'))},
        {{"ACEITE MOTOR", "ACEITE"}, "ACEITE"},
        {{"Aceite", "ACEITE"}, "A"},
        {{"JABON"}, "JABON"},
        {{"Producto"}, ""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommonPrefix(c.texts), c.prefix) << c.texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(GeneradorTest, GenerateDescriptionProposesThePrefixUnlessACodeIsRegistered)
{
    auto &w = generatorWith({product("K1", "ACEITE MOTOR 1L"), product("K2", "ACEITE MOTOR 4L"),
                             product("K3", "ACEITE MOTOR 5L", "A1"), product("K4", "ACEITE MOTOR 9L")});
    // K3 has an item code, so a selection that includes it is refused and no description window
    // opens.
    selectRows(w.grid(), 1, 4);
    press(w, "GD");
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("No se puede modificar una descripcion de codigos ya Registrados"));
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorDescripcion>(), nullptr);

    // Rows 1 and 2 have nothing registered, so the window opens with their common prefix as the
    // text to add.
    selectRows(w.grid(), 1, 2);
    press(w, "GD");
    auto *description = ui::FormRegistry::find<frmAdm_GeneradorDescripcion>();
    ASSERT_TRUE(description);
    EXPECT_EQ(child<QLineEdit>(*description, "TextoAdicional")->text(), QStringLiteral("ACEITE MOTOR "));
}

TEST_F(GeneradorTest, GeneratePresentationRefusesRegisteredPresentations)
{
    auto &w = generatorWith({product("K1", "A"), product("K2", "B", "A1", 55)});
    // Row 2 has presentation 55, so the pair is refused, while row 1 alone opens the types window.
    selectRows(w.grid(), 1, 2);
    press(w, "GT");
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("No se puede modificar una tipo de presentaciones ya Registradas"));
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr);
    selectRows(w.grid(), 1, 1);
    press(w, "GT");
    EXPECT_NE(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr);
}

TEST_F(GeneradorTest, KeyIsWrittenToEverySelectedRowOrClearedOnRequest)
{
    auto &w = generatorWith({product("K1", "A"), product("K2", "B"), product("K3", "C")});
    server.on(QStringLiteral("qOneSetArt")).rows({});
    // Only rows 2 and 3 are selected, so row 1's key stays empty.
    selectRows(w.grid(), 2, 3);
    size_t before = server.statements().size();
    // The typed key contains an apostrophe, so each option 16 statement must double it.
    dialogs.answerInput(QStringLiteral("X'1"));
    press(w, "LL");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ingrese Llave: "));
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec qOneSetArt @Opcion = '16', @Llave='X''1', @CodProd='K2'",
                                                      "Exec qOneSetArt @Opcion = '16', @Llave='X''1', @CodProd='K3'"}));
    EXPECT_EQ(w.grid()->text(3, admin::gcLlave), QStringLiteral("X'1"));
    EXPECT_EQ(w.grid()->text(1, admin::gcLlave), QString());

    // A cancelled prompt asks whether to clear the key: Yes sends an empty key for both selected
    // rows, No sends nothing and keeps X'1.
    for (const bool clear : {false, true}) {
        before = server.statements().size();
        dialogs.answerInput(std::nullopt).answer(clear ? ui::Answer::Yes : ui::Answer::No);
        press(w, "LL");
        const Box question = dialogs.shown().back();
        EXPECT_EQ(question.text,
                  QStringLiteral("Se detecto que no ingreso datos o presiono cancelar, desea borrar la llave actual?"));
        EXPECT_EQ(question.title, QStringLiteral("Borrar"));
        EXPECT_EQ(server.textsSince(before).size(), clear ? 2 : 0);
        EXPECT_EQ(w.grid()->text(2, admin::gcLlave), clear ? QString() : QStringLiteral("X'1"));
    }
    // The last clearing statement is for K3, the last selected row.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec qOneSetArt @Opcion = '16', @Llave='', @CodProd='K3'"));
}

TEST_F(GeneradorTest, ColumnWidthsAreKeptPerUser)
{
    auto &w = generatorWith({product("K1", "A")});
    ui::Grid *grid = w.grid();
    // Dragging column 3 to 200 pixels stores 3000 in twips under the user's section KDXINV-U01,
    // keyed by column number.
    grid->horizontalHeader()->resizeSection(3, 200);
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, QStringLiteral("KDXINV-U01"), QStringLiteral("3"), {}),
              QStringLiteral("3000"));
    WriteIniValue(gConnections.gIniFile, QStringLiteral("KDXINV-U01"), QStringLiteral("5"), QStringLiteral("0"));
    const int contentWidth = grid->colWidthTwips(5);
    grid->setColWidthTwips(3, 600);
    // GridSize applies the stored widths again, overriding the 600 just set, while a stored "0"
    // leaves the column at its content width.
    w.GridSize();
    EXPECT_EQ(grid->colWidthTwips(3), 3000);
    EXPECT_EQ(grid->colWidthTwips(5), contentWidth) << "\"0\" leaves the content sizing";
}

} // namespace
} // namespace qinv::test
