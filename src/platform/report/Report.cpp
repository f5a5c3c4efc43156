/*
 * Defines reports and runs them. Controls are set up through chained setters, each Section owns
 * its controls, and a Report owns its fixed report, page and detail sections plus paired group
 * header and footer sections. A run reads rows from a SQL statement or from rows handed over and
 * lays them out into a Document, which is then previewed, printed through printSink(), or exported
 * as PDF or a workbook. The preview lays out some pages first and goes on in timer steps on the
 * event loop; every other output finishes the layout before using it. A registry holds
 * engine-owned reports, by key or unnamed, as children of a hidden widget, and forgets each one
 * that closes or is destroyed.
 */
#include "platform/report/Report.h"

#include <map>
#include <string>

#include <QPrinter>
#include <QTimer>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/PrintSink.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/report/TextDocument.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"

namespace qinv::report {

// ---------------------------------------------------------------- colours

QColor vbColor(quint32 bbggrr)
{
    // The value packs red in the low byte, green in the next and blue in the third: 0x0000FF is
    // red and 0xFF0000 blue; the top byte is ignored.
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

quint32 vbColorValue(const QColor &color)
{
    // Inverse of vbColor; alpha is dropped, so a transparent colour maps to the same value as an
    // opaque one.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QColor nextKeptShade(quint32 &kept)
{
    // Toggles the kept value between white and silver and returns the new colour; any start value
    // other than white gives silver.
    kept = kept == vb::White ? vb::Silver : vb::White;
    return vbColor(kept);
}

QColor flippedShade(const QColor &current, const QColor &shade)
{
    // Yields the shade only when the current colour is valid, opaque white; anything else, invalid
    // or transparent included, goes back to white. Applied repeatedly it alternates white and the
    // shade.
    return current.isValid() && vbColorValue(current) == vb::White && current.alpha() == 255 ? shade
                                                                                             : vbColor(vb::White);
}

// ---------------------------------------------------------------- controls

Control::Control(ControlKind kind, const QString &name, const QRect &rect) : m_kind(kind), m_name(name), m_rect(rect)
{
    // Default border widths in twips: 10 for lines, 15 for boxes; other kinds keep the class
    // default.
    if (kind == ControlKind::Line)
        m_lineWidth = 10;
    else if (kind == ControlKind::Box)
        m_lineWidth = 15;
}

Control::~Control() = default;

void Control::setSubReport(std::unique_ptr<Report> report)
{
    m_subReport = std::move(report);
}

Control &Control::font(const QString &family, double size, bool isBold)
{
    m_font.family = family;
    m_font.size = size;
    m_font.bold = isBold;
    // Setting a family whose name contains "3 of 9", in any case, makes the control a barcode; any
    // other family turns the barcode off again.
    m_barcode = family.contains(QLatin1String("3 of 9"), Qt::CaseInsensitive);
    return *this;
}

// Each setter changes one attribute and returns the control, so that calls can be chained after
// add.
Control &Control::size(double points)
{
    m_font.size = points;
    return *this;
}

Control &Control::bold(bool on)
{
    m_font.bold = on;
    return *this;
}

Control &Control::italic(bool on)
{
    m_font.italic = on;
    return *this;
}

Control &Control::align(Qt::Alignment alignment)
{
    m_align = alignment;
    return *this;
}

Control &Control::wrap(bool on)
{
    m_wrap = on;
    return *this;
}

Control &Control::fore(const QColor &color)
{
    m_fore = color;
    return *this;
}

Control &Control::back(const QColor &color)
{
    m_back = color;
    return *this;
}

Control &Control::format(const QString &pattern)
{
    m_format = pattern;
    return *this;
}

Control &Control::sum(Summary scope)
{
    m_summary = scope;
    return *this;
}

Control &Control::border(int twips, const QColor &color)
{
    m_lineWidth = twips;
    m_lineColor = color;
    return *this;
}

Control &Control::rounded(bool on)
{
    m_rounded = on;
    return *this;
}

Control &Control::sizing(PictureSizing sizing)
{
    m_sizing = sizing;
    return *this;
}

Control &Control::hidden()
{
    // No setter here makes the control visible again.
    m_visible = false;
    return *this;
}

// ---------------------------------------------------------------- sections

Section::Section(SectionKind kind, const QString &name) : m_kind(kind), m_name(name) {}

Section::~Section() = default;

Control &Section::add(ControlKind kind, const QString &name, const QRect &rect)
{
    // Names are unique within a section, ignoring case; a duplicate raises ReportError before
    // anything is added.
    if (find(name))
        throw ReportError(QStringLiteral("El control %1 ya existe en la sección %2.").arg(name, m_name));
    m_controls.push_back(std::make_unique<Control>(kind, name, rect));
    if (kind == ControlKind::SubReport)
        m_hasSubReports = true;
    return *m_controls.back();
}

Control &Section::addLabel(const QString &name, const QRect &rect, const QString &caption)
{
    Control &c = add(ControlKind::Label, name, rect);
    c.setText(caption);
    return c;
}

Control &Section::addField(const QString &name, const QRect &rect, const QString &dataField, const QString &format)
{
    Control &c = add(ControlKind::Field, name, rect);
    c.setDataField(dataField);
    c.setOutputFormat(format);
    return c;
}

Control &Section::addLine(const QString &name, int x1, int y1, int x2, int y2)
{
    // The end points become a rect whose width and height may be negative: (100, 50) to (40, 80)
    // gives x 100, y 50, w -60, h 30, which still draws from the first point to the second.
    return add(ControlKind::Line, name, QRect(x1, y1, x2 - x1, y2 - y1));
}

Control &Section::addBox(const QString &name, const QRect &rect)
{
    return add(ControlKind::Box, name, rect);
}

Control &Section::addPicture(const QString &name, const QRect &rect)
{
    return add(ControlKind::Picture, name, rect);
}

Control &Section::addSubReport(const QString &name, const QRect &rect)
{
    return add(ControlKind::SubReport, name, rect);
}

Control &Section::addPageNumber(const QString &name, const QRect &rect)
{
    return add(ControlKind::PageNumber, name, rect);
}

Control &Section::addPageCount(const QString &name, const QRect &rect)
{
    return add(ControlKind::PageCount, name, rect);
}

Control &Section::addRunDate(const QString &name, const QRect &rect, const QString &format)
{
    Control &c = add(ControlKind::RunDate, name, rect);
    c.setOutputFormat(format);
    return c;
}

Control *Section::find(const QString &name) const
{
    // The first control whose name matches ignoring case; nullptr when none does.
    for (const auto &c : m_controls)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

// ---------------------------------------------------------------- data

void DataSource::setSource(const QString &statement)
{
    m_source = statement;
    // A statement replaces any handed-over rows, and setRows clears the statement, so only one
    // source is set at a time.
    m_hasRows = false;
    m_columns.clear();
    m_rows.reset();
}

void DataSource::setRows(const QStringList &columns, std::vector<QVariantList> rows)
{
    m_source.clear();
    m_hasRows = true;
    m_columns = columns;
    // The rows sit behind a shared pointer to const, so every run can read the same list without
    // copying it.
    m_rows = std::make_shared<const std::vector<QVariantList>>(std::move(rows));
}

void DataSource::clear()
{
    m_source.clear();
    m_hasRows = false;
    m_columns.clear();
    m_rows.reset();
}

// ---------------------------------------------------------------- report

Report::Report(const QString &name)
    : m_name(name),
      m_reportHeader(std::make_unique<Section>(SectionKind::ReportHeader, QStringLiteral("ReportHeader"))),
      m_pageHeader(std::make_unique<Section>(SectionKind::PageHeader, QStringLiteral("PageHeader"))),
      m_detail(std::make_unique<Section>(SectionKind::Detail, QStringLiteral("Detail"))),
      m_pageFooter(std::make_unique<Section>(SectionKind::PageFooter, QStringLiteral("PageFooter"))),
      m_reportFooter(std::make_unique<Section>(SectionKind::ReportFooter, QStringLiteral("ReportFooter"))),
      m_previewCaption(name)
{
    setObjectName(name);
}

Report::~Report()
{
    // An open preview is hidden and deleted through the event loop rather than at once.
    if (m_preview) {
        m_preview->hide();
        m_preview->deleteLater();
    }
    Registry::forget(this);
}

Report::Group Report::addGroup(const QString &headerName, const QString &footerName, const QString &keyColumn)
{
    auto header = std::make_unique<Section>(SectionKind::GroupHeader, headerName);
    auto footer = std::make_unique<Section>(SectionKind::GroupFooter, footerName);
    header->setGroupKey(keyColumn);
    // The level is the group's index when added: the first group is 0, the next 1; header and
    // footer share it.
    header->m_level = footer->m_level = int(m_groupHeaders.size());
    m_groupHeaders.push_back(std::move(header));
    m_groupFooters.push_back(std::move(footer));
    return {*m_groupHeaders.back(), *m_groupFooters.back()};
}

std::vector<Section *> Report::sections() const
{
    // Print order: report header, page header, group headers outermost first, detail, group
    // footers innermost first, page footer, report footer. Groups A then B give headers A, B and
    // footers B, A.
    std::vector<Section *> list{m_reportHeader.get(), m_pageHeader.get()};
    for (const auto &s : m_groupHeaders)
        list.push_back(s.get());
    list.push_back(m_detail.get());
    for (auto it = m_groupFooters.rbegin(); it != m_groupFooters.rend(); ++it)
        list.push_back(it->get());
    list.push_back(m_pageFooter.get());
    list.push_back(m_reportFooter.get());
    return list;
}

Section &Report::section(const QString &name)
{
    for (Section *s : sections())
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    throw ReportError(QStringLiteral("La sección %1 no existe en %2.").arg(name, m_name));
}

Control *Report::findControl(const QString &name) const
{
    // Sections are searched in print order, so a control name used in two sections yields the one
    // printed first.
    for (Section *s : sections())
        if (Control *c = s->find(name))
            return c;
    return nullptr;
}

Control &Report::control(const QString &name)
{
    if (Control *c = findControl(name))
        return *c;
    throw ReportError(QStringLiteral("El control %1 no existe en %2.").arg(name, m_name));
}

void Report::addToolbarButton(const QString &caption)
{
    // A caption already present is not added twice; an open preview is refreshed to show the
    // change.
    if (!m_toolbarButtons.contains(caption))
        m_toolbarButtons.append(caption);
    if (m_preview)
        m_preview->refresh();
}

void Report::setPrintEnabled(bool enabled)
{
    m_printEnabled = enabled;
    if (m_preview)
        m_preview->refresh();
}

bool Report::selectPrinter(const QString &deviceName)
{
    const QString found = findPrinter(deviceName);
    // findPrinter gives an empty name for an unknown device; the earlier choice then stays and
    // false is returned.
    if (found.isEmpty())
        return false;
    m_printer = found;
    return true;
}

QString Report::printerName() const
{
    // No chosen printer means the system default, as the dialogs service reports it.
    return m_printer.isEmpty() ? ui::dialogs().defaultPrinterName() : m_printer;
}

int Report::columnIndex(const QString &column) const
{
    // Matches against the upper-cased names built in loadRows, so column lookups ignore case; -1
    // when absent.
    const QString upper = column.toUpper();
    for (size_t i = 0; i < m_upperColumns.size(); ++i)
        if (m_upperColumns[i] == upper)
            return int(i);
    return -1;
}

bool Report::hasColumn(const QString &column) const
{
    return columnIndex(column) >= 0;
}

QVariant Report::value(const QString &column) const
{
    const int index = columnIndex(column);
    // An unknown column is an error, while a known one with no current row or a row too short
    // yields a null QVariant. Null values come back as an invalid QVariant.
    if (index < 0)
        throw ReportError(QStringLiteral("La columna %1 no está en los datos de %2.").arg(column, m_name));
    if (!m_current || index >= m_current->size())
        return {};
    const QVariant &v = m_current->at(index);
    return v.isNull() ? QVariant() : v;
}

void Report::loadRows()
{
    // One shared empty list gives a report without data zero rows.
    static const auto noRows = std::make_shared<const std::vector<QVariantList>>();
    m_rows = noRows;
    m_columns.clear();
    // A statement takes precedence over handed-over rows; its connection is opened for this load
    // and closed once the rows are taken.
    if (!m_data.source().isEmpty()) {
        db::Connection connection;
        connection.open(m_data.connectionString());
        db::Recordset answer = connection.execute(m_data.source());
        m_columns = answer.columns();
        m_rows = std::make_shared<const std::vector<QVariantList>>(answer.takeRows());
        connection.close();
    } else if (m_data.m_hasRows && m_data.m_rows) {
        // Every run of the same rows reads the one list the caller handed over.
        m_columns = m_data.m_columns;
        m_rows = m_data.m_rows;
    }
    // Rebuilt on each load so columnIndex matches the columns of this run.
    m_upperColumns.clear();
    for (const QString &c : std::as_const(m_columns))
        m_upperColumns.push_back(c.toUpper());
}

const Document &Report::document() const
{
    // Whoever reads the document of a run gets all of it.
    if (m_pending)
        const_cast<Report *>(this)->finishLayout();
    static const Document empty;
    return m_document ? *m_document : empty;
}

const Document &Report::pagesSoFar() const
{
    static const Document empty;
    // Unlike document(), this does not finish a pending layout: it returns only the pages laid out
    // so far.
    if (m_pending)
        return pendingDocument(*m_pending);
    return m_document ? *m_document : empty;
}

void Report::ensureRun()
{
    // A layout still pending is finished first; run() happens only when no document exists, so a
    // finished document is reused by prints with a dialog and exports.
    finishLayout();
    if (!m_document)
        run();
}

// Pages laid out before the preview first shows. A report this short is laid
// out whole first, as any run is; a longer one shows after them, its page 1
// on screen in a time that does not grow with the report.
constexpr int kPagesBeforePreview = 10;
// Each later step of the layout takes about this long, so the preview keeps
// answering the user meanwhile.
constexpr int kLayoutStepMs = 30;

void Report::preview()
{
    // A second preview while a run is in progress is refused.
    if (m_running)
        throw ReportError(QStringLiteral("%1 ya se está generando.").arg(m_name));
    // The run still being laid out is replaced by this one (see run()).
    m_pending.reset();
    beginLayout();
    // layoutSome returns true while pages remain: a report done within the first ten pages is
    // finished here and shows complete.
    if (!layoutSome(kPagesBeforePreview, 0))
        finishLayout();
    // A hook may close the report during layout; the partial run is then dropped and nothing is
    // shown.
    if (m_closed) {
        dropLayout();
        return;
    }
    if (m_pending) {
        markShown(*m_pending);
        // The flag keeps a single continuation queued, however often preview is called.
        if (!m_continueQueued) {
            m_continueQueued = true;
            QTimer::singleShot(0, this, &Report::continueLayout);
        }
    }
    showPreview();
}

void Report::continueLayout()
{
    // Cleared first so this step can queue the next one.
    m_continueQueued = false;
    if (m_closed)
        dropLayout();
    // A closed report has just dropped its layout, so it stops here too.
    if (!m_pending)
        return;
    if (m_running) {
        // A hook waits on a dialog of its own: the layout goes on once it is done.
        m_continueQueued = true;
        QTimer::singleShot(kLayoutStepMs, this, &Report::continueLayout);
        return;
    }
    try {
        // A step that leaves pages remaining tells the preview and queues the next step right
        // away; the last one finishes the layout.
        if (layoutSome(0, kLayoutStepMs)) {
            if (m_preview)
                m_preview->layoutProgressed();
            m_continueQueued = true;
            QTimer::singleShot(0, this, &Report::continueLayout);
            return;
        }
        finishLayout();
    } catch (const db::DbError &e) {
        if (m_preview)
            m_preview->layoutFailed(e.alreadyReported() ? QString() : e.text());
    } catch (const ReportError &e) {
        if (m_preview)
            m_preview->layoutFailed(e.text());
    } catch (const std::exception &e) {
        if (m_preview)
            m_preview->layoutFailed(sys::errorText(e));
    }
}

void Report::showPreview()
{
    if (m_closed)
        return;
    // With a layout pending the preview shows the pages so far; otherwise ensureRun supplies a
    // complete document.
    if (!m_pending)
        ensureRun();
    if (!m_preview) {
        // The preview is created once and reused; the zoom is applied only on creation.
        m_preview = new ReportPreview(*this);
        m_preview->setZoom(m_zoom);
    }
    m_preview->refresh();
    m_preview->showForm();
}

void Report::printDirect()
{
    // Unlike the exports and the print dialog, this always runs the report again. A hook may close
    // the report during the run, and then nothing is printed.
    run();
    if (m_closed)
        return;
    PrintRequest request;
    request.printerName = printerName();
    request.copies = m_copies;
    request.documentName = m_name;
    printSink().print(*m_document, request);
}

bool Report::printWithDialog()
{
    ensureRun();
    QPrinter printer(QPrinter::HighResolution);
    const QString chosen = printerName();
    if (!chosen.isEmpty())
        printer.setPrinterName(chosen);
    printer.setCopyCount(m_copies);
    // The dialog opens with the report's printer, copies, page layout and the whole page range.
    printer.setPageLayout(m_document->setup.pageLayout());
    if (m_document->pageCount() > 0)
        printer.setFromTo(1, m_document->pageCount());
    // Cancelling the dialog returns false and prints nothing.
    if (!ui::dialogs().print(printer))
        return false;
    PrintRequest request;
    // A printer the system does not know reads back empty: the request keeps
    // the name the report asked for.
    request.printerName = printer.printerName().isEmpty() ? chosen : printer.printerName();
    request.copies = printer.copyCount();
    // Only an explicit page range is passed on; otherwise the request keeps pages 1 to 0, the
    // whole document.
    if (printer.printRange() == QPrinter::PageRange) {
        request.fromPage = printer.fromPage();
        request.toPage = printer.toPage();
    }
    request.documentName = m_name;
    printSink().print(*m_document, request);
    return true;
}

void Report::exportPdf(const QString &path)
{
    ensureRun();
    // The report's name becomes the PDF title.
    writePdf(*m_document, path, m_name);
}

void Report::exportWorkbook(const QString &path)
{
    ensureRun();
    writeWorkbook(path, exportTable(*m_document));
}

void Report::toolbarClicked(const QString &caption)
{
    onToolbarClick(caption);
}

void Report::close()
{
    if (m_closed)
        return;
    // Set before anything else, so a nested call to close returns at once.
    m_closed = true;
    // A run still being laid out for the preview is of no use any more; one a
    // hook closes it from is ended when that hook returns.
    if (!m_running)
        dropLayout();
    if (m_preview)
        m_preview->close();
    onTerminate();
    Registry::forget(this);
    // Only engine-owned reports delete themselves; any other belongs to whoever created it.
    if (m_ownedByEngine)
        deleteLater();
}

// ---------------------------------------------------------------- registry

namespace {

struct Instances {
    // QPointer entries read as null once their report is destroyed, so stale entries can be found
    // and pruned.
    std::map<std::string, QPointer<Report>> named;
    std::vector<QPointer<Report>> owned;
    // Engine-held instances are children of a hidden window, so that ending
    // every window of the program (at its end, between tests) ends them too.
    QPointer<QWidget> anchor;
};

// Never destroyed: instances may end after the program's statics.
Instances &instances()
{
    static auto *data = new Instances;
    return *data;
}

QWidget *anchor()
{
    Instances &data = instances();
    // The anchor is created again if it was destroyed, since its QPointer then reads null.
    if (!data.anchor) {
        data.anchor = new QWidget;
        data.anchor->setObjectName(QStringLiteral("reportInstances"));
    }
    return data.anchor;
}

} // namespace

Report *Registry::lookup(const char *key)
{
    auto &named = instances().named;
    const auto it = named.find(key);
    if (it == named.end())
        return nullptr;
    // Entries for destroyed or closed reports are removed when looked up.
    if (!it->second || it->second->isClosed()) {
        named.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void Registry::add(const char *key, Report *report)
{
    report->m_ownedByEngine = true;
    // As a child of the anchor, the report is destroyed with it.
    report->setParent(anchor());
    // An existing key is overwritten: the earlier report stays a child of the anchor but can no
    // longer be looked up.
    instances().named[key] = report;
}

void Registry::adopt(Report *report)
{
    report->m_ownedByEngine = true;
    report->setParent(anchor());
    instances().owned.emplace_back(report);
}

void Registry::forget(Report *report)
{
    Instances &data = instances();
    for (auto it = data.named.begin(); it != data.named.end();) {
        // Also sweeps out entries whose report is already destroyed.
        if (!it->second || it->second == report)
            it = data.named.erase(it);
        else
            ++it;
    }
    std::erase_if(data.owned, [report](const QPointer<Report> &p) { return !p || p == report; });
}

void Registry::closeAll()
{
    Instances &data = instances();
    // Works on a copy, because close() calls forget, which erases from these containers while they
    // would be iterated.
    std::vector<QPointer<Report>> all;
    for (const auto &[key, report] : data.named)
        all.push_back(report);
    all.insert(all.end(), data.owned.begin(), data.owned.end());
    for (const QPointer<Report> &report : all)
        if (report)
            report->close();
}

} // namespace qinv::report
