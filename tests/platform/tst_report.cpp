/*
 * Exercises the banded report engine end to end. Layouts are declared as Report subclasses with
 * sections, groups, fields and event hooks. They are filled from a scripted database server or
 * from rows handed over directly, then run into a Document of pages, bands and placed items, and
 * checked through views of that document such as bandTexts. The ReportTest fixture signs in, sends
 * printing to a recording sink and offers a fake list of printers; prepareDemo scripts the two
 * procedures that the demo layout and its subreport call. Later tests drive the same instances
 * through the preview window, direct printing, PDF and workbook export. There an "Excel" toolbar
 * click hides sections, reruns the layout and exports at the run's end.
 */
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/codes/Codes.h"
#include "platform/db/DbError.h"
#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/sheet/Workbook.h"
#include "shell/Session.h"
#include "support/CupsQueue.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::report;
using namespace qinv::test;

namespace {

// ---------------------------------------------------------------- fixture layouts

const QStringList demoColumns = {"IDBODEGA", "BODEGA", "FAMILIA", "IDARTICULO", "ARTICULO", "CANTIDAD", "TOTAL"};

// Two warehouses, three families; the second row has no item name (Null).
std::vector<QVariantList> fiveRows()
{
    // Worked totals: B01 is 100 + 50.5 + 20 = 170.50, B02 is 10 + 30.25 = 40.25, and the grand
    // total is 210.75, as the expected bands read.
    return {
        {"B01", "CENTRAL", "ABARROTES", "A-001", "ARROZ", 10.0, 100.0},
        {"B01", "CENTRAL", "ABARROTES", "A-002", QVariant(), 5.0, 50.5},
        {"B01", "CENTRAL", "LIMPIEZA", "L-001", "JABON", 2.0, 20.0},
        {"B02", "NORTE", "ABARROTES", "A-001", "ARROZ", 1.0, 10.0},
        {"B02", "NORTE", "ABARROTES", "A-003", "AZUCAR", 3.0, 30.25},
    };
}

// `count` rows over two warehouses and two families each.
std::vector<QVariantList> manyRows(int count)
{
    // count must be at least 2, because count / 2 is used as a divisor.
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        const bool north = i >= count / 2;
        // For count 100, rows 0–49 are B01 and rows 50–99 are B02. Within each half, i % 50 >= 25
        // marks LIMPIEZA, which gives four blocks of 25 rows. Every quantity and total is 1.0, so
        // every sum equals a row count.
        const bool cleaning = (i % (count / 2)) >= count / 4;
        // Item codes are padded to three digits, so row 0 is "A-000".
        rows.push_back({north ? "B02" : "B01", north ? "NORTE" : "CENTRAL", cleaning ? "LIMPIEZA" : "ABARROTES",
                        QStringLiteral("A-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ARTICULO %1").arg(i),
                        1.0, 1.0});
    }
    return rows;
}

class arDemoBodegas final : public Report {
public:
    // The subreport layout prints one 240-twip detail row per warehouse, bound to the "Bodega"
    // column.
    arDemoBodegas() : Report(QStringLiteral("arDemoBodegas"))
    {
        detail().setHeight(240);
        detail().addField("fBodega", {0, 0, 4000, 240}, "Bodega");
    }
};

// Every section kind, two groups, sums, a last-row footer field, page n of m,
// a subreport of the selected warehouses, row shading and an "Excel" button
// whose export run hides what must not reach the workbook.
class arDemo final : public Report {
public:
    arDemo() : Report(QStringLiteral("arDemo"))
    {
        // The margins are 720 twips, half an inch each. The logo designed at (0, 0) lands at (720,
        // 720), as the first test checks.
        page().setMargins(720, 720, 720, 720);
        setPreviewCaption(QStringLiteral("Reporte Demo"));

        Section &rh = reportHeader();
        rh.setHeight(1100);
        rh.addPicture("LogCorp", {0, 0, 1440, 1000});
        rh.addLabel("NomCorp", {1530, 0, 8000, 360}).font("Arial", 14.5, true);
        rh.addLabel("lReporte", {1530, 400, 8000, 300}, "REPORTE DEMO").size(12);
        // This hidden label is the layout's export flag. "0" is the designed value, and the Excel
        // click sets "1" for the export run, which onPageStart and onReportEnd both read.
        rh.addLabel("Exported", {10000, 0, 300, 300}, "0").hidden();

        Section &ph = pageHeader();
        ph.setHeight(300);
        ph.addLabel("tCodigo", {0, 0, 1200, 240}, "CODIGO").bold();
        ph.addLabel("tArticulo", {1300, 0, 3600, 240}, "ARTICULO").bold();
        ph.addLabel("tCantidad", {5000, 0, 1400, 240}, "CANTIDAD").bold().align(Qt::AlignRight);
        ph.addLabel("tTotal", {6500, 0, 1500, 240}, "TOTAL").bold().align(Qt::AlignRight);
        ph.addLine("lnCaptions", 0, 280, 10800, 280);

        // The group added first is the outer one. Each warehouse header comes before the family
        // headers inside it, and the warehouse footer comes after the family footers.
        Group bodega = addGroup("ghBodega", "gfBodega", "IDBODEGA");
        bodega.header.setHeight(300);
        bodega.header.addBox("shBodega", {0, 0, 10800, 280}).back(vbColor(vb::LightGrey)).border(0);
        bodega.header.addLabel("lBodega", {0, 0, 1050, 240}, "BODEGA:").bold();
        bodega.header.addField("fIdBodega", {1100, 0, 800, 240}, "IDBODEGA").bold();
        bodega.header.addField("fNomBodega", {2000, 0, 4000, 240}, "BODEGA").bold();
        Group familia = addGroup("ghFamilia", "gfFamilia", "FAMILIA");
        familia.header.setHeight(240);
        familia.header.addField("fFamilia", {300, 0, 4000, 240}, "FAMILIA").italic();

        detail().setHeight(240);
        detail().addField("fIdArticulo", {0, 0, 1200, 240}, "IDARTICULO");
        detail().addField("fArticulo", {1300, 0, 3600, 240}, "ARTICULO");
        detail().addField("fCantidad", {5000, 0, 1400, 240}, "CANTIDAD").align(Qt::AlignRight);
        detail().addField("fTotal", {6500, 0, 1500, 240}, "TOTAL", "#,##0.00").align(Qt::AlignRight);

        familia.footer.setHeight(240);
        familia.footer.addLabel("lsFamilia", {1300, 0, 2000, 240}, "Total familia:");
        // A plain sum restarts at each group, as the family totals 150.50 and 20.00 within B01
        // show.
        familia.footer.addField("sFamilia", {6500, 0, 1500, 240}, "TOTAL", "#,##0.00").sum().align(Qt::AlignRight);
        bodega.footer.setHeight(300);
        bodega.footer.addLabel("lsBodega", {0, 0, 1900, 240}, "TOTAL BODEGA:").bold();
        // A field without a summary in a footer shows the value of the group's last row: JABON for
        // B01 and AZUCAR for B02.
        bodega.footer.addField("fUltimo", {2000, 0, 2900, 240}, "ARTICULO");
        bodega.footer.addField("sBodega", {6500, 0, 1500, 240}, "TOTAL", "#,##0.00").sum().bold().align(Qt::AlignRight);

        Section &pf = pageFooter();
        pf.setHeight(400);
        pf.addLine("lnFooter", 7000, 0, 10800, 0);
        pf.addRunDate("REPORTDATE", {0, 60, 2600, 180}, "dd-MMM-yyyy   HH:MM:SS").size(6);
        pf.addLabel("lUsuario", {2700, 60, 1350, 180}).size(6);
        pf.addLabel("lPagina", {8500, 60, 600, 180}, "PAGINA:").size(6);
        pf.addPageNumber("fPagina", {9100, 60, 450, 180}).size(6);
        pf.addLabel("lDe", {9600, 60, 400, 180}, "DE:").size(6);
        pf.addPageCount("fPaginas", {10000, 60, 450, 180}).size(6);

        Section &rf = reportFooter();
        rf.setHeight(1040);
        rf.addLabel("lGTotal", {1300, 0, 2000, 240}, "GRAN TOTAL:").bold();
        // Summary::Report sums over the whole run rather than a group: 210.75 for the five rows.
        rf.addField("fGTotal", {6500, 0, 1500, 240}, "TOTAL", "#,##0.00")
            .sum(Summary::Report)
            .bold()
            .align(Qt::AlignRight);
        rf.addLabel("lBodegas", {0, 300, 4000, 240}, "Bodegas seleccionadas para este reporte:");
        // The subreport slot is designed 240 twips tall. It grows with the subreport's rows and
        // pushes "FIN DEL REPORTE" down.
        rf.addSubReport("srBodegas", {0, 540, 4000, 240});
        rf.addLabel("lFin", {0, 800, 4000, 240}, "FIN DEL REPORTE");
    }

