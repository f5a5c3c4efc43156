/*
 * Fixtures and helpers for the movement window tests. MovTest signs in as "ana", registers the
 * movement windows and scripts the fake server with two movement types, an empty document list, a
 * pending header and no lines, so each test scripts only what differs. openList and showDocument
 * open the list and the document window as the main window would, then process events so the first
 * activation's reads have run before the test looks. MovPrintingTest adds a recording print sink,
 * two named printers and an INI file in a temporary folder, and its TearDown unhooks the sink and
 * closes every report. PdfText and PdfWords export a report to PDF and read it back through the
 * external pdftotext tool.
 */
#include "MovTest.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "movements/Register.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "platform/ini/Ini.h"
#include "platform/report/Report.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"

namespace qinv::test {

// Column names of the rows the list statement answers; rows given to scriptDocuments must hold
// their values in this order.
const QStringList MovTest::documentColumns = {"IdMovimiento", "IdBodega", "Numero",  "Fecha_documento",
                                              "Bodega",       "Estado",   "Usuario", "Notas"};

// Column names of the document's line rows; each row given to scriptLines must hold ten values in
// this order, from IDTABLA to IdLote.
const QStringList MovTest::lineColumns = {"IDTABLA",  "IDARTICULO", "DESCRIPCIONPROD", "DESCRIPCIONPRE", "NUMERO_LOTE",
                                          "CANTIDAD", "IdDua",      "LineaDua",        "IdPresentacion", "IdLote"};

void MovTest::SetUp()
{
    // The base fixture is set up first; the sign-in, the window registration and the scripting
    // then follow in this order.
    WindowTest::SetUp();
    signIn(QStringLiteral("ana"));
    RegisterMovementWindows();
    scriptBasics();
}

void MovTest::scriptBasics()
{
    // Option "M" answers two types, ids 5 and 6; tests pick them by description, "ENTRADA POR
    // COMPRA" or "SALIDA POR AJUSTE", through chooseType or showDocument.
    server.on(QStringLiteral("vekGetMovInvTipos"), {{"Opcion", "M"}})
        .rows({"Descripcion", "IdMovimiento"}, {{"ENTRADA POR COMPRA", 5}, {"SALIDA POR AJUSTE", 6}});
    // Defaults only: a test that needs documents, lines or another header state calls these
    // helpers again with its own rows.
    scriptDocuments({});
    scriptHeader(QStringLiteral("P"));
    scriptLines({});
}

void MovTest::scriptHeader(const QString &estado)
{
    // One header row for option "E": a fixed date and time, warehouse name CENTRAL, user "ana",
    // the given state and empty notes.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "E"}})
        .row({"FECHA_DOCUMENTO", "NOMBRE", "USUARIO", "ESTADO", "NOTAS"},
             {QDateTime(QDate(2025, 6, 5), QTime(8, 30)), "CENTRAL", "ana", estado, QVariant()});
}

void MovTest::scriptLines(const std::vector<QVariantList> &rows)
{
    // Lines are answered to option "P"; with no rows the document opens empty.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "P"}}).rows(lineColumns, rows);
}

frmMov_Con &MovTest::openList(const QString &mode)
{
    auto &list = ui::form<frmMov_Con>();
    // The mode is written into the "ConMov" label before showForm, so the list finds it when it
    // loads; the default is "M".
    child<QLabel>(list, "ConMov")->setText(mode);
    list.showForm();
    // The desktop's own word that the window is active comes after the
    // program's; it must not arrive later, when another window is active.
    processEvents();
    return list;
}

void MovTest::chooseType(frmMov_Con &list, const QString &description)
{
    // The type combo is the child named "IDMovimiento".
    auto *combo = child<ui::KeyCombo>(list, "IDMovimiento");
    // The description must match an item's text; the two scripted ones are "ENTRADA POR COMPRA"
    // and "SALIDA POR AJUSTE".
    combo->setCurrentIndex(combo->findText(description));
}

void MovTest::scriptDocuments(const std::vector<QVariantList> &rows)
{
    // The list's documents are answered to option "02", in documentColumns order.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "02"}}).rows(documentColumns, rows);
}

frmMov_Data &MovTest::showDocument(const QString &descripcion, bool consult)
{
    // Set before the window is created and shown, so the window starts as a new record when it
    // loads.
    gHand.gNewRecord = true;
    auto &w = ui::form<frmMov_Data>();
    // Type 5, warehouse "01" and number 120 are what the window's later statements carry, e.g. a
    // stored line sends @IDMOVIMIENTO = 5, @NUMERO = 120 and @IDBODEGA = '01'; the description
    // decides entry or exit.
    w.setDocument(QStringLiteral("5"), descripcion, QStringLiteral("01"), QStringLiteral("120"));
    // Consult-only is set before showForm so the first activation already sees it.
    w.setConsultOnly(consult);
    w.showForm();
    // Lets the first activation run, which reads the scripted header and lines.
    processEvents();
    return w;
}

void MovTest::reactivate(ui::Form &window)
{
    // Another window of the program takes the activation, then gives it back.
    auto *other = new ui::Form;
    other->setObjectName(QStringLiteral("frmPrueba_Otra"));
    other->show();
    // Activating the other window and then this one gives this window a fresh activation, which
    // runs its activation handling again.
    ui::activate(other);
    ui::activate(&window);
    other->close();
    // Lets the activation changes and the close of the other window take effect before the test
    // checks.
    processEvents();
}

void makeActive(QWidget &window)
{
    QApplication::setActiveWindow(&window);
    // An ASSERT failure here returns only from this helper; the calling test goes on unless it
    // checks for fatal failures.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void MovPrintingTest::SetUp()
{
    MovTest::SetUp();
    // Print jobs go to the recording sink instead of a printer until TearDown unhooks it.
    report::setPrintSink(&printer);
    dialogs.printers = {QStringLiteral("Oficina"), QStringLiteral("Bodega Central")};
    // The default must be one of the two installed names above.
    dialogs.defaultPrinter = QStringLiteral("Oficina");
    // The INI file lives in the fixture's temporary folder, so each test starts without it and it
    // is removed with the folder.
    gConnections.gIniFile = ini.filePath(QStringLiteral("qOne.ini"));
}

void MovPrintingTest::TearDown()
{
    // The base fixture is torn down first, then the sink is unhooked and every open report closed,
    // so no report outlives the test.
    MovTest::TearDown();
    report::setPrintSink(nullptr);
    report::Registry::closeAll();
}

void MovPrintingTest::setUserPrinter(const QString &name)
{
    // Written to the section "INV-ana", matching the user signed in by SetUp, under the key
    // "PRNDEFAULT".
    WriteIniValue(gConnections.gIniFile, QStringLiteral("INV-ana"), QStringLiteral("PRNDEFAULT"), name);
}

QString PdfText(report::Report &layout, const QString &shotName)
{
    // findExecutable gives an empty string when pdftotext is not on the path; the EXPECT records a
    // failure but the helper goes on and returns no text.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty());
    // The folder and the exported PDF are removed when the helper returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    layout.exportPdf(pdf);
    // A second export is kept only when QINV_SHOTS is set, under "<shotName>.pdf" in that folder.
    if (!qEnvironmentVariable("QINV_SHOTS").isEmpty())
        layout.exportPdf(qEnvironmentVariable("QINV_SHOTS") + QLatin1Char('/') + shotName + QStringLiteral(".pdf"));
    QProcess process;
    // "-layout" keeps the words at their columns and "-" writes the text to standard output rather
    // than to a file.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished waits at most its default of 30 seconds; a timeout is recorded as a failure
    // and the output read so far is returned.
    EXPECT_TRUE(process.waitForFinished());
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<PdfWord> PdfWords(report::Report &layout)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    layout.exportPdf(pdf);
    QProcess process;
    // "-bbox" writes an HTML page in which each word is an element carrying its box.
    process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished());
    // Compiled once for all calls; groups 1 to 4 capture xMin, yMin, xMax and yMax, group 5 the
    // word as written, with no HTML entity decoded.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The captures go into the fields in PdfWord's order: text, then xMin, yMin, xMax, yMax.
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

void doubleClickCell(ui::Grid *grid, int row, int col)
{
    // Grid rows count the fixed heading rows and model rows do not: with one fixed row, grid row 1
    // is model row 0; the column is passed unchanged.
    const QPoint at = grid->visualRect(grid->model()->index(row - grid->fixedRows(), col)).center();
    // A single click comes first, as a user's would, then the double-click on the same point.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // Lets the double-click's handlers, and any window they open, run before the test checks.
    processEvents();
}

} // namespace qinv::test
