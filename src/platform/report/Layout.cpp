#include "platform/report/Report.h"

#include <algorithm>
#include <map>

#include <QDebug>
#include <QElapsedTimer>
#include <QScopeGuard>

#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"

// Laying a run out: the rows are walked once in the server's order; group
// breaks, sums and the format hooks happen on the way, and every section
// instance lands on the current page, or on a new one when it does not fit.
// A section with subreports first builds its content as blocks (its own
// controls and the subreports' bands) and places them one by one, so that a
// long subreport runs over pages.
namespace qinv::report {

namespace {

struct BandProto {
    SectionKind kind;
    QString name;
    QRgb back;
};

// A piece of a section instance that moves as a whole; items are relative to
// the block's top and to the frame's left edge.
struct Block {
    int top = 0;
    int height = 0;
    int proto = -1;
    std::vector<PageItem> items;
};

struct PageCountRef {
    int page;
    size_t item;
    QString format;
};

QString displayText(const QVariant &v, const QString &format)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (!format.isEmpty())
        return format::VbFormat(v, format);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return format::VbFormat(v, format);
    default:
        return db::Field(QString(), v).toText();
    }
}

QString numberText(int n, const QString &format)
{
    return format.isEmpty() ? QString::number(n) : format::VbFormat(double(n), format);
}

bool opaque(const QColor &c)
{
    return c.isValid() && c.alpha() > 0;
}

// A colour as the page model keeps it: alpha 0 where nothing is painted.
QRgb fillOf(const QColor &c)
{
    return opaque(c) ? c.rgba() : 0;
}

// White is the paper: a section designed white paints nothing behind it.
bool paintsBackground(const Section &s)
{
    return opaque(s.backColor()) && vbColorValue(s.backColor()) != vb::White;
}

} // namespace

struct Runner {
    Runner(Report &report, Document &document, std::vector<BandProto> &bandProtos, std::vector<PageCountRef> &counts,
           bool isPaged)
        : r(report), doc(document), protos(bandProtos), pageCounts(counts), paged(isPaged)
    {
    }

    Report &r;
    Document &doc;
    std::vector<BandProto> &protos;
    std::vector<PageCountRef> &pageCounts;
    bool paged;

    std::vector<int> keyColumns;
    std::vector<Control *> sums;
    int frameWidth = 0;

    // Pages.
    int y = 0;
    int limit = 0;
    int bodyTop = 0;
    int left = 0;
    int paperHeight = 0;
    const QVariantList *lastPrinted = nullptr;

    // Subreport flow.
    std::vector<Block> *flowOut = nullptr;
    int flowY = 0;

    std::vector<PageItem> &items() { return doc.pages.back().items; }

    void prepare()
    {
        keyColumns.clear();
        for (int level = 0; level < r.groupCount(); ++level) {
            const QString &key = r.groupHeader(level).groupKey();
            keyColumns.push_back(key.isEmpty() ? -1 : r.columnIndex(key));
        }
        sums.clear();
        const bool bound = r.m_data.isBound();
        for (Section *s : r.sections()) {
            for (const auto &c : s->controls()) {
                c->m_fontIndex = -1;
                c->m_imageIndex = -1;
                c->m_sum = 0;
                c->m_value = QVariant();
                c->m_column = c->m_dataField.isEmpty() ? -1 : r.columnIndex(c->m_dataField);
                if (bound && c->m_column < 0 && !c->m_dataField.isEmpty())
                    qWarning().noquote() << r.name() << c->m_name << "shows the column" << c->m_dataField
                                         << "that the answer lacks";
                if (c->m_kind == ControlKind::Field && c->m_summary != Summary::None) {
                    c->m_sumLevel = c->m_summary == Summary::Group ? s->m_level : -1;
                    sums.push_back(c.get());
                }
            }
        }
    }

    void accumulate(const QVariantList &row)
    {
        for (Control *c : sums) {
            if (c->m_column < 0 || c->m_column >= row.size())
                continue;
            bool ok = false;
            const double d = row.at(c->m_column).toDouble(&ok);
            if (ok)
                c->m_sum += d;
        }
    }

    void resetSums(int level)
    {
        for (Control *c : sums)
            if (c->m_sumLevel >= level)
                c->m_sum = 0;
    }

