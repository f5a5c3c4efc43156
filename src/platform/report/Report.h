#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/ReportPreview.h"

// A small banded report engine. Every layout of the program is a class derived
// from Report that builds its sections and controls in its constructor (the
// design) and overrides the event hooks it needs. A run reads the rows of its
// data source, lays the sections out into a retained page model (Document),
// and the preview window, the printer, the PDF file and the workbook export
// all take that one model.
namespace qinv::report {

class Report;

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

enum class ControlKind { Label, Field, Line, Box, Picture, SubReport, PageNumber, PageCount, RunDate };
// A field with a summary shows the sum of its column over its group (the group
// whose footer holds it) or over the whole report, instead of a row's value.
enum class Summary { None, Group, Report };
enum class PictureSizing { Clip, Stretch, Zoom };

class Control {
public:
    Control(ControlKind kind, const QString &name, const QRect &rect);
    ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    const QString &name() const { return m_name; }
    ControlKind kind() const { return m_kind; }

    // Twips from the section's top left; a line runs from the rectangle's
    // top-left to its bottom-right corner (width and height may be negative).
    const QRect &rect() const { return m_rect; }
    void setRect(const QRect &rect) { m_rect = rect; }

    // --- run-time properties: persist between runs of the same instance ---
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // A label's caption; a field's text (a bound field gets it from its row
    // before the section's format hook runs).
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    const QString &caption() const { return m_text; }
    void setCaption(const QString &caption) { m_text = caption; }
    // Invalid = transparent.
    const QColor &backColor() const { return m_back; }
    void setBackColor(const QColor &color) { m_back = color; }
    const QColor &foreColor() const { return m_fore; }
    void setForeColor(const QColor &color) { m_fore = color; }
    // The answer column a field shows, matched without regard to case.
    const QString &dataField() const { return m_dataField; }
    void setDataField(const QString &column) { m_dataField = column; }
    // A Basic format pattern ("#,##0.00", "dd-MMM-yyyy", "\Q#,##0.00").
    const QString &outputFormat() const { return m_format; }
    void setOutputFormat(const QString &format) { m_format = format; }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    // The layout a subreport control shows; the control owns it.
    Report *subReport() const { return m_subReport.get(); }
    void setSubReport(std::unique_ptr<Report> report);
    // The value behind the text: the row's value of a bound field, the sum of
    // a summary field; invalid when Null or unbound.
    const QVariant &value() const { return m_value; }

    const TextFont &textFont() const { return m_font; }
    Summary summary() const { return m_summary; }

    // --- design, chainable ---
    Control &font(const QString &family, double size, bool bold = false);
    Control &size(double points);
    Control &bold(bool on = true);
    Control &italic(bool on = true);
    Control &align(Qt::Alignment alignment);
    // Breaks the text into lines inside the rectangle (notes, clauses).
    Control &wrap(bool on = true);
    Control &fore(const QColor &color);
    Control &back(const QColor &color);
    Control &format(const QString &pattern);
    Control &sum(Summary scope = Summary::Group);
    // Border of boxes, thickness of lines, in twips; 0 leaves a box unframed.
    Control &border(int twips, const QColor &color = Qt::black);
    Control &rounded(bool on = true);
    Control &sizing(PictureSizing sizing);
    Control &hidden();

private:
    friend class Report;
    friend struct Runner;

    ControlKind m_kind;
    QString m_name;
    QRect m_rect;
    bool m_visible = true;
    bool m_wrap = false;
    bool m_rounded = false;
    Qt::Alignment m_align = Qt::AlignLeft;
    QString m_text;
    QColor m_back;
    QColor m_fore = Qt::black;
    QString m_dataField;
    QString m_format;
    QImage m_picture;
    std::unique_ptr<Report> m_subReport;
    TextFont m_font;
    Summary m_summary = Summary::None;
    PictureSizing m_sizing = PictureSizing::Zoom;
    int m_lineWidth = 15;
    QColor m_lineColor = Qt::black;
    QVariant m_value;

    // Run caches.
    int m_column = -1;
    double m_sum = 0;
    int m_sumLevel = -1; // group level whose break resets the sum; -1 = report
    bool m_barcode = false;
    int m_fontIndex = -1;
    int m_imageIndex = -1;
    qint64 m_imageKey = 0;
};

class Section {
public:
    Section(SectionKind kind, const QString &name);
    ~Section();
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

    const QString &name() const { return m_name; }
    SectionKind kind() const { return m_kind; }
    int height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Invalid = transparent (the paper shows).
    const QColor &backColor() const { return m_back; }
    void setBackColor(const QColor &color) { m_back = color; }
    // The column whose change starts a new group (group sections only); empty
    // means one group for the whole report.
    const QString &groupKey() const { return m_groupKey; }
    void setGroupKey(const QString &column) { m_groupKey = column; }