    // Counters the tests read. terminated counts closes; starts counts each run, including the
    // runs that preview and export start.
    int terminated = 0;
    int starts = 0;

protected:
    void onReportStart() override
    {
        ++starts;
        // Resetting the shade counter makes every run start its detail rows from the same colour.
        m_shade = 0;
        // Each run gets a fresh subreport on the main connection string. Its statement carries the
        // layout's tag as IDREPORTE, which the first test checks.
        control("srBodegas").setSubReport(std::make_unique<arDemoBodegas>());
        Report *bodegas = control("srBodegas").subReport();
        bodegas->data().setConnectionString(data().connectionString());
        bodegas->data().setSource(QStringLiteral("Exec vekGetBodegas @OPCION='I', @IDREPORTE='") + tag() +
                                  QStringLiteral("'"));
    }
    void onPageStart(int page) override
    {
        // During the export run the page header prints on the first page only, so the workbook
        // holds one caption block.
        if (control("Exported").text() == QLatin1String("1") && page > 1)
            pageHeader().setVisible(false);
    }
    void onFormat(Section &section) override
    {
        // nextKeptShade advances m_shade, so the colour alternates from one detail row to the
        // next.
        if (&section == &detail())
            detail().setBackColor(nextKeptShade(m_shade));
    }
    void onToolbarClick(const QString &caption) override
    {
        // Only the "Excel" button acts; any other caption is ignored.
        if (caption != QLatin1String("Excel"))
            return;
        // These sections are hidden so that the company name, page numbers and grand total never
        // reach the workbook. They are set before the flag and before rerunning, so the whole
        // export run sees them.
        reportHeader().setVisible(false);
        pageFooter().setVisible(false);
        reportFooter().setVisible(false);
        control("Exported").setText(QStringLiteral("1"));
        // The rerun happens inside the click. Its onReportEnd finds the flag at "1" and hands the
        // finished run to the workbook export.
        run();
    }
    void onReportEnd() override
    {
        // Ordinary runs keep the flag at "0" and export nothing.
        if (control("Exported").text() != QLatin1String("0"))
            finishWorkbookExport(*this, QStringLiteral("Inventario por Bodegas"));
    }
    void onTerminate() override { ++terminated; }

private:
    quint32 m_shade = 0;
};

// A label of 1.5 by 1 inch without data: its detail prints once.
class arEtiqueta final : public Report {
public:
    arEtiqueta() : Report(QStringLiteral("arEtiqueta"))
    {
        // 2160 by 1440 twips is 1.5 by 1 inch at 1440 twips per inch. With zero margins, controls
        // sit exactly where they were designed.
        page().setCustomSize(2160, 1440);
        page().setMargins(0, 0, 0, 0);
        page().printWidth = 2100;
        detail().setHeight(1260);
        detail().addLabel("Descripcion", {270, 90, 1710, 180}).font("Agency FB", 7);
        detail().addLabel("Presentacion", {270, 270, 1710, 180}).font("Agency FB", 7, true);
        // A label in a Code 39 font is placed as a Barcode item and drawn as bars, not as text.
        detail().addLabel("Barra", {270, 540, 1710, 360}).font("Free 3 of 9", 26.5).align(Qt::AlignHCenter);
        detail().addLabel("Codigo", {270, 990, 1710, 270}).font("Tahoma", 9, true).align(Qt::AlignHCenter);
    }
};

// The texts of each printed section, in print order: "section: a | b | c".
QStringList bandTexts(const Document &doc, const QStringList &skipControls = {})
{
    // One text list per band, indexed by each item's band. Items with a negative band are left
    // out, as are skipped names such as the clock. Bands keep document order across all pages, so
    // a band without text still yields a line like "Detail: ".
    std::vector<QStringList> perBand(doc.bands.size());
    for (const Page &page : doc.pages)
        for (const PageItem &item : page.items)
            if (item.kind == ItemKind::Text && item.band >= 0 && !skipControls.contains(item.name))
                perBand[size_t(item.band)].append(item.text);
    QStringList lines;
    for (size_t i = 0; i < doc.bands.size(); ++i)
        lines.append(doc.bands[i].section + QStringLiteral(": ") + perBand[i].join(QStringLiteral(" | ")));
    return lines;
}

class ReportTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Signing in comes first because prepareDemo reads the login and system globals. The
        // recording sink then takes every print job in place of a real printer.
        WindowTest::SetUp();
        signIn();
        setPrintSink(&printer);
        // The default is a printer the machine has: the print dialog starts on it.
        dialogs.printers = {QStringLiteral("Etiquetas  "), QStringLiteral("Bodega Central"), pdfQueueName()};
        dialogs.defaultPrinter = pdfQueueName();
    }
    void TearDown() override
    {
        // Closing every instance keeps one test's layouts from being found by the next. The events
        // are processed so the closes finish before the print sink is removed.
        Registry::closeAll();
        processEvents();
        setPrintSink(nullptr);
        WindowTest::TearDown();
    }

    // The demo layout prepared as a report window prepares it.
    arDemo &prepareDemo(const std::vector<QVariantList> &rows)
    {
        // vekRepDemo answers with the given rows. vekGetBodegas answers only when it is called
        // with OPCION 'I', as the subreport calls it.
        server.on(QStringLiteral("vekRepDemo")).rows(demoColumns, rows);
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "I"}})
            .rows({"Bodega"}, {{"B01 - CENTRAL"}, {"B02 - NORTE"}});
        arDemo &r = instance<arDemo>();
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(QColor(0x20, 0x60, 0xA0));
        r.control("LogCorp").setPicture(logo);
        r.control("NomCorp").setCaption(gSys.gNomCorp);
        r.control("lUsuario").setCaption(gLogin.gIdUsuario);
        // The tag reaches the subreport's statement through onReportStart.
        r.setTag(QStringLiteral("IR1-12102026153005-ADMIN"));
        r.data().setConnectionString(gLogin.gConnectionString);
        r.data().setSource(QStringLiteral("Exec vekRepDemo @IDREPORTE='IR1-12102026153005-ADMIN'"));
        return r;
    }

    RecordingPrintSink printer;
};

