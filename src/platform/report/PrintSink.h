#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/report/PageModel.h"

namespace qinv::report {

// What is sent to a printer.
struct PrintRequest {
    QString printerName; // device name; "" = the system's default printer
    int copies = 1;
    int fromPage = 1; // 1-based, inclusive
    int toPage = 0;   // 0 = the last page
    QString documentName;
};

// Where printed pages go: the printers in the program, a recording sink in
// tests (offscreen machines have no printers).
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Raises ReportError when the pages cannot be printed.
    virtual void print(const Document &doc, const PrintRequest &request) = 0;
};

PrintSink &printSink();
void setPrintSink(PrintSink *sink); // not owned; nullptr restores the printers

// Records every job instead of printing it.
class RecordingPrintSink final : public PrintSink {
public:
    struct Job {
        PrintRequest request;
        int pageCount = 0; // pages sent (one copy)
        QStringList texts; // the texts of those pages
        Document document; // the whole document as it was sent
    };
    std::vector<Job> jobs;
    void print(const Document &doc, const PrintRequest &request) override;
};

// Writes the pages as a PDF file; raises ReportError when it cannot.
void writePdf(const Document &doc, const QString &path, const QString &title = {});

} // namespace qinv::report
