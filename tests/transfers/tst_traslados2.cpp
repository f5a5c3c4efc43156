// The second transfer flow: its list with the filter and the release under
// the document lock, and the document window that holds the lock while it is
// open.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/HeldKey.h"
#include "support/WindowTest.h"
#include "transfers/Register.h"
#include "transfers/TransfersTest.h"
#include "transfers/frmMov_Traslados2ArtCon.h"
#include "transfers/frmMov_Traslados2Con.h"
#include "transfers/frmMov_Traslados2Data.h"
#include "transfers/frmMov_Traslados2Filtro.h"
#include "transfers/frmMov_Traslados2New.h"
#include "transfers/frmMov_TrasladosData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Tests the second transfer flow against a scripted server that answers each stored procedure by
// its option and parameters and records every statement sent. Each test opens the list window
// through the fixture; the statements sent after a mark are then compared, in order, with exact
// expected texts built by the helpers below. Document tests rely on a chain of lock answers, where
// each request carries the lock id held so far and the server hands back a new one, so the ids
// show which request came when. The filter, the release and the new-transfer path reuse the same
// fixture, adding their own stubbed answers.
const QStringList listColumnsTraslados2 = {"Numero", "Fecha", "SaleDe", "EntraEn", "Status"};
const QStringList lineColumnsTraslados2 = {"IdTabla",   "IdPresentacion", "IdArticulo", "Descripcion", "Presentacion",
                                 "Proveedor", "Numero_Lote",    "Cantidad",   "IdDua",       "LineaDua"};

// Formats a date the way the statements send it, for example 5 June 2025 becomes 2025-06-05,
// unlike the dd-MMM-yyyy grid text and the dd-MM-yyyy filter boxes.
QString sentTraslados2(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The list's first statement: every warehouse, status 0, from the first day of the current month
// to today; on 17 June 2025 the dates would be '2025-06-01' and '2025-06-17'.
QString openingList()
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='01', @SaleDe='', @EntraEn='', @IdStatus=0, "
                          "@FechaInicial='%1', @FechaFinal='%2'")
        .arg(sentTraslados2(QDate(today.year(), today.month(), 1)), sentTraslados2(today));
}

// Lock request sent while holding lock `held` (0 when none is held yet); numero defaults to 152,
// the first transfer in the stubbed list, and the release test passes 153.
QString lockSql(int held, int numero = 152)
{
    return QStringLiteral("Exec vekGetDBLock @Opcion='01',@IdLock=%1,@Modulo='QZ',@Proceso='TRAS',@IdUsuario='ana',"
                          "@Serie='',@Numero=%2")
        .arg(held)
        .arg(numero);
}

// Gives back the lock with the given id; SetUp answers this option with no rows.
QString unlockSql(int held)
{
    return QStringLiteral("Exec vekGetDBLock @Opcion='02', @IdLock=%1").arg(held);
}

// Line read of transfer 152; consulta is the search text as it appears in the statement, so a
// quote must already be doubled by the caller's expectation.
QString linesSql(const QString &consulta = QString())
{
    return QStringLiteral("Exec vekGetTraslados2 @Opcion='04', @Consulta='%1', @Numero=152").arg(consulta);
}

const QString header03 = QStringLiteral("Exec vekGetTraslados2 @Opcion='03', @Numero=152");

// Two list rows: 152 pending and 153 in transit, in the column order of listColumnsTraslados2, so
// grid row 1 is 152 and row 2 is 153.
std::vector<QVariantList> twoTransfersTraslados2()
{
    return {
        {152, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("CENTRAL"), QStringLiteral("SUR"),
         QStringLiteral("PENDIENTE")},
        {153, QDateTime(QDate(2025, 6, 6), QTime(0, 0)), QStringLiteral("SUR"), QStringLiteral("NORTE"),
         QStringLiteral("EN TRANSITO")},
    };
}

// Two line rows in the order of lineColumnsTraslados2; the second has a null Proveedor and zero
// IdDua and LineaDua to check empty and zero cells.
std::vector<QVariantList> twoLinesTraslados2()
{
    return {
        {901, 345, QStringLiteral("A-100"), QStringLiteral("ACEITE VEGETAL"), QStringLiteral("CAJA 12"),
         QStringLiteral("ACEITES SA"), QStringLiteral("L-7"), 1234.5, 8, 3},
        {902, 346, QStringLiteral("B-200"), QStringLiteral("ARROZ"), QStringLiteral("QUINTAL"), QVariant(),
         QStringLiteral("L-9"), 2.0, 0, 0},
    };
}

