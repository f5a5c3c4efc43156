// The filters whose answer goes to a new workbook: document expiries,
// entries with cost (also previewed by movement type) and daily sales.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ReportFixture.h"
#include "lookups/zSeleccion.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskedDate.h"
#include "reports/frmRep_MovCos.h"
#include "reports/frmRep_VencimientosDocumentos.h"
#include "reports/frmRep_VentaDiaria.h"
#include "shell/Teclas.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Base for the filters that hand their answer to a new workbook. pasted reads the clipboard block
// the workbook received, and activate makes the window active so that focus moves and the leave
// checks behind them really run.
class WorkbookReportTest : public ReportFilterTest {
protected:
    // The block the spreadsheet received, one line per row.
    static QStringList pasted() { return QGuiApplication::clipboard()->text().split(QLatin1Char('\n')); }
    void activate(QWidget &w)
    {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // Lets the activation and focus events be delivered before the test moves focus.
        processEvents();
    }
};

TEST_F(WorkbookReportTest, ExpiriesGoWholeToTheWorkbook)
{
    auto &w = open<frmRep_VencimientosDocumentos>();
    // Opening this filter sends no statement.
    EXPECT_TRUE(server.statements().empty());
    child<QLineEdit>(w, "IdArticuloIni")->setText(QStringLiteral("A"));
    child<QLineEdit>(w, "IdArticuloFin")->setText(QStringLiteral("B"));
    child<QLineEdit>(w, "Dias")->setText(QStringLiteral("30"));
    child<QCheckBox>(w, "chkVencidos")->setChecked(true);
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepDocumentos @Opcion='01',@IdArticuloInicial='A',"
                                            "@IdArticuloFinal='B',@Vencidos='S',@Dias=30"));
    child<QLineEdit>(w, "Dias")->clear();
    child<QCheckBox>(w, "chkVencidos")->setChecked(false);
    child<QLineEdit>(w, "IdArticuloIni")->setText(QStringLiteral("A'"));
    // An empty Dias goes as 0, and the quote in the article code is doubled.
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepDocumentos @Opcion='01',@IdArticuloInicial='A''',"
                                            "@IdArticuloFinal='B',@Vencidos='N',@Dias=0"));

    server.on(QStringLiteral("vekRepDocumentos"))
        .rows({"IdArticulo", "Documento", "Vence"}, {{"A1", "REGISTRO", QDate(2026, 1, 5)}, {"A2", "PERMISO", 12.5}});
    child<QPushButton>(w, "cGenerar")->click();
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    EXPECT_TRUE(dialogs.openedFiles().front().endsWith(QStringLiteral("Vencimiento de Documentos.xlsx")));
    // The header holds all three columns with nothing in front of them, and one line follows per
    // row (three lines in all).
    EXPECT_EQ(pasted().front(), QStringLiteral("IdArticulo\tDocumento\tVence")) << "starting at A, every column";
    EXPECT_EQ(pasted().size(), 3);

    // No rows: the names only. A failing statement opens nothing.
    server.on(QStringLiteral("vekRepDocumentos")).rows({"IdArticulo", "Documento", "Vence"});
    child<QPushButton>(w, "cGenerar")->click();
    // An answer with no rows still pastes the column names.
    EXPECT_EQ(pasted(), QStringList{QStringLiteral("IdArticulo\tDocumento\tVence")});
    server.on(QStringLiteral("vekRepDocumentos")).fails(QStringLiteral("sin permiso"));
    child<QPushButton>(w, "cGenerar")->click();
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("sin permiso")));
    // The failing statement shows its error, and the opened-file count stays at two (one per
    // successful click), so no workbook opens for it.
    EXPECT_EQ(dialogs.openedFiles().size(), 2);
    shot(w);
}

// The supplier range answer (option E) gives P1 to P9. Option D without an id finds no name, and
// option D with P1 or P9 finds a name. The movement rows hold two of type 1 and one of type 4 so
// the preview can total by type.
class MovCosTest : public WorkbookReportTest {
protected:
    void SetUp() override
    {
        WorkbookReportTest::SetUp();
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "E"}}).row({"INI", "FIN"}, {"P1", "P9"});
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}}).rows({"NOMBRE"});
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}, {"IDPROVEEDOR", "P1"}})
            .row({"NOMBRE"}, {"PRIMERO, S.A."});
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}, {"IDPROVEEDOR", "P9"}})
            .row({"NOMBRE"}, {"ULTIMO"});
        server.on(QStringLiteral("vekRepMovCos"))
            .rows({"IDMOVIMIENTO", "DESCRIPCION", "NUMERO", "FECHA", "IDPROVEEDOR", "NOMBRE", "REFSERIE", "REFNUMERO",
                   "USUARIO", "ESTADO", "COSTO", "IDTIPO"},
                  {{1, "COMPRA", 10, QDate(2025, 3, 2), "P1", "PRIMERO", "A", 100, "U01", "P", 1000.5, 1234},
                   {1, "COMPRA", 11, QDate(2025, 3, 3), "P1", "PRIMERO", "A", 101, "U01", "O", 200.0, 1234},
                   {4, "IMPORTACION", 12, QDate(2025, 3, 4), "P9", "ULTIMO", "B", 7, "U02", "O", 50.25, 1}});
    }
    frmRep_MovCos &openFilter() { return open<frmRep_MovCos>(); }
};

