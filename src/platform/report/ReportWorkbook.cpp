#include "platform/report/ReportExport.h"

#include "platform/report/Report.h"
#include "platform/sheet/Workbook.h"

namespace qinv::report {

void writeWorkbook(const QString &path, const ExportTable &table)
{
    // The workbook's first row is the table's first line (the caption block
    // starts there), written as texts; the rest keep numbers as numbers.
    QStringList first;
    std::vector<QVariantList> rest;
    if (!table.rows.empty()) {
        for (const QVariant &v : table.rows.front())
            first.append(v.isValid() ? v.toString() : QString());
        rest.reserve(table.rows.size() - 1);
        for (size_t i = 1; i < table.rows.size(); ++i)
            rest.emplace_back(table.rows[i].begin(), table.rows[i].end());
    }
    sheet::TableOptions options;
    options.fitColumns = true;
    try {
        sheet::Workbook::fromRows(first, rest, options).saveAs(path);
    } catch (const sheet::SheetError &e) {
        throw ReportError(e.text());
    }
}

} // namespace qinv::report
