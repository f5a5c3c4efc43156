#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace qinv::report {

class Document;
class Report;

// The rows of a run as a grid of cells, for a workbook: each text on the
// pages is a cell; columns are the distinct left edges of all texts, rows the
// distinct tops within each printed section, in page order. Lines, boxes,
// pictures and barcodes are left out; a number shown by a field is kept as
// a number.
struct ExportTable {
    int columnCount = 0;
    std::vector<std::vector<QVariant>> rows; // each row has columnCount cells; invalid = empty
};

ExportTable exportTable(const Document &doc);

// The file a chosen name becomes: always one ".xlsx", also when the name was
// typed with ".xls" or ".xlsx".
QString workbookPath(const QString &chosen);

// Writes the table as a workbook at `path`. Raises ReportError when it cannot.
void writeWorkbook(const QString &path, const ExportTable &table);

// The export of the layouts with an "Excel" button, at the end of the export
// run: asks for a file with `defaultName` proposed, writes the run's rows to
// it, then closes the layout. Cancel closes the layout without a file and
// without a word; a failed write shows the error box naming the file and
// closes it without a file. True when a file was written.
bool finishWorkbookExport(Report &report, const QString &defaultName);

} // namespace qinv::report