TEST_F(MovCosTest, OpensOnTheWholeSupplierRangeWithTheirNames)
{
    auto &w = openFilter();
    // Opening asks for the range first and then looks up the names, with P9's lookup sent last.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetProveedores")).front().text,
              QStringLiteral("Exec vekGetProveedores @OPCION ='E'"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetProveedores")).back().text,
              QStringLiteral("Exec vekGetProveedores @IDPROVEEDOR='P9', @OPCION='D'"));
    EXPECT_EQ(child<QLineEdit>(w, "pInicial")->text(), QStringLiteral("P1"));
    EXPECT_EQ(child<QLabel>(w, "pnInicial")->text(), QStringLiteral("PRIMERO, S.A."));
    EXPECT_EQ(child<QLabel>(w, "pnFinal")->text(), QStringLiteral("ULTIMO"));
    EXPECT_EQ(child<QComboBox>(w, "cbTipo")->currentText(), QStringLiteral("T - Todos los estados"));
    EXPECT_EQ(child<QComboBox>(w, "cbTipo")->count(), 3);
    EXPECT_EQ(child<ui::DateBox>(w, "fInicial")->date(), ReportFilter::firstOfMonth());
    EXPECT_EQ(child<ui::DateBox>(w, "fFinal")->date(), QDate::currentDate());

    // Typed codes become capitals; an unknown one empties box and name on leaving.
    activate(w);
    auto *pFinal = child<QLineEdit>(w, "pFinal");
    pFinal->setFocus();
    pFinal->selectAll();
    QTest::keyClicks(pFinal, QStringLiteral("zz"));
    // Typed codes turn into capitals as they are keyed.
    EXPECT_EQ(pFinal->text(), QStringLiteral("ZZ"));
    child<QLineEdit>(w, "pInicial")->setFocus();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetProveedores @IDPROVEEDOR='ZZ', @OPCION='D'"));
    EXPECT_EQ(pFinal->text(), QString());
    EXPECT_EQ(child<QLabel>(w, "pnFinal")->text(), QString());
    // Leaving the box looks the code up with option D. No name comes back, so box and label are
    // emptied and the focus still moves on.
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(w, "pInicial")) << "never held in the box";
}

TEST_F(MovCosTest, PreviewTotalsEachTypeAndTheWholeReport)
{
    auto &w = openFilter();
    child<ui::DateBox>(w, "fInicial")->setDate(QDate(2025, 3, 1));
    child<ui::DateBox>(w, "fFinal")->setDate(QDate(2025, 3, 20));
    child<QComboBox>(w, "cbTipo")->setCurrentIndex(1);
    // Combo index 1 sends ESTADO P along with the supplier range filled in at opening.
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepMovCos @OPCION='A', @FECHA_INICIAL='2025-03-01', "
                                            "@FECHA_FINAL='2025-03-20', @PINICIAL='P1', @PFINAL='P9', @ESTADO='P'"));
    child<QPushButton>(w, "cImprimir")->click();
    auto &layout = report::instance<arRep_MovCos>();
    ASSERT_TRUE(layout.hasRun());
    const report::Document &doc = layout.document();
    const auto printed = [&doc](const char *control) { return doc.textsOf(QLatin1String(control)).join('|'); };
    EXPECT_EQ(printed("lReporte"), QStringLiteral("REPORTE DE INGRESOS CON COSTO"));
    EXPECT_EQ(printed("lRango"), QStringLiteral("DE: 01/03/2025   A: 20/03/2025"));
    EXPECT_EQ(printed("lRango2"), QStringLiteral("P - Pendientes de Costear"));
    EXPECT_EQ(printed("DESCRIPCION"), QStringLiteral("COMPRA|IMPORTACION"));
    // Per-type totals: 1000.5 + 200.0 = 1,200.50 for COMPRA and 50.25 for IMPORTACION. The report
    // total is 1,250.75.
    EXPECT_EQ(printed("fTotalTipo"), QStringLiteral("1,200.50|50.25"));
    EXPECT_EQ(printed("fTotal"), QStringLiteral("1,250.75"));
    EXPECT_EQ(printed("lTotalTipo"), QStringLiteral("TOTAL:|TOTAL:"));
    // The range header uses dd/MM/yyyy, while detail dates print as day, short month and year.
    EXPECT_EQ(printed("FECHA").section('|', 0, 0), QStringLiteral("02-mar-2025"));
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_TRUE(layout.toolbarButtons().isEmpty());
    shot(w);
    shot(*layout.previewWindow(), QStringLiteral("arRep_MovCos"));
}