// ---------------------------------------------------------------- the page model

TEST_F(ReportTest, FiveRowsInTwoGroupsPrintEverySectionInOrder)
{
    arDemo &r = prepareDemo(fiveRows());
    r.run();
    const Document &doc = r.document();

    // Five rows and their group bands fit on one page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList expected = {
        "ReportHeader: DISTRIBUIDORA DE PRUEBA, S.A. | REPORTE DEMO",
        "PageHeader: CODIGO | ARTICULO | CANTIDAD | TOTAL",
        "ghBodega: BODEGA: | B01 | CENTRAL",
        "ghFamilia: ABARROTES",
        "Detail: A-001 | ARROZ | 10 | 100.00",
        "Detail: A-002 | 5 | 50.50", // the Null name prints nothing
        "gfFamilia: Total familia: | 150.50",
        "ghFamilia: LIMPIEZA",
        "Detail: L-001 | JABON | 2 | 20.00",
        "gfFamilia: Total familia: | 20.00",
        "gfBodega: TOTAL BODEGA: | JABON | 170.50", // the group's last row, its sum
        "ghBodega: BODEGA: | B02 | NORTE",
        "ghFamilia: ABARROTES",
        "Detail: A-001 | ARROZ | 1 | 10.00",
        "Detail: A-003 | AZUCAR | 3 | 30.25",
        "gfFamilia: Total familia: | 40.25",
        "gfBodega: TOTAL BODEGA: | AZUCAR | 40.25",
        "ReportFooter: GRAN TOTAL: | 210.75 | Bodegas seleccionadas para este reporte: | FIN DEL REPORTE",
        "Detail: B01 - CENTRAL",
        "Detail: B02 - NORTE",
        "PageFooter: ADMIN | PAGINA: | 1 | DE: | 1",
    };
    // The run date is left out of the comparison because it changes with the clock. The
    // subreport's rows follow the report footer as Detail bands, and the page footer comes last.
    EXPECT_EQ(bandTexts(doc, {"REPORTDATE"}), expected);

    // The layout read its rows itself, and the subreport its own, on the
    // main connection string.
    ASSERT_EQ(server.statements().size(), 2U);
    // The layout's own statement runs before the subreport's.
    EXPECT_EQ(server.statements()[0].procedure, QStringLiteral("vekRepDemo"));
    EXPECT_EQ(server.statements()[1].param("IDREPORTE"), QStringLiteral("IR1-12102026153005-ADMIN"));
    for (const Statement &s : server.statements())
        EXPECT_EQ(s.connectionString, testConnectionString());
    // Both statements have closed their connections once the run ends.
    EXPECT_EQ(server.openNow(), 0);

    // The run date in its format, and the logo where it was designed.
    const QStringList dates = doc.textsOf("REPORTDATE");
    ASSERT_EQ(dates.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-[a-z]{3}-\\d{4}   \\d\\d:\\d\\d:\\d\\d$"))
                    .match(dates[0])
                    .hasMatch())
        << dates[0].toStdString();
    const PageItem *logo = doc.find(0, "LogCorp");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->kind, ItemKind::Image);
    // The logo lands at the 720-twip margins plus its designed position, with its designed size.
    EXPECT_EQ(logo->rect(), QRect(720, 720, 1440, 1000));
}

TEST_F(ReportTest, LongRunRepeatsPageHeaderAndNumbersPagesOfTheTotal)
{
    arDemo &r = prepareDemo(manyRows(100));
    r.run();
    const Document &doc = r.document();

    // 100 rows plus group bands need three pages.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.textsOf("fPagina"), QStringList({"1", "2", "3"}));
    // Every page shows the total of 3, so the page count is filled in only after all pages are
    // laid out.
    EXPECT_EQ(doc.textsOf("fPaginas"), QStringList({"3", "3", "3"}));
    for (int page = 0; page < 3; ++page)
        EXPECT_NE(doc.find(page, "tCodigo"), nullptr) << "page header on page " << page + 1;
    EXPECT_EQ(doc.itemsOf("NomCorp").size(), 1U) << "report header on the first page only";
    EXPECT_NE(doc.find(2, "lGTotal"), nullptr) << "report footer after the last group";
    EXPECT_EQ(doc.textsOf("fGTotal"), QStringList({"100.00"}));
    EXPECT_EQ(doc.textsOf("sBodega"), QStringList({"50.00", "50.00"}));

    // Nothing of the body runs into the page footer or off the sheet.
    const int footerTop = doc.setup.paperSize().height() - doc.setup.bottomMargin - 400;
    for (const Band &band : doc.bands) {
        if (band.kind == SectionKind::PageFooter)
            EXPECT_EQ(band.top, footerTop);
        else
            EXPECT_LE(band.top + band.height, footerTop) << band.section.toStdString() << " on page " << band.page;
    }
    // The page header shows on top of each page, under the report header on the first.
    const auto headers = doc.bandsOf("PageHeader");
    ASSERT_EQ(headers.size(), 3U);
    // The first page header sits under the 720-twip margin and the 1100-twip report header, at
    // 1820. Later pages start it at 720.
    EXPECT_EQ(headers[0]->top, 720 + 1100);
    EXPECT_EQ(headers[1]->top, 720);
}

