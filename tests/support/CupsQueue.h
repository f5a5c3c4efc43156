#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qinv::report {
class Report;
}

// The direct print as a user's machine does it: through the CUPS scheduler,
// on the PDF queue that scripts/test sets up (cups-pdf writes every job it
// gets as a PDF file).
namespace qinv::test {

class FakeDialogs;

QString pdfQueueName();
// The second PDF queue, listed before the first: a job sent to the first
// printer instead of the one named lands there.
QString otherQueueName();

// The fake user's printer list becomes the machine's installed printers, as
// the program lists them.
void useInstalledPrinters(FakeDialogs &dialogs);

// Why the queue cannot take a job now ("" when it can): the scheduler is not
// running, the queue is missing, stopped or refusing jobs.
QString pdfQueueProblem();

// The folder cups-pdf writes the current user's jobs into, as its
// configuration (the queue's own file first) says.
QString pdfQueueOutputFolder();

// A page of a PDF as a viewer shows it, in points (its rotation applied).
struct PdfPage {
    QSizeF size;
    int rotation = 0;
};

// The pages of a PDF, as pdfinfo reads them; empty when it cannot.
std::vector<PdfPage> pdfPages(const QString &pdf);
// A barcode or QR code read back from a printed page.
struct PdfCode {
    QString text; // "CODE-39:A-000042", "QR-Code:..."
    // How the code lies on the page as zbarimg sees it: "UP", or "LEFT" /
    // "RIGHT" when the page was printed turned a quarter, "DOWN".
    QString orientation;
};

// The codes zbarimg reads on a page (1-based) of a PDF rendered at `dpi`, in
// the order it reports them.
std::vector<PdfCode> pdfCodes(const QString &pdf, int page, int dpi = 300);

// One job the queue completed, and the PDF it wrote; the file goes with it.
class PrintedJob {
public:
    ~PrintedJob();
    int id = 0;
    int impressions = 0; // pages the scheduler counted, copies included
    QString pdf;
};

// Prints `report` directly (Report::printDirect, through the real print sink),
// on the queue chosen by its name as the program chooses a printer, and waits,
// polling for a few seconds at most, for the scheduler to complete the job and
// for its PDF to appear. Any failure on the way (queue not found, job aborted
// or left in the queue, no PDF) fails the test with what the scheduler says,
// and gives nullptr.
std::unique_ptr<PrintedJob> printOnPdfQueue(report::Report &report);

} // namespace qinv::test
