// The movement detail report: its filter, the movement-type check list, the
// four layouts and the export of the first two kinds.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "platform/report/ReportPreview.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListView.h"
#include "reports/frmRep_DetMov.h"
#include "reports/frmSys_MovInv.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Built from the same clock and user as the balance key, with a different prefix.
const QString kKeyDetmov = QStringLiteral("IR6-12102026153005-U01");
// The period part shared by the three kinds that take dates. Kind 04 sends no dates.
const QString kDates = QStringLiteral("@FECHA_INICIAL = '2025-03-01', @FECHA_FINAL = '2025-03-31'");

// Scripts one answer for each option of vekRepMovInv. The mixed-case "Opcion" 99 is the export's
// check, and an empty Error lets it go on. Costs are granted unless a test changes that.
class DetMovTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        server.on(QStringLiteral("vekSetMovInvTipos")).rows({});
        server.on(QStringLiteral("vekRepMovInv"), {{"OPCION", "B"}})
            .rows({"IDARTICULO", "DESCRIPCION", "PRESENTACION", "CANTIDAD", "Kilos", "Costo"},
                  {{"A100", "ACEITE", "CAJA 12", 10.0, 120.0, 1500.5}, {"A200", "ARROZ", "SACO", 2.0, 90.0, 300.25}});
        server.on(QStringLiteral("vekRepMovInv"), {{"OPCION", "D"}})
            .rows({"IdArticulo", "SERIE", "NUMERO", "FECHA", "BODEGA", "ARTICULO", "USUARIO", "NOTAS", "CANTIDAD",
                   "Costo"},
                  {{"A100", "A", 15, QDate(2025, 3, 4), "CENTRAL", "ACEITE", "U01", "COMPRA", 10.0, 1500.5},
                   {"A200", "B", 16, QDate(2025, 3, 9), "NORTE", "ARROZ", "U02", "", 2.0, 300.25}});
        server.on(QStringLiteral("vekRepMovInv"), {{"OPCION", "01"}})
            .rows({"Codigo", "Descripcion", "Costo"}, {{"5", "COMPRA", 1500.5}, {"7", "AJUSTE", 10.0}});
        server.on(QStringLiteral("vekRepMovInv"), {{"OPCION", "04"}})
            .rows({"IdBodega", "Bodega", "IdMovimiento", "Transaccion", "Numero"},
                  {{"01", "CENTRAL", 5, "COMPRA", 12345},
                   {"01", "CENTRAL", 7, "AJUSTE", 8},
                   {"02", "NORTE", 5, "COMPRA", 3}});
        server.on(QStringLiteral("vekRepMovInv"), {{"Opcion", "99"}}).row({"Error"}, {""});
        grantCosts(true);
    }

    frmRep_DetMov &openFilter()
    {
        auto &w = open<frmRep_DetMov>();
        fInicial = child<ui::DateBox>(w, "fInicial");
        fFinal = child<ui::DateBox>(w, "fFinal");
        cbTipo = child<QComboBox>(w, "cbTipo");
        chkCosto = child<QCheckBox>(w, "chkCosto");
        // These dates are the ones kDates spells out, so the expected statements match.
        fInicial->setDate(QDate(2025, 3, 1));
        fFinal->setDate(QDate(2025, 3, 31));
        return w;
    }
    void click(QWidget &w, const char *button) { child<QPushButton>(w, button)->click(); }
    // Whether the control printed anywhere. The cost controls are left out entirely rather than
    // printed blank.
    static bool appears(report::Report &layout, const char *control)
    {
        return !layout.document().itemsOf(QLatin1String(control)).empty();
    }
    static QString printed(report::Report &layout, const char *control)
    {
        return layout.document().textsOf(QLatin1String(control)).join('|');
    }

    // The boxes shown since the last call.
    std::vector<Box> newBoxes()
    {
        const std::vector<Box> &all = dialogs.shown();
        std::vector<Box> fresh(all.begin() + std::ptrdiff_t(m_boxesSeen), all.end());
        m_boxesSeen = all.size();
        return fresh;
    }
    size_t m_boxesSeen = 0;

    ui::DateBox *fInicial = nullptr;
    ui::DateBox *fFinal = nullptr;
    QComboBox *cbTipo = nullptr;
    QCheckBox *chkCosto = nullptr;
};