// Reads one grid row as text from column 1 on, leaving column 0 out; row 0 is the header row in
// these grids, data starts at row 1.
QStringList gridRowTraslados2(const ui::Grid *grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->cols(); ++c)
        texts << grid->text(row, c);
    return texts;
}

// Fixture for the transfer list and document: signs in as "ana" and stubs every statement the
// list, the document and the lock make, so any test can reopen windows freely.
class Traslados2Test : public TransfersTest {
protected:
    void SetUp() override
    {
        TransfersTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Option 02 is the check made before opening a document; an empty Error lets it open, and
        // tests replace this answer to refuse.
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "01"}}).rows(listColumnsTraslados2, twoTransfersTraslados2());
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "02"}}).row({"Error"}, {QString()});
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "03"}})
            .row({"IdBodega", "Fecha", "SaleDe", "EntraEn", "Notas"},
                 {QStringLiteral("05"), QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("05 - CENTRAL"),
                  QStringLiteral("07 - SUR"), QStringLiteral("URGENTE")});
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "04"}}).rows(lineColumnsTraslados2, twoLinesTraslados2());
        server.on(QStringLiteral("vekGetDBLock"), {{"Opcion", "02"}}).rows({});
        server.on(QStringLiteral("vekSetTraslados2"), {{"Opcion", "04"}}).rows({});
        // Lock chain: holding nothing gets 57, renewing 57 gets 58, renewing 58 gets 59, so the id
        // the document holds tells how many renewals it made.
        grantLocks({{0, 57}, {57, 58}, {58, 59}});
    }

    // The server's answer to each lock held: the id it gives back (0 refuses).
    void grantLocks(const std::vector<std::pair<int, int>> &answers)
    {
        // A granted id of 0 pairs with an in-use message, which the document and the release show
        // as the refusal. Answers registered later are the ones the tests rely on, so a case can
        // override the fixture's chain.
        for (const auto &[held, granted] : answers)
            server.on(QStringLiteral("vekGetDBLock"), {{"Opcion", "01"}, {"IdLock", QString::number(held)}})
                .row({"Error", "IdLock"}, {granted ? QString() : QStringLiteral("DOCUMENTO EN USO POR luis"), granted});
    }

    // Opens the list, keeps its grid for the helpers, and marks the sent statements so later
    // checks start after the list's own opening read.
    frmMov_Traslados2Con &openList()
    {
        auto &w = open<frmMov_Traslados2Con>();
        grid = w.grid();
        markSent();
        return w;
    }
    void trigger(frmMov_Traslados2Con &w, const char *key)
    {
        // Toolbar actions are found by object name, the same keys checked in the first test.
        w.toolbar()->findChild<QAction *>(QLatin1String(key))->trigger();
    }
    // The list open with its first transfer selected, then "Modificar".
    frmMov_Traslados2Data &openDocument(frmMov_Traslados2Con &w)
    {
        // Row 1 is the first data row, transfer 152, whose check, lock, header and lines the
        // expectations use.
        grid->setCurrentCell(1, 1);
        trigger(w, "M");
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2Data>());
        return ui::form<frmMov_Traslados2Data>();
    }

    ui::Grid *grid = nullptr;
};

// ---------------------------------------------------------------------------
// The list.

TEST_F(Traslados2Test, TheListOpensOnTheMonthForEveryWarehouseAndStatus)
{
    // Registering the windows is checked once here; other tests open forms directly through the
    // fixture.
    RegisterTransferWindows();
    EXPECT_TRUE(IsWindowRegistered(QStringLiteral("frmMov_Traslados2Con")));
    auto &w = openList();
    // server.texts() holds everything sent since SetUp, so opening the list must send exactly one
    // statement.
    EXPECT_EQ(server.texts(), QStringList{openingList()});
    EXPECT_EQ(w.caption(), QStringLiteral("Traslados 2.0"));
    // The gSQL label shows the statement the list last sent.
    EXPECT_EQ(child<QLabel>(w, "gSQL")->text(), openingList());
    ASSERT_EQ(grid->dataRows(), 2);
    EXPECT_EQ(gridRowTraslados2(grid, 0), (QStringList{"Numero", "Fecha", "Sale de:", "Entra en:", "Estado"}));
    // The list formats the date as day, abbreviated Spanish month and year, and shows the
    // warehouse names without codes.
    EXPECT_EQ(gridRowTraslados2(grid, 1), (QStringList{"152", "05-jun-2025", "CENTRAL", "SUR", "PENDIENTE"}));
    QStringList keys, captions;
    for (QAction *action : child<QToolBar>(w, "Toolbar1")->actions()) {
        keys << action->objectName();
        captions << action->text();
    }
    // Eight actions in this order; "Li" is the release, distinct from "L" for Registro.
    EXPECT_EQ(keys, (QStringList{"F", "N", "M", "Li", "A", "I", "L", "S"}));
    EXPECT_EQ(captions,
              (QStringList{"Filtro", "Nuevo", "Modificar", "Liberar", "Anular", "Imprimir", "Registro", "Salida"}));

    // "Anular" and "Registro" start nothing.
    grid->setCurrentCell(1, 1);
    trigger(w, "A");
    trigger(w, "L");
    // A data row is selected, so sending nothing here shows these two actions do nothing even with
    // a transfer chosen.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    shot(w);

    trigger(w, "S");
    // Events must run for the closing to take effect before the registry is checked.
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2Con>());
}