    Control &addLabel(const QString &name, const QRect &rect, const QString &caption = {});
    Control &addField(const QString &name, const QRect &rect, const QString &dataField, const QString &format = {});
    Control &addLine(const QString &name, int x1, int y1, int x2, int y2);
    Control &addBox(const QString &name, const QRect &rect);
    Control &addPicture(const QString &name, const QRect &rect);
    Control &addSubReport(const QString &name, const QRect &rect);
    Control &addPageNumber(const QString &name, const QRect &rect);
    Control &addPageCount(const QString &name, const QRect &rect);
    // The date and time the run started, in `format`.
    Control &addRunDate(const QString &name, const QRect &rect, const QString &format);

    Control *find(const QString &name) const;
    const std::vector<std::unique_ptr<Control>> &controls() const { return m_controls; }

private:
    friend class Report;
    friend struct Runner;
    Control &add(ControlKind kind, const QString &name, const QRect &rect);

    SectionKind m_kind;
    QString m_name;
    int m_height = 0;
    bool m_visible = true;
    QColor m_back;
    QString m_groupKey;
    std::vector<std::unique_ptr<Control>> m_controls;
    bool m_hasSubReports = false;
    int m_level = -1; // group level of group sections
};

// The data control of a layout: a connection string and one statement, run
// on a connection of its own when the layout runs; or rows handed over.
class DataSource {
public:
    const QString &connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &text) { m_connectionString = text; }
    const QString &source() const { return m_source; }
    void setSource(const QString &statement);
    // Rows given directly instead of a statement.
    void setRows(const QStringList &columns, std::vector<QVariantList> rows);
    void clear();
    bool isBound() const { return !m_source.isEmpty() || m_hasRows; }

private:
    friend class Report;
    QString m_connectionString;
    QString m_source;
    bool m_hasRows = false;
    QStringList m_columns;
    // Shared with the runs that read them: a run takes no copy, and rows set
    // for the next run while one is still laid out leave that one its own.
    std::shared_ptr<const std::vector<QVariantList>> m_rows;
};

struct PendingLayout;
struct PendingLayoutDeleter {
    void operator()(PendingLayout *pending) const;
};
const Document &pendingDocument(const PendingLayout &pending);
void markShown(PendingLayout &pending);

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(const QString &name);
    ~Report() override;

    const QString &name() const { return m_name; }

    // --- design ---
    Section &reportHeader() { return *m_reportHeader; }
    Section &pageHeader() { return *m_pageHeader; }
    Section &detail() { return *m_detail; }
    Section &pageFooter() { return *m_pageFooter; }
    Section &reportFooter() { return *m_reportFooter; }
    struct Group {
        Section &header;
        Section &footer;
    };
    // A group level inside the ones added before it.
    Group addGroup(const QString &headerName, const QString &footerName, const QString &keyColumn);
    int groupCount() const { return int(m_groupHeaders.size()); }
    Section &groupHeader(int level) { return *m_groupHeaders.at(size_t(level)); }
    Section &groupFooter(int level) { return *m_groupFooters.at(size_t(level)); }

    // By name, in any section; raise ReportError when missing.
    Section &section(const QString &name);
    Control &control(const QString &name);
    Control *findControl(const QString &name) const;
    // The sections in print order.
    std::vector<Section *> sections() const;

    PageSetup &page() { return m_page; }
    DataSource &data() { return m_data; }
    // The report's own text (a document number, a flag) kept for its hooks.
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // A picture behind every page.
    void setWatermark(const QImage &image) { m_watermark = image; }

    // --- preview ---
    const QString &previewCaption() const { return m_previewCaption; }
    void setPreviewCaption(const QString &caption) { m_previewCaption = caption; }
    // A button of the preview's toolbar; its clicks reach onToolbarClick.
    void addToolbarButton(const QString &caption);
    const QStringList &toolbarButtons() const { return m_toolbarButtons; }
    void setPrintEnabled(bool enabled);
    bool isPrintEnabled() const { return m_printEnabled; }
    // Preview zoom in percent.
    void setZoom(int percent) { m_zoom = percent; }
    int zoom() const { return m_zoom; }

    // --- printer ---
    // The first installed printer whose device name, trimmed, equals `deviceName`
    // trimmed becomes the report's printer; with none the printer stays. True
    // when one matched.
    bool selectPrinter(const QString &deviceName);
    // The chosen printer, else the default one.
    QString printerName() const;
    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
    int copies() const { return m_copies; }

    // --- during a run, for the hooks ---
    // The column's value in the row the section being laid out shows
    // (invalid when Null); raises ReportError for a column the answer lacks.
    QVariant value(const QString &column) const;
    bool hasColumn(const QString &column) const;
    // 1-based page being laid out.
    int pageNumber() const { return m_pageNumber; }
    const QDateTime &runStarted() const { return m_runStarted; }

    // --- running and output ---
    // Reads the rows and lays the pages out. Raises db::DbError when the data
    // source fails.
    void run();
    bool hasRun() const { return m_document != nullptr || m_pending != nullptr; }
    // The pages of the last run (an empty document before any run), always
    // whole: a run a preview is still laying out is finished first.
    const Document &document() const;
    // The pages laid out so far, and whether more are coming.
    const Document &pagesSoFar() const;
    bool isLayingOut() const { return m_pending != nullptr; }
    // Runs and shows the preview, modeless; a second run reuses its window.
    // A long run shows its first pages at once and lays the rest out while
    // they are read; printing or exporting it waits for the last page.
    void preview();
    void showPreview();
    ReportPreview *previewWindow() const { return m_preview.data(); }
    // Runs and prints straight to the report's printer, without a dialog,
    // with its copies.
    void printDirect();
    // Asks for the printer (dialog) and prints the last run's pages; false
    // when cancelled. The preview's "Imprimir".
    bool printWithDialog();
    // The last run's pages (a first run when there is none) as a PDF file, or
    // as a workbook (see ReportExport.h); both may be called from
    // onReportEnd. Raise ReportError when the file cannot be written.
    void exportPdf(const QString &path);
    void exportWorkbook(const QString &path);

    // Ends the instance: its preview closes, its terminate hook runs, and the
    // registry forgets it, so the next use starts again as designed.
    void close();
    bool isClosed() const { return m_closed; }

    // Used by the preview window.
    void toolbarClicked(const QString &caption);