// Each combo row sends its own option and fills its own layout. Kind 2's right margin is 0, and
// kinds 3 and 4 are portrait.
TEST_F(DetMovTest, EachKindSendsItsStatementAndPrintsItsLayout)
{
    auto &w = openFilter();
    EXPECT_EQ(cbTipo->currentText(), QStringLiteral("01 - RESUMIDO POR PRESENTACION"));
    // The program's own Spanish months, as in every other filter window.
    EXPECT_EQ(fInicial->editor()->text(), QStringLiteral("01-mar-2025"));
    EXPECT_EQ(fFinal->editor()->text(), QStringLiteral("31-mar-2025"));

    struct Case {
        const char *row;
        QString statement;
        report::Report &(*layout)();
        QPageLayout::Orientation orientation;
        int left, right;
    } cases[] = {
        {"01 - RESUMIDO POR PRESENTACION",
         QStringLiteral("Exec vekRepMovInv @OPCION='B', %1, @IDREPORTE='%2'").arg(kDates, kKeyDetmov),
         []() -> report::Report & { return report::instance<arRep_DetMov>(); }, QPageLayout::Landscape, 360, 360},
        {"02 - DETALLADO POR TRANSACCION",
         QStringLiteral("Exec vekRepMovInv @OPCION='D', %1, @IDREPORTE='%2'").arg(kDates, kKeyDetmov),
         []() -> report::Report & { return report::instance<arRep_DetMov2>(); }, QPageLayout::Landscape, 360, 0},
        {"03 - RESUMINDO COSTEADO",
         QStringLiteral("Exec vekRepMovInv @OPCION='01', %1, @IDREPORTE='%2'").arg(kDates, kKeyDetmov),
         []() -> report::Report & { return report::instance<arRep_DetMov3>(); }, QPageLayout::Portrait, 720, 720},
        {"04 - CORTE DE FORMAS", QStringLiteral("Exec vekRepMovInv @OPCION='04', @IDREPORTE='%1'").arg(kKeyDetmov),
         []() -> report::Report & { return report::instance<arRep_DetMov4>(); }, QPageLayout::Portrait, 720, 720},
    };
    ASSERT_EQ(cbTipo->count(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.row);
        EXPECT_EQ(cbTipo->itemText(i), QLatin1String(c.row));
        cbTipo->setCurrentIndex(i);
        const size_t from = server.statements().size();
        click(w, "cImprimir");
        // The search looks through all statements sent since the click, because the warehouse
        // statement goes along with the report's own.
        EXPECT_TRUE(server.textsSince(from).contains(c.statement)) << server.textsSince(from).join('\n').toStdString();
        report::Report &layout = c.layout();
        const report::Document &doc = layout.document();
        EXPECT_EQ(doc.setup.orientation, c.orientation);
        EXPECT_EQ(doc.setup.leftMargin, c.left);
        EXPECT_EQ(doc.setup.rightMargin, c.right);
        // Only the kinds that read the warehouses list them.
        EXPECT_EQ(server.textsSince(from).contains(
                      QStringLiteral("Exec vekGetBodegas @OPCION='I', @IDREPORTE='%1'").arg(kKeyDetmov)),
                  i < 2);
        // Only the first three kinds offer an Excel button in their preview.
        EXPECT_EQ(layout.toolbarButtons().contains(QStringLiteral("Excel")), i < 3);
    }
}

