/*
 * Tests the window that lists one owner's documents and the toolbar actions on it, driven through
 * OpenDocuments from an opener form against a fake server, fake dialogs and a fake FTP. The
 * fixture stubs the listing answer, opens the window and finds it in the form registry; tests then
 * trigger its actions by object name ("N", "M", "E", "T", "S"), click the grid, and check the
 * recorded statements, the boxes shown and the opened URLs. Every action first asks vekPermisos
 * for X05. The opener stays disabled while the window is open. Getting the focus back or closing a
 * child window reads the listing again.
 */
#include <QAction>
#include <QHeaderView>
#include <QTest>

#include "DocumentsFixture.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCat_LotesDocumentosTipos.h"
#include "platform/ui/Grid.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using Doc = frmCat_LotesDocumentos;

// The box text expected whenever the X05 permission check answers no.
const QString kRefusedX05 =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X05], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");

class DocumentsWindowTest : public DocumentsTest {
protected:
    // Lot 15 with two documents: 1234 without expiry, 1235 the default one.
    Doc &openLot(std::vector<QVariantList> rows = {})
    {
        if (rows.empty())
            rows = {document(1234, QStringLiteral("1234.pdf")), document(1235, QStringLiteral("1235.pdf"), {}, 1)};
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "01"}}).rows(lotColumns(), rows);
        opener = &ui::form<frmOpener>();
        opener->showForm();
        OpenDocuments(opener, 1, QStringLiteral("15"));
        // The window that OpenDocuments created is looked up and dereferenced, so a test calling
        // this expects the opening to succeed.
        return *ui::FormRegistry::find<Doc>();
    }
    // listings counts every vekGetDocumentos call so far; a rise by one shows the list was read
    // again.
    int listings() const { return int(server.calls(QStringLiteral("vekGetDocumentos")).size()); }
    // Toolbar actions are found by object name, so these keys must match the window's action
    // names.
    void trigger(Doc &w, const char *key) { child<QAction>(w, key)->trigger(); }

    frmOpener *opener = nullptr;
};

// Drops the named answer columns, as the item, supplier and formula lists answer.
std::pair<QStringList, QVariantList> without(QStringList columns, QVariantList row, const QStringList &dropped)
{
    for (const QString &name : dropped) {
        const auto i = columns.indexOf(name);
        columns.removeAt(i);
        row.removeAt(i);
    }
    return {columns, row};
}

