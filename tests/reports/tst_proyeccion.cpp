// The two sales projections: series ticked under the key, their statements,
// checks, previews and the file and workbook they hand over.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListView.h"
#include "reports/frmRep_Proyeccion.h"
#include "reports/frmRep_Proyeccion2.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kKeyProyeccion = QStringLiteral("IR1-12102026153005-U01");

// Fixture shared by both projection filters. SetUp answers the series list and the tick
// statements; openFilter caches the widgets both forms share; the helpers drive ticks, canned
// projection answers, CSV exports and preview texts.
class ProyeccionTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the fake server and dialogs exist before the answers below
        // are registered on them.
        ReportFilterTest::SetUp();
        // This answer applies only when the query carries Opcion B. Its two rows let tests tick
        // row 0 (series A) and row 1 (series B).
        server.on(QStringLiteral("vekGetFacturas"), {{"Opcion", "B"}})
            .rows({"Serie", "Descripcion"}, {{"A", "FACTURAS A"}, {"B", "FACTURAS B"}});
        // Every tick statement succeeds with no rows unless a test later registers a failing
        // answer for one series.
        server.on(QStringLiteral("vekSetFacturas")).rows({});
    }

    // Works for either form because both expose the same series list and article range boxes. Call
    // it before tick or before reading first and last, which stay null until then.
    template <class T> T &openFilter()
    {
        auto &w = open<T>();
        lvSeries = child<ui::ListView>(w, "lvSeries");
        first = child<QLineEdit>(w, "IdArticuloInicial");
        last = child<QLineEdit>(w, "IdArticuloFinal");
        return w;
    }
    // The user's click on a series' box.
    void tick(int row, bool on)
    {
        QAbstractItemModel *model = lvSeries->model();
        model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // The answer of a projection, with a description holding a comma and a quote.
    void answerProjection(const char *opcion, const QStringList &figures)
    {
        // Six fixed columns, then the caller's figure columns, then Reservado and Disponible: 6 +
        // n + 2 columns. With four figures that is 12, the CSV header checked later.
        QStringList columns{"IdPresentacion", "IdAgencia", "PedidoSistema", "IdArticulo", "Articulo", "Presentacion"};
        columns << figures << QStringLiteral("Reservado") << QStringLiteral("Disponible");
        // The literals fill the first two figure columns. Row one has a comma in Articulo and a
        // quote in Presentacion for CSV quoting; row two has a null PedidoSistema and a value
        // large enough for thousands grouping.
        QVariantList first{15, 2, 3.5, "A100", "ACEITE, OLIVA", "CAJA 12\"", 10.0, 11.25};
        QVariantList second{16, 2, QVariant(), "A200", "CAFÉ", "BOLSA", 0.0, 1234567.5};
        // The loop starts at 2 because the literals already cover two figures. Four figures add
        // two padding values per row; five figures add three.
        for (qsizetype i = 2; i < figures.size(); ++i) {
            first << 1.0;
            second << 2.0;
        }
        // Reservado and Disponible close each row. The second row's null Reservado should come out
        // as an empty CSV field.
        first << 4.0 << 6.0;
        second << QVariant() << -1.0;
        // The answer is keyed on OPCION, so it matches only statements sent with that option; the
        // stored columns let the workbook test compare the header line.
        server.on(QStringLiteral("vekRepProyeccion"), {{"OPCION", opcion}}).rows(columns, {first, second});
        projectionColumns = columns;
    }
    QByteArray csvBytes(QPushButton *button)
    {
        // The path is answered to the save dialog before the click. If the form writes no file,
        // the open fails and an empty array comes back.
        const QString path = dir.filePath(QStringLiteral("salida.csv"));
        dialogs.answerFile(path);
        button->click();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString printed(report::Report &layout, const char *control)
    {
        // Joins every text the named control printed across the whole document with '|', so two
        // detail rows read like "10.00|0.00".
        return layout.document().textsOf(QLatin1String(control)).join('|');
    }

    // Set by openFilter and dereferenced by tick without a check.
    ui::ListView *lvSeries = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *last = nullptr;
    QStringList projectionColumns;
    // Removed with the fixture, so each test starts with no CSV file left over.
    QTemporaryDir dir;
};

TEST_F(ProyeccionTest, SeriesAreTickedUnderTheKeyAndDroppedAtClosing)
{
    auto &w = openFilter<frmRep_Proyeccion>();
    // The series list is asked once, with the user id appended to the statement.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetFacturas")).back().text,
              QStringLiteral("Exec vekGetFacturas @Opcion = 'B', @IdUsuario='U01'"));
    ASSERT_EQ(lvSeries->count(), 2);
    EXPECT_EQ(lvSeries->subItem(1, 1), QStringLiteral("FACTURAS B"));
    EXPECT_FALSE(lvSeries->checked(0) || lvSeries->checked(1));

    // The statement count is recorded so that only the two tick statements are compared.
    const size_t from = server.statements().size();
    tick(0, true);
    tick(0, false);
    EXPECT_EQ(server.textsSince(from),
              QStringList({QStringLiteral("Exec vekSetFacturas @OPCION='I', @IDREPORTE='%1', @SERIE='A'").arg(kKeyProyeccion),
                           QStringLiteral("Exec vekSetFacturas @OPCION='J', @IDREPORTE='%1', @SERIE='A'").arg(kKeyProyeccion)}));
    // The row whose box was clicked also becomes the selected row.
    EXPECT_EQ(lvSeries->selectedRow(), 0);

    // A refused tick is shown and the box shows what the server holds.
    server.on(QStringLiteral("vekSetFacturas"), {{"SERIE", "B"}}).fails(QStringLiteral("serie bloqueada"));
    tick(1, true);
    // The server's error text reaches a message box, and the box falls back to unchecked because
    // the server never accepted the tick.
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("serie bloqueada")));
    EXPECT_FALSE(lvSeries->checked(1));

    const size_t closing = server.statements().size();
    w.unload();
    // Closing sends exactly two cleanup statements under the key, in this order: vekSetBodegas
    // with option A, then vekSetFacturas with option K.
    EXPECT_EQ(server.textsSince(closing),
              QStringList({QStringLiteral("Exec vekSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(kKeyProyeccion),
                           QStringLiteral("Exec vekSetFacturas @IDREPORTE='%1', @OPCION='K'").arg(kKeyProyeccion)}));
}