TEST_F(Traslados2Test, WithoutADataRowModifyReleaseAndPrintDoNothing)
{
    struct Case {
        const char *name;
        std::vector<QVariantList> rows;
    };
    // Two ways of having no data row: a list with no rows, and rows present but no current cell.
    for (const Case &c : {Case{"empty list", {}}, Case{"no row chosen", twoTransfersTraslados2()}}) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's list answer for this case only; the empty case shows only the
        // header row.
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "01"}}).rows(listColumnsTraslados2, c.rows);
        auto &w = openList();
        // -1, -1 leaves no current cell, so the actions have no transfer to act on.
        grid->setCurrentCell(-1, -1);
        for (const char *key : {"M", "Li", "I"})
            trigger(w, key);
        EXPECT_TRUE(sentSinceMark().isEmpty());
        EXPECT_TRUE(newBoxes().empty());
        EXPECT_TRUE(w.isEnabled());
        // The list is closed each round so the next openList creates a fresh window with the new
        // answer.
        w.unload();
        processEvents();
    }
}

TEST_F(Traslados2Test, ModifyOpensTheDocumentOnlyWhenTheServerAllows)
{
    auto &w = openList();
    grid->setCurrentCell(1, 1);
    // A non-empty Error in the check's answer refuses the opening; the text becomes the message
    // box.
    server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "02"}})
        .row({"Error"}, {QStringLiteral("TRASLADO YA LIBERADO")});
    trigger(w, "M");
    // Statements are compared as exact text, so the spaces around '=' in this check are part of
    // what is expected.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec vekGetTraslados2 @Opcion = '02', @Numero=152")});
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("TRASLADO YA LIBERADO"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2Data>());
    // On a refusal the list stays usable and no document is loaded.
    EXPECT_TRUE(w.isEnabled());

    server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "02"}}).row({"Error"}, {QString()});
    markSent();
    auto &doc = openDocument(w);
    // Order of an allowed opening: check, lock with nothing held, header (option 03), then lines
    // with an empty search.
    EXPECT_EQ(sentSinceMark(), (QStringList{QStringLiteral("Exec vekGetTraslados2 @Opcion = '02', @Numero=152"),
                                            lockSql(0), header03, linesSql()}));
    // While the document is open the list is disabled but still shown, and is given back when the
    // document closes.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(w.isVisible());
    // The document is tagged with the transfer number and holds 57, the first id in the chain.
    EXPECT_EQ(doc.tag(), QStringLiteral("152"));
    EXPECT_EQ(doc.caption(), QStringLiteral("Traslados entre bodega"));
    EXPECT_EQ(doc.idLock(), 57);
    const std::pair<const char *, const char *> labels[] = {
        {"Numero", "152"},    {"Fecha", "05-jun-2025"}, {"SaleDe", "05 - CENTRAL"}, {"EntraEn", "07 - SUR"},
        {"Notas", "URGENTE"}, {"IdBodega", "05"},       {"IdLock", "57"},
    };
    for (const auto &[name, text] : labels)
        EXPECT_EQ(child<QLabel>(doc, name)->text(), QString::fromUtf8(text)) << name;
    ui::Grid *lines = child<ui::Grid>(doc, "vsData");
    ASSERT_EQ(lines->dataRows(), 2);
    // The line grid renames columns, for example IdPresentacion shows as Sku and Numero_Lote as
    // Lote.
    EXPECT_EQ(gridRowTraslados2(lines, 0), (QStringList{"IdTabla", "Sku", "Codigo", "Articulo", "Presentacion", "Proveedor",
                                              "Lote", "Cantidad", "IdDua", "Linea Dua"}));
    // Cantidad 1234.5 is shown with a thousands separator as 1,234.5; ids and dua numbers show as
    // plain integers.
    EXPECT_EQ(gridRowTraslados2(lines, 1), (QStringList{"901", "345", "A-100", "ACEITE VEGETAL", "CAJA 12", "ACEITES SA", "L-7",
                                              "1,234.5", "8", "3"}));
    // Index 5 is Proveedor, null in the second line, shown as an empty cell.
    EXPECT_EQ(gridRowTraslados2(lines, 2).value(5), QString());
    // Column 1 is the line id, hidden but still read when a line is deleted.
    EXPECT_TRUE(lines->colHidden(1));
    for (const char *button : {"cAgregar", "cEliminar", "cDescargar", "cCargar"})
        EXPECT_TRUE(child<QPushButton>(doc, button)->isVisible()) << button;
    EXPECT_EQ(child<QPushButton>(doc, "cAgregar")->text(), QStringLiteral("[Ins] Agregar Artículos"));
    EXPECT_EQ(child<QPushButton>(doc, "cEliminar")->text(), QStringLiteral("[Del] Eliminar Artículo"));
    EXPECT_EQ(child<QPushButton>(doc, "cDescargar")->text(), QStringLiteral("[F8] Descargar Plantilla"));
    EXPECT_EQ(child<QPushButton>(doc, "cCargar")->text(), QStringLiteral("[F9] Cargar Plantilla"));
    shot(doc);

    // Later activations read the lines only, with the search text as typed; the template keys do nothing.
    markSent();
    // Activating the list then the document is what makes the document read its lines again, which
    // gives the first linesSql below.
    ui::activate(&w);
    ui::activate(&doc);
    child<QLineEdit>(doc, "Consulta")->setText(QStringLiteral("D'AN"));
    // Return in the search box sends the lines read with the text; D'AN arrives as D''AN with the
    // quote doubled.
    QTest::keyClick(child<QLineEdit>(doc, "Consulta"), Qt::Key_Return);
    QTest::keyClick(lines, Qt::Key_F8);
    QTest::keyClick(lines, Qt::Key_F9);
    child<QPushButton>(doc, "cDescargar")->click();
    child<QPushButton>(doc, "cCargar")->click();
    // Only two statements: the F8 and F9 keys and the two template buttons send nothing.
    EXPECT_EQ(sentSinceMark(), (QStringList{linesSql(), linesSql(QStringLiteral("D''AN"))}));
}

