/*
 * Drives the code-unification windows and the previous-code join window against a scripted server,
 * one fixture each. frmAdm_Unificacion lists local presentations. Opening one of its rows brings
 * up frmAdm_Unificacion2, which searches the central server named in the ini file and stores the
 * chosen central code back into the source row. frmAdm_Union lists previous codes and joins one of
 * them to a found presentation. Each SetUp signs in a user and registers canned answers per
 * procedure and option before any window opens. The tests then press keys or click buttons and
 * compare the exact statement text, dialog boxes, focus and grid cells.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "admin/frmAdm_Unificacion.h"
#include "admin/frmAdm_Union.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {
namespace {

// Fields of a local answer, in order; grid column n+1 shows field n, so column 1 holds
// IdPresentacion and column 6 holds IdPreMaster. Central answers use only the first five fields.
const QStringList localColumns{"IdPresentacion", "IdArticulo", "Descripcion",
                               "Presentacion",   "Proveedor",  "IdPreMaster"};

// Every test starts from a signed-in user U01, a private ini file naming CENTRAL01, and answers
// for the local list (Opcion 01) and the central search (Opcion 02).
class UnificacionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        // The ini path points into the fixture's temporary directory, so each test writes its own
        // file and can rewrite the SERVIDOR key without touching others.
        gConnections.gIniFile = m_dir.filePath(QStringLiteral("qOne.ini"));
        WriteIniValue(gConnections.gIniFile, QStringLiteral("UNIFICACION"), QStringLiteral("SERVIDOR"),
                      QStringLiteral("CENTRAL01"));
        // Two local rows, both with IdPreMaster 0, which is the value the storing test expects to
        // see replaced by 901 in only one of them.
        server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "01"}})
            .rows(localColumns, {{55, "A1", "JABON", "CAJA X 10", "SUR", 0}, {56, "A2", "ACEITE", "1L", "SUR", 0}});
        // Registered for server CENTRAL01, so the central row only comes back when the search
        // reaches the server the ini file names.
        server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "02"}})
            .server(QStringLiteral("CENTRAL01"))
            .rows(localColumns.mid(0, 5), {{901, "M1", "JABON", "CAJA X 10", "CENTRAL"}});
    }

    // The first window after a search, with its first row opened in the second.
    frmAdm_Unificacion2 &secondFor(frmAdm_Unificacion &first)
    {
        // Return in the still-empty box loads the local list; grid row 0 is the header, so row 1
        // is the first data row.
        QTest::keyClick(child<QLineEdit>(first, "Buscar"), Qt::Key_Return);
        auto *grid = child<ui::Grid>(first, "vsData");
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        // find gives null when no such window is loaded; throwing here stops the test instead of
        // returning a reference to nothing.
        auto *second = ui::FormRegistry::find<frmAdm_Unificacion2>();
        if (!second)
            throw std::runtime_error("the second window did not open");
        return *second;
    }

    // Lives as long as the fixture, so the ini file exists for the whole test.
    QTemporaryDir m_dir;
};

TEST_F(UnificacionTest, LocalSearchSendsTextAndFiltersAndCountsRows)
{
    auto &w = open<frmAdm_Unificacion>();
    auto *box = child<QLineEdit>(w, "Buscar");
    QTest::keyClick(box, Qt::Key_Return);
    // An empty box still sends the LIKE wildcards around the text ('%%'), and each unchecked box
    // sends 0.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetUnificaCodigos @Opcion='01', @Consulta='%%', @Saldo=0, "
                                                 "@Movimiento=0, @Unificado=0"));
    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QStringLiteral("2 Registros"));
    // Row 1 is JABON; its Presentacion, field 3, lands in grid column 4.
    EXPECT_EQ(child<ui::Grid>(w, "vsData")->text(1, 4), QStringLiteral("CAJA X 10"));
    shot(w, QStringLiteral("unificacion"));

    for (const char *name : {"chkSaldo", "chkMovimiento", "chkUnificado"})
        child<QCheckBox>(w, name)->setChecked(true);
    // The apostrophe checks quoting: D'ORO must reach the server as '%D''ORO%'.
    box->setText(QStringLiteral("D'ORO"));
    // 1234 rows check that the count label uses a thousands separator, "1,234".
    std::vector<QVariantList> many(1234, QVariantList{1, "A", "B", "C", "D", 0});
    server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "01"}}).rows(localColumns, many);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetUnificaCodigos @Opcion='01', @Consulta='%D''ORO%', "
                                                 "@Saldo=1, @Movimiento=1, @Unificado=1"));
    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QStringLiteral("1,234 Registros"));

    // Columns but no rows: the label must read 0 rather than keep 1,234.
    server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "01"}}).rows(localColumns);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QStringLiteral("0 Registros"));
}

TEST_F(UnificacionTest, OpeningNeedsADataRow)
{
    auto &w = open<frmAdm_Unificacion>();
    auto *grid = child<ui::Grid>(w, "vsData");
    // No search has run, so the grid holds only its header row; neither Return nor a double click
    // on row 0 may open the second window or disable the first.
    QTest::keyClick(grid, Qt::Key_Return);
    emit grid->cellDoubleClicked(0, 1);
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_Unificacion2>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(UnificacionTest, CentralSearchGoesToTheServerOfTheIniFile)
{
    auto &first = open<frmAdm_Unificacion>();
    auto &second = secondFor(first);
    // The first window stays disabled while the second is open.
    EXPECT_FALSE(first.isEnabled());
    EXPECT_EQ(child<QLabel>(second, "P1")->text(), QStringLiteral("1"));
    // P2 carries the opened row's IdPresentacion, 55, which the store later sends.
    EXPECT_EQ(child<QLabel>(second, "P2")->text(), QStringLiteral("55"));
    EXPECT_EQ(child<QLabel>(second, "Articulo")->text(), QStringLiteral("JABON"));

    child<QPushButton>(second, "cmdSimilar")->click();
    const Statement &sent = server.last();
    // The search text is Descripcion and Presentacion joined with no separator: "JABON" + "CAJA X
    // 10" gives '%JABONCAJA X 10%'.
    EXPECT_EQ(sent.text, QStringLiteral("Exec vekGetUnificaCodigos @Opcion='02', @Consulta='%JABONCAJA X 10%'"));
    // The data source must come from the ini file's SERVIDOR value, not from the session's own
    // connection.
    for (const char *part : {"Data Source=CENTRAL01", "Initial Catalog=QuorvantelaOne", "User ID=vek"})
        EXPECT_TRUE(sent.connectionString.contains(QLatin1String(part))) << sent.connectionString.toStdString();
    EXPECT_EQ(child<ui::Grid>(second, "vsData")->text(1, 1), QStringLiteral("901"));
    shot(second, QStringLiteral("unificacion2"));
}

TEST_F(UnificacionTest, CentralServerMissingOrUnreachableIsShownAndChangesNothing)
{
    auto &first = open<frmAdm_Unificacion>();
    auto &second = secondFor(first);
    child<QPushButton>(second, "cmdSimilar")->click();
    auto *grid = child<ui::Grid>(second, "vsData");
    // One row is loaded first, so a row count still at 1 after the failures shows the grid was not
    // cleared.
    ASSERT_EQ(grid->dataRows(), 1);

    // From here on, statements to CENTRAL01 fail with this message, which must reach the user
    // unchanged.
    server.unreachable(QStringLiteral("CENTRAL01"), QStringLiteral("Servidor no encontrado"));
    child<QPushButton>(second, "cmdSimilar")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Servidor no encontrado"));
    EXPECT_EQ(grid->dataRows(), 1);
    second.close();
    // Lets the close finish before secondFor looks for a loaded second window again.
    processEvents();

    // An empty SERVIDOR must be caught before any connection; the message names the ini section to
    // fill in.
    WriteIniValue(gConnections.gIniFile, QStringLiteral("UNIFICACION"), QStringLiteral("SERVIDOR"), QString());
    auto &again = secondFor(first);
    const size_t before = server.statements().size();
    child<QPushButton>(again, "cmdSimilar")->click();
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("UNIFICACION")));
    // An unchanged statement count proves nothing was sent at all.
    EXPECT_EQ(server.statements().size(), before);
}

TEST_F(UnificacionTest, StoringTheChoiceUpdatesTheSourceRowOnly)
{
    auto &first = open<frmAdm_Unificacion>();
    auto &second = secondFor(first);
    child<QPushButton>(second, "cmdSimilar")->click();
    auto *central = child<ui::Grid>(second, "vsData");
    // Central row 1 is IdPresentacion 901, the code to store as the master.
    central->setCurrentCell(1, 1);

    // A non-empty Error column is a refusal: its text is shown and the window stays open for
    // another choice.
    server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "03"}}).row({"Error"}, {"Ya unificado"});
    QTest::keyClick(central, Qt::Key_Return);
    // The source key 55 comes from the opened local row, the master 901 from the central row, and
    // the user from the sign-in.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetUnificaCodigos @Opcion='03', @IdPresentacion=55, "
                                                 "@IdPreMaster=901, @IdUsuario='U01'"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ya unificado"));
    EXPECT_NE(ui::FormRegistry::find<frmAdm_Unificacion2>(), nullptr) << "the window stays for another choice";

    // An answer without its Error row stores nothing that the window could show.
    server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "03"}}).rows({"Error"});
    // The answer has the Error column but no row, so the window cannot tell whether the store
    // happened.
    QTest::keyClick(central, Qt::Key_Return);
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."));
    EXPECT_NE(ui::FormRegistry::find<frmAdm_Unificacion2>(), nullptr);
    // The source row's IdPreMaster is still 0 after both failed stores.
    EXPECT_EQ(child<ui::Grid>(first, "vsData")->text(1, 6), QStringLiteral("0"));

    // An empty Error means success.
    server.on(QStringLiteral("vekGetUnificaCodigos"), {{"Opcion", "03"}}).row({"Error"}, {""});
    const size_t before = server.statements().size();
    QTest::keyClick(central, Qt::Key_Return);
    processEvents();
    // Only the store itself is sent; the local grid is updated in place rather than searched
    // again.
    EXPECT_EQ(server.statements().size(), before + 1) << "the list is not reloaded";
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_Unificacion2>(), nullptr);
    auto *local = child<ui::Grid>(first, "vsData");
    // Only the source row gets the new master (0 becomes 901); the other row keeps 0.
    EXPECT_EQ(local->text(1, 6), QStringLiteral("901"));
    EXPECT_EQ(local->text(2, 6), QStringLiteral("0"));
    EXPECT_TRUE(first.isEnabled());
    // Closing after a success hands activation back to the first window.
    EXPECT_EQ(ui::lastActiveForm(), &first);
}

TEST_F(UnificacionTest, KeysMoveBetweenSearchBoxAndGrid)
{
    auto &first = open<frmAdm_Unificacion>();
    auto *box = child<QLineEdit>(first, "Buscar");
    auto *grid = child<ui::Grid>(first, "vsData");
    box->setText(QStringLiteral("JABON"));
    QTest::keyClick(box, Qt::Key_Return);
    // Down leaves the search box for the grid.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(first.focusWidget(), grid);
    // Escape goes back to the box and selects its text, so typing replaces the old search.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(first.focusWidget(), box);
    EXPECT_EQ(box->selectedText(), QStringLiteral("JABON"));

    auto &second = secondFor(first);
    auto *central = child<ui::Grid>(second, "vsData");
    auto *centralBox = child<QLineEdit>(second, "Buscar");
    centralBox->setText(QStringLiteral("X"));
    QTest::keyClick(centralBox, Qt::Key_Down);
    EXPECT_EQ(second.focusWidget(), central);
    QTest::keyClick(central, Qt::Key_Escape);
    EXPECT_EQ(second.focusWidget(), centralBox);
    EXPECT_EQ(centralBox->selectedText(), QStringLiteral("X"));
    // The two calls are the search at the start and the one inside secondFor; none of the Down or
    // Escape presses adds any.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetUnificaCodigos")).size(), 2u) << "the keys send nothing";
}

// --- Mapping of previous codes ------------------------------------------------

class UnionTest : public WindowTest {
protected:
    // Option A lists previous codes when the window opens, B searches presentations, and C, the
    // join, answers with no rows.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        server.on(QStringLiteral("vekUniones"), {{"OPCION", "A"}})
            .rows({"CODIGO", "DESCRIPCION", "CANTIDAD", "TOTAL"},
                  {{"X-1", "JABON", 1234.5, 10}, {"X-2", "ACEITE", 0, 0}});
        server.on(QStringLiteral("vekUniones"), {{"OPCION", "B"}})
            .rows({"IDPRESENTACION", "IDARTICULO", "DESCRIPCION", "PRESENTACION", "ANTERIOR"},
                  {{55, "A1", "JABON", "CAJA", ""}});
        server.on(QStringLiteral("vekUniones"), {{"OPCION", "C"}}).rows({});
    }
    static ui::ListView *list(QWidget &w, const char *name) { return child<ui::ListView>(w, name); }
};

TEST_F(UnionTest, ListsPreviousCodesAndSearchesPresentations)
{
    auto &w = open<frmAdm_Union>();
    // Opening reads the previous codes at once, with no other parameter.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekUniones @OPCION='A'"));
    auto *previous = list(w, "lvAnt");
    ASSERT_EQ(previous->count(), 2);
    // Numbers appear with two decimals and thousands separators: 1234.5 becomes "1,234.50" and 10
    // becomes "10.00".
    EXPECT_EQ(previous->subItem(0, 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(previous->subItem(0, 3), QStringLiteral("10.00"));
    // Titles are set by the window, not taken from the fields: column 3 shows VOLUMEN for field
    // TOTAL.
    EXPECT_EQ(previous->columnTitle(3), QStringLiteral("VOLUMEN"));
    EXPECT_EQ(list(w, "lvNuevo")->columnTitle(0), QStringLiteral("IDPRESENTACIO"));
    // Total starts at 0.00 before anything is chosen.
    EXPECT_EQ(child<QLabel>(w, "Total")->text(), QStringLiteral("0.00"));

    auto *box = child<QLineEdit>(w, "CONSULTA");
    box->setText(QStringLiteral("D'ORO"));
    QTest::keyClick(box, Qt::Key_Return);
    // Unlike the unification search, no wildcards are added; the quote is still doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekUniones @OPCION='B', @CONSULTA='D''ORO'"));
    EXPECT_EQ(list(w, "lvNuevo")->text(0), QStringLiteral("55"));
    shot(w, QStringLiteral("union"));
}

// Escape in the box goes to the previous list, Return there back to the box, Down in the box to
// the found list, and Escape there back to the box.
TEST_F(UnionTest, KeysMoveBetweenTheListsAndTheSearchBox)
{
    auto &w = open<frmAdm_Union>();
    auto *previous = list(w, "lvAnt");
    auto *found = list(w, "lvNuevo");
    auto *box = child<QLineEdit>(w, "CONSULTA");
    const struct {
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    } cases[] = {
        {box, Qt::Key_Escape, previous},
        {previous, Qt::Key_Return, box},
        {box, Qt::Key_Down, found},
        {found, Qt::Key_Escape, box},
    };
    for (const auto &c : cases) {
        // Focus is set before every press, so one failing case does not shift the start of the
        // next.
        c.from->setFocus();
        QTest::keyClick(c.from, c.key);
        EXPECT_EQ(w.focusWidget(), c.to) << c.from->objectName().toStdString() << " key " << c.key;
    }
    // The single statement is the option A read made when the window opened.
    EXPECT_EQ(server.statements().size(), 1u) << "the keys send nothing";
}

TEST_F(UnionTest, JoinNeedsBothRowsAndAYes)
{
    auto &w = open<frmAdm_Union>();
    auto *previous = list(w, "lvAnt");
    auto *found = list(w, "lvNuevo");
    auto *box = child<QLineEdit>(w, "CONSULTA");

    size_t before = server.statements().size();
    // The found list is still empty, so Return must send nothing.
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(server.statements().size(), before) << "an empty list asks nothing";

    // An empty search fills the found list with presentation 55.
    QTest::keyClick(box, Qt::Key_Return);
    found->setSelectedRow(0);
    before = server.statements().size();
    QTest::keyClick(found, Qt::Key_Return);
    // A found row without a selected previous code is not enough to join.
    EXPECT_EQ(server.statements().size(), before) << "no previous code selected";

    previous->setSelectedRow(0);
    // With No as the answer the question is still shown, but nothing is sent.
    dialogs.answer(ui::Answer::No);
    QTest::keyClick(found, Qt::Key_Return);
    const Box question = dialogs.takeOne();
    EXPECT_EQ(question.text, QStringLiteral("DESEA UNIR CODIGOS?"));
    EXPECT_EQ(question.title, QStringLiteral("UNIR?"));
    EXPECT_EQ(server.statements().size(), before);

    // The presentations read again while the question is open, another one
    // first now: the pair the question was asked on is joined.
    dialogs
        .whileNextBoxOpen([&] {
            // While the question is open, a new search puts 56 in row 0; the join must still send
            // 55, the row selected when the question was asked.
            server.on(QStringLiteral("vekUniones"), {{"OPCION", "B"}})
                .rows({"IDPRESENTACION", "IDARTICULO", "DESCRIPCION", "PRESENTACION", "ANTERIOR"},
                      {{56, "A2", "JABON LIQUIDO", "BOTE", ""}, {55, "A1", "JABON", "CAJA", ""}});
            QTest::keyClick(box, Qt::Key_Return);
        })
        .answer(ui::Answer::Yes);
    QTest::keyClick(found, Qt::Key_Return);
    dialogs.takeOne();
    // Since before: the search made during the question, the join with X-1 and 55 (its parameters
    // written without a space), then a fresh read of the previous codes.
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec vekUniones @OPCION='B', @CONSULTA=''",
                                                      "Exec vekUniones @OPCION='C', @IDPRESENTACION=55,@ANTERIOR='X-1'",
                                                      "Exec vekUniones @OPCION='A'"}));
    // After a join the found list and the search box are cleared and focus returns to the previous
    // codes.
    EXPECT_EQ(found->count(), 0);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(w.focusWidget(), previous);
}

} // namespace
} // namespace qinv::test