// Each category reads its list with its own option and owner parameter and builds document links
// from its own folder.
TEST_F(DocumentsWindowTest, EachCategoryListsLinksAndShowsItsColumnsAndCaption)
{
    struct Case {
        int category;
        const char *owner;
        const char *ownerText;
        const char *option;
        const char *statement;
        QStringList missing; // answer columns the category's list lacks
        bool pdt;
        bool supplierColumns;
        const char *caption;
        const char *link; // of the document stored as "cert 1234.pdf" with oLink "ART-9"
    };
    // The link is the HTTP host, a folder per category, then the stored name with the space
    // encoded as %20. Lots use "certis/<owner>", items use the row's oLink (ART-9, not the owner),
    // suppliers and formulas their owner. Only lots show the default column; formulas also hide
    // supplier and item type.
    const Case cases[] = {
        {1,
         "15",
         "",
         "01",
         "Exec vekGetDocumentos @Opcion='01', @IdLote=15",
         {},
         true,
         true,
         "Documentos",
         "http://docs.quorvantela.test/certis/15/cert%201234.pdf"},
        {2,
         "A'100",
         "A'100 - ACIDO CITRICO",
         "08",
         "Exec vekGetDocumentos @Opcion='08', @IdArticulo='A''100'",
         {"Predeterminado"},
         false,
         true,
         "Documentos del Articulo: A'100 - ACIDO CITRICO",
         "http://docs.quorvantela.test/ftpArticulos/ART-9/cert%201234.pdf"},
        {3,
         "P001",
         "",
         "09",
         "Exec vekGetDocumentos @Opcion='09', @IdProveedor='P001'",
         {"Predeterminado"},
         false,
         true,
         "Documentos del Proveedor",
         "http://docs.quorvantela.test/ftpProveedores/P001/cert%201234.pdf"},
        {4,
         "7",
         "",
         "10",
         "Exec vekGetDocumentos @Opcion='10', @IdVersionFormula='7'",
         {"Predeterminado", "Proveedor", "TipoArticulo"},
         false,
         false,
         "Documentos",
         "http://docs.quorvantela.test/ftpFormulas/7/cert%201234.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        const auto [columns, row] = without(
            lotColumns(), document(1234, QStringLiteral("cert 1234.pdf"), {}, 0, QStringLiteral("ART-9")), c.missing);
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", c.option}})
            .rows(columns, {row, without(lotColumns(), document(99, QStringLiteral("99.pdf")), c.missing).second});
        auto &caller = ui::form<frmOpener>();
        caller.showForm();
        // Counting statements before opening lets the test require exactly one statement, the
        // listing, from the open.
        const size_t before = server.statements().size();

        OpenDocuments(&caller, c.category, QString::fromUtf8(c.owner), QString::fromUtf8(c.ownerText));

        auto *w = ui::FormRegistry::find<Doc>();
        ASSERT_TRUE(w);
        EXPECT_EQ(gHand.gIdOpcionDoc, QString::number(c.category));
        EXPECT_EQ(gHand.gCallerForm, &caller);
        EXPECT_FALSE(caller.isEnabled());
        // The window keeps the owner in its tag; the upload window test reads the same kind of
        // value for a change.
        EXPECT_EQ(w->tag(), QString::fromUtf8(c.owner));
        EXPECT_EQ(w->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(server.textsSince(before), QStringList{QString::fromUtf8(c.statement)});
        ui::Grid *grid = w->vsData();
        // Three rows: row 0 is the heading, rows 1 and 2 hold the two documents, so data rows
        // start at 1.
        ASSERT_EQ(grid->rows(), 3);
        EXPECT_EQ(grid->text(1, Doc::ColNombre), QString::fromUtf8(c.link));
        EXPECT_EQ(grid->text(2, Doc::ColNombre).section(QLatin1Char('/'), -1), QStringLiteral("99.pdf"))
            << "a plain name stays as it is";
        EXPECT_EQ(grid->colHidden(Doc::ColPdt), !c.pdt);
        EXPECT_EQ(grid->colHidden(Doc::ColProveedor), !c.supplierColumns);
        EXPECT_EQ(grid->colHidden(Doc::ColTipoArticulo), !c.supplierColumns);
        for (int hidden : {Doc::ColIdDocumento, Doc::ColNombre, Doc::ColOLink})
            EXPECT_TRUE(grid->colHidden(hidden));
        EXPECT_EQ(grid->text(1, Doc::ColIdDocumento), QStringLiteral("1234"));
        // Dates show as dd-MMM-yyyy with a lower-case month and a 12-hour time, e.g. 14:07:09
        // becomes "02:07:09 PM".
        EXPECT_EQ(grid->text(1, Doc::ColFecha), QStringLiteral("20-may-2025 02:07:09 PM"));
        EXPECT_EQ(grid->text(1, Doc::ColVence), QString());
        EXPECT_EQ(grid->text(1, Doc::ColProveedor),
                  c.supplierColumns ? QStringLiteral("LABORATORIOS ANDINOS") : QString());

        // "S" closes the window; the opener must be enabled again for every category.
        child<QAction>(*w, "S")->trigger();
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<Doc>());
        EXPECT_TRUE(caller.isEnabled()) << "closing gives the opener back, the formula category too";
        caller.unload();
        processEvents();
    }
}