TEST_F(Traslados2Test, TheDocumentRenewsItsLockBeforeEveryChangeAndGivesItBackOnClosing)
{
    auto &w = openList();
    auto &doc = openDocument(w);
    ui::Grid *lines = child<ui::Grid>(doc, "vsData");

    // Ins: the lock renewed, then the stock search for this transfer and its warehouse.
    markSent();
    // Insert first renews the lock held (57), which the chain answers with 58, and only then opens
    // the stock search.
    QTest::keyClick(lines, Qt::Key_Insert);
    EXPECT_EQ(sentSinceMark(), QStringList{lockSql(57)});
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
    auto &search = ui::form<frmMov_Traslados2ArtCon>();
    // The search is given the transfer number, the leaving warehouse from the header (05), and the
    // document to return to.
    EXPECT_EQ(search.target().numero, 152);
    EXPECT_EQ(search.target().bodegaSalida, QStringLiteral("05"));
    EXPECT_EQ(search.target().opener, &doc);
    // The document is disabled while the search is open and enabled again once it closes.
    EXPECT_FALSE(doc.isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);
    // Back from the search, the activation reads the lines.
    processEvents();
    markSent();
    search.unload();
    processEvents();
    EXPECT_TRUE(doc.isEnabled());
    EXPECT_EQ(sentSinceMark(), QStringList{linesSql()});

    // Del: the lock renewed, the line deleted without a question, the lines read again.
    lines->setCurrentCell(2, 2);
    markSent();
    QTest::keyClick(lines, Qt::Key_Delete);
    EXPECT_EQ(
        sentSinceMark(),
        (QStringList{lockSql(58), QStringLiteral("Exec vekSetTraslados2 @Opcion='04', @IdTabla=902"), linesSql()}));
    EXPECT_EQ(doc.idLock(), 59);

    // Closing gives the last lock back, then the list reads itself again and has its turn.
    markSent();
    // Closing gives back 59, the last id granted, and the list reads its statement again.
    doc.unload();
    processEvents();
    EXPECT_EQ(sentSinceMark(), (QStringList{unlockSql(59), openingList()}));
    EXPECT_TRUE(w.isEnabled());
    // Neither deleting nor closing shows any message box.
    EXPECT_TRUE(newBoxes().empty());
}

