#pragma once

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

#include "platform/report/Report.h"

namespace qinv {

// How a layout alternates the colour of its detail rows.
enum class RowShading {
    None,
    // The layout keeps the colour itself, from 0 at every run: the first row is white.
    Kept,
    // The colour on the Detail band is flipped: a band designed white starts silver.
    FlipDetail,
    // The colour of a rectangle behind the row (FrameDesign::shadeBox) is flipped.
    FlipBox,
};

// What a layout of the report frame declares about itself.
struct FrameDesign {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int leftMargin = 720;
    int rightMargin = 720;
    RowShading shading = RowShading::Kept;
    QString shadeBox = {};
    // The list of the warehouses chosen under the report key, in srBodegas.
    bool warehouses = false;
    // The file name the "Excel" button proposes; no button when empty.
    QString exportName = {};
    // Sections left out of the workbook.
    QStringList hiddenOnExport = {};
    // In the workbook the page header (the column captions) appears once.
    bool pageHeaderOnceOnExport = false;
};

// A column of a listing: its caption in a header section over its field in the detail.
struct ListColumn {
    const char *captionName; // null: a field under the caption of the column before
    const char *caption;     // UTF-8
    const char *fieldName;
    const char *field;
    int x;
    int width;
    const char *format = nullptr;
    bool right = false;
    int captionWidth = 0; // a caption over more than its own column
};
struct ListFont {
    QString family = QStringLiteral("Arial");
    double size = 7;
    int rowHeight = 240;
};
// Captions at `top` of `captions` (bold), fields at the top of `detail`.
void addListColumns(report::Section &captions, int top, report::Section &detail,
                    std::initializer_list<ListColumn> columns, const ListFont &font = {});

// A layout with the frame every report shares: the company logo and name and
// the title in its header, page numbers, run date and user in its page footer,
// top and bottom margins of 720 twips, alternating row colours, and, where it
// has one, the "Excel" button of the preview, which runs the layout again
// without its decoration and saves the rows as a workbook.
//
// A layout is one instance for the whole program, printed again and again:
// prepare() puts it back as designed before a caller sets its own texts, so
// nothing of an earlier print (a hidden column, a caption, a colour) sticks.
class FrameLayout : public report::Report {
    Q_OBJECT
public:
    // The first step of every print: the design back, then the company's logo
    // and name, the user, the main connection string with `statement`, and the
    // report key the warehouse list reads.
    void prepare(const QString &statement, const QString &reportKey = {});

    const FrameDesign &frame() const { return m_frame; }
    // True during the run the "Excel" button started.
    bool isExporting() const;

    // Pieces of the design most layouts share, in a section `width` twips
    // wide: the logo, the company name and the title lReporte (900 twips
    // high, at the top); the hidden flag Exported; the page footer; the
    // caption and subreport of the chosen warehouses (480 twips high, at `top`).
    void addCompanyBlock(report::Section &section, int width, const QString &title = {});
    void addExportFlag(report::Section &section);
    void addPageFooter(int width);
    void addWarehouseList(report::Section &section, int top);

protected:
    FrameLayout(const QString &name, FrameDesign design);

    void onReportStart() override;
    void onPageStart(int page) override;
    void onFormat(report::Section &section) override;
    void onToolbarClick(const QString &caption) override;
    void onReportEnd() override;

private:
    struct SectionState {
        report::Section *section;
        bool visible;
        QColor back;
    };
    struct ControlState {
        report::Control *control;
        bool visible;
        QString text;
        QColor back;
        QColor fore;
        QImage picture;
    };
    void keepDesign();
    void restoreDesign();
    QColor designBack(const QString &shadeTarget) const;

    FrameDesign m_frame;
    bool m_designKept = false;
    std::vector<SectionState> m_sections;
    std::vector<ControlState> m_controls;
    quint32 m_shade = 0;
};

// The chosen warehouses of a report key, one line each: the subreport of the
// layouts with a warehouse selection.
class arSys_BodegasSel final : public report::Report {
    Q_OBJECT
public:
    arSys_BodegasSel();
};

} // namespace qinv
