// What every report filter and layout shares, seen through a filter of the
// tests and the maximum and minimum report.
#include <functional>
#include <iterator>
#include <utility>

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "platform/report/ReportPreview.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "reports/ReportFilter.h"
#include "reports/frmRep_DetMov.h"
#include "reports/frmRep_MaxMin.h"
#include "reports/frmRep_Movimientos.h"
#include "reports/frmRep_VentaDiaria.h"
#include "shell/Session.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A filter with a cost box and no key.
class frmRep_Prueba final : public ReportFilter {
public:
    // No report key is given, so reportKey() stays empty and the filter sends nothing when it
    // loads or closes.
    frmRep_Prueba() : ReportFilter("frmRep_Prueba", QStringLiteral("Reporte de Prueba"))
    {
        Costo = ui::addNamedRow<QCheckBox>(fields(), QStringLiteral("INCLUIR COSTOS:"), "Costo");
    }
    QCheckBox *Costo;
};

class FrameTest : public ReportFilterTest {};

// vekPermisos answers ERROR 1, 1 and then 0, so the right holds for the second step and is gone by
// the third; costsAllowed is true only when the box is ticked and the answer allows it.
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
    // Four steps make four calls: the right is asked even when the box is not ticked.
    ASSERT_EQ(asked.size(), 4U) << "asked every time, never kept";
    // The statement carries the user, the menu code COS and an empty @Especial.
    EXPECT_EQ(asked[0].text, QStringLiteral("Exec vekPermisos @USUARIO='U01', @IDMENU='COS', @Especial=''"));
    EXPECT_TRUE(dialogs.shown().empty()) << "a refusal of costs is silent";
}

TEST_F(FrameTest, FilterWithoutAKeySendsNothingAtLoadOrClosing)
{
    auto &w = open<frmRep_Prueba>();
    EXPECT_TRUE(w.reportKey().isEmpty());
    w.unload();
    // Events are processed so any deferred closing work has run before the statements are counted.
    processEvents();
    EXPECT_TRUE(server.statements().empty());
}

// Each filter shows its period in its own format: the date edit as 01/02/2024, the date box with a
// Spanish month abbreviation as 01-feb-2024, the plain text box as 01-02-2024.
TEST_F(FrameTest, PeriodBoxesOpenOnTheFirstOfTheMonthAndOnToday)
{
    // Lookups that the filters load when they open.
    server.on(QStringLiteral("vekGetMovInvTipos")).rows({"IDMOVIMIENTO", "DESCRIPCION"}, {{5, "COMPRA"}});
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "D"}}).rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}});
    // The fake today is cleared on the way out, even when an assertion ends the test early.
    const auto clock = qScopeGuard([] { sys::setToday({}); });
    // Each kind of date box the filters have, as the user reads it.
    using Boxes = std::pair<QString, QString>;
    const struct {
        const char *window;
        std::function<Boxes()> open;
    } windows[] = {
        {"frmRep_Movimientos",
         [this] {
             auto &w = open<frmRep_Movimientos>();
             return Boxes{child<QDateEdit>(w, "fInicial")->text(), child<QDateEdit>(w, "fFinal")->text()};
         }},
        {"frmRep_DetMov",
         [this] {
             auto &w = open<frmRep_DetMov>();
             return Boxes{child<ui::DateBox>(w, "fInicial")->text(), child<ui::DateBox>(w, "fFinal")->text()};
         }},
        {"frmRep_VentaDiaria",
         [this] {
             auto &w = open<frmRep_VentaDiaria>();
             return Boxes{child<QLineEdit>(w, "fInicial")->text(), child<QLineEdit>(w, "fFinal")->text()};
         }},
    };
    const struct {
        QDate today;
        Boxes movimientos, detMov, ventaDiaria;
    } days[] = {
        {QDate(2024, 2, 29),
         {"01/02/2024", "29/02/2024"},
         {"01-feb-2024", "29-feb-2024"},
         {"01-02-2024", "29-02-2024"}},
        {QDate(2025, 12, 1),
         {"01/12/2025", "01/12/2025"},
         {"01-dic-2025", "01-dic-2025"},
         {"01-12-2025", "01-12-2025"}},
    };
    for (const auto &day : days) {
        sys::setToday(day.today);
        const Boxes expected[] = {day.movimientos, day.detMov, day.ventaDiaria};
        for (size_t i = 0; i < std::size(windows); ++i) {
            SCOPED_TRACE(day.today.toString(Qt::ISODate).toStdString() + " " + windows[i].window);
            EXPECT_EQ(windows[i].open(), expected[i]);
            // Every form is destroyed so the next open builds a fresh one that reads the new
            // today.
            ui::FormRegistry::destroyAll();
            processEvents();
        }
    }
}

TEST_F(FrameTest, DirectPrintingChoosesThePrinterButStillPreviews)
{
    server.on(QStringLiteral("vekRepMovInv")).rows({"IDARTICULO", "DESCRIPCION", "TIPO", "EXISTENCIA"}, {});
    dialogs.printers = {QStringLiteral("Etiquetas"), QStringLiteral("Bodega Central")};
    dialogs.defaultPrinter = QStringLiteral("Etiquetas");
    gOther.gDirectPrint = true;
    // The configured name has trailing spaces, and the layout ends up on "Bodega Central",
    // trimmed, rather than on the default "Etiquetas".
    gOther.gDirectPrinterName = QStringLiteral("Bodega Central  ");
    auto &w = open<frmRep_MaxMin>();
    child<QPushButton>(w, "cImprimir")->click();
    auto &layout = report::instance<arRep_MaxMin>();
    EXPECT_EQ(layout.printerName(), QStringLiteral("Bodega Central"));
    ASSERT_NE(layout.previewWindow(), nullptr);
    EXPECT_TRUE(layout.previewWindow()->isVisible());
    // Direct printing only chooses the printer: the preview still opens and no job is printed.
    EXPECT_TRUE(printedJobs.jobs.empty());
}

} // namespace