// Del held down deletes the line it went down on, the first or another: the
// lines read again make a line current, and the repeats leave it.
TEST_F(Traslados2Test, AHeldDeleteDeletesOneLine)
{
    struct Case {
        int row;
        const char *deleted;
    };
    // Row 1 deletes 901 and row 2 deletes 902, so the held key acts on the line that was current
    // when it went down.
    for (const Case c : {Case{1, "901"}, Case{2, "902"}}) {
        auto &w = openList();
        auto &doc = openDocument(w);
        ui::Grid *lines = child<ui::Grid>(doc, "vsData");
        // The grid needs the focus so the held key's events reach it.
        lines->setFocus();
        processEvents();
        lines->setCurrentCell(c.row, 2);
        markSent();
        // However many repeats holdKey sends, only one lock, one delete and one read may go out.
        holdKey(lines, Qt::Key_Delete);
        EXPECT_EQ(sentSinceMark(), (QStringList{lockSql(57),
                                                QStringLiteral("Exec vekSetTraslados2 @Opcion='04', @IdTabla=") +
                                                    QLatin1String(c.deleted),
                                                linesSql()}))
            << c.row;
        // The document may already be closed here, so it is looked up rather than assumed.
        if (auto *open = ui::FormRegistry::find<frmMov_Traslados2Data>())
            open->unload();
        processEvents();
        // Each round closes the list as well, so the next round opens fresh windows and starts
        // again from lock 57.
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(Traslados2Test, ARefusedLockClosesTheDocumentAtOnceAndSendsNothingMore)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> locks;
        std::function<void(frmMov_Traslados2Data &)> step;
        QStringList sent; // from the opening on
    };
    // The first case refuses the first lock; the others grant 57 and refuse its renewal from the
    // Ins or Del button. Either way the list reads itself again and nothing follows the refused
    // lock.
    const Case cases[] = {
        {"on opening", {{0, 0}}, [](frmMov_Traslados2Data &) {}, {lockSql(0), openingList()}},
        {"on Ins",
         {{0, 57}, {57, 0}},
         [](frmMov_Traslados2Data &d) { child<QPushButton>(d, "cAgregar")->click(); },
         {lockSql(0), header03, linesSql(), lockSql(57), openingList()}},
        {"on Del",
         {{0, 57}, {57, 0}},
         [](frmMov_Traslados2Data &d) { child<QPushButton>(d, "cEliminar")->click(); },
         {lockSql(0), header03, linesSql(), lockSql(57), openingList()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Registered after the fixture's chain, these answers decide the lock ids for this case.
        grantLocks(c.locks);
        auto &w = openList();
        grid->setCurrentCell(1, 1);
        w.toolbar()->findChild<QAction *>(QStringLiteral("M"))->trigger();
        // After a refusal on opening no document is loaded, so the step runs only when there is
        // one.
        if (auto *doc = ui::FormRegistry::find<frmMov_Traslados2Data>())
            c.step(*doc);
        processEvents();
        QStringList sentTraslados2 = sentSinceMark();
        // The first statement is the option 02 check, the same in every case, so it is left out of
        // the comparison.
        sentTraslados2.removeFirst(); // the opening check
        EXPECT_EQ(sentTraslados2, c.sent);
        // Exactly one message is taken, the in-use text carried by the refused lock answer.
        const Box refused = dialogs.takeOne();
        EXPECT_EQ(refused.text, QStringLiteral("DOCUMENTO EN USO POR luis"));
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2Data>());
        // A refusal on Ins must not leave the stock search open either.
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
        EXPECT_TRUE(w.isEnabled());
        w.unload();
        processEvents();
    }
}

TEST_F(Traslados2Test, ADeleteTheServerRefusesInItsAnswerIsShownAndNothingIsReadAgain)
{
    auto &w = openList();
    auto &doc = openDocument(w);
    ui::Grid *lines = child<ui::Grid>(doc, "vsData");
    lines->setCurrentCell(1, 2);
    // Only the delete answer changes; the lock chain still grants, so the renewal succeeds before
    // the refusal.
    server.on(QStringLiteral("vekSetTraslados2"), {{"Opcion", "04"}})
        .row({"Error"}, {QStringLiteral("LA LINEA YA FUE DESPACHADA")});
    markSent();
    child<QPushButton>(doc, "cEliminar")->click();
    // A refused delete sends no lines read afterwards, and the document stays open with the error
    // shown.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{lockSql(57), QStringLiteral("Exec vekSetTraslados2 @Opcion='04', @IdTabla=901")}));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA LINEA YA FUE DESPACHADA"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(doc.isVisible());

    // Without a data row the lock is renewed and nothing is deleted.
    server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "04"}}).rows(lineColumnsTraslados2, {});
    QTest::keyClick(child<QLineEdit>(doc, "Consulta"), Qt::Key_Return);
    markSent();
    child<QPushButton>(doc, "cEliminar")->click();
    // The renewal of 58 still goes out, since the lock is renewed before the row is checked, but
    // no delete follows.
    EXPECT_EQ(sentSinceMark(), QStringList{lockSql(58)});
}