TEST_F(ReportTest, RowShadingFollowsEachForm)
{
    // Form (a) keeps its colour: white first. Form (b) flips the band's own
    // colour: a white band starts silver, a grey shape behind the row white.
    // The reprinted slip flips its band between light grey and white.
    class Shaded final : public Report {
    public:
        enum class Form { Kept, FlipBand, FlipShape };
        Shaded(Form form, const QColor &design, const QColor &shade)
            : Report(QStringLiteral("Shaded")), m_form(form), m_design(design), m_shade(shade)
        {
            detail().setHeight(240);
            if (form == Form::FlipBand)
                detail().setBackColor(design);
            detail().addBox("shBack", {0, 0, 10000, 240}).back(design).border(0);
            detail().addField("fCodigo", {0, 0, 1000, 240}, "CODIGO");
        }

    protected:
        // Each run starts from the design: the kept colour at 0, the band and
        // the shape in their designed colours.
        void onReportStart() override
        {
            m_kept = 0;
            if (m_form == Form::FlipBand)
                detail().setBackColor(m_design);
            control("shBack").setBackColor(m_design);
        }
        void onFormat(Section &s) override
        {
            if (&s != &detail())
                return;
            if (m_form == Form::Kept)
                detail().setBackColor(nextKeptShade(m_kept));
            else if (m_form == Form::FlipBand)
                detail().setBackColor(flippedShade(detail().backColor(), m_shade));
            else
                control("shBack").setBackColor(flippedShade(control("shBack").backColor(), m_shade));
        }

    private:
        Form m_form;
        QColor m_design;
        QColor m_shade;
        quint32 m_kept = 0;
    };
    struct Case {
        Shaded::Form form;
        quint32 design;
        quint32 shade;
        std::vector<quint32> rows;
    };
    using F = Shaded::Form;
    const Case cases[] = {
        {F::Kept, vb::White, vb::Silver, {vb::White, vb::Silver, vb::White}},
        {F::FlipBand, vb::White, vb::Silver, {vb::Silver, vb::White, vb::Silver}},
        {F::FlipShape, vb::Silver, vb::Silver, {vb::White, vb::Silver, vb::White}},
        {F::FlipShape, vb::LightGrey, vb::Silver, {vb::White, vb::Silver, vb::White}},
        {F::FlipBand, vb::LightGrey, vb::LightGrey, {vb::White, vb::LightGrey, vb::White}},
    };
    for (const Case &c : cases) {
        Shaded r(c.form, vbColor(c.design), vbColor(c.shade));
        r.data().setRows({"CODIGO"}, {{"1"}, {"2"}, {"3"}});
        // The second run must repeat the first run's colours, which shows the reset in
        // onReportStart.
        for (int run = 0; run < 2; ++run) { // a second run starts over
            r.run();
            std::vector<quint32> seen;
            if (c.form == F::FlipShape) {
                // The shape form is read from the shape items; the other forms are read from the
                // Detail bands.
                for (const PageItem *item : r.document().itemsOf("shBack"))
                    seen.push_back(vbColorValue(QColor::fromRgba(item->back)));
            } else {
                for (const Band *band : r.document().bandsOf("Detail"))
                    seen.push_back(vbColorValue(QColor::fromRgba(band->back)));
            }
            EXPECT_EQ(seen, c.rows) << "form " << int(c.form) << " design " << std::hex << c.design << " run " << run;
        }
    }
}

TEST_F(ReportTest, VisibilityAndCaptionsSetBeforeAndDuringTheRunTakeEffect)
{
    // A per-row rule as the customs report has: zero quantities print blank,
    // rows of one kind hide some fields; a running balance is set per row.
    class Amigo final : public Report {
    public:
        Amigo() : Report(QStringLiteral("Amigo"))
        {
            Group g = addGroup("ghAmigo", "gfAmigo", "IdDua");
            g.header.setHeight(240);
            g.header.addLabel("lblLinea", {0, 0, 600, 240});
            detail().setHeight(240);
            detail().addField("fDua", {0, 0, 1000, 240}, "DuaIngreso");
            detail().addField("fEntradas", {1000, 0, 1000, 240}, "Entradas");
            detail().addField("fSalidas", {2000, 0, 1000, 240}, "Salidas");
            detail().addLabel("lblSaldo", {3000, 0, 1000, 240});
            g.footer.setHeight(240);
            g.footer.addLabel("lblTSaldo", {3000, 0, 1000, 240});
            pageHeader().setHeight(240);
            pageHeader().addLabel("lTitulo", {0, 0, 3000, 240}, "TITULO");
        }

    protected:
        void onReportStart() override { m_block = 0; }
        void onFormat(Section &s) override
        {
            if (&s == &groupHeader(0)) {
                // Each group header numbers its block and starts the balance over at 0.
                control("lblLinea").setCaption(QString::number(++m_block));
                m_balance = 0;
            } else if (&s == &detail()) {
                control("fDua").setVisible(value("Tipo").toString() == QLatin1String("E"));
                control("fEntradas").setVisible(value("Entradas").toDouble() != 0);
                // Hidden fields print nothing. Row 2, of type "S" with 0 Entradas, drops its fDua
                // and Entradas and leaves "4 | 6". The balance runs 10 → 10 − 4 = 6, then 7 in the
                // second block.
                control("fSalidas").setVisible(value("Salidas").toDouble() != 0);
                m_balance += value("Entradas").toDouble() - value("Salidas").toDouble();
                control("lblSaldo").setCaption(QString::number(m_balance));
            } else if (&s == &groupFooter(0)) {
                control("lblTSaldo").setCaption(QString::number(m_balance));
            }
        }

    private:
        int m_block = 0;
        double m_balance = 0;
    };
    Amigo r;
    r.data().setRows({"IdDua", "Tipo", "DuaIngreso", "Entradas", "Salidas"},
                     {{1, "E", "D-1", 10.0, 0.0}, {1, "S", "D-1", 0.0, 4.0}, {2, "E", "D-2", 7.0, 0.0}});
    // A section hidden before the run prints no band at all, so no PageHeader line appears.
    r.pageHeader().setVisible(false);
    r.run();
    EXPECT_EQ(bandTexts(r.document()), QStringList({"ghAmigo: 1", "Detail: D-1 | 10 | 10", "Detail: 4 | 6",
                                                    "gfAmigo: 6", "ghAmigo: 2", "Detail: D-2 | 7 | 7", "gfAmigo: 7"}));

    // Shown again for the next run; a control hidden before the run stays out.
    r.pageHeader().setVisible(true);
    r.control("lTitulo").setCaption(QStringLiteral("OTRO TITULO"));
    // lblTSaldo was hidden outside the run, and onFormat only sets its caption, never its
    // visibility. So it stays out even though the section prints.
    r.control("lblTSaldo").setVisible(false);
    r.run();
    EXPECT_EQ(r.document().textsOf("lTitulo"), QStringList({"OTRO TITULO"}));
    EXPECT_TRUE(r.document().itemsOf("lblTSaldo").empty());
}

TEST_F(ReportTest, LayoutWithoutDataPrintsItsDetailOnceOnItsCustomPaper)
{
    arEtiqueta r;
    r.control("Descripcion").setCaption(QStringLiteral("ACEITE DE OLIVA"));
    r.control("Presentacion").setCaption(QStringLiteral("CAJA 12 X 500 ML"));
    r.control("Barra").setCaption(QStringLiteral("*000042*"));
    r.control("Codigo").setCaption(QStringLiteral("000042"));
    // A layout with no data source prints its detail exactly once.
    r.run();
    const Document &doc = r.document();

    EXPECT_EQ(doc.setup.paperSize(), QSize(2160, 1440));
    // 2160 by 1440 twips is 108 by 72 points, at 20 twips to the point.
    EXPECT_EQ(doc.setup.pageLayout().fullRectPoints().size(), QSize(108, 72));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.bandsOf("Detail").size(), 1U);
    // The barcode label's text is not among these, because it is placed as a Barcode item.
    EXPECT_EQ(doc.texts(0), QStringList({"ACEITE DE OLIVA", "CAJA 12 X 500 ML", "000042"}));
    const PageItem *bars = doc.find(0, "Barra");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->kind, ItemKind::Barcode) << "a Code 39 font is drawn as bars";
    EXPECT_EQ(bars->text, QStringLiteral("*000042*"));
    EXPECT_EQ(bars->rect(), QRect(270, 540, 1710, 360)) << "margins of 0: positions as designed";

    // Margins move everything: the same label with 720 on the left and top.
    r.page().setMargins(720, 360, 0, 0);
    r.run();
    // Worked value: x 270 + 720 = 990 and y 990 + 360 = 1350. The size stays as designed.
    EXPECT_EQ(r.document().find(0, "Codigo")->rect(), QRect(990, 1350, 1710, 270));
}