TEST_F(DetMovTest, TitlesCarryTheKindAndTheRangeAndKindFourItsDesign)
{
    auto &w = openFilter();
    const QString range = QStringLiteral("DEL: 01-mar-2025   AL: 31-mar-2025");
    for (int kind : {0, 1}) {
        cbTipo->setCurrentIndex(kind);
        click(w, "cImprimir");
        report::Report &layout = kind == 0 ? static_cast<report::Report &>(report::instance<arRep_DetMov>())
                                           : report::instance<arRep_DetMov2>();
        // lRango carries the chosen combo text. lFechas carries the period with the program's
        // Spanish months.
        EXPECT_EQ(printed(layout, "lRango"), cbTipo->currentText());
        EXPECT_EQ(printed(layout, "lFechas"), range);
        EXPECT_EQ(printed(layout, "lReporte"), QStringLiteral("DETALLE DE MOVIMIENTOS POR TIPO"))
            << "the design title stays";
        EXPECT_EQ(printed(layout, "Bodega"), QStringLiteral("01 - CENTRAL|02 - NORTE"));
    }
    // Row dates in kind 2 print as dd-mmm-yy.
    EXPECT_EQ(printed(report::instance<arRep_DetMov2>(), "FECHA"), QStringLiteral("04-mar-25|09-mar-25"));

    cbTipo->setCurrentIndex(2);
    click(w, "cImprimir");
    auto &costed = report::instance<arRep_DetMov3>();
    EXPECT_EQ(printed(costed, "Titulo1"), QStringLiteral("RESUMEN DE MOVIMIENTOS COSTEADOS"));
    EXPECT_EQ(printed(costed, "Titulo2"), range);
    // Field16 is the sum of the costed rows: 1500.5 + 10.0 = 1510.5, printed with a thousands
    // separator as 1,510.50.
    EXPECT_EQ(printed(costed, "Field16"), QStringLiteral("1,510.50"));

    cbTipo->setCurrentIndex(3);
    click(w, "cImprimir");
    auto &forms = report::instance<arRep_DetMov4>();
    EXPECT_EQ(printed(forms, "lReporte"), QStringLiteral("CORTE DE FORMAS"));
    EXPECT_EQ(printed(forms, "lRangos"), QStringLiteral("** DATO A LA FECHA DE LA EMISION DE ESTE REPORTE"));
    // Kind 4 prints one warehouse header band per warehouse, carrying its code, its name and the
    // column captions.
    EXPECT_EQ(bandLines(forms.document(), QStringLiteral("ghBodega")),
              QStringList({QStringLiteral("01 | CENTRAL | Codigo | Transacción | Correlativo"),
                           QStringLiteral("02 | NORTE | Codigo | Transacción | Correlativo")}));
    EXPECT_EQ(printed(forms, "Numero"), QStringLiteral("12,345|8|3"));
    shot(w);
    cbTipo->setCurrentIndex(1);
    click(w, "cImprimir");
    shot(*report::instance<arRep_DetMov2>().previewWindow(), QStringLiteral("arRep_DetMov2"));
}

TEST_F(DetMovTest, EveryPrintSetsTheCostsFromKindRightAndBox)
{
    struct Case {
        int kind;
        bool granted, ticked;
    };
    // Twelve cases: three kinds, right refused or granted, box clear or ticked.
    std::vector<Case> cases;
    for (int kind : {0, 1, 2})
        for (bool granted : {false, true})
            for (bool ticked : {false, true})
                cases.push_back({kind, granted, ticked});
    auto &w = openFilter();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < cases.size(); ++i) {
            // The second pass runs the cases in reverse. Each print then follows a different
            // earlier state, which shows that every print sets the cost controls anew.
            const Case &c = cases[pass == 0 ? i : cases.size() - 1 - i];
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", COS " << c.granted << ", box " << c.ticked);
            grantCosts(c.granted);
            chkCosto->setChecked(c.ticked);
            cbTipo->setCurrentIndex(c.kind);
            click(w, "cImprimir");
            // For the costed kind only the right counts, and the box is ignored.
            if (c.kind == 2) {
                auto &layout = report::instance<arRep_DetMov3>();
                EXPECT_EQ(appears(layout, "fCosto"), c.granted);
                EXPECT_EQ(appears(layout, "Field16"), c.granted);
                continue;
            }
            report::Report &layout = c.kind == 0 ? static_cast<report::Report &>(report::instance<arRep_DetMov>())
                                                 : report::instance<arRep_DetMov2>();
            for (const char *name : {"lCosto", "fCosto", "lTCosto", "tCosto"})
                EXPECT_EQ(appears(layout, name), c.granted && c.ticked) << name;
            EXPECT_TRUE(appears(layout, "CANTIDAD"));
        }
    }
    EXPECT_TRUE(dialogs.shown().empty()) << "a refused right is silent";
}