TEST_F(Traslados2Test, TheReleaseHoldsTheLockForItsOneStatementAndGivesItBackOnEveryPath)
{
    // Release statement for transfer 153, the second list row, sent as the signed-in user.
    const QString release = QStringLiteral("Exec vekSetTraslados2 @Opcion='05', @Numero=153,@IdUsuario='ana'");
    struct Case {
        const char *name;
        int lock;
        std::function<void(Reply &)> answer;
        QStringList sent;
        QString box;
        QString status;
    };
    // Lock 0 means refused, so only the lock request is sent; with 71 granted the release is sent
    // and 71 is given back whether the server refuses, accepts or fails.
    const Case cases[] = {
        {"lock refused",
         0,
         [](Reply &) {},
         {lockSql(0, 153)},
         QStringLiteral("DOCUMENTO EN USO POR luis"),
         QStringLiteral("EN TRANSITO")},
        {"server refuses",
         71,
         [](Reply &r) { r.row({"Error"}, {QStringLiteral("FALTAN LINEAS")}); },
         {lockSql(0, 153), release, unlockSql(71)},
         QStringLiteral("FALTAN LINEAS"),
         QStringLiteral("EN TRANSITO")},
        {"released",
         71,
         [](Reply &r) { r.row({"Error"}, {QString()}); },
         {lockSql(0, 153), release, unlockSql(71)},
         QString(),
         QStringLiteral("Liberado")},
        {"release fails",
         71,
         [](Reply &r) { r.fails(QStringLiteral("Interbloqueo en el servidor")); },
         {lockSql(0, 153), release, unlockSql(71)},
         QStringLiteral("Interbloqueo en el servidor"),
         QStringLiteral("EN TRANSITO")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first request is stubbed, as the release takes one lock with nothing held; 0
        // makes the answer carry the in-use message.
        server.on(QStringLiteral("vekGetDBLock"), {{"Opcion", "01"}, {"IdLock", "0"}})
            .row({"Error", "IdLock"}, {c.lock ? QString() : QStringLiteral("DOCUMENTO EN USO POR luis"), c.lock});
        // Each case shapes the reply to the release option: an error row, an empty error, or a
        // failure of the statement itself.
        c.answer(server.on(QStringLiteral("vekSetTraslados2"), {{"Opcion", "05"}}));
        auto &w = openList();
        grid->setCurrentCell(2, 1);
        trigger(w, "Li");
        EXPECT_EQ(sentSinceMark(), c.sent);
        const std::vector<Box> boxes = newBoxes();
        // A success shows no box; each other path shows exactly one.
        ASSERT_EQ(boxes.size(), c.box.isEmpty() ? 0u : 1u);
        if (!c.box.isEmpty()) {
            // contains rather than equality, as the failure's box may wrap the server text.
            EXPECT_TRUE(boxes[0].text.contains(c.box)) << boxes[0].text.toStdString();
            EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        }
        // Only a successful release writes Liberado into the status cell of row 2.
        EXPECT_EQ(grid->text(2, frmMov_Traslados2Con::ColEstado), c.status);
        // Row 1, transfer 152, is not touched by releasing 153.
        EXPECT_EQ(grid->text(1, frmMov_Traslados2Con::ColEstado), QStringLiteral("PENDIENTE"));
        w.unload();
        processEvents();
    }
}

TEST_F(Traslados2Test, AHundredThousandTransfersFillTheList)
{
    std::vector<QVariantList> rows;
    rows.reserve(100000);
    // Dates cycle through the year: row 100000 has 100000 % 365 = 355 days after 1 January 2025,
    // which is 22 December.
    for (int i = 1; i <= 100000; ++i)
        rows.push_back({i, QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime(0, 0)), QStringLiteral("CENTRAL"),
                        QStringLiteral("SUR"), QStringLiteral("PENDIENTE")});
    server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "01"}}).rows(listColumnsTraslados2, rows);
    openList();
    ASSERT_EQ(grid->dataRows(), 100000);
    EXPECT_EQ(grid->text(100000, 1), QStringLiteral("100000"));
    // Column 2 is Fecha, so the last row shows 22-dic-2025 as computed from the loop.
    EXPECT_EQ(grid->text(100000, 2), QStringLiteral("22-dic-2025"));
}

// ---------------------------------------------------------------------------
// The filter.

