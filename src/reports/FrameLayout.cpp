/*
 * Gives every report layout a shared frame: helpers that place the company block, the hidden
 * export flag, the page footer and the warehouse list, and the run hooks behind them. The first
 * keepDesign call records the visibility, colours, texts and pictures of every section and
 * control, and restoreDesign writes that record back, so each prepare() starts from the design. A
 * run then sets margins, printer, the Excel button, the warehouse subreport and the first row
 * colour, and onFormat alternates the colour per detail row. The Excel button hides sections, sets
 * the flag to 1 and reruns; onReportEnd then writes the workbook.
 */
#include "reports/FrameLayout.h"

#include <memory>

#include "platform/db/Sql.h"
#include "platform/report/ReportExport.h"
#include "platform/report/Shading.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

using report::Control;
using report::Section;

namespace {

const QString kExcel = QStringLiteral("Excel");
const QString kExported = QStringLiteral("Exported");
// Top and bottom margin in twips (half an inch), the same for every layout; only the side margins
// come from FrameDesign.
constexpr int kFrameMargin = 720;

} // namespace

// Lays out the columns in the order given, one caption and one field each. A caption is skipped
// when captionName is null, and a zero captionWidth falls back to the column width, so a column at
// x 1500, width 1000, captionWidth 2500 has a caption reaching 4000, over its neighbour. Fields
// sit at the top of the detail and captions at `top`, both rowHeight high.
void addListColumns(Section &captions, int top, Section &detail, std::initializer_list<ListColumn> columns,
                    const ListFont &font)
{
    for (const ListColumn &c : columns) {
        const Qt::Alignment align = c.right ? Qt::AlignRight : Qt::AlignLeft;
        if (c.captionName)
            captions
                .addLabel(QLatin1String(c.captionName),
                          {c.x, top, c.captionWidth ? c.captionWidth : c.width, font.rowHeight},
                          QString::fromUtf8(c.caption))
                .font(font.family, font.size, true)
                .align(align);
        detail
            .addField(QLatin1String(c.fieldName), {c.x, 0, c.width, font.rowHeight}, QLatin1String(c.field),
                      c.format ? QLatin1String(c.format) : QString())
            .font(font.family, font.size)
            .align(align);
    }
}

FrameLayout::FrameLayout(const QString &name, FrameDesign design) : report::Report(name), m_frame(std::move(design)) {}

// The name and title start 120 twips right of the 1440-wide logo and take the rest of `width`:
// with 10800 they are 9240 wide. The title ends at 740, inside the logo's 900.
void FrameLayout::addCompanyBlock(Section &section, int width, const QString &title)
{
    section.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 900});
    section.addLabel(QStringLiteral("NomCorp"), {1560, 0, width - 1560, 400}).font(QStringLiteral("Arial"), 14, true);
    section.addLabel(QStringLiteral("lReporte"), {1560, 440, width - 1560, 300}, title)
        .font(QStringLiteral("Arial"), 11, true);
}

// Starts as "0"; because keepDesign records this text, restoreDesign in prepare() puts it back
// after an export has set it to "1".
void FrameLayout::addExportFlag(Section &section)
{
    section.addLabel(kExported, {0, 0, 300, 200}, QStringLiteral("0")).hidden();
}

void FrameLayout::addPageFooter(int width)
{
    Section &pf = pageFooter();
    pf.setHeight(300);
    pf.addLine(QStringLiteral("lnPie"), 0, 30, width, 30);
    pf.addRunDate(QStringLiteral("REPORTDATE"), {0, 70, 2600, 200}, QStringLiteral("dd-MMM-yyyy   HH:MM:SS")).size(7);
    pf.addLabel(QStringLiteral("lUsuario"), {2700, 70, 1800, 200}).size(7);
    // The four page pieces run leftwards from the right edge without gaps: with width 10800,
    // PAGINA: at 8700, the page number at 9400, DE: at 9900 and the page count from 10300 to
    // 10800.
    const int right = width;
    pf.addPageCount(QStringLiteral("fPaginas"), {right - 500, 70, 500, 200}).size(7).align(Qt::AlignRight);
    pf.addLabel(QStringLiteral("lDe"), {right - 900, 70, 400, 200}, QStringLiteral("DE:"))
        .size(7)
        .align(Qt::AlignRight);
    pf.addPageNumber(QStringLiteral("fPagina"), {right - 1400, 70, 500, 200}).size(7).align(Qt::AlignRight);
    pf.addLabel(QStringLiteral("lPagina"), {right - 2100, 70, 700, 200}, QStringLiteral("PAGINA:"))
        .size(7)
        .align(Qt::AlignRight);
}

void FrameLayout::addWarehouseList(Section &section, int top)
{
    section
        .addLabel(QStringLiteral("lBodegasSel"), {0, top, 4500, 240},
                  QStringLiteral("Bodegas seleccionadas para este reporte:"))
        .size(8)
        .bold();
    section.addSubReport(QStringLiteral("srBodegas"), {0, top + 240, 6000, 240});
}

bool FrameLayout::isExporting() const
{
    const Control *flag = findControl(kExported);
    return flag && flag->text() != QLatin1String("0");
}

