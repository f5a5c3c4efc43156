/*
 * Drives the barcode label window, its import and manual-add windows, and the barcode check window
 * through a scripted server, a recording print sink and scripted dialogs. Each test then checks
 * the statements sent, the grid lines, the print jobs and the messages shown. BarrasTest signs in,
 * points printing at its own sink and offers two printers, one stored with surrounding spaces, so
 * that printer matching can be checked. Its helpers open the label window and keep its grid for
 * lines(). VeriBarraTest scans codes into zVeriBarra and reads its labels back. Scripted answers
 * must be set with server.on before the action that sends the statement.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "lookups/zConsultas.h"
#include "platform/codes/Codes.h"
#include "platform/ini/Ini.h"
#include "platform/report/PrintSink.h"
#include "platform/ui/Grid.h"
#include "printing/Register.h"
#include "printing/arEtiqueta001.h"
#include "printing/frmMov_ImpresionBarras.h"
#include "printing/frmMov_ImpresionBarrasAdd.h"
#include "printing/frmMov_ImpresionBarrasImp.h"
#include "printing/zVeriBarra.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

namespace qinv::test {
namespace {

// Result columns scripted for vekGetBarras imports; their order matches the six cells lines()
// joins, so a row reads back as the same six values.
const QStringList kBarrasColumns = {"Barra", "Cantidad", "Codigo", "Articulo", "Presentacion", "Proveedor"};

// Fixture for the label window: each test gets a fresh sign-in, print sink, printer list and ini
// file under a temporary directory.
class BarrasTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn();
        // Every print in these tests lands in the member printer, whose jobs record the requested
        // copies, printer name, page count and texts.
        report::setPrintSink(&printer);
        // The second name is stored with a space on each side; printing with the typed name
        // without spaces expects this entry to be chosen, while a name differing only in case
        // falls back to the default.
        dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral(" Zebra Etiquetas ")};
        dialogs.defaultPrinter = QStringLiteral("Oficina");
        // Ini reads and writes go to a file inside the temporary directory, so settings written by
        // one test never reach another.
        gConnections.gIniFile = ini.filePath(QStringLiteral("qOne.ini"));
    }
    void TearDown() override
    {
        // The sink pointer refers to the member printer, so it is cleared before the fixture, and
        // printer with it, is destroyed; registered reports are closed as well.
        WindowTest::TearDown();
        report::setPrintSink(nullptr);
        report::Registry::closeAll();
    }

    // Opens the label window and keeps its vsData grid in grid, which lines() and the removeRow
    // calls use, so it must run before either.
    frmMov_ImpresionBarras &openBarras()
    {
        auto &w = open<frmMov_ImpresionBarras>();
        grid = child<ui::Grid>(w, "vsData");
        return w;
    }
    frmMov_ImpresionBarrasImp &openImport(frmMov_ImpresionBarras &w)
    {
        w.findChild<QAction *>(QStringLiteral("I"))->trigger();
        auto *imp = ui::FormRegistry::find<frmMov_ImpresionBarrasImp>();
        EXPECT_NE(imp, nullptr);
        desktopActivates(*imp);
        return *imp;
    }
    // Lines as "Barra|Cantidad|Codigo|Articulo|Presentacion|Proveedor".
    QStringList lines() const
    {
        QStringList out;
        // Row 0 and column 0 are skipped: only rows from 1 and cells 1 to 6 carry line data, so a
        // grid with no lines gives an empty list.
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 6; ++c)
                cells << grid->text(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    void addLines(frmMov_ImpresionBarras &w, const std::vector<QStringList> &rows)
    {
        for (const QStringList &r : rows)
            w.addLine(r);
    }
    // Sets the editable text of prnEtiquetas rather than picking an item, so printing must match
    // that text against the known printers itself.
    void choosePrinter(frmMov_ImpresionBarras &w, const QString &name)
    {
        child<QComboBox>(w, "prnEtiquetas")->setEditText(name);
    }

    report::RecordingPrintSink printer;
    QTemporaryDir ini;
    ui::Grid *grid = nullptr;
};

// One import source: option is the radio button index, box the key field typed into, and statement
// the exact text expected at the server.
struct ImportCase {
    int option;
    const char *box;
    const char *typed;
    const char *statement;
};

TEST_F(BarrasTest, EachSourceSendsItsStatementAndReplacesTheList)
{
    // The expected texts show numeric keys cut to a number (1,250abc gives 1250, 3; DROP gives 3,
    // empty gives 0) and the text key quoted with its apostrophe doubled (0'1 becomes '0''1').
    const ImportCase cases[] = {
        {0, "tNumero", "12", "Exec vekGetBarras @Opcion='01', @tNumero=12"},
        {0, "tNumero", "", "Exec vekGetBarras @Opcion='01', @tNumero=0"},
        {0, "tNumero", "1,250abc", "Exec vekGetBarras @Opcion='01', @tNumero=1250"},
        {1, "IdBodega", "01", "Exec vekGetBarras @Opcion='03', @IdBodega='01'"},
        {1, "IdBodega", "0'1", "Exec vekGetBarras @Opcion='03', @IdBodega='0''1'"},
        {2, "IdOC", "345", "Exec vekGetBarras @Opcion='07', @IdOC=345"},
        {2, "IdOC", "3; DROP", "Exec vekGetBarras @Opcion='07', @IdOC=3"},
        {3, "IdOrdenProduccion", "77", "Exec vekGetBarras @Opcion='08', @IdOrdenProduccion=77"},
    };
    // The same two rows come back for every case; the second has its quantity as text and a null
    // supplier, which is expected to show as an empty cell.
    server.on("vekGetBarras")
        .rows(kBarrasColumns, {{"123450006789", 3, "A100", "ACEITE", "CAJA 12", "OLIVARES"},
                               {"000042000001X", "2", "B200", "ARROZ", "BOLSA", QVariant()}});
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.statement);
        auto &w = openBarras();
        w.addLine({"999999", "1", "HAND", "A MANO", "UNIDAD", "PROV"});
        auto &imp = openImport(w);
        // Checked before the option is changed, so every case also shows that the window opens on
        // option 0.
        EXPECT_TRUE(child<QRadioButton>(imp, "opImport0")->isChecked()) << "Traslados on opening";
        child<QRadioButton>(imp, QStringLiteral("opImport%1").arg(c.option).toLatin1().constData())->setChecked(true);
        child<QLineEdit>(imp, c.box)->setText(QLatin1String(c.typed));
        child<QPushButton>(imp, "cImportar")->click();
        processEvents();
        EXPECT_EQ(server.last().text, QLatin1String(c.statement));
        EXPECT_EQ(lines(),
                  (QStringList{"123450006789|3|A100|ACEITE|CAJA 12|OLIVARES", "000042000001X|2|B200|ARROZ|BOLSA|"}))
            << "the hand-added line is gone";
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ImpresionBarrasImp>(), nullptr) << "the import window closes";
        // Unloading and processing events each round lets the next case start from a newly opened
        // window with a single hand-added line.
        w.unload();
        processEvents();
    }
}

TEST_F(BarrasTest, ImportWindowSelectsItsOptionAndSalirImportsNothing)
{
    auto &w = openBarras();
    w.addLine({"000001", "1", "A", "B", "C", "D"});
    auto &imp = openImport(w);
    EXPECT_TRUE(w.isEnabled()) << "the import window is modeless beside the barcode window";

    // Sending FocusIn straight to IdBodega is expected to select opImport1 without any click on
    // the radio button.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(child<QLineEdit>(imp, "IdBodega"), &focus);
    EXPECT_TRUE(child<QRadioButton>(imp, "opImport1")->isChecked()) << "a key box taking the focus selects its option";

    // The order lookup comes back to the import window with its option chosen.
    QTest::mouseDClick(child<QLineEdit>(imp, "IdOC"), Qt::LeftButton);
    auto *lookup = ui::FormRegistry::find<zConsultas>();
    ASSERT_NE(lookup, nullptr);
    // The lookup is expected to be opened with kind 38, mode NOR and IdOC as the box the picked
    // code goes into.
    EXPECT_EQ(gHand.gLookupKind, 38);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("NOR"));
    EXPECT_EQ(gHand.gPickCodeBox.data(), child<QLineEdit>(imp, "IdOC"));
    // Option 0 is chosen while the lookup is open, so option 2 being checked after it closes shows
    // that the import window reselects the order option on its return.
    child<QRadioButton>(imp, "opImport0")->setChecked(true);
    lookup->unload();
    processEvents();
    desktopActivates(imp);
    EXPECT_TRUE(child<QRadioButton>(imp, "opImport2")->isChecked());

    shot(imp);
    // Salir must close the window without sending any statement and must leave the hand-added line
    // in place.
    child<QPushButton>(imp, "cSalir")->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ImpresionBarrasImp>(), nullptr);
    EXPECT_TRUE(server.statements().empty());
    EXPECT_EQ(lines(), QStringList{"000001|1|A|B|C|D"});
}

TEST_F(BarrasTest, FailingOrEmptyImport)
{
    auto &w = openBarras();
    w.addLine({"000001", "1", "A", "B", "C", "D"});
    // The server's failure text is expected to reach the user unchanged as the message.
    server.on("vekGetBarras").fails(QStringLiteral("Transferencia inexistente"));
    auto &imp = openImport(w);
    child<QPushButton>(imp, "cImportar")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Transferencia inexistente"));
    EXPECT_EQ(lines(), QStringList{"000001|1|A|B|C|D"}) << "a failed import keeps the list";
    EXPECT_NE(ui::FormRegistry::find<frmMov_ImpresionBarrasImp>(), nullptr) << "and the window, to correct the key";

    // Scripting the columns without rows gives an empty answer; the import still replaces the
    // list, leaving it empty.
    server.on("vekGetBarras").rows(kBarrasColumns);
    child<QPushButton>(imp, "cImportar")->click();
    EXPECT_TRUE(lines().isEmpty()) << "an empty answer empties the list";
}

// One manual add: id is the presentation id returned by the search, answer is the quantity typed
// in the input box or nullopt for no answer, and line is the expected grid line.
struct ManualCase {
    QVariant id;
    std::optional<QString> answer;
    const char *line; // empty: nothing added, "Ingrese un monto valido"
};

TEST_F(BarrasTest, ManualLinesArePaddedAndKeepTheTypedQuantity)
{
    // Ids under six digits are expected padded with zeros (42 becomes 000042), while longer ones
    // are kept as they are (1234567 stays). The quantity is stored as typed, 2.5 and 1,000
    // included, while 0, empty and no answer are refused.
    const ManualCase cases[] = {
        {42, QStringLiteral("3"), "000042|3|A100|ACEITE|CAJA 12|OLIVARES"},
        {123456, QStringLiteral("2.5"), "123456|2.5|A100|ACEITE|CAJA 12|OLIVARES"},
        {1234567, QStringLiteral("1,000"), "1234567|1,000|A100|ACEITE|CAJA 12|OLIVARES"},
        {42, QStringLiteral("0"), ""},
        {42, QStringLiteral(""), ""},
        {42, std::nullopt, ""},
    };
    for (const ManualCase &c : cases) {
        SCOPED_TRACE(c.line);
        auto &w = openBarras();
        w.findChild<QAction *>(QStringLiteral("A"))->trigger();
        auto *add = ui::FormRegistry::find<frmMov_ImpresionBarrasAdd>();
        ASSERT_NE(add, nullptr);
        // The add window disables the label window until it is unloaded, unlike the import window,
        // which leaves it enabled.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(child<QLabel>(*add, "lblBuscar")->text(),
                  QStringLiteral("Ingrese un criterio de Busqueda y presione Enter"));
        server.on("vekGetArticulos")
            .rows({"IdPresentacion", "IdArticulo", "Articulo", "Presentacion", "Marca", "Proveedor"},
                  {{c.id, "A100", "ACEITE", "CAJA 12", "LA MARCA", "OLIVARES"}});
        auto *consulta = child<QLineEdit>(*add, "Consulta");
        // The search text holds an apostrophe to check that it reaches the Consulta parameter
        // unchanged.
        consulta->setText(QStringLiteral("ace'ite"));
        QTest::keyClick(consulta, Qt::Key_Return);
        EXPECT_EQ(server.last().procedure, QStringLiteral("vekGetArticulos"));
        EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("48"));
        EXPECT_EQ(server.last().param("Consulta"), QStringLiteral("ace'ite"));
        auto *items = child<ui::Grid>(*add, "vsArticulos");
        shot(*add);
        // Down moves on from the search box; Return on the results grid then asks for the quantity
        // of the current row.
        QTest::keyClick(consulta, Qt::Key_Down);
        // The answer must be queued before Return, since the input box is shown during that key
        // press.
        dialogs.answerInput(c.answer);
        // Counting the boxes before the key press lets the checks look only at the two boxes this
        // add shows.
        const size_t seen = dialogs.shown().size();
        QTest::keyClick(items, Qt::Key_Return);
        const std::vector<Box> all = dialogs.shown();
        ASSERT_EQ(all.size(), seen + 2);
        const Box *boxes = &all[seen];
        EXPECT_EQ(boxes[0].kind, Box::Kind::Input);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Cantidad"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Cantidad de Etiquetas a Adicionar"));
        EXPECT_EQ(boxes[0].value, QString());
        if (*c.line) {
            EXPECT_EQ(boxes[1].text, QStringLiteral("Agregado"));
            EXPECT_EQ(boxes[1].title, QStringLiteral("Etiquetas"));
            EXPECT_EQ(boxes[1].icon, ui::Icon::Information);
            EXPECT_EQ(lines(), QStringList{QLatin1String(c.line)});
        } else {
            EXPECT_EQ(boxes[1].text, QStringLiteral("Ingrese un monto valido"));
            EXPECT_TRUE(lines().isEmpty());
        }
        add->unload();
        processEvents();
        EXPECT_TRUE(w.isEnabled());
        w.unload();
        processEvents();
    }
}

TEST_F(BarrasTest, OneJobPerLineWithItsQuantityAsCopiesOnTheChosenPrinter)
{
    auto &w = openBarras();
    // The second quantity has spaces around it, and two copies are expected, so the quantity is
    // trimmed before it is read as a number.
    addLines(w, {{"000042", "3", "A100", "ACEITE DE OLIVA", "CAJA 12", "OLIVARES"},
                 {"123450006789", " 2 ", "B200", "ARROZ", "BOLSA", ""}});
    choosePrinter(w, QStringLiteral("Zebra Etiquetas"));
    child<QPushButton>(w, "cImprimir")->click();

    ASSERT_EQ(printer.jobs.size(), 2U);
    EXPECT_EQ(printer.jobs[0].request.copies, 3);
    EXPECT_EQ(printer.jobs[1].request.copies, 2);
    for (const auto &job : printer.jobs) {
        // The job carries the printer's stored name with its spaces, not the typed text.
        EXPECT_EQ(job.request.printerName, QStringLiteral(" Zebra Etiquetas ")) << "matched trimmed";
        EXPECT_EQ(job.pageCount, 1);
    }
    // Each job's texts are the article, presentation and barcode of its line, in that order.
    EXPECT_EQ(printer.jobs[0].texts, (QStringList{"ACEITE DE OLIVA", "CAJA 12", "000042"}));
    EXPECT_EQ(printer.jobs[1].texts, (QStringList{"ARROZ", "BOLSA", "123450006789"}));

    // After both jobs the shared report document holds the second line's values, which the Barra
    // text check below relies on.
    const report::Document &doc = report::instance<arEtiqueta001>().document();
    EXPECT_EQ(doc.setup.paperSize(), QSize(2160, 1440));
    EXPECT_EQ(doc.setup.leftMargin + doc.setup.topMargin + doc.setup.rightMargin + doc.setup.bottomMargin, 0);
    // Expected item rectangles on page 0, in document units, given as x, y, width and height.
    const std::pair<const char *, QRect> positions[] = {{"Descripcion", {270, 90, 1710, 180}},
                                                        {"Presentacion", {270, 270, 1710, 180}},
                                                        {"Barra", {270, 540, 1710, 360}},
                                                        {"Codigo", {270, 990, 1710, 270}}};
    for (const auto &[name, rect] : positions)
        EXPECT_EQ(doc.find(0, QLatin1String(name))->rect(), rect) << name;
    EXPECT_EQ(doc.find(0, "Barra")->kind, report::ItemKind::Barcode) << "drawn as bars, not as a font";
    // The barcode text is the code wrapped in asterisks, the start and stop character of Code 39.
    EXPECT_EQ(doc.find(0, "Barra")->text, QStringLiteral("*123450006789*"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BarrasTest, UnknownPrinterPrintsOnTheCurrentOneWithoutAMessage)
{
    auto &w = openBarras();
    addLines(w, {{"000042", "1", "A", "B", "C", "D"}});
    // The typed name differs from a stored one only in case, so no printer matches and the job
    // goes to the default printer without a message.
    choosePrinter(w, QStringLiteral("zebra etiquetas"));
    child<QPushButton>(w, "cImprimir")->click();
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs[0].request.printerName, QStringLiteral("Oficina"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BarrasTest, NothingIsPrintedWithoutLinesPrinterOrValidQuantities)
{
    auto &w = openBarras();
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_TRUE(dialogs.shown().empty()) << "an empty list does not look at the printer";

    // With a line present but no printer text, the printer message is the one shown.
    addLines(w, {{"000042", "1", "A", "B", "C", "D"}});
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una impresora"));

    choosePrinter(w, QStringLiteral("Oficina"));
    // Each bad quantity is refused: text, zero, a negative, a decimal, 32768 and empty; the 32767
    // case below shows that 32767 is still accepted.
    for (const char *bad : {"abc", "0", "-1", "2.5", "32768", ""}) {
        SCOPED_TRACE(bad);
        addLines(w, {{"000043", QLatin1String(bad), "A", "B", "C", "D"}});
        child<QPushButton>(w, "cImprimir")->click();
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("LA CANTIDAD DE LA LINEA 2 NO ES VALIDA"));
        grid->removeRow(2);
    }
    // Every line is validated before any job is sent, so one bad quantity stops the whole print.
    EXPECT_TRUE(printer.jobs.empty()) << "the good first line was not printed either";
    addLines(w, {{"000043", "32767", "A", "B", "C", "D"}});
    child<QPushButton>(w, "cImprimir")->click();
    // Two jobs: the first line with 1 copy and the new line with 32767 copies.
    ASSERT_EQ(printer.jobs.size(), 2U);
    EXPECT_EQ(printer.jobs[1].request.copies, 32767);
}

TEST_F(BarrasTest, OnlyTheQuantityCanBeEditedAndEliminarRemovesTheSelectedLine)
{
    auto &w = openBarras();
    addLines(w, {{"000042", "1", "A", "B", "C", "D"}, {"000043", "2", "E", "F", "G", "H"}});
    for (int col = 1; col <= 6; ++col) {
        grid->setCurrentCell(1, col);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        EXPECT_EQ(editor != nullptr && editor->isVisible(), col == 2) << col;
        if (editor && editor->isVisible()) {
            editor->selectAll();
            QTest::keyClicks(editor, "x7");
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    // Editing does not check the quantity; a value like this is refused only when printing.
    EXPECT_EQ(grid->text(1, 2), QStringLiteral("x7")) << "any text is taken while editing";

    grid->setCurrentCell(1, 1);
    w.findChild<QAction *>(QStringLiteral("E"))->trigger();
    EXPECT_EQ(lines(), QStringList{"000043|2|E|F|G|H"});
    // The second E empties the list and the third finds nothing to remove, still without a message
    // or a statement.
    w.findChild<QAction *>(QStringLiteral("E"))->trigger();
    w.findChild<QAction *>(QStringLiteral("E"))->trigger();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(server.statements().empty());
}

TEST_F(BarrasTest, LabelSettingsComeFromTheIniAndOnlyDoblesIsWritten)
{
    const QString section = QStringLiteral("BARRAS");
    // X and Y are written before the window opens, so it reads them on load into xI and yI.
    WriteIniValue(gConnections.gIniFile, section, QStringLiteral("X"), QStringLiteral("15"));
    WriteIniValue(gConnections.gIniFile, section, QStringLiteral("Y"), QStringLiteral("-30"));
    auto &w = openBarras();
    EXPECT_EQ(child<QComboBox>(w, "prnEtiquetas")->count(), 2);
    // Both printers are listed but none is chosen, so a printer has to be picked before printing.
    EXPECT_EQ(child<QComboBox>(w, "prnEtiquetas")->currentText(), QString());
    EXPECT_EQ(child<QLineEdit>(w, "xI")->text(), QStringLiteral("15"));
    EXPECT_FALSE(child<QCheckBox>(w, "chkDobles")->isChecked());
    child<QLineEdit>(w, "xI")->setText(QStringLiteral("99"));
    // Clicking chkDobles writes DOBLES at once, 1 when checked and 0 when cleared, while the 99
    // typed in xI is not written.
    child<QCheckBox>(w, "chkDobles")->click();
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, section, QStringLiteral("DOBLES"), {}), QStringLiteral("1"));
    w.unload();
    processEvents();

    auto &again = openBarras();
    EXPECT_TRUE(child<QCheckBox>(again, "chkDobles")->isChecked());
    EXPECT_EQ(child<QLineEdit>(again, "xI")->text(), QStringLiteral("15")) << "typed values are not kept";
    EXPECT_EQ(child<QLineEdit>(again, "yI")->text(), QStringLiteral("-30"));
    child<QCheckBox>(again, "chkDobles")->click();
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, section, QStringLiteral("DOBLES"), {}), QStringLiteral("0"));
}

TEST_F(BarrasTest, ThePrintedLabelScansAsItsCode)
{
    // The check needs the zbarimg decoder on the path; without it the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // Barcode items are drawn as Code 39 bars while this test runs; the guard restores the default
    // renderer even when an assertion returns early.
    report::setBarcodeRenderer([](const QString &text) { return codes::Code39(text); });
    auto restore = qScopeGuard([] { report::setBarcodeRenderer({}); });
    auto &w = openBarras();
    addLines(w, {{"000042", "1", "A100", "ACEITE", "CAJA", "OLIVARES"}});
    choosePrinter(w, QStringLiteral("Oficina"));
    child<QPushButton>(w, "cImprimir")->click();
    ASSERT_EQ(printer.jobs.size(), 1U);

    const report::Document &doc = report::instance<arEtiqueta001>().document();
    // Scale from document units to pixels at 600 per inch; the image size is the paper size times
    // this scale, rounded.
    const double scale = 600.0 / report::twipsPerInch;
    const QSize paper = doc.setup.paperSize();
    QImage sheet(qRound(paper.width() * scale), qRound(paper.height() * scale), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter lives in its own block so that painting ends before the image is saved.
        QPainter painter(&sheet);
        painter.scale(scale, scale);
        report::paintPage(painter, doc, 0);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("etiqueta.png"));
    ASSERT_TRUE(sheet.save(file));
    // When QINV_SHOTS names a folder, a copy of the label image is kept there.
    if (const QString shots = qEnvironmentVariable("QINV_SHOTS"); !shots.isEmpty())
        sheet.save(shots + QStringLiteral("/BarrasTest.label-000042.png"));
    QProcess zbar;
    // --raw prints only the decoded data and -q silences the rest, so standard output holds just
    // the code; the wait is bounded at 20 seconds.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    // The decoder must read 000042, the padded code without the asterisks.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("000042"));
}

// --- barcode check ---

class VeriBarraTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The main-menu test relies on this user for the picture double-click.
        signIn(QStringLiteral("sys"));
    }
    // Types the code, presses Return and processes events, so the scan's statements and label
    // updates are done before the test checks them.
    void scan(zVeriBarra &w, const QString &code)
    {
        auto *box = child<QLineEdit>(w, "Barra");
        box->setText(code);
        QTest::keyClick(box, Qt::Key_Return);
        processEvents();
    }
    QString label(zVeriBarra &w, const char *name) { return child<QLabel>(w, name)->text(); }
    // Scripts the Opcion 05 lot query to return lot L-678 with the given production and expiry
    // dates; null QVariants give dates with no value.
    void scriptLot(const QVariant &fp, const QVariant &fv)
    {
        server.on("vekGetBarras", {{"Opcion", "05"}})
            .row({"NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"}, {"L-678", fp, fv});
    }
};

struct SplitCase {
    const char *code;
    const char *presentacion;
    const char *lote;
};

TEST_F(VeriBarraTest, CodeSplitsIntoPresentationAndLot)
{
    // Each expected pair matches dropping the last character, taking the last six digits as the
    // lot and the rest as the presentation: 12345000678X gives 12345 and 000678, sent as 678, and
    // 55000000X gives 55 and lot 0.
    const SplitCase cases[] = {
        {"12345000678X", "12345", "678"},
        {"123450006789", "12345", "678"},
        {"7000001X", "7", "1"},
        {"55000000X", "55", "0"},
    };
    server.on("vekGetBarras", {{"Opcion", "04"}})
        .row({"Codigo", "Articulo", "Presentacion", "Proveedor"}, {"A100", "ACEITE", "CAJA 12", "OLIVARES"});
    scriptLot(QDate(2025, 1, 31), QDate(2026, 7, 1));
    auto &w = open<zVeriBarra>();
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = server.statements().size();
        scan(w, QLatin1String(c.code));
        // Each scan sends exactly two statements, the presentation query and then the lot query.
        EXPECT_EQ(server.textsSince(before),
                  (QStringList{QStringLiteral("Exec vekGetBarras @Opcion='04', @IdPresentacion=") +
                                   QLatin1String(c.presentacion),
                               QStringLiteral("Exec vekGetBarras @Opcion='05', @IdLote=") + QLatin1String(c.lote)}));
        auto *box = child<QLineEdit>(w, "Barra");
        processEvents();
        // The whole code is left selected, so a next scan typed over it replaces it.
        EXPECT_EQ(box->selectedText(), QLatin1String(c.code)) << "the next scan replaces the code";
    }
    EXPECT_EQ(label(w, "Codigo"), QStringLiteral("A100"));
    EXPECT_EQ(label(w, "Articulo"), QStringLiteral("ACEITE"));
    EXPECT_EQ(label(w, "Presentacion"), QStringLiteral("CAJA 12"));
    EXPECT_EQ(label(w, "Proveedor"), QStringLiteral("OLIVARES"));
    EXPECT_EQ(label(w, "Lote"), QStringLiteral("L-678"));
    // Dates are shown day first, with slashes and four-digit years.
    EXPECT_EQ(label(w, "FP"), QStringLiteral("31/01/2025"));
    EXPECT_EQ(label(w, "FV"), QStringLiteral("01/07/2026"));

    // Without dates the lot query answers nulls, which are shown as N/A rather than left empty.
    scriptLot(QVariant(), QVariant());
    scan(w, QStringLiteral("12345000678Y"));
    EXPECT_EQ(label(w, "FP"), QStringLiteral("N/A"));
    EXPECT_EQ(label(w, "FV"), QStringLiteral("N/A"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(VeriBarraTest, CodesThatCannotBeSplitOrAreNotFound)
{
    auto &w = open<zVeriBarra>();
    // Refused without any statement: an empty code, the seven-character 1234567, and codes with a
    // letter, a sign or a space among the digits.
    for (const char *bad : {"", "1234567", "12A45000678X", "-2345000678X", "1234 000678X"}) {
        SCOPED_TRACE(bad);
        scan(w, QLatin1String(bad));
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("CODIGO DE BARRAS NO VALIDO"));
        EXPECT_EQ(child<QLineEdit>(w, "Barra")->selectedText(), QLatin1String(bad)) << "the next scan replaces it";
    }
    EXPECT_TRUE(server.statements().empty());

    // Presentation query with no rows: the not-found message is shown and the lot query is never
    // sent.
    server.on("vekGetBarras", {{"Opcion", "04"}}).rows({"Codigo", "Articulo", "Presentacion", "Proveedor"});
    scan(w, QStringLiteral("12345000678X"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO SE ENCONTRO LA PRESENTACION O EL LOTE DEL CODIGO"));
    EXPECT_EQ(server.statements().size(), 1U);

    // After a good scan, a code refused or not found shows nothing of it.
    const char *labels[] = {"Codigo", "Articulo", "Presentacion", "Proveedor", "Lote", "FP", "FV"};
    const struct {
        const char *code;
        const char *message;
    } laterScans[] = {
        {"12346000678X", "NO SE ENCONTRO LA PRESENTACION O EL LOTE DEL CODIGO"},
        {"12A45000678X", "CODIGO DE BARRAS NO VALIDO"},
    };
    for (const auto &later : laterScans) {
        SCOPED_TRACE(later.code);
        // Answers are keyed by IdPresentacion, so 12345 is found and 12346 is not.
        server.on("vekGetBarras", {{"Opcion", "04"}, {"IdPresentacion", "12345"}})
            .row({"Codigo", "Articulo", "Presentacion", "Proveedor"}, {"A100", "ACEITE", "CAJA 12", "OLIVARES"});
        server.on("vekGetBarras", {{"Opcion", "04"}, {"IdPresentacion", "12346"}})
            .rows({"Codigo", "Articulo", "Presentacion", "Proveedor"});
        scriptLot(QDate(2025, 1, 31), QDate(2026, 7, 1));
        scan(w, QStringLiteral("12345000678X"));
        // A good scan first fills every label, so empty labels after the later scan show that they
        // were cleared.
        ASSERT_EQ(label(w, "Lote"), QStringLiteral("L-678"));
        scan(w, QLatin1String(later.code));
        EXPECT_EQ(dialogs.takeOne().text, QLatin1String(later.message));
        for (const char *name : labels)
            EXPECT_EQ(label(w, name), QString()) << name;
    }

    server.on("vekGetBarras", {{"Opcion", "04"}})
        .row({"Codigo", "Articulo", "Presentacion", "Proveedor"}, {"A100", "ACEITE", "CAJA 12", "OLIVARES"});
    scriptLot(QDate(2025, 1, 31), QDate(2026, 7, 1));
    scan(w, QStringLiteral("12345000678X"));
    ASSERT_EQ(label(w, "Lote"), QStringLiteral("L-678"));
    // The presentation is found but the lot query returns nothing, so Codigo shows the new
    // presentation's value while the lot labels are cleared.
    server.on("vekGetBarras", {{"Opcion", "05"}}).rows({"NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"});
    scan(w, QStringLiteral("12345000999X"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO SE ENCONTRO LA PRESENTACION O EL LOTE DEL CODIGO"));
    EXPECT_EQ(label(w, "Codigo"), QStringLiteral("A100"));
    // No lot of the code before is shown beside this presentation.
    EXPECT_EQ(label(w, "Lote"), QString());
    EXPECT_EQ(label(w, "FP"), QString());
    EXPECT_EQ(label(w, "FV"), QString());
}

TEST_F(VeriBarraTest, TheMainWindowOpensTheLabelsByItsOptionAndTheCheckByItsPicture)
{
    // Registered before the menu is built, since the menu's option opens the label window by its
    // name.
    RegisterPrintingWindows();
    MainMenu menu(server);
    // Option IM10 is expected to open the label window by name, with its vsData grid in place.
    ui::Form *labels = menu.expectOpens(QStringLiteral("IM10"), QStringLiteral("frmMov_ImpresionBarras"), dialogs);
    ASSERT_NE(labels, nullptr);
    EXPECT_NE(dynamic_cast<frmMov_ImpresionBarras *>(labels), nullptr);
    EXPECT_NE(labels->findChild<ui::Grid *>(QStringLiteral("vsData")), nullptr);
    // Closing the label window through its close box must leave the main window shown.
    clickCloseBox(*labels);
    processEvents();
    ASSERT_TRUE(menu.window().isVisible());

    // The user "sys" double-clicks the company's picture.
    QTest::mouseDClick(child<QLabel>(menu.window(), "pLogo"), Qt::LeftButton);
    processEvents();
    // The check window is looked up in the form registry, since the double-click returns nothing.
    auto *check = ui::FormRegistry::find<zVeriBarra>();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_NE(check->findChild<QLineEdit *>(QStringLiteral("Barra")), nullptr);
}

} // namespace
} // namespace qinv::test
