#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace qinv::report {

class Report;
class PageView;

// The modeless preview of a run: pages one at a time, navigation, zoom,
// "Imprimir" and the buttons the layout adds. Closing it closes the layout.
class ReportPreview final : public ui::Form {
    Q_OBJECT
public:
    explicit ReportPreview(Report &report);
    ~ReportPreview() override;

    // Shows the layout's last run from its first page.
    void refresh();
    // A run shown while it is laid out: more pages are done, or all of them
    // (the page shown stays), or a later page failed (its text shown unless
    // empty, and the preview ends).
    void layoutProgressed();
    void layoutFinished();
    void layoutFailed(const QString &text);
    // The layout it shows; null once that is gone.
    Report *report() const { return m_report.data(); }
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The toolbar button with this caption (built-in or added), or null.
    QAction *button(const QString &caption) const;
    // Presses a toolbar button by caption, as a click would.
    void click(const QString &caption);

protected:
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void printPages();
    void updateControls();
    void fillZoomBox();
    void zoomChosen(int index);

    QPointer<Report> m_report;
    QToolBar *m_toolbar = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_print = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    int m_page = 0;
    int m_zoom = 100;
};

} // namespace qinv::report