void FrameLayout::keepDesign()
{
    // Only the first call records, so the record is the design as it stood then; controls added
    // after it are never restored.
    if (m_designKept)
        return;
    m_designKept = true;
    for (Section *s : sections()) {
        m_sections.push_back({s, s->isVisible(), s->backColor()});
        for (const auto &c : s->controls())
            m_controls.push_back({c.get(), c->isVisible(), c->text(), c->backColor(), c->foreColor(), c->picture()});
    }
}

void FrameLayout::restoreDesign()
{
    keepDesign();
    for (const SectionState &s : m_sections) {
        s.section->setVisible(s.visible);
        s.section->setBackColor(s.back);
    }
    for (const ControlState &c : m_controls) {
        c.control->setVisible(c.visible);
        c.control->setText(c.text);
        c.control->setBackColor(c.back);
        c.control->setForeColor(c.fore);
        c.control->setPicture(c.picture);
    }
}

// Looks the name up among the kept controls, ignoring case; with no match it returns a default
// QColor, which is invalid.
QColor FrameLayout::designBack(const QString &shadeTarget) const
{
    for (const ControlState &c : m_controls)
        if (c.control->name().compare(shadeTarget, Qt::CaseInsensitive) == 0)
            return c.back;
    return {};
}

void FrameLayout::prepare(const QString &statement, const QString &reportKey)
{
    // Restoring comes first so the company texts and whatever the caller sets next lie over the
    // design, not over an earlier print.
    restoreDesign();
    if (Control *logo = findControl(QStringLiteral("LogCorp")))
        logo->setPicture(ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage());
    if (Control *company = findControl(QStringLiteral("NomCorp")))
        company->setCaption(gSys.gNomCorp);
    if (Control *user = findControl(QStringLiteral("lUsuario")))
        user->setCaption(gLogin.gIdUsuario);
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(statement);
    setTag(reportKey);
}

void FrameLayout::onReportStart()
{
    keepDesign();
    page().orientation = m_frame.orientation;
    page().setMargins(m_frame.leftMargin, kFrameMargin, m_frame.rightMargin, kFrameMargin);
    // The direct-print printer is where a run starts; the preview still asks.
    if (gOther.gDirectPrint)
        selectPrinter(gOther.gDirectPrinterName);
    if (!m_frame.exportName.isEmpty())
        addToolbarButton(kExcel);
    if (m_frame.warehouses) {
        Control &list = control(QStringLiteral("srBodegas"));
        // Each run gets a new subreport whose query lists the warehouses kept under the tag set by
        // prepare().
        list.setSubReport(std::make_unique<arSys_BodegasSel>());
        list.subReport()->data().setConnectionString(gLogin.gConnectionString);
        list.subReport()->data().setSource(QStringLiteral("Exec vekGetBodegas @OPCION='I', @IDREPORTE=") +
                                           db::sqlText(tag()));
    }
    // Every run shades from the first row again.
    m_shade = 0;
    // FlipDetail puts the band back to its designed colour and FlipBox the box, so the first flip
    // of every run starts from the design.
    if (m_frame.shading == RowShading::FlipDetail) {
        for (const SectionState &s : m_sections)
            if (s.section == &detail())
                detail().setBackColor(s.back);
    } else if (m_frame.shading == RowShading::FlipBox) {
        control(m_frame.shadeBox).setBackColor(designBack(m_frame.shadeBox));
    }
}

void FrameLayout::onPageStart(int page)
{
    // From page 2 of an export run the page header stays hidden; the next prepare() shows it again
    // through restoreDesign.
    if (m_frame.pageHeaderOnceOnExport && page > 1 && isExporting())
        pageHeader().setVisible(false);
}

void FrameLayout::onFormat(Section &section)
{
    if (&section != &detail())
        return;
    switch (m_frame.shading) {
    case RowShading::None:
        break;
    case RowShading::Kept:
        detail().setBackColor(report::nextKeptShade(m_shade));
        break;
    case RowShading::FlipDetail:
        detail().setBackColor(report::flippedShade(detail().backColor()));
        break;
    case RowShading::FlipBox: {
        Control &box = control(m_frame.shadeBox);
        box.setBackColor(report::flippedShade(box.backColor()));
        break;
    }
    }
}

void FrameLayout::onToolbarClick(const QString &caption)
{
    // Other buttons, and layouts without an export name, do nothing. The hidden sections and the
    // flag stay so until the next prepare().
    if (caption != kExcel || m_frame.exportName.isEmpty())
        return;
    for (const QString &name : std::as_const(m_frame.hiddenOnExport))
        section(name).setVisible(false);
    control(kExported).setText(QStringLiteral("1"));
    Guarded([this] { run(); });
}

void FrameLayout::onReportEnd()
{
    // Cancel closes the layout quietly; a file that cannot be written is told.
    if (isExporting())
        report::finishWorkbookExport(*this, m_frame.exportName);
}

arSys_BodegasSel::arSys_BodegasSel() : report::Report(QStringLiteral("arSys_BodegasSel"))
{
    detail().setHeight(220);
    detail().addField(QStringLiteral("Bodega"), {0, 0, 6000, 220}, QStringLiteral("Bodega")).size(8);
}

} // namespace qinv