TEST_F(ProyeccionTest, SalesProjectionStatementAndPreview)
{
    auto &w = openFilter<frmRep_Proyeccion>();
    auto *fInicial = child<ui::DateBox>(w, "FechaInicial");
    auto *fFinal = child<ui::DateBox>(w, "FechaFinal");
    auto *proyeccion = child<QLineEdit>(w, "Proyeccion");
    EXPECT_EQ(fInicial->date(), QDate::currentDate()) << "the period starts today too";
    EXPECT_EQ(fFinal->date(), QDate::currentDate());
    fInicial->setDate(QDate(2025, 3, 20));
    fFinal->setDate(QDate(2025, 3, 20));
    // Of "12.5.0x", the second point and the letter are rejected, leaving "12.50".
    QTest::keyClicks(proyeccion, QStringLiteral("12.5.0x"));
    EXPECT_EQ(proyeccion->text(), QStringLiteral("12.50")) << "digits and one point";
    // The projection goes out as a plain number (12.5) and an empty article range as '' on both
    // ends.
    EXPECT_EQ(w.statement(),
              QStringLiteral("Exec vekRepProyeccion @OPCION='A' ,@IDREPORTE='%1',@IDARTICULOINICIAL = '',"
                             "@IDARTICULOFINAL = '',@FECHAINICIAL = '2025-03-20',@FECHAFINAL = '2025-03-20',"
                             "@PROYECCION = 12.5")
                  .arg(kKeyProyeccion));
    proyeccion->clear();
    first->setText(QStringLiteral("A'1"));
    // An empty projection box is sent as 0, and a quote in an article code is doubled, so A'1
    // becomes 'A''1'.
    EXPECT_TRUE(w.statement().endsWith(QStringLiteral("@PROYECCION = 0")));
    EXPECT_TRUE(w.statement().contains(QStringLiteral("@IDARTICULOINICIAL = 'A''1'")));

    // A reversed period is refused by the preview only.
    fInicial->setDate(QDate(2025, 3, 21));
    child<QPushButton>(w, "cImprimir")->click();
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("La fecha inidical debe ser menor a la fecha final"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    // The refusal happens before any query, so the server sees no projection statement at all.
    EXPECT_TRUE(server.calls(QStringLiteral("vekRepProyeccion")).empty());

    fInicial->setDate(QDate(2025, 3, 20));
    answerProjection("A", {"Ventas", "Proyeccion", "Existencia", "Rotacion"});
    child<QPushButton>(w, "cImprimir")->click();
    auto &layout = report::instance<arRep_Proyeccion>();
    ASSERT_TRUE(layout.hasRun());
    // The preview queries with exactly the text statement() builds.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepProyeccion")).back().text, w.statement());
    EXPECT_EQ(printed(layout, "lReporte"), QStringLiteral("REPORTE DE PROYECCION DE STOCK"));
    // Figures print with two decimals and grouping: Ventas 10.0 and 0.0 become 10.00|0.00, and
    // Proyeccion 11.25 and 1234567.5 become 11.25|1,234,567.50.
    EXPECT_EQ(printed(layout, "VENTAS"), QStringLiteral("10.00|0.00"));
    EXPECT_EQ(printed(layout, "PROYECCION"), QStringLiteral("11.25|1,234,567.50"));
    EXPECT_EQ(layout.previewCaption(), QStringLiteral("Reporte de Proyeccion de Stock"));
    // This layout uses a left margin of 360 and shows no extra toolbar buttons.
    EXPECT_EQ(layout.document().setup.leftMargin, 360);
    EXPECT_TRUE(layout.toolbarButtons().isEmpty());
    shot(w);
    shot(*layout.previewWindow(), QStringLiteral("arRep_Proyeccion"));
}

TEST_F(ProyeccionTest, CsvCarriesTheRawAnswer)
{
    auto &w = openFilter<frmRep_Proyeccion>();
    // The exports take a reversed period as it is.
    child<ui::DateBox>(w, "FechaInicial")->setDate(QDate(2025, 3, 21));
    child<ui::DateBox>(w, "FechaFinal")->setDate(QDate(2025, 3, 20));
    // The exports skip the date-order check, so this reversed period still produces a file.
    answerProjection("A", {"Ventas", "Proyeccion", "Existencia", "Rotacion"});
    const QByteArray bytes = csvBytes(child<QPushButton>(w, "cCSV"));
    const Box info = dialogs.shown().back();
    EXPECT_EQ(info.text, QStringLiteral("Archivo generado exitosamente"));
    EXPECT_EQ(info.title, QStringLiteral("Info"));
    const Box save = dialogs.shown().front();
    EXPECT_EQ(save.kind, Box::Kind::SaveFile);
    EXPECT_EQ(save.value, QStringLiteral("Proyeccion de Stock"));
    // Lines end in CRLF. Numbers print unpadded (10.0 as 10), a null prints as an empty field, and
    // a field with a comma or quote is quoted with inner quotes doubled. Articulo and Presentacion
    // come quoted in both rows, and É is written as one Latin-1 byte.
    EXPECT_EQ(bytes, QByteArray("IdPresentacion,IdAgencia,PedidoSistema,IdArticulo,Articulo,Presentacion,Ventas,"
                                "Proyeccion,Existencia,Rotacion,Reservado,Disponible\r\n"
                                "15,2,3.5,A100,\"ACEITE, OLIVA\",\"CAJA 12\"\"\",10,11.25,1,1,4,6\r\n"
                                "16,2,,A200,\"CAF\xC9\",\"BOLSA\",0,1234567.5,2,2,,-1\r\n"));

    // A cancel asks nothing of the server.
    const size_t from = server.statements().size();
    // An empty file answer stands for Cancel, and no statement follows it.
    dialogs.answerFile(QString());
    child<QPushButton>(w, "cCSV")->click();
    dialogs.shown();
    EXPECT_EQ(server.statements().size(), from);

    // A failing statement is shown; the file keeps its header line and no success follows.
    server.on(QStringLiteral("vekRepProyeccion"), {{"OPCION", "A"}}).fails(QStringLiteral("tiempo agotado"));
    const size_t seen = dialogs.shown().size();
    const QByteArray partial = csvBytes(child<QPushButton>(w, "cCSV"));
    const std::vector<Box> &boxes = dialogs.shown();
    // Only two new boxes appear: the save dialog and then the failure. The file keeps just its
    // header line, so the header is written before the query runs.
    ASSERT_EQ(boxes.size(), seen + 2) << "the save dialog, then the failure only";
    EXPECT_TRUE(boxes.back().text.contains(QStringLiteral("tiempo agotado")));
    EXPECT_TRUE(partial.startsWith("IdPresentacion,IdAgencia,")) << partial.constData();
    EXPECT_EQ(partial.count("\r\n"), 1);
}

TEST_F(ProyeccionTest, WorkbookHoldsEveryColumnOfTheAnswer)
{
    auto &w = openFilter<frmRep_Proyeccion>();
    answerProjection("A", {"Ventas", "Proyeccion", "Existencia", "Rotacion"});
    child<QPushButton>(w, "cExcel")->click();
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    // The workbook receives its data as a tab-separated block through the clipboard: one header
    // line and the two rows, with no trailing line.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], projectionColumns.join(QLatin1Char('\t'))) << "the last column too";
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("15\t2\t")));
    // The row ends with Disponible (-1), which shows that the last column was not cut off.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t-1"))) << lines[2].toStdString();
}