TEST_F(ReportTest, BarcodeFontIsPrintedAsBarsAScannerReads)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // For this test the bars come from the Code39 encoder. The guard restores the default renderer
    // when the test ends, whether or not the assertions passed.
    setBarcodeRenderer([](const QString &text) { return codes::Code39(text); });
    auto restore = qScopeGuard([] { setBarcodeRenderer({}); });
    arEtiqueta r;
    r.control("Barra").setCaption(QStringLiteral("*000042*"));
    r.run();

    // The label as a 600 dpi printer gets it.
    const double scale = 600.0 / twipsPerInch;
    const QSize paper = r.document().setup.paperSize();
    QImage sheet(qRound(paper.width() * scale), qRound(paper.height() * scale), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.scale(scale, scale);
        paintPage(painter, r.document(), 0);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("etiqueta.png"));
    ASSERT_TRUE(sheet.save(file));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    // The scanner reports the data without the asterisks that wrap it in the printed text.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QStringLiteral("000042"));
}

TEST_F(ReportTest, SubreportGrowsItsSectionAndRunsOverPages)
{
    std::vector<QVariantList> warehouses;
    for (int i = 1; i <= 80; ++i)
        warehouses.push_back({QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'))});
    arDemo &r = prepareDemo(fiveRows());
    // This answer is scripted after prepareDemo's two rows, and it is the one the subreport
    // receives: 80 warehouses.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "I"}}).rows({"Bodega"}, warehouses);
    r.run();
    const Document &doc = r.document();

    EXPECT_EQ(doc.textsOf("fBodega").size(), 80U);
    EXPECT_EQ(doc.textsOf("fBodega").front(), QStringLiteral("B01"));
    EXPECT_EQ(doc.textsOf("fBodega").back(), QStringLiteral("B80"));
    ASSERT_EQ(doc.pageCount(), 2) << "the list runs onto a second page";
    EXPECT_NE(doc.find(1, "tCodigo"), nullptr) << "under the page header of the new page";
    // The text under the subreport moves below its last line.
    const auto lines = doc.itemsOf("fBodega");
    const PageItem *end = doc.find(1, "lFin");
    ASSERT_NE(end, nullptr);
    EXPECT_GE(end->y, lines.back()->y + lines.back()->h);
    for (const PageItem *line : lines)
        EXPECT_LE(line->y + line->h, doc.setup.paperSize().height() - 720 - 400);
}

TEST_F(ReportTest, EachDetailRowRunsItsOwnSubreport)
{
    // As the landed-cost document: numbered product blocks, each with a list
    // of its own read by a new subreport instance per row.
    class arPrecios final : public Report {
    public:
        arPrecios() : Report(QStringLiteral("arPrecios"))
        {
            detail().setHeight(200);
            detail().addField("fPresentacion", {0, 0, 3000, 200}, "Presentacion");
        }
    };
    class arProductos final : public Report {
    public:
        arProductos() : Report(QStringLiteral("arProductos"))
        {
            // A group with an empty key prints one header before all rows and one footer after
            // them.
            Group productos = addGroup("ghProductos", "gfProductos", QString());
            productos.header.setHeight(240);
            productos.header.addLabel("lProductos", {0, 0, 3000, 240}, "Productos");
            detail().setHeight(600);
            detail().addLabel("Linea", {0, 0, 600, 240});
            detail().addField("fArticulo", {700, 0, 3000, 240}, "Articulo");
            detail().addSubReport("srPrecios", {2340, 240, 5000, 200});
            detail().addLine("lnBloque", 0, 560, 10000, 560);
            productos.footer.setHeight(240);
            productos.footer.addLabel("lTotales", {0, 0, 3000, 240}, "TOTALES");
            productos.footer.addField("sTotal", {7000, 0, 1000, 240}, "Total").sum();
        }

    protected:
        void onReportStart() override { m_counter = 1; }
        void onFormat(Section &s) override
        {
            if (&s != &detail())
                return;
            control("Linea").setCaption(QString::number(m_counter++));
            // Each row gets a new instance, and the control takes it over by unique_ptr, so every
            // product reads its own list.
            auto prices = std::make_unique<arPrecios>();
            prices->data().setConnectionString(data().connectionString());
            // The statement carries the tag "7" and the row's IdTabla. IDORIGEN 11, 12 and 13 pick
            // the scripted answers, and 12 returns no rows, so FRIJOL prints no price lines.
            prices->data().setSource(QStringLiteral("Exec vekGetProrrateos @OPCION='Q', @NUMERO=") + tag() +
                                     QStringLiteral(", @IDORIGEN=") + value("IdTabla").toString());
            control("srPrecios").setSubReport(std::move(prices));
        }

    private:
        int m_counter = 1;
    };
    server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "11"}})
        .rows({"Presentacion"}, {{"CAJA"}, {"BOLSA"}});
    server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "12"}}).rows({"Presentacion"});
    server.on(QStringLiteral("vekGetProrrateos"), {{"OPCION", "Q"}, {"IDORIGEN", "13"}})
        .rows({"Presentacion"}, {{"SACO"}});
    arProductos r;
    r.setTag(QStringLiteral("7"));
    r.data().setConnectionString(gLogin.gConnectionString);
    r.data().setRows({"IdTabla", "Articulo", "Total"},
                     {{11, "ARROZ", 10.0}, {12, "FRIJOL", 20.0}, {13, "AZUCAR", 30.0}});
    r.run();

    EXPECT_EQ(bandTexts(r.document()),
              QStringList({"ghProductos: Productos", "Detail: 1 | ARROZ", "Detail: CAJA", "Detail: BOLSA",
                           "Detail: 2 | FRIJOL", "Detail: 3 | AZUCAR", "Detail: SACO", "gfProductos: TOTALES | 60"}));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetProrrateos")).size(), 3U) << "one statement per product";
    // The rule closing a block lies under that block's list.
    const auto rules = r.document().itemsOf("lnBloque");
    const auto prices = r.document().itemsOf("fPresentacion");
    ASSERT_EQ(rules.size(), 3U);
    ASSERT_EQ(prices.size(), 3U);
    // The detail grows to hold the two price lines, so the first block's rule lies below BOLSA.
    EXPECT_GE(rules[0]->y, prices[1]->y + prices[1]->h);
    // It is also no more than 1000 twips below the block's number.
    EXPECT_LT(rules[0]->y, r.document().find(0, "Linea")->y + 1000);
}

