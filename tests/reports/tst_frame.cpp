// What every report filter and layout shares, seen through a filter of the
// tests and the maximum and minimum report.
#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>

#include "platform/report/ReportPreview.h"
#include "platform/ui/FormHelpers.h"
#include "reports/ReportFilter.h"
#include "reports/frmRep_MaxMin.h"
#include "shell/Session.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A filter with a cost box and no key.
class frmRep_Prueba final : public ReportFilter {
public:
    frmRep_Prueba() : ReportFilter("frmRep_Prueba", QStringLiteral("Reporte de Prueba"))
    {
        Costo = ui::addNamedRow<QCheckBox>(fields(), QStringLiteral("INCLUIR COSTOS:"), "Costo");
    }
    QCheckBox *Costo;
};

class FrameTest : public ReportFilterTest {};

TEST_F(FrameTest, CostsNeedTheTickAndTheRightAskedAtEveryPrint)
{
    // The right is taken away between the second and the third print.
    server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "COS"}})
        .row({"ERROR"}, {1})
        .row({"ERROR"}, {1})
        .row({"ERROR"}, {0});
    auto &w = open<frmRep_Prueba>();
    struct Step {
        bool ticked;
        bool allowed;
    } steps[] = {{false, false}, {true, true}, {true, false}, {false, false}};
    for (const Step &step : steps) {
        w.Costo->setChecked(step.ticked);
        EXPECT_EQ(ReportFilter::costsAllowed(w.Costo), step.allowed);
    }
    const auto asked = server.calls(QStringLiteral("vekPermisos"));
    ASSERT_EQ(asked.size(), 4U) << "asked every time, never kept";
    EXPECT_EQ(asked[0].text, QStringLiteral("Exec vekPermisos @USUARIO='U01', @IDMENU='COS', @Especial=''"));
    EXPECT_TRUE(dialogs.shown().empty()) << "a refusal of costs is silent";
}

TEST_F(FrameTest, FilterWithoutAKeySendsNothingAtLoadOrClosing)
{
    auto &w = open<frmRep_Prueba>();
    EXPECT_TRUE(w.reportKey().isEmpty());
    w.unload();
    processEvents();
    EXPECT_TRUE(server.statements().empty());
}

TEST_F(FrameTest, DefaultPeriodStartsOnTheFirstOfTheMonth)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(ReportFilter::firstOfMonth(), QDate(today.year(), today.month(), 1));
}

TEST_F(FrameTest, DirectPrintingChoosesThePrinterButStillPreviews)
{
    server.on(QStringLiteral("vekRepMovInv")).rows({"IDARTICULO", "DESCRIPCION", "TIPO", "EXISTENCIA"}, {});
    dialogs.printers = {QStringLiteral("Etiquetas"), QStringLiteral("Bodega Central")};
    dialogs.defaultPrinter = QStringLiteral("Etiquetas");
    gOther.gDirectPrint = true;
    gOther.gDirectPrinterName = QStringLiteral("Bodega Central  ");
    auto &w = open<frmRep_MaxMin>();
    child<QPushButton>(w, "cImprimir")->click();
    auto &layout = report::instance<arRep_MaxMin>();
    EXPECT_EQ(layout.printerName(), QStringLiteral("Bodega Central"));
    ASSERT_NE(layout.previewWindow(), nullptr);
    EXPECT_TRUE(layout.previewWindow()->isVisible());
    EXPECT_TRUE(printedJobs.jobs.empty());
}

} // namespace