// The list is read once when it opens, with CHK giving each row's tick. The filter stays disabled
// while the list is open.
TEST_F(DetMovTest, TheTypeListWritesEveryTickUnderTheKey)
{
    server.on(QStringLiteral("vekGetMovInvTipos"), {{"OPCION", "01"}})
        .rows({"IdMovimiento", "Descripcion", "CHK"}, {{5, "COMPRA", 0}, {7, "AJUSTE", 1}, {9, "TRASLADO", 0}});
    auto &w = openFilter();
    const size_t before = server.statements().size();
    click(w, "cTransacciones");
    processEvents();
    auto *types = qobject_cast<frmSys_MovInv *>(FindOpenWindow(QStringLiteral("frmSys_MovInv")));
    ASSERT_NE(types, nullptr);
    EXPECT_FALSE(w.isEnabled()) << "the filter waits for the list";
    EXPECT_EQ(server.textsSince(before),
              QStringList{QStringLiteral("Exec vekGetMovInvTipos @OPCION='01', @IDREPORTE='%1'").arg(kKeyDetmov)});
    ui::ListView *list = types->list();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->text(0), QStringLiteral("5"));
    EXPECT_EQ(list->subItem(0, 1), QStringLiteral("COMPRA"));
    EXPECT_FALSE(list->checked(0));
    EXPECT_TRUE(list->checked(1));
    shot(*types);

    // setChecked only changes the state. The signal is emitted by hand so that the window reacts
    // as it would to a user's click.
    const auto tick = [&](int row, bool on) {
        list->setChecked(row, on);
        emit list->itemCheckedByUser(row, on);
    };
    const auto tickSql = [](const char *option, const char *id) {
        return QStringLiteral("Exec vekSetMovInvTipos @OPCION='%1', @IDREPORTE='%2', @IdMovimiento='%3'")
            .arg(QLatin1String(option), kKeyDetmov, QLatin1String(id));
    };
    size_t from = server.statements().size();
    tick(0, true);
    tick(1, false);
    // Ticking sends option 01 and unticking sends option 02, each with that row's movement id.
    EXPECT_EQ(server.textsSince(from), QStringList({tickSql("01", "5"), tickSql("02", "7")}));

    // Every row sends its statement, also those already ticked.
    from = server.statements().size();
    click(*types, "cMarcar");
    EXPECT_EQ(server.textsSince(from), QStringList({tickSql("01", "5"), tickSql("01", "7"), tickSql("01", "9")}));
    from = server.statements().size();
    click(*types, "cDesmarcar");
    EXPECT_EQ(server.textsSince(from), QStringList({tickSql("02", "5"), tickSql("02", "7"), tickSql("02", "9")}));

    // A refusal, as a row or raised, is shown and takes the tick back.
    server.on(QStringLiteral("vekSetMovInvTipos")).row({"Error"}, {"TIPO BLOQUEADO"});
    tick(2, true);
    EXPECT_FALSE(list->checked(2));
    EXPECT_EQ(newBoxes().at(0).text, QStringLiteral("TIPO BLOQUEADO"));
    server.on(QStringLiteral("vekSetMovInvTipos")).fails(QStringLiteral("Sin conexion"));
    tick(2, true);
    EXPECT_FALSE(list->checked(2));
    EXPECT_TRUE(newBoxes().at(0).text.contains(QLatin1String("Sin conexion")));

    // A later activation does not read the list again.
    from = server.statements().size();
    // The list is read at opening only; activating it again sends nothing.
    desktopActivates(*types);
    processEvents();
    EXPECT_TRUE(server.textsSince(from).isEmpty());

    // Accept closes the list and enables the filter again.
    click(*types, "cAceptar");
    processEvents();
    EXPECT_TRUE(w.isEnabled());

    // A new opening reads the server's ticks again.
    server.on(QStringLiteral("vekGetMovInvTipos"), {{"OPCION", "01"}})
        .rows({"IdMovimiento", "Descripcion", "CHK"}, {{5, "COMPRA", 1}, {7, "AJUSTE", 0}});
    click(w, "cTransacciones");
    processEvents();
    types = qobject_cast<frmSys_MovInv *>(FindOpenWindow(QStringLiteral("frmSys_MovInv")));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->list()->count(), 2);
    EXPECT_TRUE(types->list()->checked(0));
    EXPECT_FALSE(types->list()->checked(1));
    click(*types, "cAceptar");
    processEvents();
}

