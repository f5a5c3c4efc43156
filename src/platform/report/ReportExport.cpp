/*
 * Turns the pages of a finished run into a grid of cells for a workbook, and drives the "Excel"
 * export at the end of a run. exportTable collects each non-empty text by the printed section
 * (band) it came from. It clusters the left edges of all texts into columns shared by the whole
 * table. It then clusters the tops of each band's texts into rows, added in band order.
 * finishWorkbookExport asks for a name, makes it one ".xlsx" path, writes the workbook and closes
 * the report whatever the outcome.
 */
#include "platform/report/ReportExport.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"

namespace qinv::report {

namespace {

// Texts a few pixels apart belong to the same column or line.
constexpr int columnTolerance = 45;
constexpr int lineTolerance = 45;

struct Cell {
    int x;
    int y;
    const PageItem *item;
};

// The start of each cluster of values no further than `tolerance` from it.
std::vector<int> clusterStarts(std::vector<int> values, int tolerance)
{
    // A value opens a new cluster only when it lies more than `tolerance` past the last start, not
    // past the previous value. With tolerance 45, the values 0, 40, 80, 130 give the starts 0, 80,
    // 130.
    std::sort(values.begin(), values.end());
    std::vector<int> starts;
    for (int v : values)
        if (starts.empty() || v - starts.back() > tolerance)
            starts.push_back(v);
    return starts;
}

int clusterOf(const std::vector<int> &starts, int value)
{
    // upper_bound finds the first start above the value, so one less is the last start at or below
    // it. With starts 0, 80, 130, the value 100 gives 1. Every value looked up was itself
    // clustered, so the result is never -1.
    const auto it = std::upper_bound(starts.begin(), starts.end(), value);
    return int(it - starts.begin()) - 1;
}

} // namespace

ExportTable exportTable(const Document &doc)
{
    std::vector<std::vector<Cell>> perBand(doc.bands.size());
    std::vector<int> lefts;
    for (const Page &page : doc.pages) {
        for (const PageItem &item : page.items) {
            // Only texts with something to show and a known band become cells.
            if (item.kind != ItemKind::Text || item.text.isEmpty() || item.band < 0)
                continue;
            perBand[size_t(item.band)].push_back({item.x, item.y, &item});
            lefts.push_back(item.x);
        }
    }
    // Columns come from all bands at once, so the same left edge falls in the same column on every
    // row of the table.
    const std::vector<int> columns = clusterStarts(lefts, columnTolerance);

    ExportTable table;
    table.columnCount = int(columns.size());
    for (const std::vector<Cell> &cells : perBand) {
        if (cells.empty())
            continue;
        std::vector<int> tops;
        tops.reserve(cells.size());
        for (const Cell &c : cells)
            tops.push_back(c.y);
        const std::vector<int> lines = clusterStarts(tops, lineTolerance);
        const size_t firstRow = table.rows.size();
        // Each band adds as many rows as it has distinct tops, each filled with columnCount
        // invalid (empty) cells.
        table.rows.resize(firstRow + lines.size(), std::vector<QVariant>(size_t(table.columnCount)));
        for (const Cell &c : cells) {
            QVariant &slot = table.rows[firstRow + size_t(clusterOf(lines, c.y))][size_t(clusterOf(columns, c.x))];
            // A second text falling in an occupied cell is joined to it with a space as text. So a
            // number followed by "kg" becomes the string "12 kg".
            const QVariant value = c.item->hasNumber ? QVariant(c.item->number) : QVariant(c.item->text);
            if (!slot.isValid())
                slot = value;
            else
                slot = QString(slot.toString() + QLatin1Char(' ') + c.item->text);
        }
    }
    return table;
}

QString workbookPath(const QString &chosen)
{
    QString base = chosen;
    if (base.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        base.chop(5);
    else if (base.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QLatin1String(".xlsx");
}

bool finishWorkbookExport(Report &report, const QString &defaultName)
{
    ui::FileRequest request;
    request.title = QStringLiteral("Guardar como");
    request.fileName = defaultName;
    request.filter = QStringLiteral("Archivo de Excel (*.xlsx)");
    // An empty name is a cancelled dialog: no file, no message.
    const QString chosen = ui::dialogs().saveFile(request);
    bool written = false;
    if (!chosen.isEmpty()) {
        const QString path = workbookPath(chosen);
        // A failed write leaves no part of a file behind and says which file
        // could not be written; Cancel above says nothing.
        try {
            report.exportWorkbook(path);
            written = true;
        } catch (const std::exception &e) {
            QFile::remove(path);
            ui::ErrorBox(QStringLiteral("No se pudo guardar el archivo %1\n%2")
                             .arg(QDir::toNativeSeparators(path), sys::errorText(e)));
        }
    }
    // Reached after a written file, a cancel and a failure alike.
    report.close();
    return written;
}

} // namespace qinv::report
