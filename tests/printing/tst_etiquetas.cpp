/*
 * Tests the label-printing window against a scripted server, scripted dialogs and a print sink
 * that records jobs instead of printing. SetUp signs in, installs the sink and scripts two replies
 * of vekGetEtiquetasTrabajos: Opcion 01 lists two jobs and Opcion 04 returns three lines. Each
 * test calls openJobs first, which caches the job combo and the grid, and usually picks a job with
 * chooseJob before it drives buttons and keys. The tests then compare the exact SQL texts sent,
 * the boxes taken from the dialog queue, the grid contents read through lines and the jobs the
 * sink recorded.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/report/PrintSink.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "printing/arEtiquetaTrabajo.h"
#include "printing/frmMov_ArticulosCon2.h"
#include "printing/frmMov_ImpresionEtiquetas.h"
#include "shell/Session.h"
#include "support/HeldKey.h"
#include "support/WindowTest.h"

namespace qinv::test {
namespace {

// Column names of a line row, kept apart so the printing test can script a job with the same
// columns and no rows.
const QStringList kLineas = {"IdPresentacion", "EAN", "Cantidad"};

class EtiquetasTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        // The sink goes in before any window opens, so every print lands in printer.jobs; TearDown
        // removes it again.
        report::setPrintSink(&printer);
        // The print test types " Zebra" and expects a job for "Zebra", so that name has to be one
        // of the listed printers.
        dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral("Zebra")};
        dialogs.defaultPrinter = QStringLiteral("Oficina");
        // Combo index 0 is job 4 and index 1 is job 7; the apostrophe in job 7's name is checked
        // unchanged in the deletion question.
        server.on("vekGetEtiquetasTrabajos", {{"Opcion", "01"}})
            .rows({"IdTrabajo", "Descripcion"}, {{4, "ANAQUEL 1"}, {7, "BODEGA O'HARA"}});
        // The third line has a six-digit id and an empty EAN, which exercise the barcode padding
        // and an empty grid cell.
        server.on("vekGetEtiquetasTrabajos", {{"Opcion", "04"}})
            .rows(kLineas, {{123, "7401234567890", 2}, {12345, "7400000000011", 1}, {123456, "", 4}});
    }
    void TearDown() override
    {
        // The base fixture is torn down first; only then are the sink cleared and the open reports
        // closed.
        WindowTest::TearDown();
        report::setPrintSink(nullptr);
        report::Registry::closeAll();
    }
    // Must run before chooseJob, lines or editQuantity, because those helpers dereference combo
    // and grid, which start as null.
    frmMov_ImpresionEtiquetas &openJobs()
    {
        auto &w = open<frmMov_ImpresionEtiquetas>();
        combo = child<ui::KeyCombo>(w, "IdTrabajo");
        grid = child<ui::Grid>(w, "vsData");
        return w;
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // pick would emit it, to make the window load the lines.
    void chooseJob(int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Row 0 is the header, so reading starts at row 1; columns 1 to 3 are joined with '|', which
    // turns the empty EAN into "123456||4".
    QStringList lines() const
    {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->text(r, 1) + QLatin1Char('|') + grid->text(r, 2) + QLatin1Char('|') + grid->text(r, 3);
        return out;
    }
    void editQuantity(int row, const QString &text)
    {
        // Column 3 holds the quantity; F2 opens the grid's line editor on it.
        grid->setCurrentCell(row, 3);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
        // already recorded.
        ASSERT_TRUE(editor && editor->isVisible());
        // Everything is selected first, so the typed text replaces the old quantity instead of
        // being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Pending events are run so the commit that Return triggers has finished before the caller
        // checks the grid and the server.
        processEvents();
    }

    report::RecordingPrintSink printer;
    ui::KeyCombo *combo = nullptr;
    ui::Grid *grid = nullptr;
};

TEST_F(EtiquetasTest, ChoosingAJobLoadsItsLines)
{
    auto &w = openJobs();
    // Opening the window sends only the job list query; the lines are not fetched until a job is
    // chosen.
    EXPECT_EQ(server.texts(), QStringList{"Exec vekGetEtiquetasTrabajos @Opcion='01'"});
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1) << "no job chosen";
    EXPECT_EQ(w.jobId(), 0);
    EXPECT_EQ(
        child<QLabel>(w, "lblAyuda")->text(),
        QStringLiteral("Para agregar codigos presionar [Insert], para eiliminar, seleccione y presione [Delete]"));
    chooseJob(0);
    // Index 0 is job 4, so the lines query carries @IdTrabajo=4.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='04', @IdTrabajo=4"));
    EXPECT_EQ(lines(), (QStringList{"123|7401234567890|2", "12345|7400000000011|1", "123456||4"}));
}

TEST_F(EtiquetasTest, NewJobIsQuotedCutAndRefillsTheCombo)
{
    auto &w = openJobs();
    chooseJob(1);
    // An Error column holding an empty string is the reply that counts as success.
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "02"}}).row({"Error"}, {""});
    const QString longText = QStringLiteral("PASILLO D'ORO ") + QString(60, QLatin1Char('X'));
    dialogs.answerInput(longText);
    // The statement count is taken first, so textsSince returns only what this click sent.
    size_t before = server.statements().size();
    child<QPushButton>(w, "cMas")->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Descripcion"));
    EXPECT_EQ(box.title, QStringLiteral("Ingrese una descripcion"));
    EXPECT_EQ(box.value, QString());
    QStringList sent = server.textsSince(before);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(server.statements()[before].param("Descripcion"), longText.left(50));
    EXPECT_EQ(server.statements()[before].param("IdUsuario"), QStringLiteral("U01"));
    // The apostrophe in the description is doubled inside the quoted SQL literal.
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='02', @IdUsuario='U01', "
                                                  "@Descripcion='PASILLO D''ORO ")));
    // After a successful insert the window sends Opcion 01 again to refill the combo.
    EXPECT_EQ(sent[1], QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='01'"));
    EXPECT_EQ(w.jobId(), 0) << "a new job leaves none chosen";
    EXPECT_EQ(lines().size(), 3) << "the grid keeps what it showed";

    // Refused (or answered without its row), empty and cancelled answers.
    const struct {
        std::vector<QVariantList> rows;
        const char *text;
    } refusals[] = {
        {{{"YA EXISTE ESE TRABAJO"}}, "YA EXISTE ESE TRABAJO"},
        {{}, "El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        server.on("vekGetEtiquetasTrabajos", {{"Opcion", "02"}}).rows({"Error"}, refusal.rows);
        dialogs.answerInput(QStringLiteral("ANAQUEL 1"));
        before = server.statements().size();
        child<QPushButton>(w, "cMas")->click();
        const std::vector<Box> all = dialogs.shown();
        // At least two boxes: the description prompt and, last, the refusal message.
        ASSERT_GE(all.size(), 2U);
        EXPECT_EQ(all.back().text, QString::fromUtf8(refusal.text));
        EXPECT_EQ(server.textsSince(before).size(), 1) << "the combo is not refilled";
    }
    // An empty answer and a cancelled one (nullopt) both send nothing; takeOne consumes the prompt
    // box.
    for (const std::optional<QString> &answer : {std::optional<QString>(QString()), std::optional<QString>()}) {
        dialogs.answerInput(answer);
        before = server.statements().size();
        child<QPushButton>(w, "cMas")->click();
        dialogs.takeOne();
        EXPECT_EQ(server.statements().size(), before);
    }
}

TEST_F(EtiquetasTest, DeletingAJobAsksAndEmptiesTheGrid)
{
    auto &w = openJobs();
    // With no job chosen cMenos shows no question and does nothing.
    child<QPushButton>(w, "cMenos")->click();
    EXPECT_TRUE(dialogs.shown().empty()) << "no job chosen: nothing";
    chooseJob(1);
    // Answering No still shows the confirmation but sends no statement.
    dialogs.answer(ui::Answer::No);
    size_t before = server.statements().size();
    child<QPushButton>(w, "cMenos")->click();
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea eliminar el trabajo: BODEGA O'HARA"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(server.statements().size(), before);

    // The delete reply only needs a column and no rows; the test checks nothing of its contents.
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "06"}}).rows({"X"});
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cMenos")->click();
    dialogs.takeOne();
    EXPECT_EQ(server.textsSince(before), (QStringList{"Exec vekGetEtiquetasTrabajos @Opcion='06', @IdTrabajo=7",
                                                      "Exec vekGetEtiquetasTrabajos @Opcion='01'"}));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w.jobId(), 0);
}

// typed is the text entered, shown the cell text expected after the commit, and sent the quantity
// in the update statement.
struct EditCase {
    const char *typed;
    const char *shown;
    int sent; // 0: nothing sent
};

TEST_F(EtiquetasTest, QuantityEditsTakeTheWholePartOrRestoreTheOldOne)
{
    // "2.7" keeps its whole part 2; 32767 is accepted but 40000 is not; "-1.5", "0.5" (whole part
    // 0) and "x" bring back the old "2" and send nothing.
    const EditCase cases[] = {{"2.7", "2", 2},  {"9", "9", 9},   {"32767", "32767", 32767},
                              {"-1.5", "2", 0}, {"0.5", "2", 0}, {"40000", "2", 0},
                              {"x", "2", 0}};
    openJobs();
    chooseJob(0);
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "03"}}).rows({"X"});
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from "2", so a rejected entry can be checked against a known old value.
        grid->setText(1, 3, QStringLiteral("2"));
        const size_t before = server.statements().size();
        editQuantity(1, QLatin1String(c.typed));
        EXPECT_EQ(grid->text(1, 3), QLatin1String(c.shown));
        const QStringList sent = server.textsSince(before);
        if (c.sent)
            EXPECT_EQ(sent, QStringList{QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='03', @IdTrabajo=4, "
                                                       "@IdPresentacion=123, @Cantidad=%1")
                                            .arg(c.sent)});
        else
            EXPECT_TRUE(sent.isEmpty());
    }
    // Only column 3 opens an editor; F2 on the id or EAN column must not show one.
    for (int col : {1, 2}) {
        grid->setCurrentCell(1, col);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        EXPECT_FALSE(editor && editor->isVisible()) << "column " << col << " cannot be edited";
    }
}

TEST_F(EtiquetasTest, DeleteRemovesTheLineWithoutAsking)
{
    openJobs();
    chooseJob(0);
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "05"}}).rows({"X"});
    // Row 2 holds id 12345; Delete removes it at once, with no confirmation box.
    grid->setCurrentCell(2, 1);
    const size_t before = server.statements().size();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(server.textsSince(before),
              QStringList{"Exec vekGetEtiquetasTrabajos @Opcion='05', @IdTrabajo=4, @IdPresentacion=12345"});
    EXPECT_EQ(lines(), (QStringList{"123|7401234567890|2", "123456||4"}));
}

// Delete held down removes the line it went down on, the first or another:
// the next line becomes current, and the repeats leave it.
TEST_F(EtiquetasTest, AHeldDeleteRemovesOneLine)
{
    // row is where Delete is held, id the presentation id expected in the single delete, left the
    // grid lines that remain.
    struct Case {
        int row;
        const char *id;
        QStringList left;
    };
    const Case cases[] = {{1, "123", {"12345|7400000000011|1", "123456||4"}},
                          {2, "12345", {"123|7401234567890|2", "123456||4"}}};
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "05"}}).rows({"X"});
    for (const Case &c : cases) {
        // Each case reopens the window, so it starts again from all three lines; the window is
        // unloaded at the end of the loop.
        auto &w = openJobs();
        chooseJob(0);
        grid->setCurrentCell(c.row, 1);
        const size_t before = server.statements().size();
        // The held key produces auto-repeat presses, yet only one Opcion 05 statement may go out.
        holdKey(grid, Qt::Key_Delete);
        EXPECT_EQ(
            server.textsSince(before),
            QStringList{QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='05', @IdTrabajo=4, @IdPresentacion=") +
                        QLatin1String(c.id)})
            << c.row;
        EXPECT_EQ(lines(), c.left);
        w.unload();
        processEvents();
    }
}

TEST_F(EtiquetasTest, WithoutAJobInsertEditAndDeleteAreRefused)
{
    auto &w = openJobs();
    chooseJob(0);
    // A new job leaves the lines shown but no job chosen.
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "02"}}).row({"Error"}, {""});
    dialogs.answerInput(QStringLiteral("NUEVO"));
    child<QPushButton>(w, "cMas")->click();
    dialogs.takeOne();
    ASSERT_EQ(lines().size(), 3);
    const size_t before = server.statements().size();

    grid->setCurrentCell(1, 1);
    // Insert in the grid and Insert in the combo both refuse, and the pick list form is not
    // opened.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar un trabajo"));
    QTest::keyClick(combo, Qt::Key_Insert);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar un trabajo"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArticulosCon2>(), nullptr);
    grid->setCurrentCell(1, 3);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar un trabajo"));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar un trabajo"));
    const size_t boxes = dialogs.shown().size();
    // Printing with lines but no job shows no box and records no job.
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(dialogs.shown().size(), boxes) << "lines but no job: printing does nothing";
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(EtiquetasTest, EachLinePrintsOneDocumentWithItsCopies)
{
    auto &w = openJobs();
    chooseJob(0);
    child<QPushButton>(w, "cImprimir")->click();
    // The first click comes before any printer name is typed into prnEtiquetas, and it only shows
    // this message.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una impresora"));
    // The leading space is dropped: every job goes to "Zebra".
    child<QComboBox>(w, "prnEtiquetas")->setEditText(QStringLiteral(" Zebra"));
    child<QPushButton>(w, "cImprimir")->click();

    // One job per line, with the line's quantity as its number of copies: 2, 1 and 4.
    ASSERT_EQ(printer.jobs.size(), 3U);
    const std::pair<const char *, int> expected[] = {{"*-00123*", 2}, {"*-12345*", 1}, {"*-123456*", 4}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto &job = printer.jobs[i];
        EXPECT_EQ(job.request.printerName, QStringLiteral("Zebra"));
        EXPECT_EQ(job.request.copies, expected[i].second);
        EXPECT_EQ(job.pageCount, 1);
        const report::PageItem *bars = job.document.find(0, QStringLiteral("Barra"));
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->kind, report::ItemKind::Barcode);
        EXPECT_EQ(bars->text, QLatin1String(expected[i].first));
        // 0.7 cm and 1.7 cm from the corner of the printable area.
        EXPECT_EQ(bars->x, 397);
        EXPECT_EQ(bars->y, 397);
        EXPECT_EQ(job.document.fonts[size_t(bars->font)].family, QStringLiteral("Free 3 of 9 Extended"));
        EXPECT_EQ(job.document.fonts[size_t(bars->font)].size, 30);
    }
    const report::PageItem *ean = printer.jobs[0].document.find(0, QStringLiteral("EAN"));
    ASSERT_NE(ean, nullptr);
    EXPECT_EQ(ean->x, 397);
    EXPECT_EQ(ean->y, 964);
    EXPECT_EQ(printer.jobs[0].document.fonts[size_t(ean->font)].family, QStringLiteral("Agency FB"));
    EXPECT_EQ(printer.jobs[0].document.fonts[size_t(ean->font)].size, 10);
    // The EAN is the only text recorded for the first job.
    EXPECT_EQ(printer.jobs[0].texts, QStringList{"7401234567890"});

    // A job chosen but without lines prints nothing.
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "04"}}).rows(kLineas);
    chooseJob(1);
    const size_t boxes = dialogs.shown().size();
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(printer.jobs.size(), 3U);
    EXPECT_EQ(dialogs.shown().size(), boxes);
}

TEST_F(EtiquetasTest, BarcodeTextPadsTheIdToFiveDigits)
{
    // Ids under five digits are padded with zeros and longer ones are kept whole; each is prefixed
    // with '-' and wrapped in '*'.
    const std::pair<const char *, const char *> cases[] = {
        {"123", "*-00123*"}, {"12345", "*-12345*"}, {"123456", "*-123456*"}, {"7", "*-00007*"}};
    for (const auto &[id, text] : cases)
        EXPECT_EQ(arEtiquetaTrabajo::barcodeText(QLatin1String(id)), QLatin1String(text)) << id;
}

// --- the pick list ---

struct PickCase {
    // nullopt stands for a cancelled prompt; sent is the quantity expected in the statement, with
    // 0 for nothing sent.
    std::optional<QString> answer;
    int sent; // 0: nothing sent
};

TEST_F(EtiquetasTest, PickListRoundsHalfToEvenAndReloadsOnlyAfterAdditions)
{
    auto &w = openJobs();
    chooseJob(0);
    grid->setFocus();
    // Insert opens the pick list, disables the main window and passes the job id "4" through the
    // form's tag.
    QTest::keyClick(grid, Qt::Key_Insert);
    auto *pick = ui::FormRegistry::find<frmMov_ArticulosCon2>();
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(pick->tag(), QStringLiteral("4"));
    EXPECT_EQ(pick->caption(), QStringLiteral("Adicionar Articulos"));
    EXPECT_EQ(child<QLabel>(*pick, "lblBuscar")->text(),
              QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter"));

    server.on("vekGetArticulos")
        .rows({"IdPresentacion", "IdArticulo", "EAN", "Descripcion", "Marca"},
              {{55, "A100", "7401", "ACEITE CAJA", "OLIVA"}});
    auto *consulta = child<QLineEdit>(*pick, "Consulta");
    // The apostrophe is sent unchanged in the Consulta parameter, not doubled.
    consulta->setText(QStringLiteral("acei'te"));
    QTest::keyClick(consulta, Qt::Key_Return);
    EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("45"));
    EXPECT_EQ(server.last().param("Consulta"), QStringLiteral("acei'te"));
    auto *items = child<ui::Grid>(*pick, "vsArticulos");
    EXPECT_EQ(items->text(1, 3), QStringLiteral("7401"));
    EXPECT_EQ(items->text(1, 6), QString()) << "columns 6 to 8 stay empty";
    QTest::keyClick(consulta, Qt::Key_Down);

    // Halves round to even: 2.5 gives 2 and 3.5 gives 4; 0.4 rounds to 0 and, like 0, -1, "x",
    // cancel and 40000, sends nothing.
    const PickCase cases[] = {{QStringLiteral("2.5"), 2}, {QStringLiteral("3.5"), 4},  {QStringLiteral("0"), 0},
                              {QStringLiteral("-1"), 0},  {QStringLiteral("x"), 0},    {std::nullopt, 0},
                              {QStringLiteral("0.4"), 0}, {QStringLiteral("40000"), 0}};
    server.on("vekGetEtiquetasTrabajos", {{"Opcion", "03"}}).rows({"X"});
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(cancel)")).toStdString());
        dialogs.answerInput(c.answer);
        const size_t before = server.statements().size();
        QTest::keyClick(items, Qt::Key_Return);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Cantidad"));
        EXPECT_EQ(box.title, QStringLiteral("Ingrese cantidad de etiquetas"));
        // The quantity prompt always opens with "1" filled in.
        EXPECT_EQ(box.value, QStringLiteral("1"));
        const QStringList sent = server.textsSince(before);
        if (c.sent)
            EXPECT_EQ(sent, QStringList{QStringLiteral("Exec vekGetEtiquetasTrabajos @Opcion='03',@IdTrabajo=4,"
                                                       "@IdPresentacion=55,@Cantidad=%1")
                                            .arg(c.sent)});
        else
            EXPECT_TRUE(sent.isEmpty());
    }
    shot(*pick);
    const size_t before = server.statements().size();
    // Escape closes the pick list, enables the main window again and, because lines were added,
    // reloads them with Opcion 04.
    QTest::keyClick(consulta, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArticulosCon2>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekGetEtiquetasTrabajos @Opcion='04', @IdTrabajo=4"})
        << "closing after additions reloads the lines";

    // The pick list is opened again and closed with no additions, which must not reload.
    QTest::keyClick(grid, Qt::Key_Insert);
    const size_t again = server.statements().size();
    ui::FormRegistry::find<frmMov_ArticulosCon2>()->unload();
    processEvents();
    EXPECT_EQ(server.statements().size(), again) << "closing without additions does not";
}

} // namespace
} // namespace qinv::test