TEST_F(DocumentsWindowTest, ExpiryColoursRowsAgainstTheServersClock)
{
    struct Case {
        QVariant vence;
        QColor colour;
    };
    // A default QColor is invalid, standing for "no colour set" in the comparison.
    const QColor none;
    const QColor yellow(255, 255, 0);
    const QColor red(255, 0, 0);
    const Case cases[] = {
        {QVariant(), none},
        {QDateTime(QDate(2025, 6, 4), QTime()), red},    // yesterday
        {QDateTime(QDate(2025, 6, 5), QTime()), red},    // today, once the day has begun
        {QDateTime(QDate(2025, 6, 6), QTime()), yellow}, // tomorrow
        {QDateTime(QDate(2025, 9, 3), QTime()), yellow}, // 89.6 days ahead
        {QDateTime(QDate(2025, 9, 4), QTime()), none},   // 90.6 days ahead
    };
    std::vector<QVariantList> rows;
    // Ids run 1 to 6 in case order, so grid row i+1 holds case i.
    for (const Case &c : cases)
        rows.push_back(document(int(rows.size()) + 1, QStringLiteral("d.pdf"), c.vence));
    Doc &w = openLot(rows);
    ui::Grid *grid = w.vsData();
    ASSERT_EQ(grid->dataRows(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid->cellBackColor(i + 1, Doc::ColIdDocumento), cases[i].colour);
        EXPECT_EQ(grid->cellBackColor(i + 1, Doc::ColNotas), cases[i].colour);
        // Column 0 is the row selector and is never coloured.
        EXPECT_FALSE(grid->cellBackColor(i + 1, 0).isValid()) << "the selector column keeps its colour";
    }
    EXPECT_EQ(grid->text(2, Doc::ColVence), QStringLiteral("04-jun-2025"));
}

TEST_F(DocumentsWindowTest, RedOverridesYellowWhenTheClockPassesTheExpiryWhileReading)
{
    const QDateTime later(QDate(2025, 6, 6), QTime(8, 0));
    // The server's clock is asked three times. The first two answers put the expiry tomorrow
    // (yellow); the third is past it. The row ends red, so a later red beats an earlier yellow.
    server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
        .row({"FECHA"}, {now})
        .row({"FECHA"}, {now})
        .row({"FECHA"}, {later});
    Doc &w = openLot({document(1, QStringLiteral("d.pdf"), QDateTime(QDate(2025, 6, 6), QTime()))});
    EXPECT_EQ(w.vsData()->cellBackColor(1, Doc::ColDescripcion), QColor(255, 0, 0));
}

TEST_F(DocumentsWindowTest, DoubleClickOpensTheDocumentOfADataRowOnly)
{
    Doc &w = openLot();
    ui::Grid *grid = w.vsData();
    // Row 2 is document 1235; its link uses the lot folder and the stored name.
    doubleClick(grid, 2, Doc::ColDescripcion);
    ASSERT_EQ(dialogs.openedUrls().size(), 1);
    EXPECT_EQ(dialogs.openedUrls()[0].toString(), QStringLiteral("http://docs.quorvantela.test/certis/15/1235.pdf"));

    QHeaderView *header = grid->horizontalHeader();
    // A double-click on the heading row must open nothing and show no box.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(header->sectionViewportPosition(Doc::ColDescripcion) + 4, header->height() / 2));
    EXPECT_EQ(dialogs.openedUrls().size(), 1) << "the heading row opens nothing";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DocumentsWindowTest, AnOwnerWithoutDocumentsShowsTheHeadingOnlyAndChangeDeleteAndOpenDoNothing)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "01"}}).rows(lotColumns(), {});
    auto &caller = ui::form<frmOpener>();
    caller.showForm();
    OpenDocuments(&caller, 1, QStringLiteral("15"));
    Doc &w = *ui::FormRegistry::find<Doc>();
    // One row means the heading only; the data rows are empty.
    EXPECT_EQ(w.vsData()->rows(), 1);
    // Permission is granted so that nothing below is refused; nothing happens because there is no
    // data row to act on.
    permission(true);
    trigger(w, "M");
    trigger(w, "E");
    QTest::mouseDClick(w.vsData()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.openedUrls().empty());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetDocumentos")).empty());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(DocumentsWindowTest, ToolbarActionsAreRefusedWithoutX05)
{
    const WindowStandIn upload = WindowStandIn::of<frmUploadStandIn>(QStringLiteral("frmCat_LotesDocumentosData"));
    Doc &w = openLot();
    w.vsData()->setRow(1);
    permission(false);
    // Each of the four actions sends only the X05 permission query, shows the error box and opens
    // neither child window.
    for (const char *key : {"N", "M", "E", "T"}) {
        SCOPED_TRACE(key);
        const size_t before = server.statements().size();
        trigger(w, key);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, kRefusedX05);
        EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        EXPECT_EQ(server.textsSince(before),
                  QStringList{QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X05', @Especial=''")});
        EXPECT_TRUE(w.isEnabled());
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmUploadStandIn>());
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_LotesDocumentosTipos>());
    }
}