protected:
    virtual void onReportStart() {}
    virtual void onPageStart(int /*page*/) {}
    // Before each instance of a section is laid out, its fields already bound.
    virtual void onFormat(Section & /*section*/) {}
    virtual void onToolbarClick(const QString & /*caption*/) {}
    virtual void onReportEnd() {}
    virtual void onTerminate() {}

private:
    friend struct Runner;
    friend class Registry;
    void ensureRun();
    void loadRows();
    // A run in steps (Layout.cpp): its start, up to `pages` more pages or
    // `milliseconds` (0 = no limit; true while rows are left), its end.
    void beginLayout();
    bool layoutSome(int pages, int milliseconds);
    void finishLayout();
    void continueLayout();
    void dropLayout();
    int columnIndex(const QString &column) const;

    QString m_name;
    std::unique_ptr<Section> m_reportHeader, m_pageHeader, m_detail, m_pageFooter, m_reportFooter;
    std::vector<std::unique_ptr<Section>> m_groupHeaders, m_groupFooters;
    PageSetup m_page;
    DataSource m_data;
    QString m_tag;
    QImage m_watermark;
    QString m_previewCaption;
    QStringList m_toolbarButtons;
    bool m_printEnabled = true;
    int m_zoom = 100;
    QString m_printer;
    int m_copies = 1;

    QStringList m_columns;
    // The rows of the current run; never null once a run has loaded them.
    std::shared_ptr<const std::vector<QVariantList>> m_rows;
    std::vector<QString> m_upperColumns;
    const QVariantList *m_current = nullptr;
    int m_pageNumber = 0;
    QDateTime m_runStarted;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<PendingLayout, PendingLayoutDeleter> m_pending;
    bool m_continueQueued = false;
    QPointer<ReportPreview> m_preview;
    bool m_closed = false;
    bool m_ownedByEngine = false;
    bool m_running = false;
};

// The instances of the program's layouts.
class Registry {
public:
    // The one instance of layout T, created on first use.
    template <class T> static T &instance()
    {
        if (Report *existing = lookup(typeid(T).name()))
            return *static_cast<T *>(existing);
        auto *report = new T;
        add(typeid(T).name(), report);
        return *report;
    }
    template <class T> static T *find() { return static_cast<T *>(lookup(typeid(T).name())); }
    // A new instance of T of its own, as designed; the engine deletes it when
    // it is closed (by its preview or by close()).
    template <class T> static T &create()
    {
        auto *report = new T;
        adopt(report);
        return *report;
    }
    // Closes every instance the engine holds.
    static void closeAll();

private:
    friend class Report;
    static Report *lookup(const char *key);
    static void add(const char *key, Report *report);
    static void adopt(Report *report);
    static void forget(Report *report);
};

template <class T> T &instance()
{
    return Registry::instance<T>();
}

} // namespace qinv::report
