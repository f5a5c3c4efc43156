/*
 * Shows a run's pages in a window: a toolbar (print, page navigation, zoom, then the layout's own
 * buttons) above a scroll area holding one PageView. The PageView paints the current page. Pages
 * are read through pagesSoFar, so a run still being laid out shows what is ready. document() is
 * called, and waits, only when the reader asks for a page at the end of what is ready. The
 * report's layout notifications only refresh the toolbar, except a failure, which also closes the
 * window. m_report is checked before each use, and closing the window closes its report.
 */
#include "platform/report/ReportPreview.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace qinv::report {

namespace {

constexpr int pageGap = 16; // pixels of desk around the sheet
// The zoom list offers these percentages, plus the zoom in force when it is not one of them.
constexpr int zoomSteps[] = {50, 75, 100, 125, 150, 200};

// Each failure inside the preview is shown with this one Ok box.
void showFailure(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Information);
}

} // namespace

// One sheet of the run on a grey desk, at the preview's zoom.
class PageView final : public QWidget {
public:
    explicit PageView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageView"));
        setAutoFillBackground(false);
    }

    void show(const Document *doc, int page, int zoom)
    {
        m_doc = doc;
        m_page = page;
        m_zoom = zoom;
        // Without a document the sheet still gets a fixed paper size, so an empty white page
        // shows.
        const QSize paper = doc ? doc->setup.paperSize() : QSize(12240, 15840);
        m_sheet = QSize(qRound(paper.width() * scale()), qRound(paper.height() * scale()));
        // The widget is the sheet plus a gap on each side, so the scroll area scrolls over the
        // whole sheet and its desk.
        setFixedSize(m_sheet + QSize(2 * pageGap, 2 * pageGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QRect sheet(QPoint(pageGap, pageGap), m_sheet);
        // A darker copy offset by 4 pixels, drawn before the white sheet, makes its shadow inside
        // the gap.
        painter.fillRect(sheet.translated(4, 4), QColor(0x50, 0x50, 0x50));
        painter.fillRect(sheet, Qt::white);
        if (!m_doc)
            return;
        // Translating before scaling keeps the sheet's corner in pixels while paintPage draws in
        // twips. The clip keeps items off the desk.
        painter.translate(sheet.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), m_sheet));
        painter.scale(scale(), scale());
        paintPage(painter, *m_doc, m_page);
    }

private:
    // Pixels per twip: the zoom as a fraction, times the screen's pixels per inch, divided by
    // twips per inch.
    double scale() const { return m_zoom / 100.0 * logicalDpiX() / double(twipsPerInch); }

    const Document *m_doc = nullptr;
    int m_page = 0;
    int m_zoom = 100;
    QSize m_sheet;
};