TEST_F(DocumentsWindowTest, NewAndChangeOpenTheUploadWindowAndItsCloseReloads)
{
    const WindowStandIn upload = WindowStandIn::of<frmUploadStandIn>(QStringLiteral("frmCat_LotesDocumentosData"));
    Doc &w = openLot();
    permission(true);

    trigger(w, "N");
    auto *data = ui::FormRegistry::find<frmUploadStandIn>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_FALSE(w.isEnabled());
    // The listing count is taken before the upload window closes; closing re-enables the list and
    // reads it once more.
    const int listed = listings();
    data->unload();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(listings(), listed + 1) << "getting the focus back reads the documents again";
    processEvents();

    // Row 2 is document 1235, so the change window gets that id as its tag.
    w.vsData()->setRow(2);
    trigger(w, "M");
    data = ui::FormRegistry::find<frmUploadStandIn>();
    ASSERT_TRUE(data);
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(data->tag(), QStringLiteral("1235"));
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(DocumentsWindowTest, TypesOpensTheTypesOfTheCategoryAndItsCloseReloads)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "05"}})
        .rows({"IdTipoDocumento", "TipoDocumento"}, {{3, "CERTIFICADO"}});
    Doc &w = openLot();
    permission(true);
    trigger(w, "T");
    auto *types = ui::FormRegistry::find<frmCat_LotesDocumentosTipos>();
    ASSERT_TRUE(types);
    // The types window reads the types of this window's category (1).
    EXPECT_EQ(server.calls(QStringLiteral("vekGetDocumentos")).back().text,
              QStringLiteral("Exec vekGetDocumentos @Opcion='05', @IdOpcionDoc=1"));
    EXPECT_FALSE(w.isEnabled());
    child<QAction>(*types, "S")->trigger();
    // Closing the types window re-enables the list and reads it again with option 01.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(server.calls(QStringLiteral("vekGetDocumentos")).back().param(QStringLiteral("Opcion")),
              QStringLiteral("01"));
}

TEST_F(DocumentsWindowTest, DefaultFlagTogglesOnlyWithX05AndSendsSetOrClear)
{
    Doc &w = openLot();
    ui::Grid *grid = w.vsData();
    const int listed = listings();
    // Selects the default-flag cell and presses space, as a user toggling the check box would.
    auto toggle = [&](int row) {
        grid->setCurrentCell(row, Doc::ColPdt);
        QTest::keyClick(grid, Qt::Key_Space);
    };

    permission(false);
    // Without X05 the check stays off and no box appears; the last statement is the permission
    // query.
    toggle(1);
    EXPECT_FALSE(grid->checked(1, Doc::ColPdt));
    EXPECT_TRUE(dialogs.shown().empty()) << "the check is silent";
    EXPECT_EQ(server.last().param(QStringLiteral("IDMENU")), QStringLiteral("X05"));

    permission(true);
    // An answer with no rows counts as success.
    server.on(QStringLiteral("vekSetDocumentos")).rows({}, {});
    toggle(1);
    EXPECT_TRUE(grid->checked(1, Doc::ColPdt));
    // Setting the flag sends option 07 and clearing sends 08; row 2 (1235) starts checked, so
    // toggling it clears it.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetDocumentos @Opcion='07', @IdDocumento=1234"));
    toggle(2);
    EXPECT_FALSE(grid->checked(2, Doc::ColPdt));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetDocumentos @Opcion='08', @IdDocumento=1235"));
    // No listing follows, so row 1 stays checked after row 2 changes.
    EXPECT_TRUE(grid->checked(1, Doc::ColPdt)) << "the grid is not read again";
    EXPECT_EQ(listings(), listed);

    // A value in the Error column refuses the change: it is shown in an ERROR box and the check
    // returns to its old state.
    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "07"}})
        .row({"Error"}, {QStringLiteral("EL DOCUMENTO ESTA VENCIDO")});
    toggle(2);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL DOCUMENTO ESTA VENCIDO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_FALSE(grid->checked(2, Doc::ColPdt)) << "a refused change is taken back";

    // A failed statement shows the server's message and also takes the check back.
    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "07"}}).fails(QStringLiteral("Timeout expired"));
    toggle(2);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Timeout expired"));
    EXPECT_FALSE(grid->checked(2, Doc::ColPdt));
}