class FiltroTest : public Traslados2Test {
protected:
    void SetUp() override
    {
        Traslados2Test::SetUp();
        // The table gives two statuses, which the combo shows after its own empty entry.
        server.onText(QStringLiteral("Select * From Traslados_Estados ORder by IdStatus"))
            .rows({"IdStatus", "Status"}, {{1, QStringLiteral("PENDIENTE")}, {2, QStringLiteral("LIBERADO")}});
        // Any other warehouse code gets an empty name, which the filter treats as no warehouse.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}}).row({"Nombre"}, {QString()});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}, {"IdBodega", "05"}})
            .row({"Nombre"}, {QStringLiteral("CENTRAL")});
    }

    frmMov_Traslados2Filtro &openFilter(frmMov_Traslados2Con &w)
    {
        trigger(w, "F");
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2Filtro>());
        auto &f = ui::form<frmMov_Traslados2Filtro>();
        // Waits until the filter is the active window so typed keys and focus checks reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    QLineEdit *box(QWidget &f, const char *name) { return child<QLineEdit>(f, name); }
    // Types a text into a box that has the focus, then Tab leaves it.
    void typeAndLeave(QLineEdit *b, const QString &text)
    {
        // Select all and Delete empty the box before typing, and Tab leaving it is what makes the
        // filter check the value.
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        processEvents();
    }
};

TEST_F(FiltroTest, TheFilterStartsOnTheMonthAndSendsItsStatementToTheList)
{
    auto &w = openList();
    auto &f = openFilter(w);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(f.caption(), QStringLiteral("Filtrar Traslados"));
    // Opening the filter reads only the status table; the warehouse boxes start empty and send no
    // lookup.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Select * From Traslados_Estados ORder by IdStatus")});
    const QDate today = QDate::currentDate();
    EXPECT_EQ(box(f, "FechaInicial")->text(),
              QDate(today.year(), today.month(), 1).toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(box(f, "FechaFinal")->text(), today.toString(QStringLiteral("dd-MM-yyyy")));
    auto *status = child<ui::KeyCombo>(f, "IdStatus");
    ASSERT_EQ(status->count(), 3);
    EXPECT_EQ(status->itemText(0), QString());
    // The first entry is blank with key 0, the "every status" value that the filter sends as
    // @IdStatus=0.
    EXPECT_EQ(status->keyAt(0), QStringLiteral("0"));
    EXPECT_EQ(status->itemText(2), QStringLiteral("LIBERADO"));
    shot(f);

    // Both warehouse boxes empty and no status chosen: every warehouse and status.
    markSent();
    child<QPushButton>(f, "cFiltrar")->click();
    processEvents();
    // The filter's statement puts IdStatus last and has no spaces after the commas, unlike the
    // list's opening one, so the two texts differ even for the same values.
    const QString filtered = QStringLiteral("Exec vekGetTraslados2 @Opcion='01',@SaleDe='',@EntraEn='',"
                                            "@FechaInicial='%1',@FechaFinal='%2',@IdStatus=0")
                                 .arg(sentTraslados2(QDate(today.year(), today.month(), 1)), sentTraslados2(today));
    EXPECT_EQ(sentSinceMark(), QStringList{filtered});
    // The list keeps the filter's statement as its own and uses it on later reads.
    EXPECT_EQ(w.listStatement(), filtered);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2Filtro>());
    EXPECT_TRUE(w.isEnabled());

    // A second filter starts from its defaults; a chosen warehouse, dates and status.
    auto &again = openFilter(w);
    // Each opening of the filter starts from its defaults, not from the previous filter's values.
    EXPECT_TRUE(box(again, "SaleDe")->text().isEmpty());
    typeAndLeave(box(again, "SaleDe"), QStringLiteral("05"));
    // Leaving the box with 05 looks up the name, CENTRAL, into the name box beside it.
    EXPECT_EQ(box(again, "SaleDeN")->text(), QStringLiteral("CENTRAL"));
    typeAndLeave(box(again, "EntraEn"), QStringLiteral("O'9"));
    EXPECT_TRUE(box(again, "EntraEn")->text().isEmpty()) << "a code that names no warehouse is cleared";
    // Digits typed as ddMMyyyy: 01052025 is 1 May 2025, sent as '2025-05-01'.
    typeAndLeave(box(again, "FechaInicial"), QStringLiteral("01052025"));
    typeAndLeave(box(again, "FechaFinal"), QStringLiteral("31052025"));
    // Index 2 is LIBERADO, key 2 from the status table.
    child<ui::KeyCombo>(again, "IdStatus")->setCurrentIndex(2);
    markSent();
    child<QPushButton>(again, "cFiltrar")->click();
    processEvents();
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec vekGetTraslados2 @Opcion='01',@SaleDe='05',@EntraEn='',"
                                         "@FechaInicial='2025-05-01',@FechaFinal='2025-05-31',@IdStatus=2")});
    EXPECT_TRUE(newBoxes().empty());

    // Every refresh repeats the last filter.
    markSent();
    // A refresh sends the kept statement unchanged.
    w.getTraslados2();
    EXPECT_EQ(sentSinceMark().value(0), w.listStatement());
}