TEST_F(ReportTest, FieldsShowTheirColumnInTheirFormat)
{
    struct Case {
        QVariant value;
        const char *format;
        const char *shown;
    };
    // Worked rules: a backslash makes the next character literal ("\Q" gives "Q"), "##,##" shows
    // zero as empty, and a Null value shows nothing whatever the format.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234.5, "\\Q#,##0.00", "Q1,234.50"},
        {0.0, "##,##", ""},
        {7.0, "00000", "00007"},
        {QDateTime(QDate(2025, 1, 31), QTime(15, 4, 5)), "dd-MMM-yyyy", "31-ene-2025"},
        {QDateTime(QDate(2025, 1, 31), QTime(15, 4, 5)), "dd-MM-YY hh:mm:ss", "31-01-25 15:04:05"},
        {"00123", "", "00123"},
        {12.5, "", "12.5"},
        {QVariant(), "#,##0.00", ""},
    };
    for (const Case &c : cases) {
        Report r(QStringLiteral("Formato"));
        r.detail().setHeight(240);
        // The field is bound to "valor" while the column is "VALOR", so column names match
        // regardless of case.
        r.detail().addField("fValor", {0, 0, 2000, 240}, "valor", QString::fromLatin1(c.format));
        r.data().setRows({"VALOR"}, {{c.value}});
        r.run();
        const QStringList shown = r.document().textsOf("fValor");
        EXPECT_EQ(shown.value(0), QString::fromUtf8(c.shown)) << c.format << " " << c.value.toString().toStdString();
    }
}

TEST_F(ReportTest, FailingStatementRaisesAndKeepsThePreviousPages)
{
    arDemo &r = prepareDemo(fiveRows());
    r.run();
    server.on(QStringLiteral("vekRepDemo")).fails(QStringLiteral("Invalid object name 'Inventario'."));
    // Only the second run fails. It throws DbError and leaves the first run's single page in
    // place, with the connection closed.
    EXPECT_THROW(r.run(), db::DbError);
    EXPECT_EQ(r.document().pageCount(), 1);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(ReportTest, BasicColourValuesAreBlueGreenRed)
{
    struct Case {
        quint32 vb;
        QColor qt;
    };
    // The basic colour values are 0x00BBGGRR. For example, 0x0080C0FF has red FF, green C0 and
    // blue 80.
    const Case cases[] = {
        {0xC0C0FF, QColor(0xFF, 0xC0, 0xC0)}, {0xFFFFC0, QColor(0xC0, 0xFF, 0xFF)},
        {0xC0E0FF, QColor(0xFF, 0xE0, 0xC0)}, {0x0080C0FF, QColor(0xFF, 0xC0, 0x80)},
        {0xC0FFFF, QColor(0xFF, 0xFF, 0xC0)}, {0xE0E0E0, QColor(0xE0, 0xE0, 0xE0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vbColor(c.vb), c.qt) << std::hex << c.vb;
        EXPECT_EQ(vbColorValue(c.qt), c.vb);
    }
}

// ---------------------------------------------------------------- instances and outputs

TEST_F(ReportTest, OneInstancePerLayoutUntilItIsClosed)
{
    arDemo &first = instance<arDemo>();
    first.control("lReporte").setCaption(QStringLiteral("CAMBIADO"));
    // Asking again for the same layout returns the same object, with its changed caption.
    EXPECT_EQ(&instance<arDemo>(), &first);
    EXPECT_EQ(instance<arDemo>().control("lReporte").caption(), QStringLiteral("CAMBIADO"));

    // close() calls onTerminate once and removes the instance from the registry. The next request
    // builds a fresh one that shows its designed caption.
    first.close();
    EXPECT_EQ(first.terminated, 1);
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
    EXPECT_EQ(instance<arDemo>().control("lReporte").caption(), QStringLiteral("REPORTE DEMO")) << "as designed";
}

TEST_F(ReportTest, PreviewShowsTheRunAndPassesItsButtonsToTheLayout)
{
    arDemo &r = prepareDemo(manyRows(100));
    r.addToolbarButton(QStringLiteral("Excel"));
    r.preview();
    ReportPreview *preview = r.previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Reporte Demo"));
    // 100 rows give three pages, as in the long-run test.
    EXPECT_EQ(child<QLabel>(*preview, "lblPagina")->text(), QStringLiteral("Página 1 de 3"));
    shot(*preview, QStringLiteral("page1"));
    preview->click(QStringLiteral("Siguiente"));
    EXPECT_EQ(child<QLabel>(*preview, "lblPagina")->text(), QStringLiteral("Página 2 de 3"));
    shot(*preview, QStringLiteral("page2"));
    preview->setCurrentPage(0);

    // Running the same instance again reuses its window.
    r.preview();
    EXPECT_EQ(r.previewWindow(), preview);
    // The second preview is a rerun, so onReportStart has run twice.
    EXPECT_EQ(r.starts, 2);

    // "Imprimir" asks for the printer, then prints on it.
    dialogs.answerDialog(true);
    preview->click(QStringLiteral("Imprimir"));
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Print);
    ASSERT_EQ(printer.jobs.size(), 1U);
    // The print dialog answered "yes" on the default printer, the PDF queue set in SetUp.
    EXPECT_EQ(printer.jobs[0].request.printerName, pdfQueueName());
    EXPECT_EQ(printer.jobs[0].pageCount, 3);

    // Closing the window closes the layout.
    preview->close();
    processEvents();
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
}

// A long run shows its first pages at once: the page count of "PAGINA n DE m" and of the preview
// completes when the event loop has laid out the rest, the page the user turned to stays, and the
// pages end up as a whole run lays them out. Printing or exporting never takes a part of a run.
TEST_F(ReportTest, ALongPreviewShowsItsFirstPagesAndLaysOutTheRestAfter)
{
    const QStringList notTheClock{QStringLiteral("REPORTDATE")};
    arDemo &r = prepareDemo(manyRows(1500));
    // A full run first gives the reference page count and band texts for the laid-out preview to
    // match.
    r.run();
    const int pages = r.document().pageCount();
    const QStringList whole = bandTexts(r.document(), notTheClock);
    ASSERT_GT(pages, 25);

    r.preview();
    ReportPreview *preview = r.previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The preview returns while pages are still being laid out, so its page label ends with "…"
    // and counts only the pages so far.
    ASSERT_TRUE(r.isLayingOut());
    const int soFar = r.pagesSoFar().pageCount();
    EXPECT_LT(soFar, pages);
    EXPECT_EQ(child<QLabel>(*preview, "lblPagina")->text(), QStringLiteral("Página 1 de %1…").arg(soFar));
    // The "DE:" page-count field stays empty until the total is known.
    EXPECT_EQ(r.pagesSoFar().find(0, QStringLiteral("fPaginas"))->text, QString()) << "not known yet";
    EXPECT_EQ(r.pagesSoFar().find(0, QStringLiteral("fPagina"))->text, QStringLiteral("1"));
    shot(*preview, QStringLiteral("laying-out"));
    preview->click(QStringLiteral("Siguiente"));
    EXPECT_EQ(preview->currentPage(), 1);
    // starts is 2 here: the reference run plus the preview's run.
    EXPECT_EQ(r.starts, 2);

    // The loop is bounded so that a layout which never finishes fails the test instead of hanging
    // it.
    for (int turns = 0; r.isLayingOut() && turns < 10000; ++turns)
        processEvents();
    ASSERT_FALSE(r.isLayingOut());
    EXPECT_EQ(preview->currentPage(), 1) << "the page the user turned to stays";
    EXPECT_EQ(child<QLabel>(*preview, "lblPagina")->text(), QStringLiteral("Página 2 de %1").arg(pages));
    EXPECT_EQ(r.document().find(0, QStringLiteral("fPaginas"))->text, QString::number(pages));
    EXPECT_EQ(bandTexts(r.document(), notTheClock), whole);

    // Printing, exporting or reading the document while pages are still coming waits for all of them.
    r.preview();
    ASSERT_TRUE(r.isLayingOut());
    dialogs.answerDialog(true);
    preview->click(QStringLiteral("Imprimir"));
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Print);
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs[0].pageCount, pages);
    // The print waited for the rest of the run, so nothing is still being laid out.
    EXPECT_FALSE(r.isLayingOut());
    r.preview();
    ASSERT_TRUE(r.isLayingOut());
    // Reading document() also finishes the run in progress before it answers.
    EXPECT_EQ(r.document().pageCount(), pages);
    EXPECT_EQ(bandTexts(r.document(), notTheClock), whole);

    // Closing the preview ends the run still being laid out.
    r.preview();
    ASSERT_TRUE(r.isLayingOut());
    preview->close();
    processEvents();
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
}