TEST_F(DocumentsWindowTest, DeleteAsksThenDeletesAndReadsTheDocumentsAgain)
{
    Doc &w = openLot();
    permission(true);
    w.vsData()->setRow(2);

    // Answering No to the question sends nothing.
    dialogs.answer(ui::Answer::No);
    trigger(w, "E");
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea Eliminar el Documento Seleccionado?"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(box.icon, ui::Icon::Question);
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetDocumentos")).empty());

    // Here the refusal comes as ERRNUM/ERRDESC columns; the box shows ERRDESC.
    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "06"}})
        .row({"ERRNUM", "ERRDESC"}, {50001, QStringLiteral("EL DOCUMENTO ESTA EN USO")});
    int listed = listings();
    dialogs.answer(ui::Answer::Yes);
    trigger(w, "E");
    // Two boxes appear, the question and then the error, so the second is the one checked.
    box = lastBoxes(2)[1];
    EXPECT_EQ(box.text, QStringLiteral("EL DOCUMENTO ESTA EN USO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(listings(), listed) << "a refused delete keeps the list";

    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "06"}}).rows({}, {});
    dialogs.answer(ui::Answer::Yes);
    trigger(w, "E");
    // Removes the question box so the next test steps see only new boxes.
    dialogs.takeOne();
    EXPECT_EQ(server.calls(QStringLiteral("vekSetDocumentos")).back().text,
              QStringLiteral("Exec vekSetDocumentos @Opcion='06', @IdUsuario='ana', @IdDocumento=1235"));
    EXPECT_EQ(listings(), listed + 1);
}

TEST_F(DocumentsWindowTest, WithoutDocumentServerTheWindowSaysSoAndClosesOnce)
{
    // An empty FTP host or an empty HTTP host each stops the window from opening.
    for (bool ftpMissing : {true, false}) {
        SCOPED_TRACE(ftpMissing ? "gXFtp" : "gXHttp");
        gSys.gXFtp = ftpMissing ? QString() : QStringLiteral("ftp.quorvantela.test");
        gSys.gXHttp = ftpMissing ? QStringLiteral("docs.quorvantela.test") : QString();
        auto &caller = ui::form<frmOpener>();
        caller.showForm();
        OpenDocuments(&caller, 1, QStringLiteral("15"));

        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Su equipo no esta configurado para manejo de documentos"));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_FALSE(ui::FormRegistry::isLoaded<Doc>());
        EXPECT_TRUE(caller.isEnabled());
        const size_t boxes = dialogs.shown().size();
        // Activating the opener again must not show the message a second time.
        desktopActivates(caller);
        processEvents();
        EXPECT_EQ(dialogs.shown().size(), boxes) << "no second message";
        // No listing is read when the documents hosts are not configured.
        EXPECT_TRUE(server.calls(QStringLiteral("vekGetDocumentos")).empty());
        caller.unload();
        processEvents();
    }
}

TEST_F(DocumentsWindowTest, AFailingListLeavesTheGridAsItWas)
{
    Doc &w = openLot();
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "01"}}).fails(QStringLiteral("Deadlock victim"));
    w.vsData()->setRow(1);
    // Moving the activation to the opener and back reads the list again, which now fails; the
    // message is shown and the two rows stay.
    ui::activate(opener);
    ui::activate(&w);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Deadlock victim"));
    EXPECT_EQ(w.vsData()->dataRows(), 2);
}

} // namespace