TEST_F(MovCosTest, WorkbookTakesEveryColumnFormatted)
{
    auto &w = openFilter();
    child<QPushButton>(w, "cGenerar")->click();
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    const QStringList lines = pasted();
    // The clipboard holds the header plus the three movement rows.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("IDMOVIMIENTO\tDESCRIPCION\t"))) << "no empty column A";
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tIDTIPO"))) << "the last column too";
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1.00\tCOMPRA\t10.00\t")));
    // Every numeric column is formatted with two decimals and grouping, ids included: 1 becomes
    // 1.00 and 1234 becomes 1,234.00.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t1,000.50\t1,234.00")));
}

TEST_F(WorkbookReportTest, DailySalesCarryTheChosenCodesInTheStatement)
{
    // Three warehouses let the test tick the first and the last and leave the middle one out.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "D"}})
        .rows({"IdBodega", "Nombre"}, {{"01", "CENTRAL"}, {"02", "NORTE"}, {"05", "SUR"}});
    auto &w = open<frmRep_VentaDiaria>();
    auto *fInicial = child<QLineEdit>(w, "fInicial");
    auto *fFinal = child<QLineEdit>(w, "fFinal");
    // The date boxes are text boxes holding dd-MM-yyyy, defaulting to the first of the month
    // through today.
    EXPECT_EQ(fInicial->text(), ReportFilter::firstOfMonth().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(fFinal->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));

    auto *cBodegas = child<QPushButton>(w, "cBodegas");
    // In the first round, rows 0 and 2 are ticked. In the second round the list reopens with the
    // same ticks, so Escape leaves the button's tag at the same codes.
    for (int round = 0; round < 2; ++round) {
        cBodegas->click();
        auto *list = ui::FormRegistry::find<zSeleccion>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(w.isEnabled()) << "the filter stays usable";
        if (round == 0) {
            for (int row : {0, 2}) {
                QAbstractItemModel *model = list->list()->model();
                model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
            }
        } else {
            EXPECT_TRUE(list->list()->checked(0) && !list->list()->checked(1) && list->list()->checked(2));
        }
        // Escape closes the list and keeps the ticks; the chosen codes land comma-joined in the
        // button's tag.
        QTest::keyClick(list->list(), Qt::Key_Escape);
        processEvents();
        EXPECT_EQ(ControlTag(cBodegas), QStringLiteral("01,05"));
    }

    ui::SetBoxDate(fInicial, QDate(2025, 3, 1));
    ui::SetBoxDate(fFinal, QDate(2025, 3, 20));
    // The statement carries the tag's codes as Bodegas, dates as yyyy-MM-dd, and the empty ranges
    // and series as ''.
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepVentaDiaria @fDel='2025-03-01',@fAl='2025-03-20',"
                                            "@IdArticuloIni='',@IdArticuloFin='',@Bodegas='01,05',@Series=''"));
    server.on(QStringLiteral("vekRepVentaDiaria")).rows({"Fecha", "Ventas"}, {{"LUNES 01", 1234.5}});
    child<QPushButton>(w, "cGenerar")->click();
    // Numbers reach the workbook grouped with two decimals, as 1234.5 becomes 1,234.50.
    EXPECT_EQ(pasted(), QStringList({QStringLiteral("Fecha\tVentas"), QStringLiteral("LUNES 01\t1,234.50")}));
    shot(w);

    // A date box left holding no date keeps the focus and nothing is sent.
    activate(w);
    fInicial->setFocus();
    // 31-02-2025 is not a real date, so leaving the box shows an error and the focus stays on it.
    fInicial->setText(QStringLiteral("31022025"));
    child<QLineEdit>(w, "cInicial")->setFocus();
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("Ingrese una fecha valida"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    EXPECT_EQ(QApplication::focusWidget(), fInicial);
    const size_t from = server.statements().size();
    child<QPushButton>(w, "cGenerar")->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ingrese una fecha valida"));
    // Generating checks the dates again, refuses with the same message and sends nothing.
    EXPECT_EQ(server.statements().size(), from);
}

} // namespace