    // Fields take their values before the section's format hook runs.
    void bind(Section &s)
    {
        const QVariantList *row = r.m_current;
        for (const auto &cp : s.controls()) {
            Control &c = *cp;
            switch (c.m_kind) {
            case ControlKind::Field:
                if (c.m_summary != Summary::None) {
                    c.m_value = c.m_sum;
                    c.m_text = displayText(c.m_value, c.m_format);
                } else if (!c.m_dataField.isEmpty()) {
                    if (c.m_column >= 0 && row && c.m_column < row->size() && !row->at(c.m_column).isNull())
                        c.m_value = row->at(c.m_column);
                    else
                        c.m_value = QVariant();
                    c.m_text = displayText(c.m_value, c.m_format);
                }
                break;
            case ControlKind::RunDate:
                c.m_text = format::VbFormat(r.m_runStarted, c.m_format);
                break;
            case ControlKind::PageNumber:
                c.m_text = numberText(r.m_pageNumber, c.m_format);
                break;
            default:
                break;
            }
        }
    }

    int protoFor(const Section &s)
    {
        protos.push_back({s.kind(), s.name(), fillOf(s.backColor())});
        return int(protos.size()) - 1;
    }

    void emitBackground(const Section &s, std::vector<PageItem> &out, int dx, int dy, int band)
    {
        if (!paintsBackground(s))
            return;
        PageItem item;
        item.kind = ItemKind::Box;
        item.x = dx;
        item.y = dy;
        item.w = frameWidth;
        item.h = s.height();
        item.back = s.backColor().rgba();
        item.band = band;
        item.name = s.name();
        out.push_back(std::move(item));
    }

    void emitControl(Control &c, std::vector<PageItem> &out, int dx, int dy, int band)
    {
        PageItem item;
        item.name = c.m_name;
        item.band = band;
        item.x = dx + c.m_rect.x();
        item.y = dy + c.m_rect.y();
        item.w = c.m_rect.width();
        item.h = c.m_rect.height();
        switch (c.m_kind) {
        case ControlKind::Label:
        case ControlKind::Field:
        case ControlKind::RunDate:
        case ControlKind::PageNumber:
        case ControlKind::PageCount: {
            // The page count is filled in once the last page is known; only
            // on pages, not inside subreports.
            const bool isCount = c.m_kind == ControlKind::PageCount;
            const bool countLater = isCount && paged && !doc.pages.empty() && &out == &items();
            if (c.m_kind == ControlKind::PageNumber)
                item.text = numberText(r.m_pageNumber, c.m_format);
            else if (!isCount)
                item.text = c.m_text;
            if (item.text.isEmpty() && !opaque(c.m_back) && !countLater)
                return;
            item.kind = c.m_barcode ? ItemKind::Barcode : ItemKind::Text;
            if (c.m_fontIndex < 0 || size_t(c.m_fontIndex) >= doc.fonts.size() ||
                !(doc.fonts[size_t(c.m_fontIndex)] == c.m_font))
                c.m_fontIndex = doc.fontIndex(c.m_font);
            item.font = c.m_fontIndex;
            item.align = int(c.m_align);
            item.wrap = c.m_wrap;
            item.fore = c.m_fore.rgba();
            item.back = fillOf(c.m_back);
            if (c.m_kind == ControlKind::Field && format::HoldsNumber(c.m_value)) {
                item.hasNumber = true;
                item.number = c.m_value.toDouble();
            }
            if (countLater)
                pageCounts.push_back({doc.pageCount() - 1, out.size(), c.m_format});
            break;
        }
        case ControlKind::Line:
            item.kind = ItemKind::Line;
            item.lineWidth = c.m_lineWidth;
            item.fore = c.m_lineColor.rgba();
            break;
        case ControlKind::Box:
            item.kind = ItemKind::Box;
            item.lineWidth = c.m_lineWidth;
            item.fore = c.m_lineColor.rgba();
            item.back = fillOf(c.m_back);
            item.rounded = c.m_rounded;
            break;
        case ControlKind::Picture:
            if (c.m_picture.isNull())
                return;
            item.kind = ItemKind::Image;
            if (c.m_imageIndex < 0 || c.m_imageKey != c.m_picture.cacheKey()) {
                c.m_imageIndex = doc.imageIndex(c.m_picture);
                c.m_imageKey = c.m_picture.cacheKey();
            }
            item.image = c.m_imageIndex;
            item.sizing = quint8(c.m_sizing);
            item.align = int(c.m_align);
            break;
        case ControlKind::SubReport:
            return;
        }
        out.push_back(std::move(item));
    }

    void emitControls(Section &s, std::vector<PageItem> &out, int dx, int dy, int band)
    {
        emitBackground(s, out, dx, dy, band);
        for (const auto &c : s.controls())
            if (c->m_visible)
                emitControl(*c, out, dx, dy, band);
    }

    int addBand(const Section &s, int top, int height)
    {
        doc.bands.push_back({s.kind(), s.name(), doc.pageCount() - 1, top, height, fillOf(s.backColor())});
        return int(doc.bands.size()) - 1;
    }