TEST_F(ReportTest, RowsHandedOverWhileAPreviewIsLaidOutWaitForTheNextRun)
{
    const QStringList notTheClock{QStringLiteral("REPORTDATE")};
    arDemo &r = prepareDemo(fiveRows());
    // Rows handed over directly take the place of the scripted statement's five rows.
    r.data().setRows(demoColumns, manyRows(1500));
    r.run();
    const int pages = r.document().pageCount();
    const QStringList whole = bandTexts(r.document(), notTheClock);
    ASSERT_GT(pages, 25);
    // A second run of the same handed-over rows gives the same bands, so a run does not use up its
    // rows.
    r.run();
    EXPECT_EQ(bandTexts(r.document(), notTheClock), whole) << "a second run of the same rows";

    r.preview();
    ASSERT_TRUE(r.isLayingOut());
    // New rows handed over mid-layout are kept for the next run, not mixed into the current one.
    r.data().setRows(demoColumns, fiveRows());
    for (int turns = 0; r.isLayingOut() && turns < 10000; ++turns)
        processEvents();
    ASSERT_FALSE(r.isLayingOut());
    EXPECT_EQ(r.document().pageCount(), pages);
    EXPECT_EQ(bandTexts(r.document(), notTheClock), whole) << "the run in progress keeps the rows it started with";

    // The next run picks up the five rows handed over during the preview.
    r.run();
    EXPECT_EQ(r.document().pageCount(), 1);
    EXPECT_EQ(r.document().textsOf("fIdArticulo"), (QStringList{"A-001", "A-002", "L-001", "A-001", "A-003"}));
}

TEST_F(ReportTest, PreviewZoomOffersItsStepsAndSizesTheSheet)
{
    arDemo &r = prepareDemo(manyRows(100));
    // 90 is not one of the standard steps, so the preview inserts it in order, between 75% and
    // 100%.
    r.setZoom(90);
    r.preview();
    ReportPreview *preview = r.previewWindow();
    ASSERT_NE(preview, nullptr);
    auto *zoomBox = child<QComboBox>(*preview, "cbZoom");
    auto steps = [zoomBox] {
        QStringList out;
        for (int i = 0; i < zoomBox->count(); ++i)
            out << zoomBox->itemText(i);
        return out;
    };
    EXPECT_EQ(steps(), QStringList({"50%", "75%", "90%", "100%", "125%", "150%", "200%"}))
        << "the layout's own zoom joins the steps";
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("90%"));
    const QWidget *sheet = child<QWidget>(*preview, "pageView");
    const int width90 = sheet->width();

    preview->click(QStringLiteral("Siguiente"));
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("90%")) << "turning pages keeps the zoom";
    EXPECT_EQ(sheet->width(), width90);

    // The user steps to the next zoom: the sheet grows and the odd step goes.
    QTest::keyClick(zoomBox, Qt::Key_Down);
    EXPECT_EQ(preview->zoom(), 100);
    EXPECT_EQ(steps(), QStringList({"50%", "75%", "100%", "125%", "150%", "200%"}));
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100%"));
    EXPECT_GT(sheet->width(), width90);
    EXPECT_EQ(preview->currentPage(), 1);
}

TEST_F(ReportTest, DirectPrintGoesToTheNamedPrinterWithItsCopies)
{
    struct Case {
        const char *asked;
        bool matches;
        const char *printedOn;
    };
    // Matching trims the asked name and compares it to each trimmed printer name with exact case.
    // An empty or unmatched name returns false and keeps the current printer.
    const Case cases[] = {
        {"Etiquetas", true, "Etiquetas  "}, // trimmed on both sides
        {" Bodega Central ", true, "Bodega Central"},
        {"bodega central", false, "QINV_PDF"}, // exact case; the current printer stays
        {"", false, "QINV_PDF"},
    };
    for (const Case &c : cases) {
        arEtiqueta r;
        r.control("Barra").setCaption(QStringLiteral("*000042*"));
        EXPECT_EQ(r.selectPrinter(QString::fromLatin1(c.asked)), c.matches) << c.asked;
        // The copy count travels with the print request.
        r.setCopies(4);
        r.printDirect();
        ASSERT_FALSE(printer.jobs.empty());
        EXPECT_EQ(printer.jobs.back().request.printerName, QString::fromLatin1(c.printedOn)) << c.asked;
        EXPECT_EQ(printer.jobs.back().request.copies, 4);
        EXPECT_EQ(printer.jobs.back().pageCount, 1);
    }
    // A name that matches nothing keeps the printer chosen before.
    arEtiqueta r;
    r.selectPrinter(QStringLiteral("Bodega Central"));
    r.selectPrinter(QStringLiteral("No existe"));
    EXPECT_EQ(r.printerName(), QStringLiteral("Bodega Central"));
}

TEST_F(ReportTest, PdfHoldsThePagesOfTheRun)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ReImp.pdf"));
    arDemo &r = prepareDemo(manyRows(100));
    QImage stamp(400, 80, QImage::Format_ARGB32);
    stamp.fill(QColor(200, 0, 0, 60));
    // A half-transparent stamp is laid over the pages. The text checks below still find the
    // report's own words.
    r.setWatermark(stamp);
    r.run();
    r.exportPdf(path);
    ASSERT_TRUE(QFile::exists(path));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so three pages give three.
    EXPECT_EQ(content.count(QLatin1Char('\f')), 3) << "one form feed per page";
    EXPECT_TRUE(content.contains(QLatin1String("DISTRIBUIDORA DE PRUEBA, S.A.")));
    EXPECT_TRUE(content.contains(QLatin1String("GRAN TOTAL:")));
    // "DE:" is in the page footer, which prints once per page.
    EXPECT_EQ(content.count(QLatin1String("DE:")), 3);
    EXPECT_TRUE(content.contains(QLatin1String("ARTICULO 99")));

    // A path whose folders do not exist raises ReportError rather than writing nothing silently.
    EXPECT_THROW(r.exportPdf(folder.filePath(QStringLiteral("no/existe/x.pdf"))), ReportError);
}