TEST_F(DetMovTest, ClosingDropsWarehousesThenTypes)
{
    auto &w = openFilter();
    const size_t from = server.statements().size();
    click(w, "cSalida");
    processEvents();
    // Closing drops the warehouses first, then the ticked types with option 03.
    EXPECT_EQ(server.textsSince(from),
              QStringList({QStringLiteral("Exec vekSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(kKeyDetmov),
                           QStringLiteral("Exec vekSetMovInvTipos @IDREPORTE='%1', @OPCION='03'").arg(kKeyDetmov)}));
}

// ---------------------------------------------------------------- the export

class DetMovExportTest : public DetMovTest {
protected:
    void SetUp() override
    {
        DetMovTest::SetUp();
        // An ASSERT in SetUp stops the test there, so no case runs without its temporary folder.
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(DetMovExportTest, AsksForTheFileThenWritesTheAnswerWithItsColumns)
{
    auto &w = openFilter();
    struct Case {
        int kind;
        bool granted, ticked;
        const char *flag;
    } cases[] = {{0, true, true, "S"}, {0, true, false, "N"}, {1, false, true, "N"}, {1, true, true, "S"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", COS " << c.granted << ", box " << c.ticked);
        grantCosts(c.granted);
        chkCosto->setChecked(c.ticked);
        cbTipo->setCurrentIndex(c.kind);
        const QString name = folder.filePath(QStringLiteral("mov%1%2.xls").arg(c.kind).arg(c.flag));
        dialogs.answerFile(name);
        const size_t from = server.statements().size();
        click(w, "cExcel");
        const QStringList sent = server.textsSince(from);
        ASSERT_FALSE(sent.isEmpty());
        // The check statement goes first, with its own mixed-case names, and the export statement
        // goes last.
        EXPECT_EQ(sent.first(), QStringLiteral("Exec vekRepMovInv @Opcion='99', @Fecha_Inicial='2025-03-01', "
                                               "@Fecha_Final='2025-03-31'"));
        EXPECT_EQ(sent.last(), QStringLiteral("Exec vekRepMovInv @OPCION='%1', %2, @IDREPORTE='%3', @iCosto='%4'")
                                   .arg(c.kind == 0 ? "B" : "D", kDates, kKeyDetmov, QLatin1String(c.flag)));
        const std::vector<Box> boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 2U);
        EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
        EXPECT_EQ(boxes[0].value, QStringLiteral("Detalle de Movimientos"));
        EXPECT_EQ(boxes[1].text, QStringLiteral("Documento Generado"));
        EXPECT_EQ(boxes[1].title, QStringLiteral("Info"));

        const QString path = folder.filePath(QStringLiteral("mov%1%2.xlsx").arg(c.kind).arg(c.flag));
        // A name typed with .xls is still written as .xlsx.
        ASSERT_TRUE(QFile::exists(path)) << "one extension, whatever was typed";
        sheet::Workbook book = sheet::Workbook::open(path);
        sheet::Sheet &s = book.sheet();
        // One header row plus the two scripted rows.
        EXPECT_EQ(s.lastRow(), 3);
        if (c.kind == 0) {
            EXPECT_EQ(s.text(1, 1), QStringLiteral("IDARTICULO"));
            EXPECT_EQ(s.text(1, 6), QStringLiteral("Costo"));
            EXPECT_EQ(s.text(3, 2), QStringLiteral("ARROZ"));
        } else {
            // Kind 1's answer has ten columns, so Costo lands in column 10; kind 0 has it in
            // column 6.
            EXPECT_EQ(s.text(1, 10), QStringLiteral("Costo"));
            EXPECT_EQ(s.text(2, 8), QStringLiteral("COMPRA"));
        }
    }
}

TEST_F(DetMovExportTest, RefusalsAndCancelAreShownWithoutAFile)
{
    auto &w = openFilter();
    const auto exportStatements = [&](size_t from) {
        QStringList found;
        for (const QString &t : server.textsSince(from))
            if (t.contains(QLatin1String("@iCosto")))
                found << t;
        return found;
    };

    // The check's text, or a check answered without its row, stops everything before the dialog.
    const struct {
        std::vector<QVariantList> rows;
        const char *text;
    } stops[] = {
        {{{"RANGO DE FECHAS CERRADO"}}, "RANGO DE FECHAS CERRADO"},
        {{}, "El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."},
    };
    size_t from = server.statements().size();
    std::vector<Box> boxes;
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.text);
        server.on(QStringLiteral("vekRepMovInv"), {{"Opcion", "99"}}).rows({"Error"}, stop.rows);
        from = server.statements().size();
        click(w, "cExcel");
        boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(stop.text));
        // A refused check shows no save dialog and sends no export statement.
        EXPECT_TRUE(exportStatements(from).isEmpty());
    }

    server.on(QStringLiteral("vekRepMovInv"), {{"Opcion", "99"}}).row({"Error"}, {""});
    // Kinds 2 and 3 have no export of their own and refuse it outright.
    for (int kind : {2, 3}) {
        cbTipo->setCurrentIndex(kind);
        click(w, "cExcel");
        boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("No implementado"));
    }

    // Cancel comes before the rows are asked for.
    cbTipo->setCurrentIndex(0);
    // An empty answer is a cancel. It shows an error after the dialog, and no export statement is
    // sent.
    dialogs.answerFile(QString());
    from = server.statements().size();
    click(w, "cExcel");
    boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].kind, Box::Kind::SaveFile);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
    EXPECT_EQ(exportStatements(from), QStringList()) << "the dialog is asked before the export statement";

    // A file that cannot be written is shown too, and no success follows.
    dialogs.answerFile(folder.filePath(QStringLiteral("no/existe/Detalle")));
    click(w, "cExcel");
    boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
    EXPECT_NE(boxes[1].text, QStringLiteral("Documento Generado"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Each preview's export has its own default name. It drops the page text and the design titles.
// Kind 1 keeps its column captions (SERIE), and kind 2 keeps its footer sum, in either formatting.
TEST_F(DetMovExportTest, LayoutExportsLeaveOutTheirOwnSections)
{
    auto &w = openFilter();
    struct Case {
        int kind;
        const char *defaultName;
        bool captions;
        bool footer;
    } cases[] = {
        {0, "Detalle de Movimientos", false, false},
        {1, "Detalle de Movimiento por Tipo", true, false},
        {2, "Resumen de Movimientos", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        cbTipo->setCurrentIndex(c.kind);
        click(w, "cImprimir");
        report::Report &layout = c.kind == 0   ? static_cast<report::Report &>(report::instance<arRep_DetMov>())
                                 : c.kind == 1 ? static_cast<report::Report &>(report::instance<arRep_DetMov2>())
                                               : report::instance<arRep_DetMov3>();
        const QString file = folder.filePath(QStringLiteral("layout%1").arg(c.kind));
        dialogs.answerFile(file);
        layout.previewWindow()->click(QStringLiteral("Excel"));
        const std::vector<Box> asked = newBoxes();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0].value, QLatin1String(c.defaultName));
        processEvents();
        sheet::Workbook book = sheet::Workbook::open(file + QStringLiteral(".xlsx"));
        sheet::Sheet &s = book.sheet();
        const QStringList lines = sheetLines(s);
        const QString all = lines.join(QLatin1Char('|'));
        EXPECT_FALSE(all.contains(QLatin1String("PAGINA"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("DETALLE DE MOVIMIENTOS POR TIPO"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("RESUMEN DE MOVIMIENTOS COSTEADOS"))) << all.toStdString();
        EXPECT_EQ(all.contains(QLatin1String("SERIE")), c.captions) << all.toStdString();
        EXPECT_EQ(all.contains(QLatin1String("1,510.50")) || all.contains(QLatin1String("1510.5")), c.footer)
            << all.toStdString();
    }
}

} // namespace