    // --- pages

    void startPage()
    {
        doc.pages.emplace_back();
        r.m_pageNumber = doc.pageCount();
        r.onPageStart(r.m_pageNumber);
        y = bodyTop = doc.setup.topMargin;
        limit = bodyBottom();
        // The report header comes first on the first page, the page header
        // under it; a report header that ran over pages already started them.
        const int page = r.m_pageNumber;
        if (page == 1)
            emitSection(r.reportHeader());
        if (doc.pageCount() != page)
            return;
        y += emitFixed(r.pageHeader(), y);
        bodyTop = y;
    }

    void finishPage()
    {
        const QVariantList *keep = r.m_current;
        if (lastPrinted)
            r.m_current = lastPrinted;
        Section &footer = r.pageFooter();
        emitFixed(footer, paperHeight - doc.setup.bottomMargin - footer.height());
        r.m_current = keep;
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Page header and footer: never moved to another page.
    int emitFixed(Section &s, int top)
    {
        bind(s);
        r.onFormat(s);
        if (!s.isVisible() || s.height() <= 0)
            return 0;
        emitControls(s, items(), left, top, addBand(s, top, s.height()));
        return s.height();
    }

    bool grows(const Section &s) const
    {
        if (!s.m_hasSubReports)
            return false;
        for (const auto &c : s.controls())
            if (c->m_kind == ControlKind::SubReport && c->m_visible && c->m_subReport)
                return true;
        return false;
    }

    void emitSection(Section &s)
    {
        bind(s);
        r.onFormat(s);
        // An empty section of no height leaves no trace.
        if (!s.isVisible() || (s.height() <= 0 && !grows(s)))
            return;
        if (!paged) {
            flowY += buildBlocks(s, *flowOut, flowY);
            return;
        }
        if (!grows(s)) {
            const int h = s.height();
            if (y + h > limit && y > bodyTop)
                newPage();
            emitControls(s, items(), left, y, addBand(s, y, h));
            y += h;
            return;
        }
        std::vector<Block> blocks;
        const int total = buildBlocks(s, blocks, 0);
        placeBlocks(blocks, total);
    }

    // Where the body of a page ends: above the bottom margin and the page footer.
    int bodyBottom() const
    {
        const Section &footer = r.pageFooter();
        return paperHeight - doc.setup.bottomMargin - (footer.isVisible() ? footer.height() : 0);
    }

    // The body of a page after this one, where a section could start over.
    int freshBody() const
    {
        const Section &header = r.pageHeader();
        return bodyBottom() - doc.setup.topMargin - (header.isVisible() ? header.height() : 0);
    }

    void placeBlocks(std::vector<Block> &blocks, int total)
    {
        // A section that fits on a page starts on a new one rather than being
        // split; one longer than a page starts here and runs over.
        if (y + total > limit && y > bodyTop && total <= freshBody())
            newPage();
        std::map<int, int> bandOf;
        auto put = [&](Block &b, int top) {
            auto it = bandOf.find(b.proto);
            int band;
            if (it == bandOf.end() || doc.bands[size_t(it->second)].page != doc.pageCount() - 1) {
                const BandProto &p = protos[size_t(b.proto)];
                doc.bands.push_back({p.kind, p.name, doc.pageCount() - 1, top, b.height, p.back});
                band = int(doc.bands.size()) - 1;
                bandOf[b.proto] = band;
            } else {
                band = it->second;
                Band &existing = doc.bands[size_t(band)];
                existing.height = qMax(existing.height, top + b.height - existing.top);
            }
            for (PageItem &item : b.items) {
                item.x += left;
                item.y += top;
                item.band = band;
                items().push_back(std::move(item));
            }
        };
        if (y + total <= limit) {
            for (Block &b : blocks)
                put(b, y + b.top);
            y += total;
            return;
        }
        int base = y;
        for (Block &b : blocks) {
            int top = base + b.top;
            if (top + b.height > limit && top > bodyTop) {
                newPage();
                base = y - b.top;
                top = y;
            }
            put(b, top);
        }
        y = base + total;
    }

    // --- blocks

    int buildBlocks(Section &s, std::vector<Block> &out, int originY)
    {
        const int proto = protoFor(s);
        if (!grows(s)) {
            Block b{originY, s.height(), proto, {}};
            emitControls(s, b.items, 0, 0, -1);
            out.push_back(std::move(b));
            return s.height();
        }

        struct Sub {
            Control *control;
            std::vector<Block> blocks;
            int growth = 0;
        };
        std::vector<Sub> subs;
        for (const auto &c : s.controls()) {
            if (c->m_kind != ControlKind::SubReport || !c->m_visible || !c->m_subReport)
                continue;
            Sub sub{c.get(), {}, 0};
            const int content = runChild(*c->m_subReport, c->m_rect.width(), sub.blocks);
            sub.growth = qMax(0, content - c->m_rect.height());
            subs.push_back(std::move(sub));
        }
        // A control moves down by the growth of the subreports above it in
        // its column.
        auto shiftOf = [&](const QRect &rect) {
            int shift = 0;
            for (const Sub &sub : subs) {
                const QRect &sr = sub.control->m_rect;
                const bool above = sr.y() + sr.height() <= rect.y();
                const bool overlaps = sr.x() < rect.x() + qMax(1, rect.width()) && rect.x() < sr.x() + sr.width();
                if (above && overlaps)
                    shift += sub.growth;
            }
            return shift;
        };

        const size_t first = out.size();
        if (paintsBackground(s)) {
            Block b{originY, s.height(), proto, {}};
            emitBackground(s, b.items, 0, 0, -1);
            out.push_back(std::move(b));
        }
        for (const auto &c : s.controls()) {
            if (!c->m_visible || c->m_kind == ControlKind::SubReport)
                continue;
            const QRect box = c->m_rect.normalized();
            Block b{originY + box.y() + shiftOf(box), box.height(), proto, {}};
            emitControl(*c, b.items, 0, -box.y(), -1);
            if (!b.items.empty())
                out.push_back(std::move(b));
        }
        int total = s.height();
        for (Sub &sub : subs) {
            const QRect &sr = sub.control->m_rect;
            const int shift = shiftOf(sr);
            total = qMax(total, s.height() + shift + sub.growth);
            for (Block &cb : sub.blocks) {
                cb.top += originY + sr.y() + shift;
                for (PageItem &item : cb.items)
                    item.x += sr.x();
                out.push_back(std::move(cb));
            }
        }
        std::stable_sort(out.begin() + std::ptrdiff_t(first), out.end(),
                         [](const Block &a, const Block &b) { return a.top < b.top; });
        for (size_t i = first; i < out.size(); ++i)
            total = qMax(total, out[i].top - originY + out[i].height);
        return total;
    }

    // Runs a subreport into blocks; its page header and footer do not print.
    int runChild(Report &child, int width, std::vector<Block> &out)
    {
        if (child.m_running)
            throw ReportError(QStringLiteral("El subreporte %1 se contiene a sí mismo.").arg(child.name()));
        child.m_running = true;
        auto done = qScopeGuard([&child] {
            child.m_running = false;
            child.m_current = nullptr;
        });
        child.m_runStarted = r.m_runStarted;
        child.m_pageNumber = r.m_pageNumber;
        child.onReportStart();
        child.loadRows();
        Runner runner(child, doc, protos, pageCounts, false);
        runner.frameWidth = width;
        runner.flowOut = &out;
        runner.prepare();
        runner.walk();
        child.onReportEnd();
        return runner.flowY;
    }

    // --- the rows

    void header(int level) { emitSection(r.groupHeader(level)); }

    void footer(int level)
    {
        emitSection(r.groupFooter(level));
        resetSums(level);
    }

    // The walk over the rows, in steps: begin() lays out what comes before the
    // first row, step() one row and its group breaks, end() what follows the
    // last. A preview shows the first pages between steps.
    void walk()
    {
        begin();
        while (step()) {
        }
        end();
    }

    void begin()
    {
        const std::vector<QVariantList> &rows = *r.m_rows;
        const int groups = r.groupCount();
        r.m_current = rows.empty() ? nullptr : &rows.front();
        next = 0;
        previous = nullptr;
        if (paged)
            startPage();
        else
            emitSection(r.reportHeader());

        if (!r.m_data.isBound()) {
            // A layout without data prints its detail once.
            r.m_current = nullptr;
            for (int level = 0; level < groups; ++level)
                header(level);
            emitSection(r.detail());
            for (int level = groups - 1; level >= 0; --level)
                footer(level);
            next = rows.size();
        }
    }

    bool step()
    {
        const std::vector<QVariantList> &rows = *r.m_rows;
        if (next >= rows.size())
            return false;
        const int groups = r.groupCount();
        const QVariantList &row = rows[next++];
        int breakLevel = previous ? groups : 0;
        for (int level = 0; previous && level < groups; ++level) {
            const int key = keyColumns[size_t(level)];
            if (key >= 0 && row.value(key) != previous->value(key)) {
                breakLevel = level;
                break;
            }
        }
        if (previous) {
            r.m_current = previous;
            for (int level = groups - 1; level >= breakLevel; --level)
                footer(level);
        }
        accumulate(row);
        r.m_current = &row;
        for (int level = breakLevel; level < groups; ++level)
            header(level);
        emitSection(r.detail());
        lastPrinted = &row;
        previous = &row;
        return true;
    }

    void end()
    {
        const int groups = r.groupCount();
        if (previous) {
            r.m_current = previous;
            for (int level = groups - 1; level >= 0; --level)
                footer(level);
        }
        emitSection(r.reportFooter());
        if (paged)
            finishPage();
    }

    // Where the walk is between steps.
    size_t next = 0;
    const QVariantList *previous = nullptr;
};

// A run being laid out: its pages so far and where the walk stands.
struct PendingLayout {
    explicit PendingLayout(Report &report) : runner(report, doc, protos, counts, true) {}
    Document doc;
    std::vector<BandProto> protos;
    std::vector<PageCountRef> counts;
    Runner runner;
    bool shown = false; // a preview shows it while the rest is laid out
};

void PendingLayoutDeleter::operator()(PendingLayout *pending) const
{
    delete pending;
}

const Document &pendingDocument(const PendingLayout &pending)
{
    return pending.doc;
}

void markShown(PendingLayout &pending)
{
    pending.shown = true;
}

void Report::run()
{
    if (m_running)
        throw ReportError(QStringLiteral("%1 ya se está generando.").arg(m_name));
    // A preview still laying out its last run gives it up: the new run replaces
    // it, and the old one must not reach its end (its end hooks would act twice).
    // The preview is not told: it would ask for the document, which is this run.
    m_pending.reset();
    beginLayout();
    finishLayout();
}

void Report::beginLayout()
{
    if (m_running)
        throw ReportError(QStringLiteral("%1 ya se está generando.").arg(m_name));
    m_running = true;
    auto done = qScopeGuard([this] { m_running = false; });
    m_runStarted = QDateTime::currentDateTime();
    m_pageNumber = 0;
    onReportStart();
    loadRows();

    std::unique_ptr<PendingLayout, PendingLayoutDeleter> pending(new PendingLayout(*this));
    Document &doc = pending->doc;
    doc.setup = m_page;
    if (!m_watermark.isNull())
        doc.watermark = doc.imageIndex(m_watermark);
    Runner &runner = pending->runner;
    runner.frameWidth = m_page.bodyWidth();
    runner.left = m_page.leftMargin;
    runner.paperHeight = m_page.paperSize().height();
    runner.prepare();
    runner.begin();
    m_pending = std::move(pending);
}

bool Report::layoutSome(int pages, int milliseconds)
{
    if (!m_pending)
        return false;
    if (m_running)
        throw ReportError(QStringLiteral("%1 ya se está generando.").arg(m_name));
    m_running = true;
    auto done = qScopeGuard([this] { m_running = false; });
    // A failing hook ends the run: the last finished run stays, as when a whole run fails.
    auto failed = qScopeGuard([this] { dropLayout(); });
    PendingLayout &p = *m_pending;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // Whole rows only, and the clock read every few rows: a row takes microseconds.
    for (int i = 0; more; ++i) {
        more = p.runner.step();
        if (pages > 0 && p.doc.pageCount() > pages)
            break;
        if (milliseconds > 0 && i % 16 == 15 && clock.elapsed() >= milliseconds)
            break;
    }
    failed.dismiss();
    return more;
}

void Report::dropLayout()
{
    if (!m_pending)
        return;
    m_pending.reset();
    // The preview showed those pages: it shows the last finished run again.
    if (m_preview)
        m_preview->layoutProgressed();
}

void Report::finishLayout()
{
    if (!m_pending)
        return;
    layoutSome(0, 0);
    if (!m_pending)
        return;
    {
        m_running = true;
        auto done = qScopeGuard([this] { m_running = false; });
        auto failed = qScopeGuard([this] { dropLayout(); });
        m_pending->runner.end();
        failed.dismiss();
    }
    std::unique_ptr<PendingLayout, PendingLayoutDeleter> p = std::move(m_pending);
    auto doc = std::make_unique<Document>(std::move(p->doc));

    // The page count is known only now.
    for (const PageCountRef &ref : p->counts)
        doc->pages[size_t(ref.page)].items[ref.item].text = numberText(doc->pageCount(), ref.format);

    m_running = true;
    auto done = qScopeGuard([this] { m_running = false; });
    m_document = std::move(doc);
    if (m_preview) {
        if (p->shown)
            m_preview->layoutFinished();
        else
            m_preview->refresh();
    }
    onReportEnd();
}

} // namespace qinv::report