// Qt words it in the C library's English; the user reads why in Spanish, with the file's name.
TEST_F(ReportTest, APdfThatCannotBeWrittenSaysWhyInSpanish)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("archivo"));
    {
        // A plain file is created here and then used as a folder in the path, which makes a part
        // of the path not a folder.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    arDemo &r = prepareDemo(manyRows(3));
    r.run();
    const QString path = file + QStringLiteral("/x.pdf");
    try {
        r.exportPdf(path);
        ADD_FAILURE() << "written";
    } catch (const ReportError &e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("No se pudo escribir el archivo %1: una parte de la ruta no es una carpeta").arg(path));
    }
}

TEST_F(ReportTest, ExcelButtonExportsOneCaptionBlockThenRowsAndTotals)
{
    QTemporaryDir folder;
    arDemo &r = prepareDemo(manyRows(100));
    r.addToolbarButton(QStringLiteral("Excel"));
    r.preview();

    // The answer ends in ".xls". The export still writes "Datos.xlsx", as the existence check
    // below expects.
    dialogs.answerFile(folder.filePath(QStringLiteral("Datos.xls")));
    r.previewWindow()->click(QStringLiteral("Excel"));
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.kind, Box::Kind::SaveFile);
    // The save question suggests the name passed to finishWorkbookExport and offers only the .xlsx
    // filter.
    EXPECT_EQ(asked.value, QStringLiteral("Inventario por Bodegas"));
    EXPECT_EQ(asked.filter, QStringLiteral("Archivo de Excel (*.xlsx)"));
    processEvents();
    // After exporting, the layout is closed and removed from the registry.
    EXPECT_EQ(Registry::find<arDemo>(), nullptr) << "the export closes the layout";

    const QString path = folder.filePath(QStringLiteral("Datos.xlsx"));
    ASSERT_TRUE(QFile::exists(path)) << "one .xlsx, never .xls.xlsx";
    sheet::Workbook book = sheet::Workbook::open(path);
    sheet::Sheet &s = book.sheet();
    // Captions once, at the top; then the groups with their rows and totals.
    // Columns at the distinct left edges: 0, 300, 1100, 1300, 2000, 5000, 6500.
    EXPECT_EQ(s.text(1, 1), QStringLiteral("CODIGO"));
    EXPECT_EQ(s.text(1, 7), QStringLiteral("TOTAL"));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("BODEGA:"));
    // B01 is placed at left edge 1100, the third distinct edge, so it falls in column 3. ABARROTES
    // is at edge 300, so it falls in column 2.
    EXPECT_EQ(s.text(2, 3), QStringLiteral("B01"));
    EXPECT_EQ(s.text(3, 2), QStringLiteral("ABARROTES"));
    EXPECT_EQ(s.text(4, 1), QStringLiteral("A-000"));
    // Numeric cells keep their number type instead of their formatted text.
    EXPECT_EQ(s.value(4, 6), QVariant(1.0)) << "numbers stay numbers";
    const int rows = s.lastRow();
    // 2 warehouses x (header + footer) + 4 families x (header + footer) + 100 rows + captions.
    EXPECT_EQ(rows, 1 + 4 + 8 + 100);
    // The last row of the sheet is the second warehouse's footer, because the report footer was
    // hidden for the export.
    EXPECT_EQ(s.text(rows, 1), QStringLiteral("TOTAL BODEGA:"));
    int captions = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= s.lastColumn(); ++column) {
            const QString cell = s.text(row, column);
            captions += cell == QLatin1String("CODIGO");
            // None of the hidden sections' texts reached any cell.
            EXPECT_FALSE(cell.contains(QLatin1String("PAGINA")) || cell.contains(QLatin1String("DISTRIBUIDORA")) ||
                         cell.contains(QLatin1String("GRAN TOTAL")) || cell.contains(QLatin1String("Bodegas")))
                << row << "," << column << " " << cell.toStdString();
        }
    }
    EXPECT_EQ(captions, 1);
}

// The export re-runs the layout: a preview still laying out its first run gives that run up
// rather than ending it, or its end would export too (a second file question, a second file).
TEST_F(ReportTest, ExcelWhileTheRestIsStillLaidOutExportsOnce)
{
    QTemporaryDir folder;
    arDemo &r = prepareDemo(manyRows(1500));
    r.addToolbarButton(QStringLiteral("Excel"));
    r.preview();
    ASSERT_TRUE(r.isLayingOut());

    dialogs.answerFile(folder.filePath(QStringLiteral("Datos.xlsx")));
    r.previewWindow()->click(QStringLiteral("Excel"));
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    processEvents();
    // Only one save question was shown, so the given-up first run exported nothing.
    EXPECT_EQ(dialogs.shown().size(), 1U) << "one question for one export";
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Datos.xlsx"))));
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
}

TEST_F(ReportTest, CancelledExportClosesTheLayoutWithoutAFile)
{
    arDemo &r = prepareDemo(fiveRows());
    r.addToolbarButton(QStringLiteral("Excel"));
    r.preview();
    // An empty answer stands for a cancelled save question.
    dialogs.answerFile(QString());
    r.previewWindow()->click(QStringLiteral("Excel"));
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    processEvents();
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
    // The export closed the layout, so the next instance is built as designed, with the flag back
    // at "0".
    EXPECT_EQ(instance<arDemo>().control("Exported").text(), QStringLiteral("0")) << "the next use starts as designed";
}

TEST_F(ReportTest, FailedExportNamesTheFileAndClosesTheLayout)
{
    QTemporaryDir folder;
    arDemo &r = prepareDemo(fiveRows());
    r.addToolbarButton(QStringLiteral("Excel"));
    r.preview();
    dialogs.answerFile(folder.filePath(QStringLiteral("no/existe/Datos.xls")));
    r.previewWindow()->click(QStringLiteral("Excel"));
    const std::vector<Box> boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
    const Box &error = boxes[1];
    // The error names the path with the .xlsx extension, in native separators.
    const QString path = folder.filePath(QStringLiteral("no/existe/Datos.xlsx"));
    EXPECT_TRUE(
        error.text.startsWith(QStringLiteral("No se pudo guardar el archivo ") + QDir::toNativeSeparators(path)))
        << error.text.toStdString();
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_EQ(error.icon, ui::Icon::Information);
    processEvents();
    EXPECT_EQ(Registry::find<arDemo>(), nullptr);
    // A failed save leaves no file behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportTest, WorkbookFileNameGetsOneExtension)
{
    EXPECT_EQ(workbookPath(QStringLiteral("/tmp/Datos")), QStringLiteral("/tmp/Datos.xlsx"));
    // ".xls" and any case of ".xlsx" are replaced by ".xlsx". Any other extension, such as ".old",
    // gets ".xlsx" appended after it.
    EXPECT_EQ(workbookPath(QStringLiteral("/tmp/Datos.xls")), QStringLiteral("/tmp/Datos.xlsx"));
    EXPECT_EQ(workbookPath(QStringLiteral("/tmp/Datos.XLSX")), QStringLiteral("/tmp/Datos.xlsx"));
    EXPECT_EQ(workbookPath(QStringLiteral("/tmp/Datos.xls.old")), QStringLiteral("/tmp/Datos.xls.old.xlsx"));
}

} // namespace
