/*
 * Sends a laid-out Document to where it is printed: the system printer, any sink installed with
 * setPrintSink, a recording sink that keeps each job, or a PDF file. pageRange turns a request's
 * 1-based pages into a range that fits the document, and paintPages paints that range, scaling the
 * painter from twips to the device and starting a new device page between pages. printSink()
 * returns the installed sink when there is one and a static printer sink otherwise; the installed
 * sink is not owned here.
 */
#include "platform/report/PrintSink.h"

#include <cerrno>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"

namespace qinv::report {

namespace {

// Clamps the request to the document. fromPage is held between 1 and the page count (at least 1),
// and a toPage of 0 or less means the last page. With 3 pages, from 0 and to 5 give (1, 3); an
// empty document gives (1, 0), an empty range.
std::pair<int, int> pageRange(const Document &doc, const PrintRequest &request)
{
    const int last = doc.pageCount();
    const int from = qBound(1, request.fromPage, qMax(1, last));
    const int to = request.toPage <= 0 ? last : qMin(request.toPage, last);
    return {from, to};
}

// from and to are 1-based and the document's pages 0-based, hence page - 1. newPage is called only
// between pages because the device already starts on one. save and restore keep each page's scale
// from compounding onto the next.
void paintPages(QPainter &painter, QPagedPaintDevice &device, const Document &doc, int from, int to, double scale)
{
    for (int page = from; page <= to; ++page) {
        if (page != from)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc, page - 1);
        painter.restore();
    }
}

class PrinterSink final : public PrintSink {
public:
    void print(const Document &doc, const PrintRequest &request) override
    {
        const auto [from, to] = pageRange(doc, request);
        // An empty range prints nothing and opens no printer.
        if (to < from)
            return;
        QPrinter printer(QPrinter::HighResolution);
        if (!request.printerName.isEmpty())
            printer.setPrinterName(request.printerName);
        // A QPrinter that no system printer backs reports a non-native output format; that case
        // raises ReportError instead of writing the pages anywhere else.
        if (printer.outputFormat() != QPrinter::NativeFormat)
            throw ReportError(
                QStringLiteral("No hay una impresora instalada para imprimir %1.").arg(request.documentName));
        printer.setDocName(request.documentName);
        printer.setCopyCount(request.copies);
        // Full-page mode puts the painter's origin at the sheet's corner, where page items are
        // measured from.
        printer.setFullPage(true);
        printer.setPageLayout(doc.setup.pageLayout());
        QPainter painter;
        if (!painter.begin(&printer))
            throw ReportError(QStringLiteral("No se pudo imprimir en %1.").arg(printer.printerName()));
        // Scale is device dots per twip: at 600 dpi it is 600 / 1440, about 0.417 dots per twip.
        paintPages(painter, printer, doc, from, to, printer.resolution() / double(twipsPerInch));
        painter.end();
    }
};

// Returns a reference to the one static slot so that setPrintSink can write through it.
PrintSink *&currentSink()
{
    static PrintSink *sink = nullptr;
    return sink;
}

} // namespace

PrintSink &printSink()
{
    static PrinterSink printers;
    return currentSink() ? *currentSink() : printers;
}

void setPrintSink(PrintSink *sink)
{
    currentSink() = sink;
}

void RecordingPrintSink::print(const Document &doc, const PrintRequest &request)
{
    const auto [from, to] = pageRange(doc, request);
    Job job;
    job.request = request;
    // qMax keeps the count at 0 for an empty range: from 1 and to 0 give 0.
    job.pageCount = qMax(0, to - from + 1);
    for (int page = from; page <= to; ++page)
        job.texts += doc.texts(page - 1);
    // The job keeps its own copy of the whole document, so later runs of the report leave recorded
    // jobs as they were.
    job.document = doc;
    jobs.push_back(std::move(job));
}

void writePdf(const Document &doc, const QString &path, const QString &title)
{
    {
        // A PDF writer on a path it cannot open paints into nothing: find out first.
        QFile probe(path);
        // Opening WriteOnly creates or truncates the file; errno is read at once, before another
        // call can change it.
        if (!probe.open(QIODevice::WriteOnly)) {
            const int number = errno;
            throw ReportError(
                QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, sys::fileErrorText(probe, number)));
        }
    }
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("QuorvantelaInventario"));
    writer.setPageLayout(doc.setup.pageLayout());
    // One device unit per twip.
    writer.setResolution(twipsPerInch);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("No se pudo escribir el archivo %1.").arg(path));
    // An empty document gets no painted page.
    if (doc.pageCount() > 0)
        paintPages(painter, writer, doc, 1, doc.pageCount(), 1.0);
    painter.end();
}

} // namespace qinv::report