TEST_F(ProyeccionTest, MonthRangeChecksRunBeforeEveryOutput)
{
    auto &w = openFilter<frmRep_Proyeccion2>();
    auto *mesIni = child<QLineEdit>(w, "MesIni");
    auto *mesFin = child<QLineEdit>(w, "MesFin");
    auto *transito = child<QLineEdit>(w, "Transito");
    auto *cobertura = child<QLineEdit>(w, "Cobertura");
    // The month box is masked as MM-AAAA, so it shows only placeholders while empty.
    EXPECT_EQ(mesIni->displayText(), QStringLiteral("__-____"));
    // Expected failures in check order: a missing start, a short end, month 13 or 00, a start
    // later than the end (by month in the same year, or by year in the same month), then an empty
    // or zero coverage. Equal months pass.
    struct Case {
        const char *from;
        const char *to;
        const char *coverage;
        const char *message; // null: passes
    } cases[] = {
        {"", "062024", "2", "Ingrese el dato del mes inicial MM-AAAA (ej. 01-2000)"},
        {"012024", "06202", "2", "Ingrese el dato del mes final MM-AAAA (ej. 01-2000)"},
        {"132024", "062024", "2", "Error en el ingreso del rango de fecha"},
        {"012024", "002024", "2", "Error en el ingreso del rango de fecha"},
        {"062025", "012025", "2", "El rango inicial debe ser menor o igual al final"},
        {"062025", "062024", "2", "El rango inicial debe ser menor o igual al final"},
        {"112024", "022025", "", "Seleccione el rango de cobertura"},
        {"112024", "022025", "0", "Seleccione el rango de cobertura"},
        {"112024", "022025", "2", nullptr},
        {"062025", "062025", "2", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        mesIni->clear();
        mesFin->clear();
        // The keys go through the mask, so "062024" appears as 06-2024 and "06202" leaves the end
        // incomplete.
        QTest::keyClicks(mesIni, QLatin1String(c.from));
        QTest::keyClicks(mesFin, QLatin1String(c.to));
        cobertura->setText(QLatin1String(c.coverage));
        // buildConsulta returns false on the first failed check, with exactly one Error box. It
        // returns true with no box when every check passes.
        EXPECT_EQ(w.buildConsulta(), c.message == nullptr);
        if (c.message) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QString::fromUtf8(c.message));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        }
    }

    // A failed check opens no dialog and no preview.
    cobertura->clear();
    // Each output button runs the same checks before doing anything else, so each click gives one
    // box and the server never sees a statement.
    for (const char *button : {"cCSV", "cExcel", "cImprimir"}) {
        child<QPushButton>(w, button)->click();
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Seleccione el rango de cobertura")) << button;
    }
    EXPECT_TRUE(server.calls(QStringLiteral("vekRepProyeccion")).empty());

    mesIni->clear();
    mesFin->clear();
    QTest::keyClicks(mesIni, QStringLiteral("012024"));
    QTest::keyClicks(mesFin, QStringLiteral("062024"));
    QTest::keyClicks(transito, QStringLiteral("1x2"));
    // Transito accepts only digits: "1x2" becomes 12.
    EXPECT_EQ(transito->text(), QStringLiteral("12")) << "digits only";
    transito->setText(QStringLiteral("1"));
    cobertura->setText(QStringLiteral("2"));
    ASSERT_TRUE(w.buildConsulta());
    // Months and years go out as separate numbers under option B: 01-2024 to 06-2024 gives
    // mInicial 1, mFinal 6, and aInicial and aFinal 2024.
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepProyeccion @OPCION='B' ,@IDREPORTE='%1',@IDARTICULOINICIAL = "
                                            "'',@IDARTICULOFINAL = '',@mInicial = 1,@mFinal = 6,@aInicial = 2024,"
                                            "@aFinal = 2024,@Transito = 1,@Cobertura = 2")
                                 .arg(kKeyProyeccion));
    transito->clear();
    ASSERT_TRUE(w.buildConsulta());
    // An empty Transito is sent as 0.
    EXPECT_TRUE(w.statement().contains(QStringLiteral("@Transito = 0,")));
}