TEST_F(FiltroTest, BadDatesAreRefusedAndNothingIsSent)
{
    auto &w = openList();
    auto &f = openFilter(w);
    markSent();
    struct Case {
        const char *box;
        QString typed;
        QString message;
    };
    // 31022025 is not a real date (31 February) and 99 is too short; each gets its own message
    // naming the box.
    const Case cases[] = {
        {"FechaInicial", QStringLiteral("31022025"), QStringLiteral("Ingrese una fecha inicial válida")},
        {"FechaFinal", QStringLiteral("99"), QStringLiteral("Ingrese una fecha final válida")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        typeAndLeave(box(f, c.box), c.typed);
        const Box shown = dialogs.takeOne();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        // After the message the focus goes back to the box, so the user must fix it before moving
        // on.
        EXPECT_EQ(QApplication::focusWidget(), box(f, c.box));
        // A valid date is typed so the next case, and the order check below, start from good
        // values.
        typeAndLeave(box(f, c.box), QStringLiteral("01062025"));
    }

    // The final date before the initial one.
    typeAndLeave(box(f, "FechaInicial"), QStringLiteral("02062025"));
    child<QPushButton>(f, "cFiltrar")->click();
    const Box order = dialogs.takeOne();
    EXPECT_EQ(order.text, QStringLiteral("La fecha final debe ser mayor o igual a la inicial"));
    EXPECT_EQ(QApplication::focusWidget(), box(f, "FechaFinal"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(sentSinceMark().isEmpty());

    // Equal dates pass; closing without filtering gives the list back as it was.
    typeAndLeave(box(f, "FechaInicial"), QStringLiteral("01062025"));
    child<QPushButton>(f, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    // The list keeps its opening statement, since no filter was applied.
    EXPECT_EQ(w.listStatement(), openingList());
}

// ---------------------------------------------------------------------------
// A new transfer from this list.

TEST_F(Traslados2Test, NuevoComesBackToThisListWithOrWithoutATransfer)
{
    auto &w = openList();

    // Closed without a transfer.
    trigger(w, "N");
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2New>());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(w.isVisible());
    ui::form<frmMov_Traslados2New>().unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(sentSinceMark().isEmpty());

    // Created: the editor of the new transfer, then this list, read again.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}, {"IdBodega", "05"}})
        .row({"Nombre"}, {QStringLiteral("CENTRAL")});
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}, {"IdBodega", "07"}})
        .row({"Nombre"}, {QStringLiteral("SUR")});
    // Creating answers with number 160 and no error, and the later stubs let the editor read that
    // transfer's header and its empty line list.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "A"}}).row({"Numero", "Error"}, {160, QString()});
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "B"}})
        .row({"NUMERO", "FECHA", "BODEGA_SALIDA", "NOMBRE_SALIDA", "BODEGA_ENTRADA", "NOMBRE_ENTRADA", "USUARIO",
              "ESTADO", "NOTAS"},
             {160, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("05"), QStringLiteral("CENTRAL"),
              QStringLiteral("07"), QStringLiteral("SUR"), QStringLiteral("ana"), QStringLiteral("P"), QString()});
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
        .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD", "IdDua", "LineaDua",
               "IdPresentacion", "IdLote"});
    trigger(w, "N");
    auto &header = ui::form<frmMov_Traslados2New>();
    // The warehouse codes are set directly, without leaving the boxes, and the name lookups are
    // stubbed in case they are read.
    child<QLineEdit>(header, "SaleDe")->setText(QStringLiteral("05"));
    child<QLineEdit>(header, "EntraEn")->setText(QStringLiteral("07"));
    child<QPushButton>(header, "cAceptar")->click();
    processEvents();
    // After creating, the first-generation transfer editor opens on the new number, while the list
    // stays disabled.
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosData>());
    auto &editor = ui::form<frmMov_TrasladosData>();
    EXPECT_EQ(editor.numero(), 160);
    EXPECT_FALSE(w.isEnabled());
    markSent();
    editor.unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.isVisible());
    // Closing that editor returns to this list, which reads its statement again.
    EXPECT_EQ(sentSinceMark(), QStringList{openingList()});
}

} // namespace