ReportPreview::ReportPreview(Report &report) : m_report(&report)
{
    setObjectName(report.name());
    // Lets onKeyPreview take the page keys before the child widgets.
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbPreview"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolbar);

    QStyle *st = style();
    m_print = m_toolbar->addAction(QStringLiteral("Imprimir"), this, &ReportPreview::printPages);
    m_print->setObjectName(QStringLiteral("actImprimir"));
    m_toolbar->addSeparator();
    m_first = m_toolbar->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primera"), this,
                                   [this] { setCurrentPage(0); });
    m_previous = m_toolbar->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Anterior"), this,
                                      [this] { setCurrentPage(m_page - 1); });
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolbar->addWidget(m_pageLabel);
    m_next = m_toolbar->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Siguiente"), this,
                                  [this] { setCurrentPage(m_page + 1); });
    // 1 << 30 stands for a page past any real one; setCurrentPage bounds it to the last page.
    m_last = m_toolbar->addAction(st->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última"), this,
                                  [this] { setCurrentPage(1 << 30); });
    // The four navigation buttons show only their icons, while Imprimir keeps its text.
    for (QAction *a : {m_first, m_previous, m_next, m_last})
        if (auto *b = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->addSeparator();
    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_toolbar->addWidget(m_zoomBox);
    // activated fires only on a user's choice, so setCurrentIndex in fillZoomBox does not call
    // zoomChosen back.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    m_toolbar->addSeparator();

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPaginas"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QPalette desk = m_scroll->palette();
    desk.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    m_scroll->setPalette(desk);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    resize(1000, 760);
    // The zoom list is filled before refresh, because refresh ends in updateControls, which paints
    // at m_zoom.
    fillZoomBox();
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::refresh()
{
    if (!m_report)
        return;
    setCaption(m_report->previewCaption());
    m_print->setEnabled(m_report->isPrintEnabled());

    // The layout's own buttons, after the built-in ones, in the order added.
    const QStringList wanted = m_report->toolbarButtons();
    // The layout's buttons are told from the built-in ones by the "layoutButton" property.
    QStringList present;
    for (QAction *a : m_toolbar->actions())
        if (a->property("layoutButton").toBool())
            present.append(a->text());
    // Any difference in captions or their order removes all layout buttons and adds them again in
    // the wanted order.
    if (present != wanted) {
        for (QAction *a : m_toolbar->actions())
            if (a->property("layoutButton").toBool())
                delete a;
        for (const QString &caption : wanted) {
            QAction *a = m_toolbar->addAction(caption, this, [this, caption] { click(caption); });
            a->setObjectName(QStringLiteral("btn") + caption);
            a->setProperty("layoutButton", true);
        }
    }
    // Every refresh starts again at the first page.
    m_page = 0;
    updateControls();
}

void ReportPreview::layoutProgressed()
{
    updateControls();
}

void ReportPreview::layoutFinished()
{
    updateControls();
}

void ReportPreview::layoutFailed(const QString &text)
{
    updateControls();
    // An empty text shows no message, yet the window still closes.
    if (!text.isEmpty())
        showFailure(text);
    close();
}

void ReportPreview::setCurrentPage(int page)
{
    // A page not laid out yet (the last one above all) waits for the rest of the run.
    if (m_report && m_report->isLayingOut() && page >= m_report->pagesSoFar().pageCount() - 1)
        m_report->document();
    const int count = m_report ? m_report->pagesSoFar().pageCount() : 0;
    // Bounded to the pages there are, so -1 gives the first page and an empty run stays at 0.
    m_page = qBound(0, page, qMax(0, count - 1));
    updateControls();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int percent)
{
    // Any percentage from 10 to 400 is kept. One that is not a step, such as 90, is added to the
    // list between 75 and 100.
    m_zoom = qBound(10, percent, 400);
    fillZoomBox();
    updateControls();
}

void ReportPreview::zoomChosen(int index)
{
    if (index >= 0)
        setZoom(m_zoomBox->itemData(index).toInt());
}

void ReportPreview::updateControls()
{
    const Document *doc = m_report ? &m_report->pagesSoFar() : nullptr;
    const int count = doc ? doc->pageCount() : 0;
    const bool more = m_report && m_report->isLayingOut();
    // While the rest is laid out the count so far shows, marked as not final.
    m_pageLabel->setText(QStringLiteral("Página %1 de %2%3")
                             .arg(count ? m_page + 1 : 0)
                             .arg(count)
                             .arg(more ? QStringLiteral("…") : QString()));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    // Next and Last stay enabled on the last page ready while more are coming, since choosing them
    // waits for the rest.
    m_next->setEnabled(m_page + 1 < count || more);
    m_last->setEnabled(m_page + 1 < count || more);
    m_view->show(doc, m_page, m_zoom);
}

// The usual steps, and the zoom in force where it is none of them.
void ReportPreview::fillZoomBox()
{
    m_zoomBox->clear();
    std::vector<int> steps(std::begin(zoomSteps), std::end(zoomSteps));
    if (std::find(steps.begin(), steps.end(), m_zoom) == steps.end()) {
        steps.push_back(m_zoom);
        std::sort(steps.begin(), steps.end());
    }
    for (int z : steps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
}

QAction *ReportPreview::button(const QString &caption) const
{
    // Built-in actions come first, so a layout button sharing a built-in caption resolves to the
    // built-in one.
    for (QAction *a : m_toolbar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void ReportPreview::click(const QString &caption)
{
    if (!m_report)
        return;
    QAction *a = button(caption);
    // A built-in button clicked by caption does nothing while it is disabled.
    if (a && !a->property("layoutButton").toBool()) {
        if (a->isEnabled())
            a->trigger();
        return;
    }
    // The layout's own buttons: a failing re-run is shown, the preview stays.
    QPointer<Report> report = m_report;
    try {
        report->toolbarClicked(caption);
    } catch (const db::DbError &e) {
        // A database error already shown elsewhere is not shown again; other kinds of exception
        // pass on.
        if (!e.alreadyReported())
            showFailure(e.text());
    } catch (const ReportError &e) {
        showFailure(e.text());
    }
}

void ReportPreview::printPages()
{
    if (!m_report || !m_report->isPrintEnabled())
        return;
    // A cancelled print dialog returns false, and nothing more happens.
    try {
        m_report->printWithDialog();
    } catch (const ReportError &e) {
        showFailure(e.text());
    }
}

void ReportPreview::onUnload()
{
    // Closing the window ends its report; a report already closed is left alone.
    if (m_report && !m_report->isClosed())
        m_report->close();
}

bool ReportPreview::onKeyPreview(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The page keys do what the navigation buttons do; returning true keeps them from the other
    // widgets, and any other key passes on.
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        setCurrentPage(m_page - 1);
        return true;
    case Qt::Key_Home:
        setCurrentPage(0);
        return true;
    case Qt::Key_End:
        setCurrentPage(1 << 30);
        return true;
    default:
        return false;
    }
}

} // namespace qinv::report
