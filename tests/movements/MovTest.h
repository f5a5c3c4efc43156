#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <vector>

#include "platform/report/PrintSink.h"
#include "platform/ui/Grid.h"
#include "support/WindowTest.h"

namespace qinv {
class frmMov_Con;
class frmMov_Data;
namespace report {
class Report;
}
} // namespace qinv

namespace qinv::test {

// The movement windows as the main window opens them: signed in as "ana",
// the folder's windows registered, the user's movement types scripted.
class MovTest : public WindowTest {
protected:
    void SetUp() override;

    // The list, loaded, its mode written as the main window writes it, shown.
    frmMov_Con &openList(const QString &mode = QStringLiteral("M"));
    // Chooses the type in the list's type combo by its description.
    void chooseType(frmMov_Con &list, const QString &description);
    // The user's types, no documents, a pending header, no lines.
    void scriptBasics();
    // Scripts the documents the list statement answers.
    void scriptDocuments(const std::vector<QVariantList> &rows);
    // The header read of the document window, with its state.
    void scriptHeader(const QString &estado);
    // The lines of the document window, rows of lineColumns.
    void scriptLines(const std::vector<QVariantList> &rows);

    // The document 5 / 01 / 120 of the type described, as the list opens it:
    // the first activation reads the header and lines scripted.
    frmMov_Data &showDocument(const QString &descripcion = QStringLiteral("ENTRADA POR COMPRA"), bool consult = false);

    // The window becomes the active one again, as after one of its children closed.
    void reactivate(ui::Form &window);

    static const QStringList documentColumns;
    static const QStringList lineColumns;
};

// Printing without printers: the jobs are recorded, "Oficina" is the
// default of the two installed printers, and the INI file is a fresh one.
class MovPrintingTest : public MovTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The user's own printer, as the printer window stores it.
    void setUserPrinter(const QString &name);

    report::RecordingPrintSink printer;
    QTemporaryDir ini;
};

// The desktop makes the window the active one, so that focus moves as the
// user's keys and clicks move it.
void makeActive(QWidget &window);

// The text of the layout's last run as a PDF reader extracts it (its layout
// kept); with QINV_SHOTS set the PDF is kept there as `<shotName>.pdf`.
QString PdfText(report::Report &layout, const QString &shotName);

// A word of a PDF page as a PDF reader places it: its box in points from the
// page's top left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
// The words of the layout's last run, page by page, as pdftotext -bbox gives them.
std::vector<PdfWord> PdfWords(report::Report &layout);

// Clicks, then double-clicks a cell of a grid (grid row and column numbers).
void doubleClickCell(ui::Grid *grid, int row, int col);

} // namespace qinv::test