TEST_F(ProyeccionTest, ReorderPointPreviewAndToggle)
{
    auto &w = openFilter<frmRep_Proyeccion2>();
    auto *toggle = child<QPushButton>(w, "cMarcarDesmarcar");
    // The button text alternates between marking and unmarking all series on each click.
    EXPECT_EQ(toggle->text(), QStringLiteral("MarcarTodas"));
    tick(1, true);
    const size_t from = server.statements().size();
    toggle->click();
    EXPECT_TRUE(lvSeries->checked(0) && lvSeries->checked(1));
    EXPECT_EQ(toggle->text(), QStringLiteral("Desmarcar Todas"));
    toggle->click();
    EXPECT_FALSE(lvSeries->checked(0) || lvSeries->checked(1));
    EXPECT_EQ(toggle->text(), QStringLiteral("Marcar Todas"));
    const QStringList sent = server.textsSince(from);
    ASSERT_EQ(sent.size(), 4) << "one statement per row and click, a row ticked already too";
    EXPECT_TRUE(sent[1].contains(QStringLiteral("@OPCION='I'")) && sent[1].endsWith(QStringLiteral("@SERIE='B'")));
    EXPECT_TRUE(sent[3].contains(QStringLiteral("@OPCION='J'")));

    QTest::keyClicks(child<QLineEdit>(w, "MesIni"), QStringLiteral("012024"));
    QTest::keyClicks(child<QLineEdit>(w, "MesFin"), QStringLiteral("062024"));
    child<QLineEdit>(w, "Cobertura")->setText(QStringLiteral("2"));
    // The five figure columns make Pedido the fifth one. The padding loop fills it with 1.0 and
    // 2.0, which print as 1.00|2.00.
    answerProjection("B", {"Ventas", "Promedio", "Existencia", "Cobertura", "Pedido"});
    child<QPushButton>(w, "cImprimir")->click();
    auto &layout = report::instance<arRep_Proyeccion2>();
    ASSERT_TRUE(layout.hasRun());
    // lRango shows the typed months, and lFechas prints only its labels with no dates filled in.
    EXPECT_EQ(printed(layout, "lRango"), QStringLiteral("MESES DEL: 01-2024  AL: 06-2024"));
    EXPECT_EQ(printed(layout, "lFechas"), QStringLiteral("RANGO:  - "));
    EXPECT_EQ(printed(layout, "lReporte"), QStringLiteral("REPORTE DE PUNTO DE REORDEN LOCAL"));
    EXPECT_EQ(printed(layout, "PEDIDO"), QStringLiteral("1.00|2.00"));
    // This layout gets no key in its tag.
    EXPECT_EQ(layout.tag(), QString()) << "no key handed to the layout";
    EXPECT_EQ(layout.previewCaption(), QStringLiteral("Reporte de Punto de Re Orden LOCAL"));
    // This layout uses a left margin of 180, and its first detail band is either transparent or
    // white.
    EXPECT_EQ(layout.document().setup.leftMargin, 180);
    const auto rows = layout.document().bandsOf(QStringLiteral("Detail"));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(qAlpha(rows.front()->back) == 0 || rows.front()->back == qRgb(255, 255, 255)) << "first row white";

    const QByteArray bytes = csvBytes(child<QPushButton>(w, "cCSV"));
    dialogs.shown();
    // The CSV carries all 13 columns of the option B answer. The save dialog proposes "Punto de
    // Reorden Local".
    EXPECT_TRUE(bytes.startsWith("IdPresentacion,IdAgencia,PedidoSistema,IdArticulo,Articulo,Presentacion,Ventas,"
                                 "Promedio,Existencia,Cobertura,Pedido,Reservado,Disponible\r\n15,"));
    EXPECT_EQ(dialogs.shown().front().value, QStringLiteral("Punto de Reorden Local"));
    shot(w);
    shot(*layout.previewWindow(), QStringLiteral("arRep_Proyeccion2"));
}

} // namespace
